// The bundled sample game's relationship trees: demo/demodata.txt builds a game folder in which every level
// of every heroine's tree opens through the rank-up tree with its pictures and sounds found, and in which a
// correct judgement of the second and the third rank travels its route.
#include "tests/tools/demodata/DemoGame.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "game/story/RankUpTree.h"
#include "platform/audio/Output.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti;

constexpr int kNodeSpacing = 274;
// The full drop of a straight-down travel.
constexpr int kTravelDrop = 90;

class DemoTreeTest : public CorvelTest::AppTest {
protected:
    void SetUp() override {
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        AppTest::SetUp();
        MakeApp();
        m_App->GetConfigData().SetScreenSize(1280, 720);
        m_InGame.emplace(CorvelTest::DemoGame());
        m_Tree = std::make_unique<CRankUpTree>();
        m_Tree->SetOwner(m_App.get());
    }
    void TearDown() override {
        m_Tree.reset();
        m_InGame.reset();
        AppTest::TearDown();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
    }

    void Open(int heroine, int level, int ranksPassed, int judgedRank, int chosen) {
        auto& data = m_App->GetGameData();
        data.SetLocalSenarioData(kTreeDayValue, level);
        data.SetLocalSenarioData(2005 + 5 * heroine + level, ranksPassed);
        data.SetLocalSenarioData(kTreeJudgedRankValue, judgedRank);
        data.SetLocalSenarioData(kTreeChosenNodeValue, chosen);
        m_Tree->Reset();
        m_Tree->OpenNow(heroine, level);
    }

    static bool Size(const std::string& name, int* width, int* height) {
        CTextureMulti picture;
        if (!picture.LoadFile(name, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                              QuonGameSDK4th::Base::Graphics::Graphics3D::kPoolManaged, false)) {
            return false;
        }
        picture.GetSize(width, height);
        return *width > 0 && *height > 0;
    }

    std::optional<CorvelTest::CurrentFolder> m_InGame;
    std::unique_ptr<CRankUpTree> m_Tree;
};

// Every level has two to four nodes in each rank, as many in every rank, an answer among them, node-button
// and face pictures of four columns, and route pictures as wide as the marker and the columns it travels.
TEST_F(DemoTreeTest, EveryLevelOfEveryTreeOpensWithItsPictures) {
    int markerWidth = 0;
    int markerHeight = 0;
    ASSERT_TRUE(Size("obj\\m011_000.bmp", &markerWidth, &markerHeight));
    for (int h = 0; h < kTreeHeroineCount; ++h) {
        CScriptData file;
        ASSERT_TRUE(file.Load(TreeFileName(h))) << TreeFileName(h);
        for (int level = 0; level < kTreeLevelCount; ++level) {
            SCOPED_TRACE(testing::Message() << "heroine " << h << " level " << level);
            Open(h, level, 0, 0, 0);
            ASSERT_TRUE(m_Tree->IsActive());
            const int num = m_Tree->GetNum(0);
            ASSERT_GE(num, 2);
            ASSERT_LE(num, kTreeNodeSlots);
            for (int r = 0; r < kTreeRankCount; ++r) {
                EXPECT_EQ(m_Tree->GetNum(r), num) << "rank " << r;
                EXPECT_GE(m_Tree->GetAns(r), 0) << "rank " << r;
                EXPECT_LT(m_Tree->GetAns(r), num) << "rank " << r;
                for (int k = 0; k < num; ++k) {
                    EXPECT_NE(m_Tree->GetButton(r, k), nullptr) << "rank " << r << " node " << k;
                }
                EXPECT_EQ(m_Tree->GetButton(r, num), nullptr);
            }
            for (int r = 0; r < kTreeRankCount; ++r) {
                // Node buttons: four columns of five states; faces: four columns.
                const struct {
                    int first;
                    int rows;
                } grids[] = {{3, 5}, {6, 1}};
                for (const auto& grid : grids) {
                    char name[32];
                    std::snprintf(name, sizeof name, "obj\\m%03d_%03d.bmp", h + grid.first, 3 * level + r);
                    int width = 0;
                    int height = 0;
                    ASSERT_TRUE(Size(name, &width, &height)) << name;
                    EXPECT_EQ(width % kTreeNodeSlots, 0) << name;
                    EXPECT_EQ(height % grid.rows, 0) << name;
                }
            }
            for (const std::string& fork :
                 {TreeBranchFile(m_Tree->GetNum(1)), TreeBranchFile(m_Tree->GetNum(2))}) {
                int width = 0;
                int height = 0;
                EXPECT_TRUE(Size(fork, &width, &height)) << fork;
            }
            const TreeLevelShape shape = ReadTreeLevel(file, level);
            for (int n = 0; n < kTreeRouteCount; ++n) {
                int width = 0;
                int height = 0;
                ASSERT_TRUE(Size(shape.routeFile[n], &width, &height)) << shape.routeFile[n];
                EXPECT_EQ(width - markerWidth, kNodeSpacing * std::abs(shape.ans[n] - shape.ans[n + 1]))
                    << shape.routeFile[n];
                EXPECT_GE(height, kTravelDrop) << shape.routeFile[n];
                EXPECT_EQ(shape.routeColumn[n], std::min(shape.ans[n], shape.ans[n + 1]));
            }
        }
    }
    for (CRankUpTree::CSoundEx* sound :
         {&m_Tree->GetStampSound(), &m_Tree->GetFailureSound(), &m_Tree->GetEventSound()}) {
        EXPECT_TRUE(sound->Play(false, 0.0));
        EXPECT_TRUE(sound->IsPlay());
        sound->Stop();
    }
}

// The pictures every level shares, each divisible into the grid the tree cuts it by.
TEST_F(DemoTreeTest, TheSharedPicturesAreFoundInTheirGrids) {
    const struct {
        const char* name;
        int cols;
        int rows;
    } pictures[] = {
        {"obj\\m000_000.bmp", 1, 1}, {"obj\\m000_007.bmp", 1, 1}, {"obj\\l005_000.bmp", 1, 1},
        {"obj\\m001_000.bmp", 3, 1}, {"obj\\m001_001.bmp", 3, 1}, {"obj\\m008_020.bmp", 1, 5},
        {"obj\\m008_021.bmp", 1, 5}, {"obj\\m008_022.bmp", 1, 5}, {"obj\\m009_000.bmp", 1, 5},
        {"obj\\m010_000.bmp", 1, 1}, {"obj\\m011_000.bmp", 1, 1}, {"obj\\m012_000.bmp", 1, 1},
        {"obj\\m012_001.bmp", 5, 1}, {"obj\\l015_000.bmp", 1, 1}, {"obj\\l015_001.bmp", 1, 1},
        {"obj\\l015_002.bmp", 3, 1},
    };
    for (const auto& picture : pictures) {
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Size(picture.name, &width, &height)) << picture.name;
        EXPECT_EQ(width % picture.cols, 0) << picture.name;
        EXPECT_EQ(height % picture.rows, 0) << picture.name;
    }
}

// A correct judgement of ranks 2 and 3 on every level runs the route travel (never the shortcut of unequal
// ranks) in the direction of the two answers, across the columns between them, and ends.
TEST_F(DemoTreeTest, CorrectJudgementsTravelTheirRoutes) {
    for (int h = 0; h < kTreeHeroineCount; ++h) {
        for (int level = 0; level < kTreeLevelCount; ++level) {
            for (int r = 1; r < kTreeRankCount; ++r) {
                SCOPED_TRACE(testing::Message() << "heroine " << h << " level " << level << " rank " << r);
                Open(h, level, r, r, 0);
                const int above = m_Tree->GetAns(r - 1);
                const int answer = m_Tree->GetAns(r);
                Open(h, level, r, r, answer);
                m_Tree->SetJudging(true);
                bool travelled = false;
                int across = 0;
                int frames = 0;
                for (; frames < 1000 && !m_Tree->IsDone(); ++frames) {
                    m_Tree->Update();
                    travelled = travelled || m_Tree->GetPhase() == 21;
                    across = std::max(across, m_Tree->GetHorizontal().GetValue());
                }
                EXPECT_TRUE(m_Tree->IsDone());
                EXPECT_TRUE(travelled);
                const int expected = above == answer  ? CRankUpTree::kStraightDown
                                     : above > answer ? CRankUpTree::kToTheLeft
                                                      : CRankUpTree::kToTheRight;
                EXPECT_EQ(m_Tree->GetDirection(), expected);
                EXPECT_EQ(across, kNodeSpacing * std::abs(above - answer));
                EXPECT_TRUE(m_Tree->IsCorrectShown());
            }
        }
    }
}

} // namespace
