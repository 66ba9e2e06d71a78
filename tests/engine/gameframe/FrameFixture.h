// A script frame on the headless device, in a game folder of its own holding the sample scene scripts and
// their pictures, with a user data folder of its own, fake input, and a user scene factory whose scenes fill
// the screen with one colour each.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/support/Colours.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript::Test {

using CorvelTest::kBlack;
using CorvelTest::kBlue;
using CorvelTest::kRed;

// User kind n fills the screen with kUserColors[n]; every call is counted.
class UserSceneFactory : public GameBase::ITaskFactory {
public:
    static constexpr uint32_t kUserColors[] = {0xFF000000, 0xFF00FF00, 0xFFFFFF00, 0xFF00FFFF};

    class Scene : public GameBase::ITask {
    public:
        Scene(UserSceneFactory* owner, int kind) : m_Owner(owner), m_Kind(kind) {}
        void Init() override { ++m_Owner->m_Inits; }
        void Update() override { ++m_Owner->m_Updates; }
        void Draw() override {
            if (auto* device = Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
                device->ClearTarget(kUserColors[m_Kind]);
            }
        }
        void Refresh() override {}
        void OnSuspend() override {}
        void OnResume() override {}
        void OnRemove() override { ++m_Owner->m_Removes; }

    private:
        UserSceneFactory* m_Owner;
        int m_Kind;
    };

    GameBase::ITask* Create(int kind) override {
        m_Created.push_back(kind);
        return kind > 0 && kind < 4 ? new Scene(this, kind) : nullptr;
    }
    void Release(GameBase::ITask* task) override {
        ++m_Releases;
        delete task;
    }

    std::vector<int> m_Created;
    int m_Releases = 0;
    int m_Inits = 0;
    int m_Updates = 0;
    int m_Removes = 0;
};

class FrameTest : public Base::Graphics::Graphics3D::D3DTest {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
        m_DataHome.Set(m_Data.Host().c_str());
        std::filesystem::copy(std::string(CORVEL_GAMEFRAME_SCRIPTS) + "/frame", m_Folder.Host(),
                              std::filesystem::copy_options::recursive);
        WriteBmp("pic/red", 32, 24, std::vector<uint32_t>(32 * 24, kRed));
        WriteBmp("pic/blue", 32, 24, std::vector<uint32_t>(32 * 24, kBlue));
        m_Here.emplace(m_Folder.Host());
        m_VirtualKey.Bind(Base::Input::GK_OK, &m_Keyboard, 0x0D);
    }
    void TearDown() override {
        m_Frame.reset();
        m_Here.reset();
        D3DTest::TearDown();
    }

    // A frame over the init.ini of these lines (none: no init.ini at all), hosted as the game hosts it.
    CGameFrameWithScript& MakeFrame(const std::vector<std::string>& initLines = {}) {
        if (!initLines.empty()) {
            std::string text;
            for (const std::string& line : initLines) {
                text += line + "\r\n";
            }
            m_Folder.Write("cfg/init.ini", text);
        }
        m_Frame = std::make_unique<CGameFrameWithScript>();
        m_Frame->GetConfigData().SetScreenSize(kWidth, kHeight);
        m_Frame->SetKeyboard(&m_Keyboard);
        m_Frame->SetMouse(&m_Mouse);
        m_Frame->SetVirtualKey(&m_VirtualKey);
        m_Frame->SetUserFactory(&m_User);
        return *m_Frame;
    }
    // The first script as the host starts it, in its first frame.
    CGameFrameWithScript& StartFrame(const std::vector<std::string>& initLines = {}) {
        CGameFrameWithScript& frame = MakeFrame(initLines);
        frame.JumpScriptScene(frame.GetFirstScriptFile(), frame.GetFirstScriptFunction(), 0, 0);
        Frames(1);
        return frame;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Keyboard.Update();
            m_Mouse.Update();
            m_Frame->Update();
        }
    }
    // The frame drawn once; the colour at (x, y).
    uint32_t DrawnAt(int x, int y) {
        EXPECT_TRUE(Device()->BeginScene());
        m_Frame->Draw();
        Device()->EndScene();
        return TargetPixel(x, y);
    }
    // The order the sample scenes obey in their next frame.
    void Order(const std::string& order, const std::string& scene = "", int n = 0) {
        m_Frame->GetConfigData().SetGlobalString(10, order);
        m_Frame->GetConfigData().SetGlobalString(11, scene);
        m_Frame->GetConfigData().SetGlobalData(11, n);
    }
    int32_t Local(int index) { return m_Frame->GetGameData().GetLocalSystemData(index); }
    int32_t Global(int index) { return m_Frame->GetConfigData().GetGlobalData(index); }
    std::vector<int32_t> StackKinds() {
        std::vector<int32_t> kinds;
        for (const auto& record : m_Frame->GetGameData().GetSceneStack()) {
            kinds.push_back(record.kind);
        }
        return kinds;
    }

    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome{"XDG_DATA_HOME"};
    std::optional<CorvelTest::CurrentFolder> m_Here;
    FakeKeyboard m_Keyboard;
    FakeMouse m_Mouse;
    Base::Input::CVirtualKey m_VirtualKey;
    UserSceneFactory m_User;
    std::unique_ptr<CGameFrameWithScript> m_Frame;
};

} // namespace QuonGameSDK4th::GameFrameWithScript::Test
