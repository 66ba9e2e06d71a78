// The vote screen over the bundled sample game: each vote played from its settings, behaviour and comment
// files (read through the paks) to the chapter a right forecast chooses, with the running vote's clock plate
// and columns drawn at their places.
#include "game/story/VoteScene.h"

#include "tests/game/story/VoteSceneFixture.h"
#include "tests/tools/demodata/DemoGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace CorvelTest {
namespace {

class VoteSceneDemoTest : public VoteSceneTest {
protected:
    static std::filesystem::path Game() { return DemoGame(); }
};

TEST_F(VoteSceneDemoTest, EveryVotePlaysToTheChapterOfARightForecast) {
    const int elected[] = {0, 0, 1, 1, 2};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        InVote(n, elected[n - 1], [&](CGameMainScene& story) {
            CurrentFolder inGame(Game());
            auto scene = Start(story);
            EXPECT_EQ(scene->GetAllTime(), 2700);
            bool drawn = false;
            for (int frame = 0; frame < 6000 && !scene->IsEnded(); ++frame) {
                Frame(*scene, scene->GetStep() != CVoteScene::kRunning);
                if (!drawn && scene->GetStep() == CVoteScene::kRunning &&
                    scene->GetVoteSystem().GetFrame() == 60) {
                    drawn = true;
                    EXPECT_FALSE(scene->GetVoteSystem().GetCommands().empty());
                    DrawFrame(*scene);
                    // The clock plate at (963, 5) and each column's background at (x0, 94), in their cells'
                    // lower right.
                    EXPECT_TRUE(NearColour(At(1132, 72), ManifestFill(Game(), "obj/o007_000.bmp", 0)));
                    EXPECT_TRUE(NearColour(At(1250, 60), ManifestFill(Game(), "obj/o001_000.bmp", 0)));
                    for (const int x0 : {40, 440, 840}) {
                        EXPECT_TRUE(
                            NearColour(At(x0 + 395, 540), ManifestFill(Game(), "obj/o010_000.bmp", 0)))
                            << x0;
                    }
                }
            }
            EXPECT_TRUE(drawn);
            ASSERT_TRUE(scene->IsEnded());
            EXPECT_EQ(Scenario(CGameMainScene::kChapter), (n + 39) * 100);
            EXPECT_EQ(Scenario(CGameMainScene::kSenPlayView), 2);
        });
    }
}

} // namespace
} // namespace CorvelTest
