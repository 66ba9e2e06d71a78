// The transition passes: every pair of formats of every pass against the pass rules, the threshold tables at
// several progress values, the anchoring of the pattern, the streaks' run rule, and the bounds they keep.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"
#include "tests/engine/base/graphics3d/transition_passes/PassModel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuonGameSDK4th::Base::Graphics;
using CorvelTest::FormatSpec;
using CorvelTest::GuardedPicture;
using CorvelTest::kFormatSpecs;
using CorvelTest::Pass;
using CorvelTest::PassCall;
using CorvelTest::Placement;
using CorvelTest::SpecOf;
using Graphics2D::PixelColor;
using Graphics2D::RECT;

bool Dispatch(GuardedPicture& target, GuardedPicture& source, const PassCall& c) {
    const Placement& p = c.placement;
    const auto run = [&](auto dispatch) {
        return dispatch(false, target.Bits(), source.Bits(), target.Format().code, source.Format().code,
                        target.Plane(), source.Plane(), c.keyOn, c.key, target.Pitch(), source.Pitch(),
                        target.PlanePitch(), source.PlanePitch(), c.progress, target.Width(), target.Height(),
                        source.Width(), source.Height(), p.x, p.y, p.srcRect, p.clipRect);
    };
    switch (c.pass) {
    case Pass::Ordered:
        return run(Graphics3D::DispatchBitDissolve1Rect);
    case Pass::Spiral:
        return run(Graphics3D::DispatchBitDissolve2Rect);
    case Pass::RandomBlock:
        return run(Graphics3D::DispatchBitDissolve3Rect);
    case Pass::HorizontalStreak:
        return run(Graphics3D::DispatchStreak1Rect);
    case Pass::VerticalStreak:
        return run(Graphics3D::DispatchStreak2Rect);
    }
    return false;
}

// The model first, so that a member's generator is built from the same seed as the model's.
void RunAndCompare(GuardedPicture& target, GuardedPicture& source, const PassCall& c,
                   const std::string& what) {
    GuardedPicture expected = target;
    CorvelTest::ModelPass(expected, source, c);
    ASSERT_TRUE(Dispatch(target, source, c)) << what;
    target.ExpectSameBytes(expected, what);
}

const char* Name(Pass pass) {
    static const char* const names[] = {"ordered", "spiral", "random block", "horizontal streak",
                                        "vertical streak"};
    return names[static_cast<int>(pass)];
}

std::vector<int32_t> ProgressesOf(Pass pass) {
    switch (pass) {
    case Pass::Ordered:
    case Pass::Spiral:
        return {-5, 0, 63, 64, 500, 959, 960, 5000};
    case Pass::RandomBlock:
        return {0, 300, 1000, 1023};
    default:
        return {-5, 0, 768, 1018, 1022, 1023, 1024};
    }
}

// The streaks spill out of the rectangle, so it sits well inside the destination (and the clip rectangle cuts
// the spill) as well as at its corners.
std::vector<Placement> PassPlacements() {
    const RECT whole = {0, 0, 23, 17};
    return {
        {{1, 1, 9, 6}, 7, 5, whole},
        {{0, 0, 11, 7}, -3, -2, whole},
        {{2, 0, 11, 5}, 4, 6, {3, 2, 19, 15}},
        {{0, 0, 11, 7}, 30, 0, whole},
    };
}

TEST(TransitionPassTest, EveryPassAndPairFollowsTheRules) {
    std::mt19937 random(13);
    for (Pass pass :
         {Pass::Ordered, Pass::Spiral, Pass::RandomBlock, Pass::HorizontalStreak, Pass::VerticalStreak}) {
        for (const FormatSpec& d : kFormatSpecs) {
            for (const FormatSpec& s : kFormatSpecs) {
                for (int mode = 0; mode < 5; ++mode) {
                    for (int32_t progress : ProgressesOf(pass)) {
                        for (const Placement& placement : PassPlacements()) {
                            GuardedPicture source(s, 11, 7, mode == 2 || mode == 4, random);
                            GuardedPicture target(d, 23, 17, mode >= 3, random);
                            // A key the source reads as: its own first pixel, opaque. The flag is on with
                            // planes too, which win over it.
                            PixelColor key = CorvelTest::RefUnpack(s, source.Raw(0, 0));
                            key.a = 255;
                            const PassCall call = {pass, progress, placement, mode != 0 && mode != 2,
                                                   CorvelTest::Argb(key)};
                            RunAndCompare(target, source, call,
                                          std::string(Name(pass)) + ", " + s.name + " to " + d.name +
                                              ", mode " + std::to_string(mode) + ", progress " +
                                              std::to_string(progress));
                            if (testing::Test::HasFailure()) {
                                return;
                            }
                        }
                    }
                }
            }
        }
    }
}

// A streak's run repeats one source pixel; over a target of one colour every pixel of a run starts the same,
// which is where the pass repeats its last result: it must still be what the rules give. Progress 1016 makes
// runs short enough for several to a row.
TEST(TransitionPassTest, StreaksOverATargetOfOneColourFollowTheRules) {
    std::mt19937 random(29);
    for (Pass pass : {Pass::HorizontalStreak, Pass::VerticalStreak}) {
        for (const FormatSpec& d : kFormatSpecs) {
            for (const FormatSpec& s : kFormatSpecs) {
                for (int mode = 0; mode < 5; ++mode) {
                    GuardedPicture source(s, 11, 7, mode == 2 || mode == 4, random);
                    GuardedPicture target(d, 23, 17, mode >= 3, random);
                    const uint32_t colour = static_cast<uint32_t>(random());
                    const auto planeByte = static_cast<uint8_t>(random());
                    for (int y = 0; y < 17; ++y) {
                        for (int x = 0; x < 23; ++x) {
                            target.SetRaw(x, y, colour);
                            if (target.HasPlane()) {
                                target.PlaneAt(x, y) = planeByte;
                            }
                        }
                    }
                    PixelColor key = CorvelTest::RefUnpack(s, source.Raw(0, 0));
                    key.a = 255;
                    const PassCall call = {pass, 1016, PassPlacements()[0], mode != 0 && mode != 2,
                                           CorvelTest::Argb(key)};
                    RunAndCompare(target, source, call,
                                  std::string(Name(pass)) + ", " + s.name + " to " + d.name + ", mode " +
                                      std::to_string(mode));
                    if (testing::Test::HasFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// Which cells of the 4 x 4 pattern a dissolve writes, read back from a 4 x 4 copy at the origin.
uint32_t CellsWritten(Pass pass, int32_t progress) {
    const FormatSpec& rgb = SpecOf(Graphics2D::FORMAT_X8R8G8B8);
    std::mt19937 random(1);
    GuardedPicture source(rgb, 4, 4, false, random);
    GuardedPicture target(rgb, 4, 4, false, random);
    for (int i = 0; i < 16; ++i) {
        source.SetRaw(i % 4, i / 4, 0xFFFFFF);
        target.SetRaw(i % 4, i / 4, 0);
    }
    EXPECT_TRUE(Dispatch(target, source, {pass, progress, {{0, 0, 4, 4}, 0, 0, {0, 0, 4, 4}}, false, 0}));
    uint32_t cells = 0;
    for (int i = 0; i < 16; ++i) {
        cells |= target.Raw(i % 4, i / 4) != 0 ? 1u << i : 0;
    }
    return cells;
}

TEST(TransitionPassTest, TheOrderedPatternSwitchesOnTwoCellsEvery128Steps) {
    const std::pair<int32_t, uint32_t> steps[] = {
        {-5, 0},       {0, 0},         {63, 0},        {64, 0x0104},   {191, 0x0104}, {192, 0x0505},
        {320, 0x2585}, {448, 0xA5A5},  {576, 0xADA7},  {704, 0xAFAF},  {832, 0xEFBF}, {959, 0xEFBF},
        {960, 0xFFFF}, {1023, 0xFFFF}, {1024, 0xFFFF}, {5000, 0xFFFF},
    };
    for (auto [progress, cells] : steps) {
        EXPECT_EQ(CellsWritten(Pass::Ordered, progress), cells) << progress;
    }
}

TEST(TransitionPassTest, TheSpiralSwitchesOnOneCellEvery64StepsClockwiseInward) {
    // The order in which the cells come on, one level of 64 each.
    const int order[] = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9};
    uint32_t cells = 0;
    for (int level = 0; level < 16; ++level) {
        cells |= 1u << order[level];
        EXPECT_EQ(CellsWritten(Pass::Spiral, level * 64), cells) << level * 64;
        EXPECT_EQ(CellsWritten(Pass::Spiral, level * 64 + 63), cells) << level * 64 + 63;
    }
    EXPECT_EQ(CellsWritten(Pass::Spiral, -5), 1u);
    EXPECT_EQ(CellsWritten(Pass::Spiral, 1024), 0xFFFFu);
}

TEST(TransitionPassTest, ThePatternIsAnchoredAtThePointAsGiven) {
    const FormatSpec& rgb = SpecOf(Graphics2D::FORMAT_R5G6B5);
    std::mt19937 random(2);
    GuardedPicture source(rgb, 16, 4, false, random);
    GuardedPicture target(rgb, 16, 4, false, random);
    GuardedPicture before = target;
    // Three columns clipped away: destination column 0 takes pattern column 3, so at progress 0 the spiral
    // writes columns 1, 5 and 9 of pattern row 0.
    ASSERT_TRUE(Dispatch(target, source, {Pass::Spiral, 0, {{0, 0, 16, 4}, -3, 0, {0, 0, 16, 4}}, false, 0}));
    for (int x = 0; x < 13; ++x) {
        const bool written = x % 4 == 1;
        EXPECT_EQ(target.Raw(x, 0), written ? source.Raw(x + 3, 0) : before.Raw(x, 0)) << x;
        EXPECT_EQ(target.Raw(x, 1), before.Raw(x, 1)) << x;
    }
}

TEST(TransitionPassTest, TheRunRuleFollowsItsDrawsAsInTheWorkedLine) {
    // Progress 1018: spread 6, half 3; the draws 4, 5, 1, 3, 0, 4.
    const std::vector<int32_t> draws = {4, 5, 1, 3, 0, 4};
    size_t next = 0;
    const auto draw = [&](int32_t) { return draws.at(next++); };
    const std::vector<std::pair<int, int>> writes = CorvelTest::StreakLine(draw, 6, 10, 0, 0, 100, 0, 100);
    const std::vector<std::pair<int, int>> expected = {
        {3, 1}, {3, 2},  {3, 3},   {3, 4},   {3, 5},   {7, 6},   {7, 7},   {9, 8},
        {9, 9}, {9, 10}, {12, 11}, {12, 12}, {15, 13}, {15, 14}, {15, 15}, {15, 16}};
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(next, draws.size());
}

TEST(TransitionPassTest, AtFullProgressStreaksPairPixelsWithoutDrawing) {
    // Spread 0: runs of 2 from offset 0, each taking the pixel under its second half; the odd last pair's
    // source lies outside the source surface and is skipped.
    const FormatSpec& rgb = SpecOf(Graphics2D::FORMAT_X8R8G8B8);
    std::mt19937 random(3);
    GuardedPicture source(rgb, 5, 1, false, random);
    GuardedPicture target(rgb, 5, 1, false, random);
    GuardedPicture before = target;
    // The member's generator is built on its first use: from the model's seed, whichever test comes first.
    CorvelTest::ModelRandom(Pass::HorizontalStreak, rgb.code, rgb.code);
    ASSERT_TRUE(Dispatch(target, source,
                         {Pass::HorizontalStreak, 1024, {{0, 0, 5, 1}, 0, 0, {0, 0, 5, 1}}, false, 0}));
    EXPECT_EQ(target.Raw(0, 0), source.Raw(1, 0));
    EXPECT_EQ(target.Raw(1, 0), source.Raw(1, 0));
    EXPECT_EQ(target.Raw(2, 0), source.Raw(3, 0));
    EXPECT_EQ(target.Raw(3, 0), source.Raw(3, 0));
    EXPECT_EQ(target.Raw(4, 0), before.Raw(4, 0));
}

TEST(TransitionPassTest, RefusesOtherFormatsAndNullPixels) {
    const FormatSpec& rgb = SpecOf(Graphics2D::FORMAT_R8G8B8);
    std::mt19937 random(4);
    GuardedPicture source(rgb, 4, 4, false, random);
    GuardedPicture target(rgb, 4, 4, false, random);
    GuardedPicture before = target;
    const Placement whole = {{0, 0, 4, 4}, 0, 0, {0, 0, 4, 4}};
    for (Pass pass :
         {Pass::Ordered, Pass::Spiral, Pass::RandomBlock, Pass::HorizontalStreak, Pass::VerticalStreak}) {
        for (int32_t bad : {Graphics2D::FORMAT_A8, 0, 31}) {
            GuardedPicture wrong(SpecOf(Graphics2D::FORMAT_R8G8B8), 4, 4, false, random);
            const auto run = [&](int32_t dstFormat, int32_t srcFormat, uint8_t* dst, const uint8_t* src) {
                const auto call = [&](auto dispatch) {
                    return dispatch(false, dst, src, dstFormat, srcFormat, nullptr, nullptr, false, 0,
                                    target.Pitch(), source.Pitch(), 0, 0, 1024, 4, 4, 4, 4, 0, 0,
                                    whole.srcRect, whole.clipRect);
                };
                switch (pass) {
                case Pass::Ordered:
                    return call(Graphics3D::DispatchBitDissolve1Rect);
                case Pass::Spiral:
                    return call(Graphics3D::DispatchBitDissolve2Rect);
                case Pass::RandomBlock:
                    return call(Graphics3D::DispatchBitDissolve3Rect);
                case Pass::HorizontalStreak:
                    return call(Graphics3D::DispatchStreak1Rect);
                case Pass::VerticalStreak:
                    return call(Graphics3D::DispatchStreak2Rect);
                }
                return true;
            };
            EXPECT_FALSE(run(bad, rgb.code, target.Bits(), source.Bits())) << Name(pass);
            EXPECT_FALSE(run(rgb.code, bad, target.Bits(), source.Bits())) << Name(pass);
            EXPECT_FALSE(run(rgb.code, rgb.code, nullptr, source.Bits())) << Name(pass);
            EXPECT_FALSE(run(rgb.code, rgb.code, target.Bits(), nullptr)) << Name(pass);
        }
    }
    target.ExpectSameBytes(before, "after refusals");
}

} // namespace
