// The bulb background under a stand-in for the story scene: the machine's four states with a fixed seed, the
// state after Load, the bulb's sound, the flicker setting pinning the overlay and resuming, and the draws
// read back.
#include "game/story/BulbBGControl.h"

#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/game/app/CountingSound.h"
#include "tests/game/app/GamePictures.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::D3DTest;

constexpr uint32_t kSeed = 2024;

// The story scene as far as the bulb sees it.
class StandInOwner : public IBulbBGOwner {
public:
    QuonGameSDK4th::GameLibrary::CConfigData& GetConfigData() override { return m_Config; }
    int GetWindowWidth() override { return 800; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSoundEffect() override { return m_Sound; }

    QuonGameSDK4th::GameLibrary::CConfigData m_Config;
    CountingSound m_Sound;
};

class BulbBGControlTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(800, 450);
        m_Here.emplace(m_Folder.Host());
        m_Owner.emplace();
        m_Owner->m_Config.SetConfigData(55, 1);
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_001", 64, 64, kBlue);
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_000", 64, 64, kRed);
        Platform::System::SetClockSeedOverride(kSeed);
        m_Bulb.SetOwner(&*m_Owner);
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        m_Owner.reset();
        m_Here.reset();
        D3DTest::TearDown();
    }
    void Load(const std::string& patterns) {
        m_Folder.Write("cfg/light_info.ini", patterns);
        m_Bulb.Load();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_Bulb.Update();
        }
    }
    // Drawn over black with Draw (a < 0) or DrawFade (a), read inside the room.
    uint32_t Drawn(int a = -1) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        if (a < 0) {
            m_Bulb.Draw();
        } else {
            m_Bulb.DrawFade(a);
        }
        Device()->EndScene();
        return TargetPixel(20, 20);
    }
    void SetFlicker(int32_t on) { m_Owner->m_Config.SetConfigData(55, on); }

    std::optional<CurrentFolder> m_Here;
    std::optional<StandInOwner> m_Owner;
    CBulbBGControl m_Bulb;
};

TEST_F(BulbBGControlTest, LoadStartsTheMachineWithAClearOverlay) {
    Load("#p 0\nwait 3\n##\n");
    CLightFlicker& flicker = m_Bulb.GetFlicker();
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kChoose);
    EXPECT_EQ(flicker.GetPatternId(), 0);
    EXPECT_EQ(flicker.GetStepIndex(), 0);
    EXPECT_EQ(flicker.GetLampLevel(), 128);
    EXPECT_FALSE(flicker.IsPatternDone());
    EXPECT_EQ(flicker.GetLamp().GetValue(), 0);
    EXPECT_EQ(flicker.GetTimer().GetSteps(), 120);
    EXPECT_EQ(flicker.GetPatterns().size(), 1u);
    EXPECT_EQ(m_Owner->m_Sound.m_Levels.size(), 1u);
    EXPECT_EQ(Drawn(), kBlue);
}

TEST_F(BulbBGControlTest, ChoosesByTheSeedFadesWaitsAndChoosesAgainAfterTheLastStep) {
    QuonGameSDK4th::Base::Math::CRandom reference;
    reference.SetSeed(kSeed);
    const int32_t chosen = static_cast<int32_t>(reference.GetRand(3));
    // The drawn id holds the fades; the others would only wait.
    std::string text;
    for (int id = 2; id >= 0; --id) {
        text += "#p " + std::to_string(id) + "\n";
        text += id == chosen ? "light 10 255\nlight 2 0\nwait 1\n" : "wait 50\n";
        text += "##\n";
    }
    Load(text);
    CLightFlicker& flicker = m_Bulb.GetFlicker();
    const std::vector<std::pair<bool, double>>& plays = m_Owner->m_Sound.m_Plays;
    Frames(1);
    EXPECT_EQ(flicker.GetPatternId(), chosen);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kStartStep);
    Frames(1);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kLight);
    for (int k = 1; k <= 10; ++k) {
        Frames(1);
        EXPECT_EQ(flicker.GetLamp().GetValue(), 128 + 127 * k / 10) << k;
    }
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kStartStep);
    // The next fade starts at exactly 255: the bulb's sound once, from 0 seconds.
    Frames(1);
    EXPECT_EQ(plays, (std::vector<std::pair<bool, double>>{{false, 0.0}}));
    Frames(2);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 0);
    Frames(1);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kWait);
    EXPECT_TRUE(flicker.IsPatternDone());
    Frames(1);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kChoose);
    Frames(1);
    EXPECT_EQ(flicker.GetPatternId(), chosen);
    EXPECT_EQ(flicker.GetStepIndex(), 0);
    EXPECT_EQ(plays.size(), 1u);
}

TEST_F(BulbBGControlTest, TheSettingOffPinsTheOverlayAndOnResumesWhereItStopped) {
    Load("#p 0\nlight 4 0\nwait 3\n##\n");
    CLightFlicker& flicker = m_Bulb.GetFlicker();
    Frames(3);
    ASSERT_EQ(flicker.GetPhase(), CLightFlicker::kLight);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 96);
    SetFlicker(0);
    Frames(5);
    EXPECT_EQ(flicker.GetLamp().GetValue(), 255);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kLight);
    EXPECT_EQ(flicker.GetStepIndex(), 1);
    EXPECT_EQ(Drawn(), kRed);
    // The pinned counter is at its end: the fade ends at once, at full light, and the wait follows.
    SetFlicker(1);
    Frames(1);
    EXPECT_EQ(flicker.GetLampLevel(), 255);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kStartStep);
    Frames(1);
    EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kWait);
    EXPECT_TRUE(m_Owner->m_Sound.m_Plays.empty());
}

TEST_F(BulbBGControlTest, WithoutTheFileOnlyTheBasePictureShows) {
    m_Bulb.Load();
    Frames(30);
    EXPECT_EQ(m_Bulb.GetFlicker().GetPhase(), CLightFlicker::kStartStep);
    EXPECT_EQ(Drawn(), kBlue);
    EXPECT_EQ(m_Owner->m_Sound.m_Levels.size(), 1u);
}

TEST_F(BulbBGControlTest, DrawFadeAtFullAndPartialAlphaWithTheFlickerOnAndOff) {
    Load("#p 0\nlight 1 102\nwait 100\n##\n");
    Frames(3);
    ASSERT_EQ(m_Bulb.GetFlicker().GetLamp().GetValue(), 102);
    struct Case {
        int32_t flicker;
        int a;
        uint32_t expected;
    };
    // Base at a over black, then the overlay: the opacity (on) or opaque (off) at full alpha; a / 2 (on) or
    // a (off) below it.
    const Case cases[] = {
        {1, 255, Rgb(102, 0, 153)},
        {1, 254, Rgb(127, 0, 127)},
        {0, 255, kRed},
        {0, 128, Rgb(128, 0, 64)},
        {1, 0, kBlack},
    };
    for (const Case& c : cases) {
        SetFlicker(c.flicker);
        EXPECT_TRUE(NearColour(Drawn(c.a), c.expected)) << c.flicker << " " << c.a;
    }
    SetFlicker(1);
    EXPECT_TRUE(NearColour(Drawn(), Rgb(102, 0, 153)));
}

// At full alpha the overlay hides the base only where it is opaque: through a translucent pixel, and beside
// an overlay smaller than the base, the base still shows.
TEST_F(BulbBGControlTest, TheBaseShowsWhereTheOverlayAtFullAlphaLeavesIt) {
    SetFlicker(0);
    WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_000", 64, 64,
                     [](int x, int) { return x < 48 ? 0x80FF0000u : kRed; });
    Load("");
    Frames(1);
    EXPECT_TRUE(NearColour(Drawn(), Rgb(128, 0, 127)));
    EXPECT_EQ(TargetPixel(35, 20), kRed);
    WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_000", 16, 64, kRed);
    Load("");
    Frames(1);
    EXPECT_EQ(Drawn(), kBlue);
    EXPECT_EQ(TargetPixel(5, 20), kRed);
}

} // namespace
} // namespace CorvelTest
