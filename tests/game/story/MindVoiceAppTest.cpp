// The inner-voice bubbles owned by the application: placed and drawn at the settings' screen scale, and the
// voice of a bubble that starts.
#include "game/story/MindVoice.h"

#include "platform/audio/Output.h"
#include "platform/system/Clock.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Math::CRandom;

constexpr uint32_t kBubble = 0xFF40C080;
constexpr uint32_t kSeed = 777;

// The voices go to the null output, which plays only when told.
class MindVoiceAppTest : public AppTest {
protected:
    // The null output is chosen before the base set-up and SDL comes back only after the base
    // tear-down, so everything between the two runs on the null output.
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }
};

TEST_F(MindVoiceAppTest, TheSettingsWidthScalesThePlaceAndTheDrawAndTheVoicePlaysOnce) {
    CApp& app = MakeApp();
    app.GetConfigData().SetScreenSize(800, 450);
    Platform::System::SetClockSeedOverride(kSeed);
    WriteSound("voice.ogg");
    const std::string picture = WriteBmp("bubble", 20, 20, std::vector<uint32_t>(20 * 20, kBubble));
    CMindVoice voice;
    voice.SetOwner(&app);
    voice.SetEntries({MindVoiceEntry{picture, "voice.ogg", 0}});
    // Puts the timer at its last step, so that the next Update starts a bubble without the opening
    // wait.
    voice.GetTimer().SetStep(voice.GetTimer().GetSteps());
    voice.Update();

    CRandom reference;
    reference.SetSeed(kSeed);
    const uint32_t a = reference.GenRand();
    const uint32_t b = reference.GenRand();
    CMindVoiceTexture& bubble = voice.GetBubble(0);
    // 0.625 is 800 / 1280, and the scaled place is cut to a whole pixel, not rounded: with a % 700
    // = 101 it is 151 * 0.625 = 94.375, so x is 94. The first number gives x and the second y.
    const int x = static_cast<int>(static_cast<float>(50 + a % 700) * 0.625f);
    const int y = static_cast<int>(static_cast<float>(50 + b % 550) * 0.625f);
    EXPECT_EQ(bubble.GetX(), x);
    EXPECT_EQ(bubble.GetY(), y);

    // The Update that starts the bubble leaves its voice silent; the bubble's own first step, one
    // Update later, plays it.
    EXPECT_FALSE(bubble.GetVoice().IsPlay());
    voice.Update();
    EXPECT_TRUE(bubble.GetVoice().IsPlay());
    EXPECT_FALSE(bubble.GetVoice().IsLoop());
    // With the Update above this makes 31 steps: one to leave the starting state and 30 of
    // fade-in, ending at full alpha before any growth.
    for (int n = 0; n < 30; ++n) {
        voice.Update();
    }
    ASSERT_EQ(bubble.GetAlpha(), 255);

    auto* device = app.GetDrawFrame().GetDevice();
    ASSERT_TRUE(device->BeginScene());
    device->ClearTarget(kBlack);
    voice.DrawBack();
    device->EndScene();
    // 20 picture pixels at 0.625 cover 12.5 window pixels.
    EXPECT_EQ(TargetPixelOfApp(x + 1, y + 1), kBubble);
    EXPECT_EQ(TargetPixelOfApp(x + 11, y + 11), kBubble);
    // An unscaled 20-pixel picture would still cover an offset of 14, so black here and below
    // proves that the draw is scaled too.
    EXPECT_EQ(TargetPixelOfApp(x + 14, y + 5), kBlack);
    EXPECT_EQ(TargetPixelOfApp(x + 5, y + 14), kBlack);
}

} // namespace
} // namespace CorvelTest
