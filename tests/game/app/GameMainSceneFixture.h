// The story scene on the application, with sub-scenes that stand in for the story's screens: each records its
// kind, draws what the test gives it in the second pass, and, once no transition runs, ends as the real ones
// do, by writing the next step into the game data and running the step machine.
#pragma once

#include "game/app/GameMainScene.h"
#include "game/app/GameMainTask.h"
#include "tests/game/app/AppFixture.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

// A scene command as queued: the change with the transition that follows it (kind -1 for a return).
struct QueuedChange {
    int code = 0;
    int kind = -1;
    int type = 0;
    int frames = 0;
    bool operator==(const QueuedChange&) const = default;
};

inline std::vector<QueuedChange> QueuedChanges(const QuonGameSDK4th::GameBase::CSceneTaskControl& control) {
    using namespace QuonGameSDK4th::GameBase;
    std::vector<QueuedChange> changes;
    for (const SceneCommand& command : control.m_Commands) {
        if (command.code == kSceneTransition) {
            if (!changes.empty()) {
                changes.back().type = command.type;
                changes.back().frames = command.frames;
            }
        } else {
            changes.push_back({command.code, command.kinds.empty() ? -1 : command.kinds.front(), 0, 0});
        }
    }
    return changes;
}

using SubSceneEnd = std::function<void(CGameMainScene&, QuonGameSDK4th::GameLibrary::CGameData&)>;

class FakeSubSceneFactory;

class FakeSubScene : public IGameMainTask {
public:
    FakeSubScene(int kind, FakeSubSceneFactory* factory) : m_Kind(kind), m_Factory(factory) {}
    void Init() override;
    void Update() override;
    void Draw() override {}
    void Draw2() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

private:
    int m_Kind;
    FakeSubSceneFactory* m_Factory;
    SubSceneEnd m_End;
};

// Makes a fake of every kind 1 to 10; each takes the next end queued for its kind (none: it never ends).
class FakeSubSceneFactory : public QuonGameSDK4th::GameBase::ITaskFactory {
public:
    QuonGameSDK4th::GameBase::ITask* Create(int kind) override {
        if (kind < 1 || kind > 10) {
            return nullptr;
        }
        auto* scene = new FakeSubScene(kind, this);
        scene->SetOwner(m_Story);
        return scene;
    }
    void Release(QuonGameSDK4th::GameBase::ITask* task) override { delete task; }

    CGameMainScene* m_Story = nullptr;
    std::map<int, std::deque<SubSceneEnd>> m_Ends;
    std::vector<int> m_Started;
    std::function<void()> m_Draw2;
};

inline void FakeSubScene::Init() {
    m_Factory->m_Started.push_back(m_Kind);
    std::deque<SubSceneEnd>& ends = m_Factory->m_Ends[m_Kind];
    if (!ends.empty()) {
        m_End = ends.front();
        ends.pop_front();
    }
}

inline void FakeSubScene::Update() {
    if (m_End && !GetOwner()->IsTransition()) {
        const SubSceneEnd end = std::move(m_End);
        m_End = nullptr;
        end(*GetOwner(), GetOwner()->GetOwner()->GetGameData());
    }
}

inline void FakeSubScene::Draw2() {
    if (m_Factory->m_Draw2) {
        m_Factory->m_Draw2();
    }
}

class GameMainSceneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Chapter 0 has two sections; the others one, and chapters missing from the table none.
        m_Folder.Write("cfg/chapter_file.ini", "#chapter 0 first\ns0a.bin 0\ns0b.bin 0\n##\n"
                                               "#chapter 1 day\ns1.bin 0\n##\n"
                                               "#chapter 10 ten\ns10.bin 0\n##\n"
                                               "#chapter 20 twenty\ns20.bin 0\n##\n"
                                               "#chapter 4510 truth\ns4510.bin 0\n##\n"
                                               "#chapter 4520 truth\ns4520.bin 0\n##\n");
    }
    // A story scene of the application with the fakes as its sub-scenes; not yet Init.
    std::unique_ptr<CGameMainScene> MakeScene(bool playView = false, bool restore = false,
                                              bool restoreSelection = false, bool skipTitle = false,
                                              bool extra = false) {
        auto scene = std::make_unique<CGameMainScene>(playView, restore, restoreSelection, skipTitle, extra);
        scene->SetOwner(m_App.get());
        scene->GetSceneTaskControl().m_pFactory = &m_Fakes;
        m_Fakes.m_Story = scene.get();
        return scene;
    }
    // Runs the body before the first frame of the application's loop, its queue emptied first; what the body
    // queued there is kept in m_TopChanges and taken off again.
    void InFrame(const std::function<void()>& body) {
        RunFrames(1, [&](int) {
            QuonGameSDK4th::GameBase::CSceneTaskControl* top = m_App->GetSceneTaskControl();
            top->m_Commands.clear();
            body();
            m_TopChanges = QueuedChanges(*top);
            top->m_Commands.clear();
        });
    }
    QuonGameSDK4th::GameLibrary::CGameData& Data() { return m_App->GetGameData(); }
    int32_t Scenario(int index) { return Data().GetLocalSenarioData(index); }

    FakeSubSceneFactory m_Fakes;
    std::vector<QueuedChange> m_TopChanges;
};

} // namespace CorvelTest
