// The menu bars under the application's frame loop, so that the scene control is there: their pictures,
// the confirmation window's, the system sounds, and a body run inside one frame with the scene commands it
// posts kept for the test and dropped before the loop would act on them.
#pragma once

#include "engine/gamebase/SceneTaskControl.h"
#include "game/app/ConfirmationWindow.h"
#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/app/GamePictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CorvelTest {

using QuonGameSDK4th::GameBase::CSceneTaskControl;
using QuonGameSDK4th::GameBase::SceneCommand;

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 20;
// A screen on which the menus' 1280-pixel layouts draw at 0.625.
constexpr int kScaledWidth = 800;
// The green of the save and gallery thumbnails the menu tests write.
constexpr uint32_t kThumbnail = 0xFF00C000u;
// The side of the sliders' knob picture.
constexpr int kKnobSize = 20;

// A command as (code, first kind or transition number, frames).
using Posted = std::tuple<int32_t, int32_t, int32_t>;

class MenuBarTestBase : public AppTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        // The buttons of a bar of n: cells of one colour per column and state row.
        WriteButtons("obj/i001_001", 7);
        WriteButtons("obj/e002_000", 9);
        WriteGamePicture(m_Folder, "obj/i001_000", 64, 16, 0xFF804020u);
        WriteGamePicture(m_Folder, "obj/i002_001", 7 * 10, 8, 0xFF206080u);
        WriteGamePicture(m_Folder, "obj/e002_001", 9 * 10, 8, 0xFF206080u);
        WriteGamePicture(m_Folder, "obj/a002_000", 64, 16, 0xFF2060A0u);
        WriteGamePicture(m_Folder, "obj/a003_000", 6 * 8, 16, 0xFF808010u);
        WriteButtons("obj/a003_001", 2);
        for (const char* name : {"sys/001.ogg", "sys/002.ogg", "sys/004.ogg"}) {
            WriteSound(name);
        }
        MakeApp();
    }
    void TearDown() override {
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }
    void WriteButtons(const std::string& name, int columns) {
        WriteGamePicture(m_Folder, name, columns * kCellWidth, 5 * kCellHeight, [](int x, int y) {
            return 0xFF000000u | static_cast<uint32_t>(x / kCellWidth * 20) << 16 |
                   static_cast<uint32_t>(y / kCellHeight * 50);
        });
    }
    // Runs the body inside one frame of the loop with the screen size and the settings' questions as given,
    // on a 16:9 screen (a first run's start-up chooses a 4:3 one).
    void InLoop(int width, int ask, const std::function<void(CSceneTaskControl&)>& body) {
        RunFrames(1, [&](int) {
            CSceneTaskControl& scenes = *m_App->GetSceneTaskControl();
            m_App->GetConfigData().SetScreenSize(width, width * 9 / 16);
            m_App->GetConfigData().SetConfigData(11, ask);
            m_App->GetConfigData().SetConfigData(52, 0);
            Drop(scenes);
            body(scenes);
            Drop(scenes);
        });
    }
    // The commands posted since the last call, which the loop then never sees.
    static std::vector<Posted> Drop(CSceneTaskControl& scenes) {
        std::vector<Posted> posted;
        for (const SceneCommand& c : scenes.m_Commands) {
            posted.emplace_back(c.code, c.kinds.empty() ? c.type : c.kinds.front(), c.frames);
        }
        scenes.m_Commands.clear();
        scenes.m_TransitionPending = false;
        return posted;
    }
    bool Played(int sound) { return m_App->GetSystemSound(sound)->IsPlay(); }
    void StopSounds() {
        for (int n = 0; n < CApp::kSystemSoundCount; ++n) {
            m_App->GetSystemSound(n)->Stop();
        }
    }
};

} // namespace CorvelTest
