// The hour's passing on the story scene: the endings by hours left and level, the OK and NO skips, the
// roll frame by frame to its rest and the pause, the rippling picture by the hours left, the clock's tick,
// the digits the drum turns and how a digit is turned.
#include "game/story/ElapsedTimeScene.h"

#include "engine/base/graphics3d/D3DTexture.h"
#include "platform/gpu/Device.h"
#include "tests/game/story/StorySceneFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::GetTexturePixel;
using RollDigit = CElapsedTimeScene::RollDigit;

constexpr int kDigitCell = 64;
constexpr uint32_t kRoom = 0xFF101010u;

uint32_t DigitColour(int d) {
    return 0xFF000000u | static_cast<uint32_t>(0x20 + 0x16 * d) << 16 | 0x40u << 8 |
           static_cast<uint32_t>(0xE0 - 0x14 * d);
}

// What the finish leaves in the game data; the story's machine takes SubStep 3 on to 4 as it starts the
// chapter.
struct TimeEndValues {
    int32_t hoursLeft, hour, chapter, senPlayView, subStep;
    bool operator==(const TimeEndValues&) const = default;
};

// One update as the test saw it.
struct RollFrame {
    int32_t scene, roll, value, steps;
    bool finished, done;
    int32_t waitStep, waitSteps;
    bool stepped;
};

class ElapsedTimeSceneTest : public StorySceneTest {
protected:
    void SetUp() override {
        StorySceneTest::SetUp();
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_001", 64, 64, kRoom);
        WriteGamePicture(m_Folder, "bg/bg_005_000_000_000_000", 64, 64, kRoom);
        WriteGamePicture(m_Folder, "obj/k000_000", 64, 16, 0xFF808080u);
        WriteGamePicture(m_Folder, "obj/p003_000", 32, 16, 0xFF2020A0u);
        WriteGamePicture(m_Folder, "obj/q000_000", 32, 16, 0xFF20A020u);
        WriteGamePicture(m_Folder, "obj/q001_000", 5 * 16, 16, 0xFFA02020u);
        WriteGamePicture(m_Folder, "obj/q002_001", 10 * kDigitCell, kDigitCell,
                         [](int x, int) { return DigitColour(x / kDigitCell); });
        for (int n = 0; n < 5; ++n) {
            WriteGamePicture(m_Folder, "obj/p000_00" + std::to_string(n), 64, 32, RippleColour(n));
        }
        WriteSound("se/se_clock.ogg");
    }

    // The scene with that many hours left at that level over a story at its first day step, Init run.
    std::unique_ptr<CElapsedTimeScene> Start(CGameMainScene& story, int32_t hoursLeft, int32_t level = 1) {
        Data().SetLocalSenarioData(CGameMainScene::kMainStep, 1);
        Data().SetLocalSenarioData(CGameMainScene::kSubStep, 6);
        Data().SetLocalSenarioData(CGameMainScene::kChapter, 0);
        Data().SetLocalSenarioData(CGameMainScene::kSenPlayView, 9);
        Data().SetLocalSenarioData(CElapsedTimeScene::kHour, 10);
        Data().SetLocalSenarioData(CElapsedTimeScene::kHoursLeft, hoursLeft);
        Data().SetLocalSenarioData(CElapsedTimeScene::kLevel, level);
        auto scene = std::make_unique<CElapsedTimeScene>();
        scene->SetOwner(&story);
        scene->Init();
        return scene;
    }
    RollFrame Frame(CElapsedTimeScene& scene, bool ok = false, bool no = false) {
        Step(scene, ok, no);
        return {scene.GetSceneState(),
                scene.GetRollState(),
                scene.GetRollCounter().GetValue(),
                scene.GetRollCounter().GetSteps(),
                scene.IsRollFinished(),
                scene.IsDone(),
                scene.GetWaitCounter().GetStep(),
                scene.GetWaitCounter().GetSteps(),
                !TakeStory().empty()};
    }
    // Frames up to and with the one that ends the scene (at most the limit).
    std::vector<RollFrame> RunToEnd(CElapsedTimeScene& scene, int limit = 600) {
        return FramesUntilStepped([&] { return Frame(scene); }, limit);
    }
    TimeEndValues Values() {
        return {Scenario(CElapsedTimeScene::kHoursLeft), Scenario(CElapsedTimeScene::kHour),
                Scenario(CGameMainScene::kChapter), Scenario(CGameMainScene::kSenPlayView),
                Scenario(CGameMainScene::kSubStep)};
    }
};

TEST_F(ElapsedTimeSceneTest, TheStorysFactoryMakesItAsKindEight) {
    InStory([&](CGameMainScene& story) {
        ExpectFactoryMakes<CElapsedTimeScene>(story, CGameMainSceneFactory::kElapsedTimeScene);
    });
}

// Each ending after the full roll, after OK on the first update and after NO in the middle of the roll.
TEST_F(ElapsedTimeSceneTest, TheEndingByHoursLeftAndLevelTheSameWhetherRolledOrSkipped) {
    struct Case {
        int32_t hoursLeft, level;
        TimeEndValues end;
    };
    const Case cases[] = {
        {15, 0, {14, 11, 50, 6, 4}}, {15, 1, {14, 11, 0, 9, 2}},  {15, 4, {14, 11, 0, 9, 2}},
        {14, 0, {13, 11, 0, 9, 2}},  {16, 0, {15, 11, 0, 9, 2}},  {1, 0, {0, 11, 900, 3, 4}},
        {1, 3, {0, 11, 900, 3, 4}},  {0, 2, {-1, 11, 900, 3, 4}}, {10, 2, {9, 11, 0, 9, 2}},
    };
    struct Way {
        const char* name;
        int frame;
        bool ok, no;
    };
    for (const Case& c : cases) {
        for (const Way way :
             {Way{"rolled", 0, false, false}, Way{"OK", 1, true, false}, Way{"NO", 6, false, true}}) {
            SCOPED_TRACE(testing::Message()
                         << c.hoursLeft << " hours at level " << c.level << ", " << way.name);
            InStory([&](CGameMainScene& story) {
                auto scene = Start(story, c.hoursLeft, c.level);
                if (way.frame == 0) {
                    RunToEnd(*scene);
                } else {
                    for (int n = 1; n < way.frame; ++n) {
                        ASSERT_FALSE(Frame(*scene).stepped);
                    }
                    const RollFrame f = Frame(*scene, way.ok, way.no);
                    ASSERT_TRUE(f.stepped);
                    // The digits rest at their final angles.
                    EXPECT_EQ(f.roll, CElapsedTimeScene::kRollSettled);
                    EXPECT_EQ(f.value, 9000);
                }
                EXPECT_EQ(Values(), c.end);
                // The hour passes once: later finishes only run the story's machine again.
                EXPECT_TRUE(Frame(*scene).stepped);
                EXPECT_EQ(Scenario(CElapsedTimeScene::kHoursLeft), c.end.hoursLeft);
                EXPECT_EQ(Scenario(CElapsedTimeScene::kHour), 11);
            });
        }
    }
}

TEST_F(ElapsedTimeSceneTest, TheRollFrameByFrameToItsRestThenThePause) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 12);
        EXPECT_EQ(scene->GetOldValue(), 12);
        EXPECT_EQ(scene->GetNewValue(), 11);
        EXPECT_EQ(scene->GetRollState(), 0);
        const std::vector<RollFrame> frames = RunToEnd(*scene);
        ASSERT_EQ(frames.size(), 324u);
        // The eased swing to 100 degrees, back to 85 and on to 92, in hundredths.
        const int32_t swing[] = {0,    156,  625,  1406, 2500, 3906, 5625, 7656, 10000, 10000,
                                 9940, 9760, 9460, 9040, 8500, 8500, 8577, 8811, 9200};
        for (int n = 1; n <= 324; ++n) {
            const RollFrame& f = frames[static_cast<size_t>(n - 1)];
            SCOPED_TRACE(testing::Message() << "update " << n);
            ASSERT_EQ(f.stepped, n == 324);
            if (n <= 19) {
                ASSERT_EQ(f.scene, CElapsedTimeScene::kRolling);
                ASSERT_EQ(f.roll, n <= 9 ? 1 : n <= 15 ? 2 : 3);
                ASSERT_EQ(f.value, swing[n - 1]);
                ASSERT_EQ(f.steps, n <= 9 ? 8 : n <= 15 ? 5 : 3);
            } else if (n == 20) {
                // Set to rest at 90 degrees: the hold's 90 steps are never waited for.
                ASSERT_EQ(f.roll, 4);
                ASSERT_EQ(f.value, 9000);
                ASSERT_EQ(f.steps, 90);
                ASSERT_FALSE(f.finished);
            } else if (n == 21) {
                ASSERT_EQ(f.roll, CElapsedTimeScene::kRollSettled);
                ASSERT_TRUE(f.finished);
                ASSERT_EQ(f.scene, CElapsedTimeScene::kRolling);
            } else if (n == 22) {
                ASSERT_EQ(f.scene, CElapsedTimeScene::kPausing);
                ASSERT_EQ(f.waitStep, 0);
                ASSERT_EQ(f.waitSteps, 300);
            } else if (n <= 322) {
                ASSERT_EQ(f.scene, CElapsedTimeScene::kPausing);
                ASSERT_EQ(f.waitStep, n - 22);
                ASSERT_FALSE(f.done);
            } else if (n == 323) {
                ASSERT_EQ(f.scene, CElapsedTimeScene::kDone);
                ASSERT_TRUE(f.done);
            }
            if (n >= 20) {
                ASSERT_EQ(f.value, 9000);
            }
        }
        // The angles the drum is drawn at: the old digits edge-on, the new ones facing the viewer.
        DrawOverBlack(*scene);
        EXPECT_EQ(scene->GetRollAngle(), 90.0f);
        EXPECT_EQ(scene->GetNewDigitAngle(), 0.0f);
    });
}

TEST_F(ElapsedTimeSceneTest, NothingMovesWhileTheStoryHasATransitionRunningOrWaiting) {
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 12);
        story.GetSceneTaskControl().m_TransitionPending = true;
        for (int n = 0; n < 5; ++n) {
            Step(*scene, n == 2);
        }
        EXPECT_EQ(scene->GetSceneState(), CElapsedTimeScene::kStart);
        EXPECT_EQ(scene->GetRaster().m_Phase, 0);
        EXPECT_EQ(Scenario(CElapsedTimeScene::kHoursLeft), 12) << "OK is not taken either";
        story.GetSceneTaskControl().m_TransitionPending = false;
        Step(*scene);
        EXPECT_EQ(scene->GetSceneState(), CElapsedTimeScene::kRolling);
        EXPECT_EQ(scene->GetRaster().m_Phase, 1);
    });
}

TEST_F(ElapsedTimeSceneTest, TheClockTicksOnceAtTheEffectLevel) {
    InStory([&](CGameMainScene& story) {
        auto& config = m_App->GetConfigData();
        config.SetConfigData(20, 80);
        config.SetConfigData(22, 35);
        config.SetConfigData(36, 1);
        config.SetConfigData(32, 1);
        auto scene = Start(story, 12);
        EXPECT_EQ(scene->GetSound().GetName(), "se\\se_clock.ogg");
        EXPECT_EQ(scene->GetSound().GetVolumeLevel(), 280);
        EXPECT_FALSE(scene->GetSound().IsPlay());
        Frame(*scene);
        EXPECT_TRUE(scene->GetSound().IsPlay());
        scene->GetSound().Stop();
        const std::vector<RollFrame> frames = RunToEnd(*scene);
        EXPECT_TRUE(frames.back().stepped);
        EXPECT_FALSE(scene->GetSound().IsPlay());
    });
}

TEST_F(ElapsedTimeSceneTest, TheRipplingPictureFollowsTheHoursLeftBeforeTheyAreCounted) {
    struct Case {
        int32_t hoursLeft;
        int picture;
    };
    for (const Case c : {Case{30, 0}, Case{10, 0}, Case{9, 1}, Case{8, 1}, Case{7, 2}, Case{6, 2}, Case{5, 3},
                         Case{3, 3}, Case{2, 4}, Case{1, 4}, Case{0, 4}, Case{-3, 4}}) {
        EXPECT_EQ(CElapsedTimeScene::RasterPicture(c.hoursLeft),
                  "obj\\p000_00" + std::to_string(c.picture) + ".bmp")
            << c.hoursLeft;
    }
    InStory([&](CGameMainScene& story) {
        auto scene = Start(story, 8);
        EXPECT_EQ(GetTexturePixel(10, 10, &scene->GetRaster().m_Texture), RippleColour(1));
    });
}

TEST_F(ElapsedTimeSceneTest, TheDigitsTheDrumShowsAndWhichOfThemTurn) {
    struct Case {
        int32_t oldValue;
        std::vector<RollDigit> digits;
    };
    const Case cases[] = {
        {5, {{5, 540, false, true}, {4, 540, true, true}}},
        {1, {{1, 540, false, true}, {0, 540, true, true}}},
        {0, {{0, 540, false, true}}},
        {10, {{1, 486, false, true}, {0, 599, false, true}, {9, 540, true, true}}},
        {11, {{1, 486, false, false}, {1, 599, false, true}, {0, 599, true, true}}},
        {12, {{1, 486, false, false}, {2, 599, false, true}, {1, 599, true, true}}},
        {20, {{2, 486, false, true}, {0, 599, false, true}, {1, 486, true, true}, {9, 599, true, true}}},
        {30, {{3, 486, false, true}, {0, 599, false, true}, {2, 486, true, true}, {9, 599, true, true}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CElapsedTimeScene::RollDigits(c.oldValue, c.oldValue - 1), c.digits) << c.oldValue;
    }
}

// Where a cell point lands under the drum's turn: the cell is a face of a drum of radius h/2 whose axis runs
// along x through the middle of the cell's height, half a cell behind the picture. Depth is left unscaled, as
// under every screen matrix, so the drum looks alike at every window size.
TEST_F(ElapsedTimeSceneTest, ADigitTurnsAboutTheDrumsAxisHalfACellBehindThePicture) {
    const float h = kDigitCell;
    const float r = std::sqrt(0.5f) * h / 2;
    struct Case {
        float angle;
        Platform::Gpu::Vector3 point, expected;
    };
    const Case cases[] = {
        {0, {10, 0, 0}, {10, 0, 0}},
        {0, {10, h, 0}, {10, h, 0}},
        // Edge-on at 90: the top has come down to the bottom, the bottom gone back a whole cell.
        {90, {10, 0, 0}, {10, h, 0}},
        {90, {10, h, 0}, {10, h, h}},
        // Edge-on at -90 above: the top a cell back, the bottom at the top.
        {-90, {10, 0, 0}, {10, 0, h}},
        {-90, {10, h, 0}, {10, 0, 0}},
        // Halfway the middle of the face sits on the drum at 45 degrees below the front.
        {45, {10, h / 2, 0}, {10, h / 2 + r, h / 2 - r}},
    };
    for (const float s : {1.0f, 0.625f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << s);
            const Platform::Gpu::Matrix m = CElapsedTimeScene::DrumMatrix(c.angle, 486, 283, kDigitCell, s);
            Platform::Gpu::Vector3 p;
            Platform::Gpu::Vec3TransformCoord(&p, &c.point, &m);
            EXPECT_NEAR(p.x, (486 + c.expected.x) * s, 1e-3);
            EXPECT_NEAR(p.y, (283 + c.expected.y) * s, 1e-3);
            EXPECT_NEAR(p.z, c.expected.z, 1e-3);
        }
    }
}

// Read back from the device: the old count facing the viewer before the roll, the turning digits a quarter
// of the way round (the new digit's lower edge over the top of the place, the old one below it) after five
// updates, and the new count facing the viewer at the end.
TEST_F(ElapsedTimeSceneTest, TheDrumOnTheScreenBeforeDuringAndAfterTheRoll) {
    // Points inside the tens, units and middle places, high and low in the digit's row.
    struct Point {
        int x, y;
    };
    constexpr Point kPoints[] = {{498, 291}, {498, 323}, {651, 291}, {651, 323}, {572, 291}, {572, 323}};
    constexpr int kNone = -1;
    struct Case {
        int32_t hoursLeft;
        int before[6], during[6], after[6];
    };
    const Case cases[] = {
        {12, {1, 1, 2, 2, kNone, kNone}, {1, 1, 1, 2, kNone, kNone}, {1, 1, 1, 1, kNone, kNone}},
        {10, {1, 1, 0, 0, kNone, kNone}, {kNone, 1, kNone, 0, 9, kNone}, {kNone, kNone, kNone, kNone, 9, 9}},
        {5,
         {kNone, kNone, kNone, kNone, 5, 5},
         {kNone, kNone, kNone, kNone, 4, 5},
         {kNone, kNone, kNone, kNone, 4, 4}},
        {20, {2, 2, 0, 0, kNone, kNone}, {1, 2, 9, 0, kNone, kNone}, {1, 1, 9, 9, kNone, kNone}},
    };
    for (const Case& c : cases) {
        InStory([&](CGameMainScene& story) {
            auto scene = Start(story, c.hoursLeft);
            const auto check = [&](const int* digits, const char* when) {
                DrawOverBlack(*scene);
                for (int i = 0; i < 6; ++i) {
                    SCOPED_TRACE(testing::Message() << c.hoursLeft << " " << when << " at (" << kPoints[i].x
                                                    << ", " << kPoints[i].y << ")");
                    EXPECT_TRUE(NearColour(TargetPixelOfApp(kPoints[i].x, kPoints[i].y),
                                           digits[i] == kNone ? kBlack : DigitColour(digits[i])));
                }
            };
            check(c.before, "before");
            Steps(*scene, 5);
            ASSERT_EQ(scene->GetRollCounter().GetValue(), 2500);
            check(c.during, "during");
            Step(*scene, true);
            check(c.after, "after");
        });
    }
}

} // namespace
} // namespace CorvelTest
