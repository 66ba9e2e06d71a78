// The inner-voice bubbles on the headless device with pictures the tests make: the shuffled order and its
// renewal, the timer between starts, a full set of bubbles, the place, a bubble's life step by step, the two
// draw layers read back, a missing picture and a new entry list under bubbles on screen.
#include "game/story/MindVoice.h"

#include "platform/system/Clock.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::D3DTest;
using QuonGameSDK4th::Base::Math::CRandom;

using CorvelTest::kBlack;
constexpr uint32_t kBubble = 0xFF40C080;
constexpr uint32_t kSeed = 12345;
// Places reach at most 749 across and 599 down, so a 20-pixel bubble at its first size ends by 769
// and 619, inside this target.
constexpr int kWidth = 800;
constexpr int kHeight = 640;
constexpr int kSide = 20;

class MindVoiceTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, kHeight);
        Platform::System::SetClockSeedOverride(kSeed);
        // The shuffle's generator lives for the whole program: each test starts it afresh.
        CMindVoice::ShuffleRandom() = QuonGameSDK4th::Base::Math::CRandom();
        m_Picture = WriteBmp("bubble", kSide, kSide, std::vector<uint32_t>(kSide * kSide, kBubble));
    }
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        D3DTest::TearDown();
    }
    std::vector<MindVoiceEntry> Entries(int count) {
        // The fixture writes no "none.ogg", yet a bubble is expected to start all the same: only
        // the picture decides whether a start succeeds.
        return std::vector<MindVoiceEntry>(static_cast<size_t>(count),
                                           MindVoiceEntry{m_Picture, "none.ogg", 7});
    }
    // The first two numbers of a generator seeded as every fresh one is.
    static std::pair<uint32_t, uint32_t> FreshNumbers() {
        // Every generator seeded this way repeats the same numbers, so the first one serves the
        // tests both as a bubble's x and as the timer's interval.
        CRandom random;
        random.SetSeed(kSeed);
        const uint32_t a = random.GenRand();
        return {a, random.GenRand()};
    }
    // The order the shuffle gives for count entries from a generator in the given state.
    static std::vector<int32_t> Shuffled(CRandom& random, int32_t count) {
        std::vector<int32_t> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        for (int32_t i = 0; i < count; ++i) {
            // Each position is swapped with one drawn from the whole range, not just from the
            // rest, and each shuffle takes exactly count numbers. With three entries and
            // remainders 2, 2, 0 the order goes from 0 1 2 to 2 1 0, then 2 0 1, then 1 0 2. The
            // generator comes by reference, so a second call continues where the first stopped.
            std::swap(order[i], order[random.GenRand() % static_cast<uint32_t>(count)]);
        }
        return order;
    }
    static int BusyBubbles(CMindVoice& voice) {
        int busy = 0;
        for (int n = 0; n < CMindVoice::kBubbleCount; ++n) {
            busy += voice.GetBubble(n).IsFree() ? 0 : 1;
        }
        return busy;
    }
    // Moves only the step and keeps the interval, so the very next Update makes a start.
    static void DueNow(CMindVoice& voice) { voice.GetTimer().SetStep(voice.GetTimer().GetSteps()); }
    uint32_t DrawnAt(CMindVoice& voice, bool front, int x, int y) {
        EXPECT_TRUE(Device()->BeginScene());
        // Without clearing, a pixel left by an earlier call could pass for one drawn in the layer
        // under test.
        Device()->ClearTarget(kBlack);
        front ? voice.DrawFront() : voice.DrawBack();
        Device()->EndScene();
        return ReadTarget()[static_cast<size_t>(y * kWidth + x)];
    }

    std::string m_Picture;
};

TEST_F(MindVoiceTest, TheOrderIsShuffledAsGivenAndAgainOnceEveryEntryWasShown) {
    CMindVoice::ShuffleRandom().SetSeed(99);
    CRandom reference;
    reference.SetSeed(99);
    CMindVoice voice;
    voice.SetEntries(Entries(5));
    // Takes the first five numbers from the reference; the call after the fifth start takes the
    // next five. The two calls must stay in step with the shuffles of the shared generator, which
    // was given the same seed.
    const std::vector<int32_t> first = Shuffled(reference, 5);
    EXPECT_EQ(voice.GetOrder(), first);
    EXPECT_EQ(voice.GetOrderPosition(), 0);
    for (int shown = 1; shown <= 4; ++shown) {
        DueNow(voice);
        voice.Update();
        EXPECT_EQ(voice.GetOrderPosition(), shown);
        EXPECT_EQ(voice.GetOrder(), first);
    }
    // The fifth start shows the last entry, and the same Update returns the position to 0 and
    // shuffles again from the plain order 0 to 4, not from the previous shuffle.
    DueNow(voice);
    voice.Update();
    EXPECT_EQ(voice.GetOrderPosition(), 0);
    EXPECT_EQ(voice.GetOrder(), Shuffled(reference, 5));
    EXPECT_EQ(BusyBubbles(voice), 5);
}

TEST_F(MindVoiceTest, TheFirstBubbleComesAfterTwentyFramesAndEachNextAfterSixtyToNinetyNine) {
    CMindVoice voice;
    voice.SetEntries(Entries(1));
    // The seed override makes every interval of the run equal: a first number of 125 would leave 5
    // and give 65 frames each time.
    const int interval = 60 + static_cast<int>(FreshNumbers().first % 40);
    std::vector<int> starts;
    for (int frame = 1; frame <= 21 + 3 * interval; ++frame) {
        // Starts are seen as a rise in the count, which a release in the same frame would hide. A
        // bubble is freed 245 updates after its start, and no one, two or three intervals of 60 to
        // 99 add up to 245.
        const int before = BusyBubbles(voice);
        voice.Update();
        if (BusyBubbles(voice) > before) {
            starts.push_back(frame);
        }
    }
    // One entry returns every interval; the first bubble is still on screen when the second starts.
    EXPECT_EQ(starts, (std::vector<int>{21, 21 + interval, 21 + 2 * interval, 21 + 3 * interval}));
    EXPECT_GE(interval, 60);
    EXPECT_LE(interval, 99);
}

TEST_F(MindVoiceTest, NoBubbleEverStartsWithoutEntries) {
    CMindVoice before;
    CMindVoice emptied;
    emptied.SetEntries(Entries(2));
    emptied.SetEntries({});
    CMindVoice loaded;
    loaded.Load(1, 1, 0, 1);
    // Covers a list never set, one set and then emptied, and a Load that brings no entries. An
    // empty order has no element even at position 0, so a due timer must neither start a bubble
    // nor move the position.
    for (CMindVoice* voice : {&before, &emptied, &loaded}) {
        for (int frame = 0; frame < 150; ++frame) {
            DueNow(*voice);
            voice->Update();
        }
        EXPECT_EQ(BusyBubbles(*voice), 0);
        EXPECT_EQ(voice->GetOrderPosition(), 0);
    }
}

TEST_F(MindVoiceTest, WithEveryBubbleInUseAStartIsSkippedButTheOrderAndTimerMoveOn) {
    CMindVoice voice;
    voice.SetEntries(Entries(2));
    // The starts come in consecutive updates, so no bubble reaches the end of its life before the
    // last slot is filled. Position 0 afterwards relies on kBubbleCount being even, as two entries
    // wrap at every second start.
    for (int n = 0; n < CMindVoice::kBubbleCount; ++n) {
        DueNow(voice);
        voice.Update();
    }
    ASSERT_EQ(BusyBubbles(voice), CMindVoice::kBubbleCount);
    ASSERT_EQ(voice.GetOrderPosition(), 0);
    DueNow(voice);
    voice.Update();
    EXPECT_EQ(BusyBubbles(voice), CMindVoice::kBubbleCount);
    EXPECT_EQ(voice.GetOrderPosition(), 1);
    // The skipped start still renews the timer, so the next try waits a full interval instead of
    // coming on every frame.
    EXPECT_FALSE(voice.GetTimer().IsEnd());
    EXPECT_EQ(voice.GetTimer().GetSteps(), 60 + static_cast<int>(FreshNumbers().first % 40));
}

TEST_F(MindVoiceTest, AMissingPictureLosesTheStart) {
    CMindVoice voice;
    voice.SetEntries(
        {MindVoiceEntry{"missing.bmp", "none.ogg", 0}, MindVoiceEntry{m_Picture, "none.ogg", 0}});
    // The outcome depends on the shuffle putting the missing picture first, which SetUp keeps
    // repeatable by renewing the generator. A change to the shuffle could bring the good picture
    // forward and fail the test.
    DueNow(voice);
    voice.Update();
    EXPECT_EQ(BusyBubbles(voice), 0);
    EXPECT_EQ(voice.GetBubble(0).GetState(), CMindVoiceTexture::kFree);
    EXPECT_EQ(voice.GetOrderPosition(), 1);
    EXPECT_FALSE(voice.GetTimer().IsEnd());
}

TEST_F(MindVoiceTest, ABubbleIsPlacedFromTwoNumbersAndDrawnInItsLayer) {
    CMindVoice voice;
    voice.SetEntries(Entries(1));
    DueNow(voice);
    voice.Update();
    CMindVoiceTexture& bubble = voice.GetBubble(0);
    const auto [a, b] = FreshNumbers();
    const int x = 50 + static_cast<int>(a % 700);
    const int y = 50 + static_cast<int>(b % 550);
    EXPECT_EQ(bubble.GetX(), x);
    EXPECT_EQ(bubble.GetY(), y);
    EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kStarting);

    // The bubble is stepped directly, not through voice.Update, because the single entry would
    // come round again within 60 to 99 frames and add a second bubble to the pixels read back.
    for (int n = 0; n < 31; ++n) {
        bubble.Update();
    }
    ASSERT_EQ(bubble.GetAlpha(), 255);
    EXPECT_EQ(DrawnAt(voice, false, x + 1, y + 1), kBubble);
    EXPECT_EQ(DrawnAt(voice, false, x + kSide - 2, y + kSide - 2), kBubble);
    EXPECT_EQ(DrawnAt(voice, false, x - 1, y - 1), kBlack);
    EXPECT_EQ(DrawnAt(voice, true, x + 1, y + 1), kBlack);

    // Into the fade-out: the bubble has moved to the front layer and grown about its centre.
    for (int n = 0; n < 122; ++n) {
        bubble.Update();
    }
    ASSERT_TRUE(bubble.IsFront());
    ASSERT_EQ(bubble.GetAlpha(), 255);
    EXPECT_EQ(DrawnAt(voice, false, x + 10, y + 10), kBlack);
    EXPECT_EQ(DrawnAt(voice, true, x + 10, y + 10), kBubble);
    // 1.242 times 20 pixels spans about 2.4 more, half of it on each side.
    EXPECT_EQ(DrawnAt(voice, true, x - 1, y + 10), kBubble);
    EXPECT_EQ(DrawnAt(voice, true, x - 3, y + 10), kBlack);
}

TEST_F(MindVoiceTest, ABubbleFadesInHoldsGrowingFadesOutAndIsReleased) {
    CMindVoiceTexture bubble;
    // Stepping a free bubble must leave it free.
    bubble.Update();
    EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kFree);
    ASSERT_TRUE(bubble.Start(m_Picture, "none.ogg"));
    EXPECT_FALSE(bubble.IsFree());

    float scale = 1.0f;
    for (int step = 1; step <= 245; ++step) {
        bubble.Update();
        // Growth begins one step after the hold does and goes on through the fade-out. The sum is
        // built by repeated float addition because the exact comparisons below would not survive
        // the different rounding of one multiplication.
        if (step >= 33 && step <= 244) {
            scale += 0.002f;
        }
        SCOPED_TRACE(step);
        if (step == 1) {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kFadingIn);
            EXPECT_EQ(bubble.GetAlpha(), 0);
        } else if (step <= 31) {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kFadingIn);
            // Whole-number division: step 2 gives 8, step 16 gives 127 and step 31 gives 255.
            EXPECT_EQ(bubble.GetAlpha(), 255 * (step - 1) / 30);
        } else if (step <= 152) {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kHolding);
            EXPECT_EQ(bubble.GetAlpha(), 255);
            EXPECT_FALSE(bubble.IsFront());
        } else if (step <= 243) {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kFadingOut);
            // Step 153 gives 255, step 154 gives 253 and step 243 gives 0, so the bubble is
            // already invisible one step before the ending state.
            EXPECT_EQ(bubble.GetAlpha(), 255 - 255 * (step - 153) / 90);
            EXPECT_TRUE(bubble.IsFront());
        } else if (step == 244) {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kEnding);
            EXPECT_EQ(bubble.GetAlpha(), 0);
            EXPECT_EQ(bubble.GetScale(), scale);
            // 212 growth steps of 0.002, from 33 to 244, add 0.424.
            EXPECT_NEAR(bubble.GetScale(), 1.424f, 1e-4f);
        } else {
            EXPECT_EQ(bubble.GetState(), CMindVoiceTexture::kFree);
            EXPECT_EQ(bubble.GetScale(), 1.0f);
            EXPECT_TRUE(bubble.IsFree());
        }
        // Step 244 is compared in its own branch, and at step 245 the release has put the bubble's
        // scale back to 1 while the running sum stays at 1.424.
        if (step < 244) {
            EXPECT_EQ(bubble.GetScale(), scale);
        }
    }
}

TEST_F(MindVoiceTest, NewEntriesLeaveBubblesOnScreen) {
    CMindVoice voice;
    voice.SetEntries(Entries(3));
    DueNow(voice);
    voice.Update();
    // The first Update only starts the bubble; this one takes it into the fade-in, with alpha
    // still 0.
    voice.Update();
    ASSERT_EQ(voice.GetBubble(0).GetState(), CMindVoiceTexture::kFadingIn);
    voice.SetEntries(Entries(2));
    EXPECT_EQ(voice.GetEntryCount(), 2);
    EXPECT_EQ(voice.GetOrder().size(), 2u);
    EXPECT_EQ(voice.GetOrderPosition(), 0);
    EXPECT_EQ(voice.GetTimer().GetSteps(), 20);
    EXPECT_EQ(voice.GetTimer().GetStep(), 0);
    voice.Update();
    EXPECT_EQ(voice.GetBubble(0).GetState(), CMindVoiceTexture::kFadingIn);
    // The second step of the fade gives 255 / 30 = 8, which shows that the bubble carried on from
    // where it was, although the order, position and timer were all reset.
    EXPECT_EQ(voice.GetBubble(0).GetAlpha(), 255 / 30);
}

} // namespace
