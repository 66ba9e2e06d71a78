// The eye layer: the file's refusals and dropped blocks, the blink clock against a model of it with a fixed
// seed, and the base picture and eye cell drawn unscaled on the headless device.
#include "engine/gamelibrary/effects/TalkCgImageEye.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using SIZE = ITalkCgImageTaskBase::SIZE;

using CorvelTest::kYellow;
// Indexed by the cell's column in the eye sheet, so a drawn colour tells which record is showing.
const uint32_t kCells[3] = {kRed, kGreen, kYellow};

class TalkCgImageEyeTest : public LayerDeviceTest {
protected:
    // The seed override comes before the reset, so that the generator shared by the eye layers
    // restarts from the fixed seed. A BlinkModel built later in the test starts its own generator
    // from the same seed and gets the same numbers.
    void SetUp() override {
        LayerDeviceTest::SetUp();
        Platform::System::SetClockSeedOverride(4242u);
        CTalkCgImageEye::ResetSharedRandom();
    }
    void TearDown() override {
        LayerDeviceTest::TearDown();
        // The generator outlives the layer, so it is reset to keep one test's draws from shifting
        // those of the next.
        CTalkCgImageEye::ResetSharedRandom();
        Platform::System::SetClockSeedOverride(std::nullopt);
    }

    // A 16 x 8 blue face and an eye sheet of three 4 x 4 cells (red, green, yellow) in one row.
    void WritePictures() {
        WriteBmp("face", 16, 8, std::vector<uint32_t>(16 * 8, kBlue));
        std::vector<uint32_t> eyes;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) {
                eyes.push_back(kCells[x / 4]);
            }
        }
        WriteBmp("eyes", 12, 4, eyes);
    }
    // The "#eye" line gives a grid of 3 columns and 1 row at offset (4, 2) in the face. With the
    // layer at (20, 10) the face covers (20, 10) to (35, 17) and the eye cell (24, 12) to (27,
    // 15). The body adds the pause range and the animation blocks.
    CTalkCgImageEye* Loaded(const std::string& body, int windowType = 0) {
        CTalkCgImageEye* layer = OpenWith<CTalkCgImageEye>(windowType);
        WritePictures();
        m_Folder.Write("eye.txt", "#eye_anime_sc\n#base face.bmp\n#eye eyes.bmp 3 1 4 2\n" + body);
        EXPECT_TRUE(layer->Load("eye.txt"));
        layer->SetPos(20, 10);
        return layer;
    }
};

TEST_F(TalkCgImageEyeTest, RefusesBrokenFilesAndDropsEmptyBlocks) {
    CTalkCgImageEye* layer = OpenWith<CTalkCgImageEye>(0);
    WritePictures();
    // In order: an empty file, a wrong first line, no base, no eye sheet, a base picture that does
    // not exist and an eye sheet that does not exist.
    const std::vector<std::string> refused = {
        "",
        "#eye_anime\n#base face.bmp\n#eye eyes.bmp 3 1 0 0\n#anime\n0 0 1\n##\n",
        "#eye_anime_sc\n#eye eyes.bmp 3 1 0 0\n#anime\n0 0 1\n##\n",
        "#eye_anime_sc\n#base face.bmp\n#anime\n0 0 1\n##\n",
        "#eye_anime_sc\n#base none.bmp\n#eye eyes.bmp 3 1 0 0\n#anime\n0 0 1\n##\n",
        "#eye_anime_sc\n#base face.bmp\n#eye none.bmp 3 1 0 0\n#anime\n0 0 1\n##\n",
    };
    for (const std::string& text : refused) {
        m_Folder.Write("bad.txt", text);
        EXPECT_FALSE(layer->Load("bad.txt")) << text;
        EXPECT_FALSE(layer->IsLoaded());
        // Matters most for the last case, where the face exists but the eye sheet does not: the
        // failed load may not leave the face in the pool.
        EXPECT_EQ(m_Manager->m_Pool.GetEntryCount(), 0) << text;
    }
    EXPECT_FALSE(layer->Load("none.txt"));

    m_Folder.Write("empty.txt",
                   "#eye_anime_sc\n#anime\n##\n#base face.bmp\n#eye eyes.bmp 3 1 0 0\n#anime\n##\n");
    // With no record in any block the load succeeds but the layer does not count as loaded, and it
    // draws nothing.
    EXPECT_TRUE(layer->Load("empty.txt"));
    EXPECT_FALSE(layer->IsLoaded());
    layer->Update();
    Frame();
    EXPECT_TRUE(IsBlank());

    m_Folder.Write("one.txt", "#eye_anime_sc\n#anime\n##\n#base face.bmp\n#eye eyes.bmp 3 1 0 0\n#anime\n"
                              "1 0 2\n2 0 0\n##\n");
    ASSERT_TRUE(layer->Load("one.txt"));
    // The empty block is dropped rather than kept as an empty entry, so index 0 is the second
    // block. The blocks may also stand before the "#base" line.
    ASSERT_EQ(layer->GetAnimations().size(), 1u);
    EXPECT_EQ(layer->GetAnimations()[0].size(), 2u);
    EXPECT_EQ(layer->GetAnimations()[0][0].duration, 2);
}

// The blink clock as the layer should run it, on its own generator of the same seed.
class BlinkModel {
public:
    BlinkModel(std::vector<CTalkCgImageEye::Animation> animations, int32_t low, int32_t high)
        : m_Animations(std::move(animations)), m_Low(low), m_High(high) {}

    // One call is one update. While m_Anime is -1 the clock counts the pause; otherwise it steps
    // through the records. Each blink takes two random numbers, the animation at its start and the
    // pause at its end, and that order must match the layer's or the two sequences drift apart.
    void Update() {
        if (m_Anime == -1) {
            // m_Pause starts at 0, so the very first update begins a blink.
            if (++m_Count >= m_Pause) {
                m_Anime = static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(m_Animations.size())));
                m_Record = 0;
                // Returning with the count at 0 gives the first record one extra update. Later
                // records are entered with the count raised to 1 in the same update, so a duration
                // of 1 and a duration of 0 both show for one.
                m_Count = 0;
            }
            return;
        }
        const auto& animation = m_Animations[static_cast<size_t>(m_Anime)];
        if (m_Count >= animation[static_cast<size_t>(m_Record)].duration) {
            m_Count = 0;
            if (++m_Record == static_cast<int32_t>(animation.size())) {
                m_Anime = m_Record = -1;
                // For 6 and 18 the draw is below 12, so pauses run from 6 to 17. Without the limit
                // at 0, a maximum below the minimum would turn into a huge unsigned range.
                m_Pause = m_Low + static_cast<int32_t>(
                                      m_Random.GetRand(static_cast<uint32_t>(std::max(m_High - m_Low, 0))));
                m_Pauses.push_back(m_Pause);
            }
        }
        // Also runs on the update that ends a blink, so that update already counts towards the
        // pause.
        ++m_Count;
    }

    std::vector<CTalkCgImageEye::Animation> m_Animations;
    int32_t m_Low, m_High;
    Base::Math::CRandom m_Random;
    int32_t m_Anime = -1, m_Record = 0, m_Count = 0, m_Pause = 0;
    std::vector<int32_t> m_Pauses;
};

TEST_F(TalkCgImageEyeTest, BlinksAtRandomPausesAsTheModelDoes) {
    CTalkCgImageEye* layer = Loaded("#blank 6 18\n#anime\n0 0 2\n1 0 1\n2 0 0\n##\n#anime\n2 0 0\n##\n");
    BlinkModel model(layer->GetAnimations(), 6, 18);
    // The first blink starts on the first update; its first record shows for its duration and one more.
    layer->Update();
    model.Update();
    EXPECT_EQ(layer->GetCurrentRecord(), 0);
    EXPECT_NE(layer->GetCurrentAnimation(), -1);
    std::vector<int32_t> picked(2, 0);
    // Layer and model advance in lockstep, and ASSERT stops at the first difference, since every
    // later update would differ too.
    for (int update = 2; update <= 3000; ++update) {
        const int32_t before = layer->GetCurrentAnimation();
        layer->Update();
        model.Update();
        ASSERT_EQ(layer->GetCurrentAnimation(), model.m_Anime) << update;
        ASSERT_EQ(layer->GetCurrentRecord(), model.m_Record) << update;
        if (before == -1 && layer->GetCurrentAnimation() != -1) {
            ++picked[static_cast<size_t>(layer->GetCurrentAnimation())];
        }
    }
    EXPECT_GT(picked[0], 10);
    EXPECT_GT(picked[1], 10);
    // Makes sure the range check below runs on a fair number of pauses.
    ASSERT_GT(model.m_Pauses.size(), 50u);
    for (int32_t pause : model.m_Pauses) {
        EXPECT_GE(pause, 6);
        EXPECT_LT(pause, 18);
    }
}

TEST_F(TalkCgImageEyeTest, RecordsShowForTheirDurationsAndTheFirstForOneMore) {
    // One animation; a maximum below the minimum pauses for the minimum.
    CTalkCgImageEye* layer = Loaded("#blank 4 1\n#anime\n0 0 2\n1 0 1\n2 0 0\n##\n");
    std::vector<int32_t> records;
    for (int update = 0; update < 14; ++update) {
        layer->Update();
        records.push_back(layer->GetCurrentRecord());
    }
    // Record 0 has duration 2 and shows for three updates, records 1 and 2 for one each. The pause
    // of 4 shows as three entries of -1, because the fourth update already starts the next blink.
    EXPECT_EQ(records, (std::vector<int32_t>{0, 0, 0, 1, 2, -1, -1, -1, 0, 0, 0, 1, 2, -1}));
    EXPECT_EQ(layer->GetPauseLength(), 4);
}

TEST_F(TalkCgImageEyeTest, DrawsTheCurrentCellAndTheLastOneWhilePausing) {
    CTalkCgImageEye* layer = Loaded("#blank 100 100\n#anime\n1 0 1\n2 0 0\n##\n");
    // Updates add up over the calls. The two blue checks are the face's corner and the pixel
    // diagonally before the eye cell at (24, 12).
    const auto eyeAfter = [&](int updates) {
        for (int i = 0; i < updates; ++i) {
            layer->Update();
        }
        Frame();
        EXPECT_EQ(At(20, 10), kBlue);
        EXPECT_EQ(At(23, 11), kBlue);
        return At(24, 12);
    };
    EXPECT_EQ(eyeAfter(0), kGreen); // the first record of the first animation before any blink
    EXPECT_EQ(eyeAfter(1), kGreen);
    // The second update uses up the record's duration of 1 and the third moves on to the yellow
    // cell.
    EXPECT_EQ(eyeAfter(2), kYellow);
    EXPECT_EQ(eyeAfter(1), kYellow); // pausing: the blink's last record stays
    EXPECT_EQ(layer->GetCurrentAnimation(), -1);
    EXPECT_EQ(eyeAfter(50), kYellow);
}

TEST_F(TalkCgImageEyeTest, DrawsInWindowPixelsInEveryWindowType) {
    for (int type : {0, 1, 2, 10, 11, 12}) {
        CTalkCgImageEye* layer = Loaded("#anime\n0 0 1\n##\n", type);
        // The offset moves face and eye together: the face to (22, 11) to (37, 18) and the eye to
        // (26, 13) to (29, 16), the same in each window type.
        layer->SetShakeOffset(2, 1);
        Frame();
        EXPECT_EQ(At(22, 11), kBlue) << type;
        EXPECT_EQ(At(37, 18), kBlue) << type;
        EXPECT_EQ(At(38, 11), kBlack) << type;
        EXPECT_EQ(At(26, 13), kRed) << type;
        EXPECT_EQ(At(29, 16), kRed) << type;
        EXPECT_EQ(At(30, 13), kBlue) << type;
        // Loaded opens a new layer and manager on each pass, so the old ones go first, the layer
        // before its manager.
        m_Layer.reset();
        m_Manager.reset();
    }
}

TEST_F(TalkCgImageEyeTest, BlendsByModeAndClampsAlphaAndBlur) {
    // Column 5 and row 3 lie outside the 3 x 1 grid, so the record falls back to column 2, row 0,
    // the yellow cell.
    CTalkCgImageEye* layer = Loaded("#anime\n5 3 1\n##\n");
    layer->SetAlpha(300);
    EXPECT_EQ(layer->GetAlpha(), 255);
    layer->SetBlur(-4);
    EXPECT_EQ(layer->GetBlur(), 0);
    layer->SetBlur(999);
    EXPECT_EQ(layer->GetBlur(), 255);
    // The cell indices are clamped into the grid: the last cell.
    Frame();
    EXPECT_EQ(At(24, 12), kYellow);
    layer->SetBlendMode(1);
    // Mode 1 adds: the blue face over a red background gives full red and full blue.
    Frame(kRed);
    EXPECT_EQ(At(20, 10), 0xFFFF00FFu);
    layer->SetBlendMode(3);
    Frame();
    EXPECT_TRUE(IsBlank());
    // Back to mode 0, so that the blank screen comes from the zero alpha and not from the mode
    // before.
    layer->SetBlendMode(0);
    layer->SetAlpha(0);
    Frame();
    EXPECT_TRUE(IsBlank());
    SIZE size;
    // The size is that of the face picture; the eye sheet does not count.
    EXPECT_EQ(layer->GetSize(&size).cx, 16);
    EXPECT_EQ(size.cy, 8);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
