// The cell grid on the headless device: cell geometry, clamped indices, counts below 1, the draw forms read
// back, and the pixel and copy operations.
#include "engine/gamebase/DivideTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamebase/CoordinateTexels.h"
#include "tests/engine/gamebase/RecordingTexture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CTextureMulti;
using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::kPoolManaged;
using Platform::Gpu::Matrix;
namespace G3D = Base::Graphics::Graphics3D;

using CorvelTest::kBlack;
constexpr int kWidth = 64;

class DivideTextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(kWidth, 48);
        // 3 x 2 cells of 10 x 10.
        ASSERT_TRUE(
            m_Sheet.LoadFile(WriteBmp("sheet", 30, 20, Coordinates(30, 20)), 21, kPoolManaged, false));
        m_Grid.m_pTexture = &m_Sheet;
        m_Grid.m_Cols = 3;
        m_Grid.m_Rows = 2;
    }
    template <typename Draw>
    void Frame(Draw draw) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        draw();
        Device()->EndScene();
        m_Target = ReadTarget();
    }
    uint32_t At(int x, int y) const { return m_Target[static_cast<size_t>(y * kWidth + x)]; }

    CRecordingTexture m_Sheet;
    CDivideTexture m_Grid;
    std::vector<uint32_t> m_Target;
};

TEST_F(DivideTextureTest, CellsFollowTheCountsAndCountsBelowOneCountAsOne) {
    struct Case {
        int imageW, imageH, cols, rows;
        int cellW, cellH;
        G3D::D3DRectF lastCell; // the source of cell (1, 1), clamped into the grid
    };
    const Case cases[] = {
        {30, 20, 3, 2, 10, 10, {10, 10, 20, 20}},
        {31, 21, 3, 2, 10, 10, {31.0f / 3, 10.5f, 62.0f / 3, 21}},
        {30, 20, 0, -3, 30, 20, {0, 0, 30, 20}},
        {30, 20, 2, 0, 15, 20, {15, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        CRecordingTexture sheet;
        ASSERT_TRUE(sheet.LoadFile(WriteBmp("odd", c.imageW, c.imageH, Coordinates(c.imageW, c.imageH)), 21,
                                   kPoolManaged, false));
        CDivideTexture grid;
        grid.m_pTexture = &sheet;
        grid.m_Cols = c.cols;
        grid.m_Rows = c.rows;
        int w = -1, h = -1;
        grid.GetCellSize(&w, &h);
        EXPECT_EQ(w, c.cellW) << c.cols << "x" << c.rows;
        EXPECT_EQ(h, c.cellH) << c.cols << "x" << c.rows;
        ASSERT_TRUE(grid.Draw(1, 1, 4.0f, 5.0f, 0xFFFFFFFF));
        ASSERT_EQ(sheet.m_Calls.size(), 1u);
        const CRecordingTexture::Call& call = sheet.m_Calls[0];
        EXPECT_FLOAT_EQ(call.src.left, c.lastCell.left);
        EXPECT_FLOAT_EQ(call.src.top, c.lastCell.top);
        EXPECT_FLOAT_EQ(call.src.right, c.lastCell.right);
        EXPECT_FLOAT_EQ(call.src.bottom, c.lastCell.bottom);
        EXPECT_FLOAT_EQ(call.dst.right, 4.0f + c.cellW);
        EXPECT_FLOAT_EQ(call.dst.bottom, 5.0f + c.cellH);
        // Nothing divides by zero on the pixel and copy paths either.
        EXPECT_EQ(grid.GetPixel(0, 0, 1, 2), Texel(1, 2));
    }
}

TEST_F(DivideTextureTest, IndicesOutsideTheGridAreClamped) {
    struct Case {
        int col, row;
        int cellX, cellY;
    };
    for (const Case& c : {Case{-1, -1, 0, 0}, Case{3, 2, 2, 1}, Case{7, -5, 2, 0}, Case{1, 1, 1, 1}}) {
        Frame([&] { EXPECT_TRUE(m_Grid.Draw(c.col, c.row, 2.0f, 3.0f, 0xFFFFFFFF)); });
        EXPECT_EQ(At(2, 3), Texel(c.cellX * 10, c.cellY * 10)) << c.col << "," << c.row;
        EXPECT_EQ(At(11, 12), Texel(c.cellX * 10 + 9, c.cellY * 10 + 9)) << c.col << "," << c.row;
        EXPECT_EQ(At(12, 3), kBlack);
        EXPECT_EQ(m_Grid.GetPixel(c.col, c.row, 4, 5), Texel(c.cellX * 10 + 4, c.cellY * 10 + 5));
    }
}

TEST_F(DivideTextureTest, MatrixFormsPutTheCellsTopLeftAtThePointAfterTheMatrix) {
    Matrix identity, doubled;
    G3D::MatrixIdentity(&identity);
    G3D::MatrixScaling(&doubled, 2.0f, 2.0f, 1.0f);
    Frame([&] { EXPECT_TRUE(m_Grid.DrawMatrix(&identity, 6.0f, 7.0f, 0xFFFFFFFF, 2, 1)); });
    EXPECT_EQ(At(6, 7), Texel(20, 10));
    EXPECT_EQ(At(15, 16), Texel(29, 19));
    EXPECT_EQ(At(16, 7), kBlack);
    EXPECT_EQ(At(5, 7), kBlack);

    Frame([&] { EXPECT_TRUE(m_Grid.DrawMatrix(&doubled, 6.0f, 7.0f, 0xFFFFFFFF, 2, 1)); });
    EXPECT_EQ(At(6, 7), Texel(20, 10));
    EXPECT_EQ(At(25, 26), Texel(29, 19));
    EXPECT_EQ(At(26, 7), kBlack);
    const CRecordingTexture::Call& call = m_Sheet.m_Calls.back();
    EXPECT_FLOAT_EQ(call.centreX, 5.0f);
    EXPECT_FLOAT_EQ(call.centreY, 5.0f);
    EXPECT_FLOAT_EQ(call.matrix.m[3][0], 6.0f);
    EXPECT_FLOAT_EQ(call.matrix.m[0][0], 2.0f);

    // The clip form cuts the cell at the screen rectangle; the other groups take their own forms.
    Frame([&] {
        EXPECT_TRUE(m_Grid.DrawMatrixClip(&identity, 6.0f, 7.0f, 0xFFFFFFFF, 0, 0, {0, 0, 10, 48}));
    });
    EXPECT_EQ(At(9, 7), Texel(3, 0));
    EXPECT_EQ(At(10, 7), kBlack);
    m_Sheet.m_Calls.clear();
    Frame([&] {
        EXPECT_TRUE(m_Grid.DrawAddMatrix(&identity, 0.0f, 0.0f, 0xFFFFFFFF, 0, 0));
        EXPECT_TRUE(m_Grid.DrawSubMatrix(&identity, 0.0f, 0.0f, 0xFFFFFFFF, 0, 0));
    });
    ASSERT_EQ(m_Sheet.m_Calls.size(), 2u);
    EXPECT_STREQ(m_Sheet.m_Calls[0].form, "add");
    EXPECT_STREQ(m_Sheet.m_Calls[1].form, "sub");
}

TEST_F(DivideTextureTest, CopiesACellIntoTheTopLeftOfATarget) {
    CTextureMulti target;
    ASSERT_TRUE(target.Create(16, 16, 21, kPoolManaged, false));
    ASSERT_TRUE(target.Clear());
    ASSERT_TRUE(m_Grid.CopyCellToMotionTexture(&target, 9, 1)); // the last column
    EXPECT_EQ(G3D::GetTexturePixel(0, 0, &target), Texel(20, 10));
    EXPECT_EQ(G3D::GetTexturePixel(9, 9, &target), Texel(29, 19));
    EXPECT_EQ(G3D::GetTexturePixel(10, 0, &target), 0u);
    EXPECT_FALSE(m_Grid.CopyCellToMotionTexture(nullptr, 0, 0));
}

TEST_F(DivideTextureTest, WithoutAPictureNothingHappens) {
    CDivideTexture grid;
    grid.m_Cols = 3;
    grid.m_Rows = 2;
    Matrix identity;
    G3D::MatrixIdentity(&identity);
    int w = -1, h = -1;
    grid.GetCellSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(grid.Draw(0, 0, 0, 0, 0xFFFFFFFF));
    EXPECT_FALSE(grid.DrawMatrix(&identity, 0, 0, 0xFFFFFFFF, 0, 0));
    EXPECT_FALSE(grid.DrawMatrixClip(&identity, 0, 0, 0xFFFFFFFF, 0, 0, {0, 0, 10, 10}));
    EXPECT_FALSE(grid.DrawAddMatrix(&identity, 0, 0, 0xFFFFFFFF, 0, 0));
    EXPECT_FALSE(grid.DrawSubMatrix(&identity, 0, 0, 0xFFFFFFFF, 0, 0));
    EXPECT_FALSE(grid.CopyCellToMotionTexture(&m_Sheet, 0, 0));
    EXPECT_EQ(grid.GetPixel(0, 0, 0, 0), 0u);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
