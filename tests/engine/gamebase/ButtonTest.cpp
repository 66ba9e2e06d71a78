// The buttons on the headless device: input sequences frame by frame with the flags and the cell drawn, the
// hit tests, the plain and matrix draws, the squash of the hover button, the cross-fading button and Recreate
// after a device reset.
#include "engine/gamebase/Button.h"
#include "engine/gamebase/ButtonHoverEffect.h"
#include "engine/gamebase/FadeAnimeButton.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/engine/gamebase/RecordingTexture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::kPoolManaged;
using Platform::Gpu::Matrix;
namespace G3D = Base::Graphics::Graphics3D;

using CorvelTest::kBlack;
constexpr int kTargetWidth = 64;
constexpr int kCell = 8;
constexpr int kButtonX = 10;
constexpr int kButtonY = 12;
// One colour per row of the sheet, so the read-back tells which cell was drawn.
constexpr uint32_t kRowColors[] = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF008080};

// cols x rows cells of kCell pixels; cell (c, r) is the colour of row r with c in its blue's low bits.
std::vector<uint32_t> Sheet(int cols, int rows) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < rows * kCell; ++y) {
        for (int x = 0; x < cols * kCell; ++x) {
            texels.push_back(kRowColors[y / kCell] | static_cast<uint32_t>(x / kCell));
        }
    }
    return texels;
}

Matrix Identity() {
    Matrix m;
    G3D::MatrixIdentity(&m);
    return m;
}

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out;
    Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

Matrix Translation(float x, float y) {
    Matrix m;
    G3D::MatrixTranslation(&m, x, y, 0.0f);
    return m;
}

void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, const char* what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-4) << what << " [" << r << "][" << c << "]";
        }
    }
}

class ButtonTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open(kTargetWidth, 48);
        ASSERT_TRUE(
            m_Sheet.LoadFile(WriteBmp("sheet", kCell, 5 * kCell, Sheet(1, 5)), 21, kPoolManaged, false));
    }
    // Creates the button on the one-column sheet, each state in its own row.
    void Create(CButton& button) {
        ASSERT_TRUE(button.Create(&m_Sheet, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4));
        button.SetPos(kButtonX, kButtonY);
    }
    // The state whose cell the button shows, -1 when none shows.
    int DrawnState(IButton& button, const Matrix& matrix) {
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlack);
        button.DrawWithMatrix(0xFFFFFFFF, matrix);
        Device()->EndScene();
        const uint32_t pixel = TargetPixel(kButtonX + 3, kButtonY + 3);
        for (int state = 0; state < 5; ++state) {
            if (pixel == kRowColors[state]) {
                return state;
            }
        }
        return -1;
    }

    CRecordingTexture m_Sheet;
};

TEST_F(ButtonTest, InputSequencesSetTheFlagsAndTheCellDrawn) {
    enum Owner { kNone, kDisable, kPushUp, kPushDown };
    struct Step {
        Owner owner;
        bool over;
        bool click;
        bool result;
        bool pushDown, pushUp, push, intersect, first;
        int state;
    };
    struct Scenario {
        const char* name;
        bool enableIntersect, enablePushIntersect, autoPushUp;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"a click pushes; a second click is ignored while hits need release",
         true,
         false,
         false,
         {
             {kNone, false, false, false, false, false, false, false, false, 0},
             {kNone, true, false, false, false, false, false, true, true, 1},
             {kNone, true, false, false, false, false, false, true, false, 1},
             {kNone, true, true, true, true, false, true, false, false, 2},
             {kNone, true, true, false, false, false, true, false, false, 2},
             {kNone, false, false, false, false, false, true, false, false, 2},
         }},
        {"hits while pushed make a toggle",
         true,
         true,
         false,
         {
             {kNone, true, false, false, false, false, false, true, true, 1},
             {kNone, true, true, true, true, false, true, true, false, 3},
             {kNone, true, true, true, false, true, false, true, false, 1},
             {kNone, false, false, false, false, false, false, false, false, 0},
             {kNone, true, true, true, true, false, true, true, true, 3},
         }},
        {"hits while released switched off",
         false,
         true,
         false,
         {
             {kNone, true, false, false, false, false, false, false, false, 0},
             {kNone, true, true, false, false, false, false, false, false, 0},
         }},
        {"auto push-up releases after seven updates and ignores clicks until then",
         true,
         true,
         true,
         {
             {kNone, true, true, true, true, false, true, false, false, 2},
             {kNone, true, true, false, false, false, true, false, false, 2},
             {kNone, true, true, false, false, false, true, false, false, 2},
             {kNone, true, false, false, false, false, true, false, false, 2},
             {kNone, true, false, false, false, false, true, false, false, 2},
             {kNone, true, false, false, false, false, true, false, false, 2},
             {kNone, true, false, false, false, true, false, true, false, 1},
             {kNone, true, false, false, false, false, false, true, false, 1},
             {kNone, true, true, true, true, false, true, false, false, 2},
         }},
        {"disabled by the owner, input is ignored until a push or release by the owner",
         true,
         false,
         false,
         {
             {kNone, true, false, false, false, false, false, true, true, 1},
             {kDisable, true, true, false, false, false, false, false, false, 4},
             {kNone, true, true, false, false, false, false, false, false, 4},
             {kPushUp, true, false, false, false, false, false, true, true, 1},
             {kPushDown, false, false, false, false, false, true, false, false, 2},
             {kDisable, false, true, false, false, false, true, false, false, 4},
             {kPushUp, false, false, false, false, false, false, false, false, 0},
         }},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        CButton button;
        Create(button);
        button.SetEnableIntersect(scenario.enableIntersect);
        button.SetEnablePushIntersect(scenario.enablePushIntersect);
        button.SetAutoPushUp(scenario.autoPushUp);
        int frame = 0;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(++frame);
            switch (step.owner) {
            case kDisable:
                button.Disable();
                break;
            case kPushUp:
                button.PushUp();
                break;
            case kPushDown:
                button.PushDown();
                break;
            case kNone:
                break;
            }
            const int x = step.over ? kButtonX + 2 : 50;
            EXPECT_EQ(button.UpdateInput(x, kButtonY + 2, step.click), step.result);
            button.UpdateAutoPushUp();
            EXPECT_EQ(button.IsPushDown(), step.pushDown);
            EXPECT_EQ(button.IsPushUp(), step.pushUp);
            EXPECT_EQ(button.IsPush(), step.push);
            EXPECT_EQ(button.IsIntersect(), step.intersect);
            EXPECT_EQ(button.IsIntersectFirst(), step.first);
            EXPECT_EQ(button.IsDisable(), step.state == 4);
            EXPECT_EQ(DrawnState(button, Identity()), step.state);
        }
    }
}

TEST_F(ButtonTest, CreationGridAndReleasedButtons) {
    CButton button;
    EXPECT_FALSE(button.Create(nullptr, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4));
    EXPECT_FALSE(button.IsCreate());
    // Nothing answers without a picture.
    button.PushDown();
    button.Disable();
    EXPECT_FALSE(button.IsPush());
    EXPECT_FALSE(button.IsDisable());
    EXPECT_FALSE(button.UpdateInput(0, 0, true));
    EXPECT_FALSE(button.HitTest(0, 0));
    EXPECT_EQ(DrawnState(button, Identity()), -1);

    // Counts below 1 make one cell of the whole picture.
    ASSERT_TRUE(button.Create(&m_Sheet, 0, -3, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4));
    int w = 0, h = 0;
    button.GetSize(&w, &h);
    EXPECT_EQ(w, kCell);
    EXPECT_EQ(h, 5 * kCell);
    EXPECT_EQ(button.GetRect().right, kCell);
    EXPECT_EQ(button.GetRect().bottom, 5 * kCell);

    // Release keeps the position and settings, and unsets the rectangle.
    Create(button);
    button.SetAutoPushUp(true);
    button.PushDown();
    button.Release();
    int x = 0, y = 0;
    button.GetPos(&x, &y);
    EXPECT_EQ(x, kButtonX);
    EXPECT_EQ(y, kButtonY);
    EXPECT_TRUE(button.IsAutoPushUp());
    EXPECT_EQ(button.GetRect().left, CButtonBase::kUnsetRect);
    EXPECT_EQ(button.GetRect().bottom, CButtonBase::kUnsetRect);
    EXPECT_FALSE(button.IsPush());
}

TEST_F(ButtonTest, TheHitRectangleIsTheButtonsOwnAndExcludesItsFarEdges) {
    CButton button;
    Create(button);
    EXPECT_TRUE(button.HitTest(kButtonX, kButtonY));
    EXPECT_TRUE(button.HitTest(kButtonX + kCell - 1, kButtonY + kCell - 1));
    EXPECT_FALSE(button.HitTest(kButtonX + kCell, kButtonY));
    EXPECT_FALSE(button.HitTest(kButtonX, kButtonY - 1));
    // A rectangle of its own moves the hits, not the drawing.
    button.SetRect(40, 0, 50, 10);
    EXPECT_FALSE(button.HitTest(kButtonX, kButtonY));
    EXPECT_TRUE(button.UpdateInput(45, 5, true));
    EXPECT_EQ(DrawnState(button, Identity()), 2);
}

TEST_F(ButtonTest, PositionsAtTheEndsOfTheIntRangeDoNotWrapRound) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    CButton edge;
    Create(edge);
    edge.SetPos(kMax - 3, kMax - 3);
    EXPECT_TRUE(edge.HitTest(kMax - 1, kMax - 1));
    EXPECT_FALSE(edge.HitTest(0, 0));
    // Alpha hits far from the picture read nothing, for each kind of button.
    CButton plain;
    CButton_Ratio half;
    half.m_Ratio = 0.5f;
    CFadeAnimeButton fading;
    Create(plain);
    Create(half);
    ASSERT_TRUE(fading.Create(&m_Sheet, 1, 5, 0));
    for (IButton* button :
         {static_cast<IButton*>(&plain), static_cast<IButton*>(&half), static_cast<IButton*>(&fading)}) {
        button->SetPos(kMin, kMin);
        button->SetIntersectModeAlpha(true);
        button->SetRect(0, 0, 100, 100);
        EXPECT_FALSE(button->HitTest(50, 50));
    }
}

TEST_F(ButtonTest, AlphaHitsReadTheStateCellAtTheButtonsScale) {
    // One row of two 32 x 8 cells: the first transparent at columns 10 and 20, the second wholly opaque.
    std::vector<uint32_t> texels(64 * 8, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y) {
        texels[static_cast<size_t>(y * 64 + 10)] = 0x00FFFFFF;
        texels[static_cast<size_t>(y * 64 + 20)] = 0x00FFFFFF;
    }
    G3D::CTextureMulti sheet;
    ASSERT_TRUE(sheet.LoadFile(WriteBmp("alpha", 64, 8, texels), 21, kPoolManaged, false));

    CButton plain;
    CButton_Ratio half;
    half.m_Ratio = 0.5f;
    CButton_Ratio zero;
    zero.m_Ratio = 0.0f;
    for (CButton* button :
         {static_cast<CButton*>(&plain), static_cast<CButton*>(&half), static_cast<CButton*>(&zero)}) {
        // Normal state in the first cell, pushed in the second.
        ASSERT_TRUE(button->Create(&sheet, 2, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0));
        button->SetPos(4, 4);
        button->SetIntersectModeAlpha(true);
        button->SetRect(4, 4, 40, 12);
    }
    struct Case {
        IButton* button;
        int offset;
        bool hit;
    };
    const Case cases[] = {
        {&plain, 9, true},  {&plain, 10, false}, {&plain, 20, false}, {&half, 5, false},  {&half, 6, true},
        {&half, 10, false}, {&half, 11, true},   {&zero, 0, false},   {&zero, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->HitTest(4 + c.offset, 6), c.hit) << c.offset;
    }
    // Pushed, the hits read the pushed state's cell.
    plain.PushDown();
    EXPECT_TRUE(plain.HitTest(14, 6));

    // The cross-fading button multiplies the offsets by its ratio and reads frame A.
    CFadeAnimeButton fading;
    ASSERT_TRUE(fading.Create(&sheet, 2, 1, 0));
    fading.SetPos(4, 4);
    fading.SetIntersectModeAlpha(true);
    fading.SetRect(4, 4, 40, 12);
    fading.m_Ratio = 2.0f;
    EXPECT_FALSE(fading.HitTest(4 + 5, 6));
    EXPECT_FALSE(fading.HitTest(4 + 10, 6));
    EXPECT_TRUE(fading.HitTest(4 + 4, 6));
}

TEST_F(ButtonTest, AMatrixThatAddsNothingDrawsPlainlyAndAnyOtherThroughTheMatrix) {
    CButton button;
    Create(button);
    m_Sheet.m_Calls.clear();
    EXPECT_EQ(DrawnState(button, Identity()), 0);
    ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
    EXPECT_STREQ(m_Sheet.m_Calls[0].form, "stretch");
    EXPECT_FLOAT_EQ(m_Sheet.m_Calls[0].dst.left, kButtonX);

    // The matrix applies in button coordinates, then the position.
    m_Sheet.m_Calls.clear();
    EXPECT_TRUE(DrawnState(button, Translation(20, 0)) == -1);
    ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
    EXPECT_STREQ(m_Sheet.m_Calls[0].form, "matrix");
    ExpectMatrixNear(m_Sheet.m_Calls[0].matrix, Translation(20 + kButtonX, kButtonY), "moved");
    EXPECT_EQ(TargetPixel(kButtonX + 23, kButtonY + 3), kRowColors[0]);

    // DrawColor is the identity draw.
    m_Sheet.m_Calls.clear();
    EXPECT_TRUE(Device()->BeginScene());
    button.DrawColor(0xFFFFFFFF);
    Device()->EndScene();
    ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
    EXPECT_STREQ(m_Sheet.m_Calls[0].form, "stretch");
}

// The squash the hover button draws with, written out: centre, scale, back, then the owner's matrix's place.
Matrix Squash(int counter, float w, float h, const Matrix& owner) {
    const double angle = (128 - counter) * 2 * std::numbers::pi / 512;
    Matrix scaling;
    G3D::MatrixScaling(&scaling, static_cast<float>(1 + 0.5 * std::sin(angle)),
                       static_cast<float>(0.5 + 0.5 * std::cos(angle)), 1.0f);
    const Matrix centred = Product(Product(Translation(-w / 2, -h / 2), scaling), Translation(w / 2, h / 2));
    return Product(Product(owner, centred), Translation(kButtonX, kButtonY));
}

TEST_F(ButtonTest, TheHoverButtonSquashesOnEnteringAndSpringsBackOverEightUpdates) {
    CButtonEx button;
    Create(button);
    button.m_Scale = 2.0f;
    const Matrix owner = Translation(1, 2);
    Device()->SetTextureFilter(0, Platform::Gpu::Filter::Point, Platform::Gpu::Filter::Point);
    for (int update = 1; update <= 8; ++update) {
        SCOPED_TRACE(update);
        button.UpdateInput(kButtonX + 2, kButtonY + 2, false);
        button.UpdateAutoPushUp();
        m_Sheet.m_Calls.clear();
        DrawnState(button, owner);
        ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
        if (update < 8) {
            ExpectMatrixNear(m_Sheet.m_Calls[0].matrix, Squash(16 * update, 16, 16, owner), "squash");
        } else {
            // The animation has ended: the owner's matrix alone.
            ExpectMatrixNear(m_Sheet.m_Calls[0].matrix, Product(owner, Translation(kButtonX, kButtonY)),
                             "rest");
        }
    }
    // The squash leaves the linear filter set.
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, Platform::Gpu::Filter::Linear);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, Platform::Gpu::Filter::Linear);

    // Leaving and entering again starts it anew; a pushed auto push-up button does not squash.
    button.UpdateInput(50, 50, false);
    button.UpdateAutoPushUp();
    button.UpdateInput(kButtonX + 2, kButtonY + 2, false);
    button.UpdateAutoPushUp();
    EXPECT_TRUE(button.m_Animating);
    EXPECT_EQ(button.m_Counter.GetValue(), 16);

    CButtonEx pushed;
    Create(pushed);
    pushed.SetAutoPushUp(true);
    pushed.UpdateInput(kButtonX + 2, kButtonY + 2, false);
    pushed.PushDown();
    pushed.UpdateAutoPushUp();
    EXPECT_FALSE(pushed.m_Animating);
}

// The course in thousandths, from a start to an end over the steps, accelerating: start + t^2 x (end -
// start) / steps^2, truncated, and the end exactly at the last step.
int Quadratic(int start, int end, int steps, int step) {
    if (step == steps) {
        return end;
    }
    const double perSquare = static_cast<double>(end - start) / (static_cast<double>(steps) * steps);
    return static_cast<int>(static_cast<double>(step) * step * perSquare + start);
}

TEST_F(ButtonTest, TheHoverEffectGrowsSettlesRestsAndShrinksBackOnLeaving) {
    ButtonHoverEffect effect;
    effect.m_Grid.m_pTexture = &m_Sheet;
    effect.m_Grid.m_Cols = 1;
    effect.m_Grid.m_Rows = 5;
    effect.m_X = kButtonX;
    effect.m_Y = kButtonY;
    const Matrix owner = Translation(3, 0);

    struct Stretch {
        int start, end, steps;
    };
    // The expected scale after each update, stretch by stretch.
    std::vector<int> course;
    for (const Stretch& s : {Stretch{1000, 1240, 10}, Stretch{1240, 1080, 8}, Stretch{1080, 1180, 8}}) {
        for (int step = 1; step <= s.steps; ++step) {
            course.push_back(Quadratic(s.start, s.end, s.steps, step));
        }
    }
    course.insert(course.end(), 3, 1180);
    const size_t hovered = course.size();
    for (const Stretch& s : {Stretch{1180, 980, 10}, Stretch{980, 1000, 8}}) {
        for (int step = 1; step <= s.steps; ++step) {
            course.push_back(Quadratic(s.start, s.end, s.steps, step));
        }
    }

    // Idle, nothing is drawn; the owner starts the hover.
    m_Sheet.m_Calls.clear();
    effect.Update();
    effect.Draw(owner);
    EXPECT_TRUE(m_Sheet.m_Calls.empty());
    effect.m_State = ButtonHoverEffect::kHovered;
    effect.m_Phase = 0;
    effect.m_Row = 1;
    effect.m_Scale.Set(1000, 1240, 10);

    for (size_t update = 0; update < course.size(); ++update) {
        SCOPED_TRACE(update);
        if (update == hovered) {
            effect.Leave(1);
            EXPECT_EQ(effect.m_Row, 2);
        }
        effect.Update();
        m_Sheet.m_Calls.clear();
        effect.Draw(owner);
        ASSERT_EQ(m_Sheet.m_Calls.size(), 1u);
        const float s = static_cast<float>(course[update]) / 1000.0f;
        Matrix scaling;
        G3D::MatrixScaling(&scaling, s, s, 1.0f);
        const float half = kCell / 2.0f;
        const Matrix aboutCentre =
            Product(Product(Translation(-half, -half), scaling), Translation(half, half));
        ExpectMatrixNear(m_Sheet.m_Calls[0].matrix,
                         Product(Product(aboutCentre, owner), Translation(kButtonX, kButtonY)), "scale");
        EXPECT_FLOAT_EQ(m_Sheet.m_Calls[0].src.top, static_cast<float>(effect.m_Row * kCell));
    }
    // Back to rest, it goes idle; Leave does nothing then.
    effect.Update();
    EXPECT_EQ(effect.m_State, ButtonHoverEffect::kIdle);
    effect.Leave(0);
    EXPECT_EQ(effect.m_State, ButtonHoverEffect::kIdle);
    m_Sheet.m_Calls.clear();
    effect.Draw(owner);
    EXPECT_TRUE(m_Sheet.m_Calls.empty());
}

TEST_F(ButtonTest, TheFadingButtonCrossFadesThroughItsColumnsEighteenUpdatesAStep) {
    CRecordingTexture sheet;
    ASSERT_TRUE(
        sheet.LoadFile(WriteBmp("frames", 3 * kCell, 5 * kCell, Sheet(3, 5)), 21, kPoolManaged, false));
    CFadeAnimeButton button;
    ASSERT_TRUE(button.Create(&sheet, 3, 5, 0));
    button.SetPos(kButtonX, kButtonY);
    struct Expected {
        int updates; // in all since Create
        int columnA, alphaA, columnB, alphaB;
    };
    const Expected table[] = {
        {0, 0, 255, 1, 0},    {4, 0, 255, 1, 127}, {8, 0, 255, 1, 255}, {9, 0, 255, 1, 255},
        {13, 0, 128, 1, 255}, {17, 0, 0, 1, 255},  {18, 0, 255, 1, 0},  {26, 0, 255, 1, 255},
        {36, 1, 255, 2, 0},   {54, 2, 255, 0, 0},  {71, 2, 0, 0, 255},  {72, 0, 255, 1, 0},
    };
    int done = 0;
    for (const Expected& e : table) {
        for (; done < e.updates; ++done) {
            button.UpdateAutoPushUp();
        }
        SCOPED_TRACE(e.updates);
        sheet.m_Calls.clear();
        EXPECT_TRUE(Device()->BeginScene());
        button.DrawColor(0xFF000000);
        Device()->EndScene();
        ASSERT_EQ(sheet.m_Calls.size(), 2u);
        EXPECT_FLOAT_EQ(sheet.m_Calls[0].src.left, static_cast<float>(e.columnA * kCell));
        EXPECT_EQ(sheet.m_Calls[0].color, static_cast<uint32_t>(e.alphaA) << 24 | 0xFFFFFF);
        EXPECT_FLOAT_EQ(sheet.m_Calls[1].src.left, static_cast<float>(e.columnB * kCell));
        EXPECT_EQ(sheet.m_Calls[1].color, static_cast<uint32_t>(e.alphaB) << 24 | 0xFFFFFF);
        EXPECT_FLOAT_EQ(sheet.m_Calls[1].src.top, 0.0f);
    }
    // Disabled, it shows the disabled row and stands still.
    button.Disable();
    button.UpdateAutoPushUp();
    sheet.m_Calls.clear();
    EXPECT_TRUE(Device()->BeginScene());
    button.DrawColor(0xFFFFFFFF);
    Device()->EndScene();
    ASSERT_EQ(sheet.m_Calls.size(), 2u);
    EXPECT_FLOAT_EQ(sheet.m_Calls[0].src.top, 4.0f * kCell);
    EXPECT_EQ(sheet.m_Calls[1].color, 0x00FFFFFFu);

    // A first kind picks the column frame A takes at the first move; counts below 1 wrap on one column.
    CFadeAnimeButton second;
    ASSERT_TRUE(second.Create(&sheet, 3, 5, 2));
    CFadeAnimeButton single;
    ASSERT_TRUE(single.Create(&sheet, 0, 5, 1));
    for (int update = 0; update < 18; ++update) {
        second.UpdateAutoPushUp();
        single.UpdateAutoPushUp();
    }
    sheet.m_Calls.clear();
    EXPECT_TRUE(Device()->BeginScene());
    second.DrawColor(0);
    single.DrawColor(0);
    Device()->EndScene();
    ASSERT_EQ(sheet.m_Calls.size(), 4u);
    EXPECT_FLOAT_EQ(sheet.m_Calls[0].src.left, 2.0f * kCell);
    EXPECT_FLOAT_EQ(sheet.m_Calls[2].src.right, 3.0f * kCell);
}

TEST_F(ButtonTest, RecreateAfterADeviceResetKeepsFlagsRectangleAndPosition) {
    CButton button;
    Create(button);
    button.SetRect(0, 0, 30, 30);
    button.PushDown();
    button.Disable();
    CFadeAnimeButton fading;
    ASSERT_TRUE(fading.Create(&m_Sheet, 1, 5, 2));
    fading.SetPos(30, 4);
    fading.PushDown();

    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    button.Recreate();
    fading.Recreate();

    EXPECT_TRUE(button.IsPush());
    EXPECT_TRUE(button.IsDisable());
    EXPECT_EQ(button.GetRect().right, 30);
    int x = 0, y = 0;
    button.GetPos(&x, &y);
    EXPECT_EQ(x, kButtonX);
    EXPECT_EQ(y, kButtonY);
    EXPECT_EQ(DrawnState(button, Identity()), 4);
    fading.GetPos(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_TRUE(fading.IsPush());
    EXPECT_EQ(fading.GetRect().left, 30);

    // A released button stays released.
    CButton empty;
    empty.Recreate();
    EXPECT_FALSE(empty.IsCreate());
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
