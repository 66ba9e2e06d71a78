// The story's own screens on the application: the story scene with stand-in sub-scenes, the application's
// talk managers with a message window whose buttons sit in a row, compiled talk scripts, the question's and
// the choice's pictures and the system sounds, all written by the test. A body runs inside one frame of the
// loop; the scene commands it posts are taken by the test.
#pragma once

#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/SceneTaskControl.h"
#include "platform/audio/Output.h"
#include "platform/window/Constants.h"
#include "platform/window/Input.h"
#include "tests/game/app/GameMainSceneFixture.h"
#include "tests/game/app/GamePictures.h"
#include "tools/talkscript/TalkScript.h"
#include "tools/testsound/TestSound.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {

// The message window's buttons by id, each an inner button of 20 x 20 on one row.
// Type 2 buttons toggle: a click on one held down lets it up.
struct WindowButton {
    int id;
    const char* name;
    int type;
};
inline constexpr WindowButton kWindowButtons[] = {
    {0, "Save", 0},     {1, "Load", 0},   {7, "Skip", 2},     {6, "Auto", 2},
    {8, "HideWin", 2},  {9, "Config", 0}, {10, "Title", 0},   {11, "Exit", 0},
    {12, "LogMode", 0}, {13, "Voice", 0}, {16, "Comment", 2},
};

// The in-story menu bar's question from bar button 5 (the title) or 6 (the exit), answered Yes (0), No (1)
// or with the NO key (-1), and the commands the application's scene control holds after it.
struct MenuBarQuestionCase {
    int bar;
    int answer;
    std::vector<QueuedChange> top;
};
inline const MenuBarQuestionCase kMenuBarQuestionCases[] = {
    {5, 0, {{QuonGameSDK4th::GameBase::kSceneJump, 22, 1, 60}}},
    {6, 0, {{QuonGameSDK4th::GameBase::kSceneJump, 21, 1, 60}}},
    {5, 1, {}},
    {6, -1, {}},
};

// The NO key's screen by the setting of config value 8 (0 and 2 call none), and the command it queues.
struct NoKeyScreenCase {
    int setting;
    std::vector<QueuedChange> top;
};
inline const NoKeyScreenCase kNoKeyScreenCases[] = {
    {0, {}},
    {1, {{QuonGameSDK4th::GameBase::kSceneCallFast, 13, 1, 30}}},
    {2, {}},
    {3, {{QuonGameSDK4th::GameBase::kSceneCallFast, 8, 1, 30}}},
    {4, {{QuonGameSDK4th::GameBase::kSceneCallFast, 7, 1, 30}}},
};

// The colour of the passing scenes' rippling picture n ("obj/p000_00n").
inline uint32_t RippleColour(int n) {
    return 0xFF000000u | 0x80u << 16 | static_cast<uint32_t>(0x30 + 0x28 * n) << 8 | 0x20u;
}

class StorySceneTest : public GameMainSceneTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        GameMainSceneTest::SetUp();
        const auto block = [](const WindowButton& button, int x, int y) {
            return "#inner " + std::string(button.name) + "\nobj\\button.bmp\n" +
                   std::to_string(button.type) + "\n" + std::to_string(x) + "," + std::to_string(y) +
                   "\n1,1\n0,0\n0,0\n0,0\n0,0\n0,0\n##\n";
        };
        // The replay's layout declares Exit first, in the first inner slot, a row lower.
        std::string decl, view = block({11, "Exit", 0}, 0, 40);
        int x = 0;
        for (const WindowButton& button : kWindowButtons) {
            decl += block(button, x, 0);
            if (button.id != 11) {
                view += block(button, x, 0);
            }
            x += 40;
        }
        m_Folder.Write("cfg/msgbutton.txt", decl);
        m_Folder.Write("cfg/msgbutton_view.txt", view);
        WriteGamePicture(m_Folder, "obj/button", 20, 20, 0xFF2040A0u);
        m_Folder.Write("cfg/voice_type.ini", "#type 0\nva\n##\n");
        WriteVoice("voice/va001.ogg");
        for (const char* name : {"sys/001.ogg", "sys/002.ogg", "sys/004.ogg", "sys/se_zarvo011.ogg"}) {
            WriteSound(name);
        }
        // The question's plate, messages and Yes and No buttons.
        WriteGamePicture(m_Folder, "obj/a002_000", 64, 16, 0xFF2060A0u);
        WriteGamePicture(m_Folder, "obj/a003_000", 6 * 8, 16, 0xFF808010u);
        WriteGamePicture(m_Folder, "obj/a003_001", 2 * 40, 5 * 20, 0xFF10A010u);
        // The in-story menu bar.
        WriteGamePicture(m_Folder, "obj/i001_000", 64, 16, 0xFF804020u);
        WriteGamePicture(m_Folder, "obj/i001_001", 7 * 40, 5 * 20, 0xFF406080u);
        WriteGamePicture(m_Folder, "obj/i002_001", 7 * 10, 8, 0xFF206080u);
        MakeApp({"FPS 60", "MsgFontSize 20", "MsgMaxCharNum 40", "MsgMaxLineNum 3",
                 "MsgButtonDeclFilename cfg\\msgbutton.txt",
                 "MsgButtonPlayViewDeclFilename cfg\\msgbutton_view.txt"});
        // Windows at once, voices of type 0 heard.
        m_App->GetConfigData().SetConfigData(1, 0);
        m_App->GetConfigData().SetConfigData(100, 1);
    }
    void TearDown() override {
        Platform::Window::SetKeyDown(Platform::Window::VK_SPACE, false);
        Platform::Window::SetKeyDown(Platform::Window::VK_ESCAPE, false);
        GameMainSceneTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    void WriteVoice(const std::string& name) {
        std::vector<int16_t> tune = Tools::TestSound::MakeTune();
        tune.resize(44100 / 5 * 2);
        m_Folder.Write(name, Tools::TestSound::EncodeOgg(tune, 2, 44100));
    }
    // The script text after "start" compiled into the game folder under the name.
    void WriteScript(const std::string& name, const std::string& text) {
        std::string bytes, error;
        ASSERT_TRUE(Tools::TalkScript::Compile("start\n" + text, name, &bytes, &error)) << error;
        m_Folder.Write(name, bytes);
    }
    // The body inside one frame of the loop, with the story scene made for it (not yet Init) and its
    // sub-scene kinds recorded by the stand-ins.
    void InStory(const std::function<void(CGameMainScene&)>& body, bool playView = false) {
        RunFrames(1, [&](int) {
            TakeTop();
            m_App->GetConfigData().SetScreenSize(1280, 720);
            m_App->GetConfigData().SetConfigData(52, 0);
            // The start-up's window change leaves the replay's talk manager to the replay.
            if (m_App->GetPlayViewTalkManager() == nullptr) {
                m_App->CreatePlayViewTalkManager();
            }
            m_Story = MakeScene(playView);
            body(*m_Story);
            TakeTop();
            m_Story.reset();
        });
    }
    // The commands posted to the application's scene control since the last call, then no transition.
    std::vector<QueuedChange> TakeTop() {
        QuonGameSDK4th::GameBase::CSceneTaskControl& top = *m_App->GetSceneTaskControl();
        std::vector<QueuedChange> changes = QueuedChanges(top);
        top.m_Commands.clear();
        top.m_TransitionPending = false;
        return changes;
    }
    // The same for the story's own control.
    std::vector<QueuedChange> TakeStory() {
        QuonGameSDK4th::GameBase::CSceneTaskControl& control = m_Story->GetSceneTaskControl();
        std::vector<QueuedChange> changes = QueuedChanges(control);
        control.m_Commands.clear();
        control.m_TransitionPending = false;
        return changes;
    }
    // One frame of the scene with the pointer at (x, y) and OK or NO pushed; the locks of the scene's start
    // are lifted first.
    void Step(QuonGameSDK4th::GameBase::ITask& scene, bool ok = false, bool no = false, int x = 2000,
              int y = 2000) {
        namespace Win = Platform::Window;
        m_App->GetMouse().LockTime(0);
        m_App->GetKeyboard().LockTime(0);
        Win::SetPointer(m_Window.m_Handle, x, y);
        Win::SetKeyDown(Win::VK_SPACE, ok);
        Win::SetKeyDown(Win::VK_ESCAPE, no);
        m_App->GetKeyboard().Update();
        scene.Update();
        Win::SetKeyDown(Win::VK_SPACE, false);
        Win::SetKeyDown(Win::VK_ESCAPE, false);
        m_App->GetKeyboard().Update();
    }
    void Steps(QuonGameSDK4th::GameBase::ITask& scene, int n) {
        for (int i = 0; i < n; ++i) {
            Step(scene);
        }
    }
    // The story's factory makes the kind as that scene, owned by the story.
    template <typename Scene>
    static void ExpectFactoryMakes(CGameMainScene& story, int kind) {
        CGameMainSceneFactory factory(&story);
        QuonGameSDK4th::GameBase::ITask* task = factory.Create(kind);
        auto* scene = dynamic_cast<Scene*>(task);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetOwner(), &story);
        factory.Release(task);
    }
    // The frames the function gives, up to and with the first that ran the story's step machine (at most the
    // limit).
    template <typename Frame>
    static auto FramesUntilStepped(Frame frame, int limit) {
        std::vector<decltype(frame())> frames;
        while (static_cast<int>(frames.size()) < limit) {
            frames.push_back(frame());
            if (frames.back().stepped) {
                break;
            }
        }
        return frames;
    }
    // The scene's draw over black on the application's device (800 x 600).
    void DrawOverBlack(QuonGameSDK4th::GameBase::ITask& scene) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        scene.Draw();
        device->EndScene();
    }
    bool Played(int sound) { return m_App->GetSystemSound(sound)->IsPlay(); }
    void StopSounds() {
        for (int n = 0; n < CApp::kSystemSoundCount; ++n) {
            m_App->GetSystemSound(n)->Stop();
        }
        m_App->GetSoundEffect().Stop();
    }

    std::unique_ptr<CGameMainScene> m_Story;
};

} // namespace CorvelTest
