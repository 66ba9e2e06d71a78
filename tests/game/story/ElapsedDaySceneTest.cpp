// The day change on the story scene: its whole timeline frame by frame on a recorded trace, the story's
// transitions holding it, each day's values, pictures and chapter, days outside the table, the OK and NO
// skips, the story's step machine run on every frame after the end, and what it draws.
#include "game/story/ElapsedDayScene.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Pipeline.h"
#include "tests/game/story/StorySceneFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::GetTexturePixel;
using QuonGameSDK4th::GameBase::kSceneJump;

// Day d's picture.
uint32_t DayColour(int d) {
    // Only red varies with the day, from 0x30 on day 0 to 0xD0 on day 4, so a picture loaded for
    // the wrong day shows as a wrong red. Day 1 gives 0xFF584080.
    return 0xFF000000u | static_cast<uint32_t>(0x30 + 0x28 * d) << 16 | 0x4080u;
}

// One frame of the scene as the test saw it after its update.
struct DayFrame {
    int32_t step = 0;
    // Alpha of the fade in, 0 to 255.
    int32_t fade = 0;
    float drop = 0.0f;
    // Progress of the break that follows the drop, 0 to 1024.
    int32_t shatter = 0;
    bool shatterRunning = false;
    bool shatterFinished = false;
    // Name of the sound the scene holds, with the backslashes the scene uses, though the files are
    // written with forward slashes.
    std::string sound;
    bool playing = false;
    bool finished = false;
    // The length the wait counter is set to, not how far it has got.
    int32_t waitSteps = 0;
    // The story's step machine ran in this frame.
    bool stepped = false;
};

// What the end leaves in the game data. The scene writes SubStep 3 and runs the story's machine, which takes
// it on to 4 as it starts the chapter.
struct DayEndValues {
    // Values() and the expected values fill these by position, so a change of order here has to be
    // made in all of them.
    int32_t day, hour, dayValue, chapter, senPlayView, subStep;
    bool operator==(const DayEndValues&) const = default;
};

// Start prepares the game data and runs Init, Frame runs one update and samples the scene,
// RunToEnd collects those samples and Values reads what is left in the game data. Each picture has
// its own flat colour per day, so one pixel tells which file was loaded.
class ElapsedDaySceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_001", 64, 64, 0xFF101010u);
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_000", 64, 64, 0xFF101010u);
        WriteGamePicture(m_Folder, "obj/k000_000", 64, 16, 0xFF808080u);
        WriteGamePicture(m_Folder, "obj/p001_000", 32, 16, 0xFF20A020u);
        WriteGamePicture(m_Folder, "obj/p003_000", 32, 16, 0xFF2020A0u);
        for (int d = 0; d < 5; ++d) {
            // The p000 set is the rippling picture behind the scene and the p002 set the day's own
            // picture. Both exist for days 0 to 4 only, which is the range of the day table.
            WriteGamePicture(m_Folder, "obj/p000_00" + std::to_string(d), 64, 32, RippleColour(d));
            WriteGamePicture(m_Folder, "obj/p002_00" + std::to_string(d), 64, 64, DayColour(d));
        }
        WriteSound("se/se_175.ogg");
        WriteSound("se/se_crash.ogg");
    }

    // The day change of that day over a story at its first day step, Init run.
    std::unique_ptr<CElapsedDayScene> Start(CGameMainScene& story, int32_t day) {
        Data().SetLocalSenarioData(CGameMainScene::kMainStep, 1);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 1);
        // The day must be in place before Init, which reads it to choose pictures and values and
        // then raises it by one. After Start(story, 1) the game data therefore holds 2, while
        // GetDay() still gives 1.
        Data().SetLocalSenarioData(CElapsedDayScene::kDay, day);
        auto scene = std::make_unique<CElapsedDayScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    DayFrame Frame(CElapsedDayScene& scene, bool ok = false, bool no = false) {
        Step(scene, ok, no);
        DayFrame frame;
        frame.step = scene.GetStep();
        frame.fade = scene.GetFadeCounter().GetValue();
        frame.drop = scene.GetDropScale();
        frame.shatter = scene.GetBreak().m_Counter.GetValue();
        frame.shatterRunning = scene.GetBreak().m_Running != 0;
        frame.shatterFinished = scene.GetBreak().m_Finished != 0;
        frame.finished = scene.IsFinished();
        frame.waitSteps = scene.GetWaitCounter().GetSteps();
        frame.sound = scene.GetSound().GetName();
        frame.playing = scene.GetSound().IsPlay();
        // Taking the trace also empties it, so the flag tells of this frame alone. A test that
        // wants to see several frames' entries together has to call Step instead.
        frame.stepped = !TakeStory().empty();
        return frame;
    }
    // Frames up to and with the one that ends the scene (at most the limit).
    std::vector<DayFrame> RunToEnd(CElapsedDayScene& scene, int limit = 600) {
        // The limit keeps a scene that never ends from hanging the test; a full run of day 1 needs
        // 385 frames, well below it.
        return FramesUntilStepped([&] { return Frame(scene); }, limit);
    }
    DayEndValues Values() {
        return {Scenario(CElapsedDayScene::kDay),       Scenario(CElapsedDayScene::kHour),
                Scenario(CElapsedDayScene::kDayValue),  Scenario(CGameMainScene::kChapter),
                Scenario(CGameMainScene::kSenPlayView), Scenario(CGameMainScene::kSubStep)};
    }
};

TEST_F(ElapsedDaySceneTest, TheStorysFactoryMakesItAsKindSeven) {
    InStory([&](CGameMainScene& story) {
        ExpectFactoryMakes<CElapsedDayScene>(story, CGameMainSceneFactory::kElapsedDayScene);
    });
}

TEST_F(ElapsedDaySceneTest, TheWholeDayChangeFrameByFrame) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 1);
        EXPECT_EQ(scene->GetDay(), 1);
        const std::vector<DayFrame> frames = RunToEnd(*scene);
        // The drop's frames as the scale falls in single precision.
        int dropFrames = 0;
        // Repeats the subtraction in float on purpose. Dividing 4.0 by 0.2 would give 20 and put
        // every later frame of the timeline one too early.
        for (float s = 5.0f; s > 1.0f; s -= 0.2f) {
            ++dropFrames;
        }
        // Sixty frames of fade, then frame 61 which shows the new day at full scale 5.0 without
        // shrinking it, then one frame for each subtraction: 61 + 21 = 82.
        const int dropEnd = 61 + dropFrames;
        // The 300 steps of the wait start counting on the frame after the landing, and one more
        // frame is needed to act on the full counter: 82 + 301 = 383.
        const int waitEnd = dropEnd + 301;
        // Two frames follow the wait's end, one that marks the scene finished and one that runs
        // the story's machine. This has to be an ASSERT, since the loop picks its branches from
        // these frame numbers.
        ASSERT_EQ(static_cast<int>(frames.size()), waitEnd + 2);
        for (int n = 1; n <= static_cast<int>(frames.size()); ++n) {
            const DayFrame& f = frames[static_cast<size_t>(n - 1)];
            SCOPED_TRACE(testing::Message() << "frame " << n);
            if (n <= 60) {
                ASSERT_EQ(f.step, 0);
                // Whole-number division, as in the counter: frame 1 gives 4, frame 30 gives 127
                // and frame 60 gives 255. The step changes only on the frame after the full value.
                ASSERT_EQ(f.fade, 255 * n / 60);
                ASSERT_FALSE(f.playing);
            } else if (n == 61) {
                ASSERT_EQ(f.step, 1);
                ASSERT_EQ(f.drop, 5.0f);
                ASSERT_EQ(f.sound, "se\\se_175.ogg");
                ASSERT_TRUE(f.playing);
            } else if (n < dropEnd) {
                ASSERT_EQ(f.step, 1);
                ASSERT_GT(f.drop, 1.0f);
                // The list counts from zero and n from one, so n - 2 is the frame before this one.
                // The branch starts at n = 62, which keeps the index valid.
                ASSERT_LT(f.drop, frames[static_cast<size_t>(n - 2)].drop);
                ASSERT_FALSE(f.shatterRunning);
            } else if (n == dropEnd) {
                ASSERT_EQ(f.step, 2);
                // Exact equality holds because the scale is set to 1.0 on landing; the last
                // subtraction alone would have left it near 0.8.
                ASSERT_EQ(f.drop, 1.0f);
                ASSERT_TRUE(f.shatterRunning);
                ASSERT_EQ(f.shatter, 0);
                ASSERT_EQ(f.sound, "se\\se_crash.ogg");
                ASSERT_TRUE(f.playing);
                ASSERT_EQ(f.waitSteps, 300);
            } else if (n < waitEnd) {
                ASSERT_EQ(f.step, 2);
                const int k = n - dropEnd;
                // k counts frames since the landing: k = 1 gives 34, k = 15 gives 512 and k = 30
                // gives 1024, where it stays for the rest of the wait.
                ASSERT_EQ(f.shatter, k <= 30 ? 1024 * k / 30 : 1024);
                // The finished flag comes one frame after the counter is full, the same lag as
                // between the fade and the drop.
                ASSERT_EQ(f.shatterFinished, k > 30);
            } else if (n == waitEnd) {
                ASSERT_EQ(f.step, 3);
                ASSERT_FALSE(f.finished);
            } else if (n == waitEnd + 1) {
                ASSERT_TRUE(f.finished);
                // Being finished and running the story's machine are separate frames here, unlike
                // a skip, which does both in one update.
                ASSERT_FALSE(f.stepped);
            }
            ASSERT_EQ(f.stepped, n == waitEnd + 2);
        }
        // 5.0 less twenty steps of 0.2 stays just above 1.0 in single precision: the drop lands on its 21st
        // frame.
        EXPECT_EQ(dropFrames, 21);
        EXPECT_EQ(frames.size(), 385u);
        EXPECT_EQ(Values(), (DayEndValues{2, 8, 17, 100, 4, 4}));
        const DayFrame& last = frames.back();
        EXPECT_EQ(last.step, 3);
        EXPECT_EQ(last.fade, 255);
        EXPECT_EQ(last.shatter, 1024);
        EXPECT_FALSE(last.shatterRunning);
    });
}

TEST_F(ElapsedDaySceneTest, NothingMovesWhileTheStoryHasATransitionRunningOrWaiting) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 2);
        // Set after Start, so Init has already run and only the updates are held.
        story.GetSceneTaskControl().m_TransitionPending = true;
        for (int n = 0; n < 5; ++n) {
            Step(*scene, n == 2);
        }
        EXPECT_EQ(scene->GetFadeCounter().GetStep(), 0);
        EXPECT_EQ(scene->GetRaster().m_Phase, 0);
        // Had the OK on the third frame been taken, the chapter would be 200, the one for day 2.
        EXPECT_EQ(Scenario(CGameMainScene::kChapter), 0) << "OK is not taken either";
        story.GetSceneTaskControl().m_TransitionPending = false;
        Step(*scene);
        EXPECT_EQ(scene->GetFadeCounter().GetStep(), 1);
        EXPECT_EQ(scene->GetRaster().m_Phase, 1);
    });
}

TEST_F(ElapsedDaySceneTest, TheFirstDayHasNoOldPictureNoCrashAndGoesOnAtChapterOne) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0);
        EXPECT_FALSE(scene->GetOldDayPicture().IsCreated());
        const std::vector<DayFrame> frames = RunToEnd(*scene);
        for (const DayFrame& f : frames) {
            // The crash belongs to the break of the old day's picture, and day 0 has none to
            // break.
            ASSERT_NE(f.sound, "se\\se_crash.ogg");
        }
        EXPECT_EQ(Values(), (DayEndValues{1, 8, 18, 1, 4, 4}));
        // The story's machine started the first day's first section.
        EXPECT_EQ(Data().GetLocalSystemData(CGameMainScene::kChapterStarted), 1);
    });
}

TEST_F(ElapsedDaySceneTest, EachDayLoadsItsPicturesAndValuesAndEndsAtItsChapter) {
    const int32_t chapters[] = {1, 100, 200, 300, 400};
    const int32_t hours[] = {8, 8, 8, 8, 7};
    const int32_t values[] = {18, 17, 15, 14, 12};
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(testing::Message() << "day " << d);
        InStory([&](CGameMainScene& story) {
            auto scene = Start(story, d);
            // Read before any frame has run: the hour and the day value are written by Init, while
            // the chapter comes only with the end.
            EXPECT_EQ(Scenario(CElapsedDayScene::kHour), hours[d]);
            EXPECT_EQ(Scenario(CElapsedDayScene::kDayValue), values[d]);
            EXPECT_EQ(GetTexturePixel(10, 10, &scene->GetNewDayPicture()), DayColour(d));
            EXPECT_EQ(GetTexturePixel(10, 10, &scene->GetRaster().m_Texture), RippleColour(d));
            if (d == 0) {
                EXPECT_FALSE(scene->GetOldDayPicture().IsCreated());
            } else {
                EXPECT_EQ(GetTexturePixel(10, 10, &scene->GetOldDayPicture()), DayColour(d - 1));
            }
            // OK on the very first update is enough to reach the end, which spares a full run for
            // each day.
            EXPECT_TRUE(Frame(*scene, true).stepped);
            EXPECT_EQ(Values(), (DayEndValues{d + 1, hours[d], values[d], chapters[d], 4, 4}));
        });
    }
}

TEST_F(ElapsedDaySceneTest, ADayOutsideTheTableLoadsNoPicturesKeepsTheHourAndEndsAtChapterZero) {
    // 5 is the first day past the table, 9 is further out and -1 lies below it.
    for (int32_t day : {5, 9, -1}) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        InStory([&](CGameMainScene& story) {
            // 21 and 33 appear nowhere in the table, so finding them again at the end shows that
            // Init left both alone.
            Data().SetLocalSenarioData(CElapsedDayScene::kHour, 21);
            Data().SetLocalSenarioData(CElapsedDayScene::kDayValue, 33);
            auto scene = Start(story, day);
            EXPECT_FALSE(scene->GetNewDayPicture().IsCreated());
            EXPECT_FALSE(scene->GetOldDayPicture().IsCreated());
            EXPECT_FALSE(scene->GetRaster().m_Texture.IsCreated());
            RunToEnd(*scene);
            // Checks no pixels; it is there to run the drawing with none of the three pictures
            // created.
            DrawOverBlack(*scene);
            // The day is still raised outside the table, so -1 becomes 0.
            EXPECT_EQ(Values(), (DayEndValues{day + 1, 21, 33, 0, 4, 4}));
        });
    }
}

TEST_F(ElapsedDaySceneTest, OkAndNoEndTheSceneAtOnceWithTheValuesOfTheFullRun) {
    DayEndValues full{};
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 3);
        RunToEnd(*scene);
        full = Values();
    });
    struct Skip {
        int frame;
        bool ok;
    };
    // Frames 1 and 30 fall in the fade, 75 in the drop (61 to 81) and 150 in the wait, after the
    // break has run out.
    for (const Skip skip : {Skip{1, true}, Skip{30, false}, Skip{75, true}, Skip{150, false}}) {
        SCOPED_TRACE(testing::Message() << "frame " << skip.frame << (skip.ok ? " OK" : " NO"));
        InStory([&](CGameMainScene& story) {
            auto scene = Start(story, 3);
            for (int n = 1; n < skip.frame; ++n) {
                ASSERT_FALSE(Frame(*scene).stepped);
            }
            const DayFrame f = Frame(*scene, skip.ok, !skip.ok);
            EXPECT_TRUE(f.stepped);
            EXPECT_EQ(Values(), full);
            // A skip leaves the same resting state as a full run, even from frame 1 where the drop
            // and the break had not begun.
            EXPECT_EQ(f.step, 3);
            EXPECT_EQ(f.fade, 255);
            EXPECT_EQ(f.drop, 1.0f);
            EXPECT_EQ(f.shatter, 1024);
            EXPECT_FALSE(f.shatterRunning);
        });
    }
}

TEST_F(ElapsedDaySceneTest, OnceFinishedEveryFrameRunsTheStoryStepsAgainUntilTheSceneIsReplaced) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 0);
        RunToEnd(*scene);
        for (int n = 0; n < 3; ++n) {
            EXPECT_TRUE(Frame(*scene).stepped) << n;
        }
        // The story's change waiting holds the scene: two frames queue one change.
        Step(*scene);
        Step(*scene);
        EXPECT_EQ(TakeStory().size(), 1u);
    });
}

TEST_F(ElapsedDaySceneTest, TheDayIsRaisedOnceAtInitWhetherOrNotTheSceneEnds) {
    InStory([&](CGameMainScene& story) {
        Start(story, 2).reset();
        EXPECT_EQ(Scenario(CElapsedDayScene::kDay), 3);
        // Start writes day 2 again, so 3 is expected once more; 4 would mean that the end, or the
        // frame after it, had raised the day a second time.
        auto scene = Start(story, 2);
        RunToEnd(*scene);
        Frame(*scene);
        EXPECT_EQ(Scenario(CElapsedDayScene::kDay), 3);
    });
}

TEST_F(ElapsedDaySceneTest, TheNewDayDropsOntoTheOldAndNothingGoesIntoAThumbnail) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 1);
        // Faded in halfway: the old day's picture at (432, 264) at half alpha.
        for (int n = 0; n < 30; ++n) {
            Frame(*scene);
        }
        DrawOverBlack(*scene);
        const uint32_t old = DayColour(0);
        EXPECT_TRUE(
            NearColour(TargetPixelOfApp(440, 300), Rgb(static_cast<int>((old >> 16 & 0xFF) * 127 / 255),
                                                       static_cast<int>((old >> 8 & 0xFF) * 127 / 255),
                                                       static_cast<int>((old & 0xFF) * 127 / 255))));
        // The drop's second frame: the new day five times its size less 0.4, about its centre (464, 296).
        for (int n = 0; n < 32; ++n) {
            Frame(*scene);
        }
        ASSERT_EQ(scene->GetStep(), CElapsedDayScene::kDrop);
        DrawOverBlack(*scene);
        // At scale 4.8 the 64 pixel picture reaches about 154 to each side of x = 464, from 310 to
        // 618, so x = 320 is covered. Once landed it spans 432 to 496 and the same point lies
        // outside.
        EXPECT_EQ(TargetPixelOfApp(320, 296), DayColour(1));
        EXPECT_EQ(TargetPixelOfApp(440, 300), DayColour(1));
        // Landed: the new day at (432, 264) only.
        while (scene->GetStep() == CElapsedDayScene::kDrop) {
            Frame(*scene);
        }
        DrawOverBlack(*scene);
        EXPECT_EQ(TargetPixelOfApp(440, 300), DayColour(1));
        EXPECT_NE(TargetPixelOfApp(320, 296), DayColour(1));
        // Nothing in the second pass.
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        device->ClearTarget(kBlack);
        int draws = 0;
        // Counts draw calls rather than pixels, so that a draw which leaves the target black would
        // be noticed too.
        device->GetDevice()->ObserveDraws([&](const auto&, const uint8_t*, uint32_t, uint32_t) { ++draws; });
        scene->Draw2();
        // The observer holds a reference to the local count, so it has to be removed before the
        // count goes out of scope.
        device->GetDevice()->ObserveDraws(nullptr);
        device->EndScene();
        EXPECT_EQ(draws, 0);
    });
}

} // namespace
} // namespace CorvelTest
