// The logo under the application: its step table frame by frame, OK ending only the holds, nothing while a
// change is pending, what each step draws with which alpha at which scale, and the jump to the title.
#include "game/app/LogoScene.h"

#include "tests/game/app/FrontScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::kSceneJump;
using QuonGameSDK4th::GameBase::kSceneTransition;

// Frames each step lasts without OK: pauses and fades of 30, holds of 300.
constexpr int kStepFrames[10] = {30, 30, 30, 30, 300, 30, 30, 30, 300, 30};

class LogoSceneTest : public FrontScreenTestBase {
protected:
    void SetUp() override {
        FrontScreenTestBase::SetUp();
        WriteGamePicture(m_Folder, "obj/b000_000", 64, 48, 0xFF101010u);
        WriteGamePicture(m_Folder, "obj/k000_000", 40, 8, 0xFF202020u);
        WriteGamePicture(m_Folder, "obj/b000_001", 50, 10, 0xFF303030u);
        WriteGamePicture(m_Folder, "obj/b001_000", 30, 20, 0xFF404040u);
        WriteGamePicture(m_Folder, "obj/c000_000", 20, 12, 0xFF505050u);
        WriteGamePicture(m_Folder, "obj/c000_002", 26, 14, 0xFF606060u);
    }
    void WithLogo(int width, const std::function<void(CLogoScene&, CSceneTaskControl&)>& body) {
        InLoop(width, 1, [&](CSceneTaskControl& scenes) {
            CLogoScene scene;
            scene.SetOwner(m_App.get());
            scene.Init();
            body(scene, scenes);
        });
    }
    // Updates until the step is reached, then that many more.
    static void Reach(CLogoScene& scene, int step, int more = 0) {
        for (int n = 0; n < 2000 && scene.GetStep() != step; ++n) {
            scene.UpdateWith(false);
        }
        ASSERT_EQ(scene.GetStep(), step);
        for (int n = 0; n < more; ++n) {
            scene.UpdateWith(false);
        }
    }
};

// The frames of each step, with OK pushed every frame or never.
TEST_F(LogoSceneTest, EachStepLastsItsFramesAndOkEndsOnlyTheHolds) {
    for (const bool ok : {false, true}) {
        WithLogo(1280, [&](CLogoScene& scene, CSceneTaskControl& scenes) {
            for (int step = 0; step < 10; ++step) {
                const bool hold = step == 4 || step == 8;
                const int frames = ok && hold ? 1 : kStepFrames[step];
                for (int n = 1; n < frames; ++n) {
                    scene.UpdateWith(ok);
                    ASSERT_EQ(scene.GetStep(), step) << "ok " << ok << ", frame " << n;
                }
                scene.UpdateWith(ok);
                ASSERT_EQ(scene.GetStep(), step + 1) << "ok " << ok;
            }
            EXPECT_TRUE(Drop(scenes).empty());
            scene.UpdateWith(ok);
            EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneJump, 6, 0}, {kSceneTransition, 1, 30}}));
        });
    }
}

TEST_F(LogoSceneTest, NothingMovesWhileAChangeIsPendingAndTheJumpIsQueuedOnce) {
    WithLogo(1280, [&](CLogoScene& scene, CSceneTaskControl& scenes) {
        scenes.m_TransitionPending = true;
        for (int n = 0; n < 100; ++n) {
            scene.UpdateWith(true);
        }
        EXPECT_EQ(scene.GetStep(), 0);
        scenes.m_TransitionPending = false;
        Reach(scene, 10);
        scene.UpdateWith(false);
        scene.UpdateWith(false);
        // The queued jump counts as a change pending: the second frame adds nothing.
        EXPECT_EQ(Drop(scenes).size(), 2u);
    });
}

TEST_F(LogoSceneTest, EachStepDrawsItsPicturesInOrderWithTheFadesAlpha) {
    WithLogo(1280, [&](CLogoScene& scene, CSceneTaskControl&) {
        struct Expect {
            int step;
            int more;
            // Sizes drawn in order, with the alpha of each (-1: the fade's).
            std::vector<std::pair<int, int>> draws;
        };
        // Picture widths: base 64, band 40, strip 50, first hold 30, second hold 20 and 26.
        const Expect cases[] = {
            {0, 1, {{64, 255}, {50, -1}, {40, 255}}},
            {1, 15, {{64, 255}, {50, -1}, {40, 255}}},
            {2, 1, {{64, 255}, {50, 255}, {40, 255}}},
            {3, 15, {{64, 255}, {30, -1}, {50, 255}, {40, 255}}},
            {4, 10, {{64, 255}, {30, 255}, {50, 255}, {40, 255}}},
            {5, 10, {{64, 255}, {30, -1}, {50, 255}, {40, 255}}},
            {6, 1, {{64, 255}, {50, 255}, {40, 255}}},
            {7, 15, {{64, 255}, {50, 255}, {20, -1}, {26, -1}, {40, 255}}},
            {9, 15, {{64, 255}, {50, -1}, {20, -1}, {26, -1}, {40, 255}}},
            {10, 0, {{64, 255}, {50, 0}, {40, 255}}},
        };
        for (const Expect& c : cases) {
            Reach(scene, c.step, c.more);
            const int fade = scene.GetAlpha();
            const std::vector<DrawnQuad> quads = Recorded([&] { scene.Draw(); });
            ASSERT_EQ(quads.size(), c.draws.size()) << "step " << c.step;
            for (size_t i = 0; i < quads.size(); ++i) {
                EXPECT_NEAR(quads[i].Width(), c.draws[i].first, 0.01) << "step " << c.step << ", draw " << i;
                const int alpha = c.draws[i].second < 0 ? fade : c.draws[i].second;
                EXPECT_EQ(static_cast<int>(quads[i].Alpha()), alpha) << "step " << c.step << ", draw " << i;
            }
            if (c.step == 1 || c.step == 3) {
                EXPECT_GT(fade, 0);
                EXPECT_LT(fade, 255);
            }
        }
    });
}

TEST_F(LogoSceneTest, PicturesArePlacedAtTheirAuthoredPlacesScaledByTheWidthButTheBase) {
    WithLogo(800, [&](CLogoScene& scene, CSceneTaskControl&) {
        const float s = 0.625f;
        Reach(scene, 4);
        const std::vector<DrawnQuad> first = Recorded([&] { scene.Draw(); });
        ASSERT_EQ(first.size(), 4u);
        EXPECT_NEAR(first[1].left + 0.5f, 496 * s, 0.01);
        EXPECT_NEAR(first[1].top + 0.5f, 332 * s, 0.01);
        EXPECT_NEAR(first[1].Height(), 20 * s, 0.01);
        Reach(scene, 7, 15);
        const std::vector<DrawnQuad> second = Recorded([&] { scene.Draw(); });
        ASSERT_EQ(second.size(), 5u);
        // The base is drawn at its own size.
        EXPECT_FLOAT_EQ(second[0].Width(), 64.0f);
        const float places[][3] = {{0, 0, 64}, {0, 407, 50}, {489, 20, 20}, {148, 106, 26}, {0, 720, 40}};
        for (size_t i = 1; i < second.size(); ++i) {
            EXPECT_NEAR(second[i].left + 0.5f, places[i][0] * s, 0.01) << i;
            EXPECT_NEAR(second[i].top + 0.5f, places[i][1] * s, 0.01) << i;
            EXPECT_NEAR(second[i].Width(), places[i][2] * s, 0.01) << i;
        }
    });
}

} // namespace
} // namespace CorvelTest
