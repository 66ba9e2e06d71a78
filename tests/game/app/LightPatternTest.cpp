// The lamp file as every reader sees it, and the machine that plays its patterns.
#include "game/app/LightPattern.h"

#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "tests/game/app/CountingSound.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Math::CRandom;

using Step = std::tuple<int32_t, int32_t, int32_t, int32_t>; // index, kind, level, frames

// Flattens the steps into tuples, so one EXPECT_EQ checks a whole pattern. The level stands before
// the frames here, while a line of the file gives the frames first.
std::vector<Step> Steps(const LightPattern& pattern) {
    std::vector<Step> steps;
    for (const LightStep& s : pattern.steps) {
        steps.emplace_back(s.index, s.kind, s.level, s.frames);
    }
    return steps;
}

class LightPatternTest : public ::testing::Test {
protected:
    // ReadLightPatterns takes no path, so the text must lie at cfg/light_info.ini below the
    // current folder.
    std::vector<LightPattern> Read(const std::string& text) {
        m_Folder.Write("cfg/light_info.ini", text);
        return ReadLightPatterns();
    }

    TempFolder m_Folder;
    // Must stay below m_Folder: its initialiser calls m_Folder.Host(), and members are built in
    // declaration order and destroyed in reverse.
    CurrentFolder m_Here{m_Folder.Host()};
};

TEST_F(LightPatternTest, ReadsPatternsStepsAndTheirDefaults) {
    const std::vector<LightPattern> patterns = Read("// the lamp\r\n"
                                                    "wait 99\r\n"
                                                    "#p 1 ignored\r\n"
                                                    "light 3 0\r\n"
                                                    "\r\n"
                                                    "wait 5 // held\r\n"
                                                    "flash\r\n"
                                                    "light\r\n"
                                                    "##\r\n"
                                                    "light 7 7\r\n"
                                                    "#p\r\n"
                                                    "zap 4\r\n"
                                                    "light,2,255\r\n"
                                                    "##\r\n"
                                                    "#p 5\r\n"
                                                    "##\r\n"
                                                    "#p 0\r\n"
                                                    "wait 10\r\n");
    // "wait 99" and "light 7 7" stand outside a pattern and add nothing. The indexing below needs
    // all four, hence ASSERT.
    ASSERT_EQ(patterns.size(), 4u);
    // Ids as written, out of order; unknown words repeat the step before, or wait 0 frames at the start.
    EXPECT_EQ(patterns[0].id, 1);
    // The blank line takes no index. "flash" copies "wait 5" under index 2, and "light" without
    // numbers gets 0 for both.
    EXPECT_EQ(Steps(patterns[0]),
              (std::vector<Step>{{0, 1, 0, 3}, {1, 0, 0, 5}, {2, 0, 0, 5}, {3, 1, 0, 0}}));
    EXPECT_EQ(patterns[1].id, 0);
    // "zap 4" has no step before it in its own pattern, so it becomes a wait of 0 frames and its 4
    // is dropped; the last step of pattern 1 does not carry over. Commas part the words as blanks
    // do.
    EXPECT_EQ(Steps(patterns[1]), (std::vector<Step>{{0, 0, 0, 0}, {1, 1, 255, 2}}));
    EXPECT_EQ(patterns[2].id, 5);
    EXPECT_TRUE(patterns[2].steps.empty());
    // The last pattern runs to the end of the file.
    EXPECT_EQ(patterns[3].id, 0);
    EXPECT_EQ(Steps(patterns[3]), (std::vector<Step>{{0, 0, 0, 10}}));
}

TEST_F(LightPatternTest, NumbersBeyond32BitsReadAsTheNearestEndOfTheRange) {
    const std::vector<LightPattern> patterns =
        Read("#p 4294967297\nwait 99999999999999999999\nlight -4294967297 12x\n##\n");
    ASSERT_EQ(patterns.size(), 1u);
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1; the expected value tells
    // clamping from wrapping.
    EXPECT_EQ(patterns[0].id, 2147483647);
    // The wait's number is too big even for 64 bits. "12x" reads as 12, up to the first character
    // that is no digit.
    EXPECT_EQ(Steps(patterns[0]), (std::vector<Step>{{0, 0, 0, 2147483647}, {1, 1, 12, -2147483647 - 1}}));
}

TEST_F(LightPatternTest, ShiftJisCommentsAndAMarkerInsideAPatternAreSteps) {
    // "電球" in Shift-JIS in a comment and as an unknown word; "#p" before "##" is a step of the open
    // pattern.
    const std::vector<LightPattern> patterns =
        Read("#p 0 // \x93\x64\x8B\x85\n\x93\x64\x8B\x85 1 2\nlight 4 200\n#p 1\nwait 3\n##\n");
    ASSERT_EQ(patterns.size(), 1u);
    // "#p 1" opens no second pattern: it counts as an unknown word and copies "light 4 200" under
    // index 2, and "wait 3" follows in the same list.
    EXPECT_EQ(Steps(patterns[0]),
              (std::vector<Step>{{0, 0, 0, 0}, {1, 1, 200, 4}, {2, 1, 200, 4}, {3, 0, 0, 3}}));
}

TEST_F(LightPatternTest, EveryReadSetsTheEffectChannelToTheEffectLevelFileOrNot) {
    QuonGameSDK4th::GameLibrary::CConfigData config;
    config.SetConfigData(20, 80);
    config.SetConfigData(36, 1);
    config.SetConfigData(32, 1);
    config.SetConfigData(22, 50);
    CountingSound sound;
    // Starts with one pattern, so the empty list after the first load shows that a missing file
    // clears what was there.
    std::vector<LightPattern> patterns{LightPattern{}};
    LoadLightInfo(&patterns, config, &sound);
    EXPECT_TRUE(patterns.empty());
    m_Folder.Write("cfg/light_info.ini", "#p 0\nwait 1\n");
    config.SetConfigData(22, 25);
    LoadLightInfo(&patterns, config, &sound);
    EXPECT_EQ(patterns.size(), 1u);
    // One level for each load, the first without a file. Halving value 22 between them halves the
    // level, which shows that the configuration is read anew.
    EXPECT_EQ(sound.m_Levels, (std::vector<int32_t>{400, 200}));
}

class LightFlickerTest : public ::testing::Test {
protected:
    // The override is not part of the fixture, so a seed set by one test would otherwise reach the
    // next.
    void TearDown() override { Platform::System::SetClockSeedOverride(std::nullopt); }

    // Numbers the steps by position, because the machine finds a step by its index field, not by
    // its place in the list.
    static LightPattern Pattern(int32_t id, std::vector<LightStep> steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].index = static_cast<int32_t>(i);
        }
        return LightPattern{id, std::move(steps)};
    }
    static LightStep Wait(int32_t frames) { return LightStep{0, LightStep::kWait, 0, frames}; }
    static LightStep Light(int32_t frames, int32_t level) {
        return LightStep{0, LightStep::kLight, level, frames};
    }

    CLightFlicker m_Flicker;
    CountingSound m_Buzz;
};

TEST_F(LightFlickerTest, LightStepsRunFromTheLampLevelAndBuzzOnlyFromFullLight) {
    m_Flicker.GetPatterns() = {Pattern(0, {Light(2, 255), Light(0, 40), Wait(1)})};
    m_Flicker.Reset(128);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kStartStep);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kLight);
    EXPECT_EQ(m_Flicker.GetLamp().GetValue(), 128);
    // The index already points to the next step while step 0 is running.
    EXPECT_EQ(m_Flicker.GetStepIndex(), 1);
    m_Flicker.Update(&m_Buzz);
    // Starting the step took one update without moving the lamp. Two frames then lead from 128 to
    // 255: 128 + 127 / 2 is 191.5, read as 191.
    EXPECT_EQ(m_Flicker.GetLamp().GetValue(), 191);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetLamp().GetValue(), 255);
    EXPECT_EQ(m_Flicker.GetLampLevel(), 255);
    // Ending at 255 makes no sound; the step began at 128.
    EXPECT_TRUE(m_Buzz.m_Plays.empty());
    // The next step starts at exactly 255: the buzz, once, from its start. A light of 0 frames takes one.
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Buzz.m_Plays, (std::vector<std::pair<bool, double>>{{false, 0.0}}));
    EXPECT_EQ(m_Flicker.GetLamp().GetValue(), 255);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetLamp().GetValue(), 40);
    EXPECT_EQ(m_Flicker.GetLampLevel(), 40);
    // The wait is the last step; after it a new pattern is chosen.
    m_Flicker.Update(&m_Buzz);
    // Set as soon as the last step starts, not when it ends.
    EXPECT_TRUE(m_Flicker.IsPatternDone());
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kWait);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kChoose);
    EXPECT_FALSE(m_Flicker.IsPatternDone());
    EXPECT_EQ(m_Buzz.m_Plays.size(), 1u);
}

TEST_F(LightFlickerTest, ASingleWaitOfTenFramesChoosesAgainEveryTwelveFrames) {
    m_Flicker.GetPatterns() = {Pattern(0, {Wait(10)})};
    m_Flicker.Reset(128);
    std::vector<int> chosen;
    for (int frame = 1; frame <= 40; ++frame) {
        // Read before Update, which leaves kChoose in the same call.
        const bool choosing = m_Flicker.GetPhase() == CLightFlicker::kChoose;
        m_Flicker.Update(&m_Buzz);
        if (choosing) {
            chosen.push_back(frame);
        }
        EXPECT_EQ(m_Flicker.GetLampLevel(), 128);
    }
    // One update to choose, one to start the step and ten of waiting make 12, so 1 is followed by
    // 13, 25 and 37.
    EXPECT_EQ(chosen, (std::vector<int>{1, 13, 25, 37}));
}

TEST_F(LightFlickerTest, TheIdIsDrawnFromTheClockSeededGenerator) {
    Platform::System::SetClockSeedOverride(4711u);
    CRandom reference;
    reference.SetSeed(4711u);
    const int32_t expected = static_cast<int32_t>(reference.GetRand(3));
    // No id equals its place in the list, so a draw used as a position would give a different
    // pattern.
    m_Flicker.GetPatterns() = {Pattern(2, {Wait(1)}), Pattern(0, {Wait(1)}), Pattern(1, {Wait(1)})};
    m_Flicker.Reset(128);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetPatternId(), expected);
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kStartStep);
    m_Flicker.Update(&m_Buzz);
    EXPECT_EQ(m_Flicker.GetPhase(), CLightFlicker::kWait);
}

TEST_F(LightFlickerTest, AMissingPatternOrStepHoldsTheMachineWhereItIs) {
    struct Case {
        const char* name;
        std::vector<LightPattern> patterns;
    };
    // A lone pattern leaves 0 as the only id to draw, so id 3 is not found. The last case is built
    // without Pattern(), which would renumber its index 1 to 0.
    const std::vector<Case> cases = {
        {"no patterns", {}},
        {"id out of range only", {Pattern(3, {Light(1, 0)})}},
        {"pattern without steps", {Pattern(0, {})}},
        {"missing step index", {LightPattern{0, {LightStep{1, LightStep::kLight, 0, 1}}}}},
    };
    for (const Case& c : cases) {
        CLightFlicker flicker;
        flicker.GetPatterns() = c.patterns;
        flicker.Reset(128);
        // 77 differs from both the 128 of Reset and the 0 the light steps aim at, so a step that
        // started by mistake would show in the lamp.
        flicker.GetLamp().Set(77, 77, 0);
        for (int frame = 0; frame < 5; ++frame) {
            flicker.Update(&m_Buzz);
        }
        EXPECT_EQ(flicker.GetPhase(), CLightFlicker::kStartStep) << c.name;
        EXPECT_EQ(flicker.GetStepIndex(), 0) << c.name;
        EXPECT_EQ(flicker.GetLamp().GetValue(), 77) << c.name;
    }
}

} // namespace
} // namespace CorvelTest
