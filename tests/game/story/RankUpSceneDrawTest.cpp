// The rank-up scene drawn on the headless device at 800 / 1280: the header's digits, the layers in their
// order with the wobbling picture, the level banner gone once the tree shows, and the texture filter linear
// while drawing and point afterwards.
#include "tests/game/story/RankUpSceneFixture.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Pipeline.h"

#include <functional>

namespace CorvelTest {
namespace {

// Draws the started rank-up scene and reads single pixels back, so that a colour tells which
// picture, or which cell of a digit strip, ended up on top. Each test hands WithScene two
// callbacks: the first writes the scenario values, the second gets the running scene. The values
// have to come first because the scene picks its starting state from them in Init. Places are
// given in the 1280-wide layout and scaled down to the 800-wide target. The last test watches the
// draw calls themselves instead of pixels.
class RankUpSceneDrawTest : public RankUpSceneTest {
protected:
    // One factor serves both axes, since 720 * 0.625 is exactly 450. It has to match the screen
    // size set in WithScene.
    static constexpr float kScale = 800.0f / 1280.0f;

    // The values set at 800 x 450, then the body with the scene started.
    void WithScene(const std::function<void()>& values, const std::function<void(CRankUpScene&)>& body) {
        InStory([&](CGameMainScene& story) {
            m_App->GetConfigData().SetScreenSize(800, 450);
            values();
            // The scene belongs to this lambda and is gone once the body returns, so a body must
            // not keep the reference.
            auto scene = Start(story);
            body(*scene);
        });
    }
    // The pixel at a place of the 1280-wide layout.
    uint32_t At(float x, float y) {
        // The cast drops the fraction: the middle of the cell at (329, 7) is (337, 15), which
        // scales to 210.6 and 9.4 and reads pixel (210, 9).
        return TargetPixelOfApp(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
    }
    // The middle of a digit cell placed at (x, y).
    uint32_t Cell(float x, float y) { return At(x + kDigitCell / 2, y + kDigitCell / 2); }
};

TEST_F(RankUpSceneDrawTest, TheHeaderShowsTheDayTheHourTheHoursLeftTheCaseAndTheLevel) {
    struct Case {
        int32_t day, hour, remaining, level;
        // -1: no tens digit of the hours left.
        int hourTens, hourUnits, remainingTens, remainingUnits, caseNumber, figureTens, figureUnits;
    };
    // The rows cover the digit rules: hour 8 keeps its leading 0, hour 123 shows only 23, 7 hours
    // left has no tens digit, and 105 left shows 05.
    const Case cases[] = {
        {3, 17, 12, 2, 1, 7, 1, 2, 3, 2, 3},
        {1, 8, 7, 0, 0, 8, -1, 7, 1, 2, 6},
        {5, 123, 105, 3, 2, 3, 0, 5, 5, 1, 9},
        {6, 9, 100, 1, 0, 9, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "day " << c.day << ", hour " << c.hour << ", left " << c.remaining);
        WithScene(
            [&] {
                // This clears the scenario data before writing, so the header values must be set
                // after it. A reached rank also keeps the tree away at the start.
                LeaveReached(0, c.level, 0);
                Set(2000, c.day);
                Set(2001, c.hour);
                Set(2002, c.remaining);
            },
            [&](CRankUpScene& scene) {
                DrawOverBlack(scene);
                const auto digit1 = [](int n) { return CellColour(kDigits1Base, n); };
                const auto digit2 = [](int n) { return CellColour(kDigits2Base, n); };
                // The day's digit lies over the devil picture and the panel's front.
                EXPECT_TRUE(NearColour(Cell(14, 24), digit1(c.day)));
                EXPECT_TRUE(NearColour(Cell(104, 24), digit1(c.hourTens)));
                EXPECT_TRUE(NearColour(Cell(136, 24), digit1(c.hourUnits)));
                // These two cells show 0 whatever the hour is.
                EXPECT_TRUE(NearColour(Cell(185, 24), digit1(0)));
                EXPECT_TRUE(NearColour(Cell(217, 24), digit1(0)));
                // With no tens digit nothing is drawn here, so the background must show through.
                EXPECT_TRUE(NearColour(Cell(297, 7),
                                       c.remainingTens < 0 ? kRankUpBackground : digit1(c.remainingTens)));
                EXPECT_TRUE(NearColour(Cell(329, 7), digit1(c.remainingUnits)));
                EXPECT_TRUE(NearColour(Cell(350, 48), digit2(c.caseNumber)));
                EXPECT_TRUE(NearColour(Cell(396, 48), digit2(c.figureTens)));
                EXPECT_TRUE(NearColour(Cell(415, 48), digit2(c.figureUnits)));
                // The cell index is the level itself, without adding 1.
                EXPECT_TRUE(NearColour(Cell(465, 21), CellColour(kLevelNumberBase, c.level)));
            });
    }
}

TEST_F(RankUpSceneDrawTest, TheLayersLieInOrderUnderTheBannerAndTheBandWithThePictureWobbling) {
    WithScene([&] { LeaveReached(1, 2, 1, 4); },
              [&](CRankUpScene& scene) {
                  DrawOverBlack(scene);
                  EXPECT_TRUE(NearColour(At(300, 200), kRankUpBackground));
                  EXPECT_TRUE(NearColour(At(50, 200), kRankUpRaster)) << "the picture over the background";
                  EXPECT_TRUE(NearColour(At(60, 56), kRankUpPanelBack))
                      << "the panel's back over the picture";
                  // The column x = 16 is read at heights 80, 48 and 16, where the pile gains first
                  // the panel's back and then its front.
                  EXPECT_TRUE(NearColour(At(16, 80), DevilColour(2)))
                      << "Tovala's back strip over the picture";
                  EXPECT_TRUE(NearColour(At(16, 48), DevilColour(2))) << "over the panel's back";
                  EXPECT_TRUE(NearColour(At(16, 16), kRankUpPanelFront)) << "the panel's front over it";
                  // Placed at -110 and 200 wide, the picture ends 20 pixels either side of 90 by its row.
                  EXPECT_TRUE(NearColour(At(104, 107), kRankUpRaster));
                  // The right edge moves between 70 and 110. Column 104 is covered in row 107 but
                  // bare in row 149, which proves the shift differs by row, while 64 lies left of
                  // 70 and stays covered. The scene is drawn without a step, so these rows hold
                  // for the starting phase only.
                  EXPECT_TRUE(NearColour(At(104, 149), kRankUpBackground));
                  EXPECT_TRUE(NearColour(At(64, 149), kRankUpRaster));
                  // The banner and the level's two cells; the band below the wide screens.
                  EXPECT_TRUE(NearColour(At(100, 600), kBandColour));
                  EXPECT_TRUE(NearColour(At(677, 633), CellColour(kWords1Base, 2)));
                  EXPECT_TRUE(NearColour(At(907, 615), CellColour(kWords2Base, 2)));
                  // 740 scales to 462, below the 450 rows of the wide screen.
                  EXPECT_TRUE(NearColour(At(20, 740), kRankUpLowerBand));
              });
}

TEST_F(RankUpSceneDrawTest, TheLevelBannerAndItsCellsAreGoneOnceTheTreeShows) {
    struct Case {
        const char* name;
        bool reached;
        // Frames with OK pushed in the first.
        int frames;
    };
    for (const Case c : {Case{"tree at the start", false, 0}, Case{"tree after OK", true, 1}}) {
        SCOPED_TRACE(c.name);
        // The wrong panel is (2 + 1) % 3 = 0, still a valid one, and brings the tree up in Init.
        // The reached case starts in the judgement and needs OK; its default stage 5 matters,
        // because from stage 14 on OK ends the scene without the tree.
        WithScene([&] { c.reached ? LeaveReached(0, 1, 0) : Leave(0, 1, 0, (TestAnswer(0, 1, 0) + 1) % 3); },
                  [&](CRankUpScene& scene) {
                      for (int n = 0; n < c.frames; ++n) {
                          Step(scene, n == 0);
                      }
                      // After OK the tree has only begun to fade in, so the banner has to vanish
                      // at once and not along with the fade.
                      ASSERT_TRUE(scene.GetTree().IsActive());
                      DrawOverBlack(scene);
                      // The layer test finds the word cells and the band at these same places, so
                      // a miss here means they were not drawn.
                      EXPECT_FALSE(NearColour(At(677, 633), CellColour(kWords1Base, 1)));
                      EXPECT_FALSE(NearColour(At(907, 615), CellColour(kWords2Base, 1)));
                      EXPECT_FALSE(NearColour(At(100, 600), kBandColour));
                  });
    }
}

TEST_F(RankUpSceneDrawTest, EveryDrawIsFilteredLinearlyAndPointFilteringIsRestored) {
    WithScene([&] { LeaveReached(0, 0, 0); },
              [&](CRankUpScene& scene) {
                  namespace Gpu = Platform::Gpu;
                  auto* device = m_App->GetDrawFrame().GetDevice();
                  ASSERT_TRUE(device->BeginScene());
                  int draws = 0;
                  int linear = 0;
                  // The filter is looked at during each draw because it is back to point by the
                  // time Draw returns.
                  device->GetDevice()->ObserveDraws(
                      [&](const Gpu::DrawState& state, const uint8_t*, uint32_t, uint32_t) {
                          ++draws;
                          const uint32_t* stage = state.stageStates[0];
                          if (stage[Gpu::StageState::MinFilter] == Gpu::Filter::Linear &&
                              stage[Gpu::StageState::MagFilter] == Gpu::Filter::Linear) {
                              ++linear;
                          }
                      });
                  scene.Draw();
                  // The observer refers to the local counters, so it is removed before they go out
                  // of scope, and before EndScene so that only the scene's own draws count.
                  device->GetDevice()->ObserveDraws(nullptr);
                  device->EndScene();
                  // Without this lower bound the next check would also pass with no draws at all,
                  // as 0 equals 0.
                  EXPECT_GT(draws, 20);
                  EXPECT_EQ(linear, draws);
                  // No draw follows that could show the restored filter, so it is read from the
                  // device's state cache, where 1 is point filtering.
                  const auto& stage = device->GetStateCache().stages[0];
                  EXPECT_EQ(stage.minFilter, 1u);
                  EXPECT_EQ(stage.magFilter, 1u);
              });
}

} // namespace
} // namespace CorvelTest
