// The sample screen script with a button, a particle emitter and music, run by the script host on the
// headless device and the null sound output.
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gameframe/GameScript.h"
#include "platform/audio/Output.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::ScriptHost;

using Test::kButtonStates;

// Scripts here name their files relative to the current folder, so the fixture writes the
// pictures, the music and the script into its own folder and makes that the current one. The null
// output is selected before the sound manager starts, and TearDown undoes the steps in reverse.
class GameScriptSampleTest : public Test::ScriptDrawTest {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(Base::Sound::CDirectSoundManager::Initialize(Application().Handle()));
        m_Current.emplace(m_Folder.Host());
        std::vector<uint32_t> start(40 * 8);
        for (size_t i = 0; i < start.size(); ++i) {
            // The strip holds five cells of 8 x 8, one colour for each button state: column 7
            // gives 7 / 8 = 0, column 8 gives 1 and column 39 gives 4.
            start[i] = kButtonStates[(i % 40) / 8];
        }
        WriteBmp("cg/start", 40, 8, start);
        WriteBmp("cg/snow", 3, 3, std::vector<uint32_t>(9, 0xFFFFFFFF));
        // Four bytes make one stereo frame of 16-bit samples, so this is one second of sound.
        m_Folder.Write("bgm/theme.wav", CorvelTest::Wave(2, 16, 44100, std::string(44100 * 4, '\x01')));
        std::ifstream sample(CORVEL_GAMEFRAME_SCRIPTS "/ButtonSnowTheme.nut");
        std::ostringstream text;
        text << sample.rdbuf();
        m_Folder.Write("screen.nut", text.str());
    }
    void TearDown() override {
        m_Current.reset();
        Base::Sound::CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        ScriptDrawTest::TearDown();
    }
    static void Frame(ScriptHost& host, int x, int y, bool click) {
        host.m_Mouse.SetPos(x, y);
        // The key set is replaced on every call, so a click lasts for a single frame unless the
        // next call asks for it again.
        host.m_Keyboard.m_Next = click ? std::set<int>{0x0D} : std::set<int>{};
        host.Frame();
    }

    // Optional, so that it can begin once the folder exists and end before the base fixture is
    // torn down.
    std::optional<CorvelTest::CurrentFolder> m_Current;
};

TEST_F(GameScriptSampleTest, TheButtonAnswersThePointerTheSnowFallsAndTheThemePlaysAtTheMusicVolume) {
    ScriptHost host(&m_Pool);
    host.m_Script.SetSoundKindVolume(0, 600);
    ASSERT_TRUE(host.Start("screen.nut"));
    // Script sound 1 is kept in the pool under 100000 + 1.
    Base::Sound::CSoundEx& theme = host.m_Script.GetSoundPool().Find(100001)->m_Sound;
    EXPECT_TRUE(theme.IsPlay());
    EXPECT_EQ(theme.GetVolumeLevel(), 600);

    // The snow is spread over the configured 1280 x 720 screen from the start.
    const auto& snow = host.m_Script.GetParticleSpritePool().Find(2)->GetParticles();
    ASSERT_FALSE(snow.empty());
    float right = 0.0f, low = 0.0f;
    for (const auto& flake : snow) {
        right = std::max(right, flake.x);
        low = std::max(low, flake.y);
    }
    // Flakes must lie beyond the middle both ways, which would fail if the emitter had been given
    // a much smaller screen.
    EXPECT_GT(right, 640.0f);
    EXPECT_GT(low, 360.0f);

    Frame(host, 44, 44, false);
    Draw(host);
    EXPECT_NE(At(44, 44) & 0x00FFFFFF, kButtonStates[0] & 0x00FFFFFF) << "the pointer over it";
    Frame(host, 44, 44, true);
    EXPECT_FALSE(theme.IsPlay());
    // The frames without the key separate the two clicks, so that the second one is a new press
    // and starts the theme again.
    for (int i = 0; i < 8; ++i) {
        Frame(host, 44, 44, false);
    }
    Frame(host, 44, 44, true);
    EXPECT_TRUE(theme.IsPlay());
    // The restart must come back at the configured 600 and not at full level.
    EXPECT_EQ(theme.GetVolumeLevel(), 600);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
