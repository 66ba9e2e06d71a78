// The message window on the headless device: the show and hide motions of window and plate frame by frame,
// the plate's hover area, the buttons' banks, hit rectangles and input answer, hover motions, the drawn
// pictures and a device reset, suspend and resume.
#include "engine/gamelibrary/talk/TalkMsgWinTask.h"

#include "engine/base/math/Counter.h"
#include "platform/gpu/Device.h"
#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using CorvelTest::kBlue;
using CorvelTest::kGreen;
using CorvelTest::kRed;
// The cells of a button: normal, over, pushed, pushed over, disabled.
const std::vector<uint32_t> kCells = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000, 0xFF008080};

constexpr int kWinX = 8, kWinY = 70;
// The shown plate covers x 80 to 119 and y 40 to 59, clear of the window at x 8 to 47 and y 70 to
// 79. The hidden place has the same x and lies 36 pixels lower, so a move between the two is
// purely vertical.
constexpr int kPlateX = 80, kPlateY = 40, kPlateHiddenX = 80, kPlateHiddenY = 76;

// Supplies solid-coloured images small enough that one pixel tells which image, cell or layer was
// drawn there. A test builds a window and plate with chosen motion kinds, adds buttons by slot,
// feeds pointer positions through UpdateButtons and advances motions with Frames, one Update a
// frame. Slots 0 and 1 are used for the first bank, 20 to 22 for buttons inside the window and 40
// for the system bank.
class TalkMsgWinTaskTest : public TalkDrawTest {
protected:
    void SetUp() override {
        TalkDrawTest::SetUp();
        // Index 6 is the opacity in percent and index 10 lets hover images be drawn. Full opacity
        // is what makes the exact colour comparisons below hold.
        m_Config.SetConfigData(6, 100);
        m_Config.SetConfigData(10, 1);
        m_WinFile = Solid("win", 40, 10, kRed);
        m_PlateFile = Solid("plate", 40, 20, kGreen);
        m_ButtonFile = Column("button", 8, kCells);
        m_HoverFile = Solid("hover", 8, 8, kBlue);
    }
    // The hidden place matters for plate kind 3; with the other kinds the plate ends a hide at
    // offset 0.
    void Build(CTalkMsgWinTask& task, int windowKind, int plateKind) {
        task.SetShowType(windowKind, plateKind);
        task.LoadWindowImage(m_WinFile, kWinX, kWinY);
        task.LoadPlateImage(true, m_PlateFile, kPlateX, kPlateY, kPlateHiddenX, kPlateHiddenY);
    }
    // After the grid of 1 column and 5 rows come five column and row pairs, which pick the cells
    // in the order of kCells. The hover image is placed at 50, 10, which is why the tests look for
    // it at pixel 52, 12. An empty hover name makes a button without one.
    void Button(CTalkMsgWinTask& task, int slot, int x, int y, const std::string& hover = "", int kind = 1) {
        task.CreateButton(slot, m_ButtonFile, hover, kind, x, y, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 50, 10,
                          1, 1, 0, 0);
    }
    void Frames(CTalkMsgWinTask& task, int count) {
        for (int i = 0; i < count; ++i) {
            task.Update();
        }
    }

    std::string m_WinFile, m_PlateFile, m_ButtonFile, m_HoverFile;
};

// The states run 0 hidden, 1 showing, 2 shown, 3 hiding. Showing and hiding last until the motion
// has ended, and UpdateButtons answers only in state 2.
TEST_F(TalkMsgWinTaskTest, WindowShowAndHideMotionsOfEachKindFrameByFrame) {
    // Kind 0 jumps at once.
    CTalkMsgWinTask now(nullptr, &m_Config);
    Build(now, 0, 0);
    now.Show();
    EXPECT_EQ(now.GetWindowState(), 2);
    EXPECT_EQ(now.GetWindowAlpha(), 255);
    now.Hide();
    EXPECT_EQ(now.GetWindowState(), 0);
    EXPECT_EQ(now.GetWindowAlpha(), 0);

    // Kind 1 fades in 15 steps and lands on the last.
    CTalkMsgWinTask fade(nullptr, &m_Config);
    Build(fade, 1, 0);
    fade.Show();
    EXPECT_EQ(fade.GetWindowState(), 1);
    EXPECT_EQ(fade.GetWindowAlpha(), 0);
    Frames(fade, 1);
    EXPECT_EQ(fade.GetWindowAlpha(), 17);
    // Each fade step adds 255 / 15 = 17, so after 1 + 13 frames the alpha is 14 x 17 = 238 and the
    // state is still 1; the 15th frame brings 255 and state 2 together.
    Frames(fade, 13);
    EXPECT_EQ(fade.GetWindowState(), 1);
    EXPECT_EQ(fade.GetWindowAlpha(), 238);
    Frames(fade, 1);
    EXPECT_EQ(fade.GetWindowState(), 2);
    EXPECT_EQ(fade.GetWindowAlpha(), 255);
    fade.Hide();
    EXPECT_EQ(fade.GetWindowState(), 3);
    Frames(fade, 15);
    EXPECT_EQ(fade.GetWindowState(), 0);
    EXPECT_EQ(fade.GetWindowAlpha(), 0);

    // Kind 2 slides up from the image's height, decelerating, and lands one frame after its last step.
    CTalkMsgWinTask slide(nullptr, &m_Config);
    Build(slide, 2, 0);
    slide.Show();
    Base::Math::CQuadraticCounter in;
    // A counter of the engine runs beside the window from the image height 10 to 0 in 15 steps,
    // the negative count giving the decelerating curve. Comparing with it frame by frame keeps the
    // rounding the same on both sides.
    in.Set(10, 0, -15);
    std::vector<int> offsets;
    for (int frame = 0; frame < 15; ++frame) {
        slide.Update();
        in.Next();
        offsets.push_back(slide.GetWindowOffset().y);
        EXPECT_EQ(slide.GetWindowOffset().y, in.GetValue()) << frame;
        EXPECT_EQ(slide.GetWindowAlpha(), 17 * (frame + 1)) << frame;
        EXPECT_EQ(slide.GetWindowState(), 1);
    }
    EXPECT_GE(offsets.front(), 5) << "decelerating: most of the way in the first frames";
    EXPECT_EQ(offsets.back(), 0);
    // The 15th frame already reached offset 0 and alpha 255 but left the state at 1, so a window
    // slide needs 16 updates where a fade needs 15.
    Frames(slide, 1);
    EXPECT_EQ(slide.GetWindowState(), 2);
    slide.Hide();
    Frames(slide, 1);
    EXPECT_LE(slide.GetWindowOffset().y, 1) << "accelerating: little of the way at first";
    Frames(slide, 14);
    EXPECT_EQ(slide.GetWindowOffset().y, 10);
    EXPECT_EQ(slide.GetWindowState(), 3);
    // The closing frame also sets the offset from 10 back to 0, so a hidden window keeps no
    // leftover shift.
    Frames(slide, 1);
    EXPECT_EQ(slide.GetWindowState(), 0);
    EXPECT_EQ(slide.GetWindowOffset().y, 0);
}

TEST_F(TalkMsgWinTaskTest, PlateMotionsOfEachKindAndTheKindThreePlateAtItsHiddenPlace) {
    for (int kind = 0; kind <= 3; ++kind) {
        CTalkMsgWinTask task(nullptr, &m_Config);
        Build(task, 0, kind);
        task.ShowNow();
        task.ShowPlate();
        EXPECT_EQ(task.GetPlateState(), kind == 0 ? 2 : 1) << kind;
        // Fifteen frames complete every plate kind, including the slide: unlike the window's
        // slide, the plate's needs no extra frame to land.
        Frames(task, 15);
        EXPECT_EQ(task.GetPlateState(), 2) << kind;
        EXPECT_EQ(task.GetPlateAlpha(), 255);
        EXPECT_EQ(task.GetPlateOffset().x, 0);
        EXPECT_EQ(task.GetPlateOffset().y, 0);
        task.HidePlate();
        if (kind == 2) {
            // The sliding plate is checked one frame before its end, because the 15th frame hides
            // it and returns the offset to 0, leaving nothing of the motion to see.
            Frames(task, 14);
            EXPECT_EQ(task.GetPlateState(), 3);
            EXPECT_GT(task.GetPlateOffset().y, 10) << "slides down toward the plate's height";
            EXPECT_LT(task.GetPlateOffset().y, 20);
            Frames(task, 1);
        } else {
            Frames(task, 15);
        }
        EXPECT_EQ(task.GetPlateState(), 0) << kind;
        // A kind-3 plate in state 0 is moved, not invisible: it keeps alpha 255 and an offset of
        // 76 - 40 = 36.
        EXPECT_EQ(task.GetPlateAlpha(), kind == 3 ? 255 : 0) << kind;
        EXPECT_EQ(task.GetPlateOffset().y, kind == 3 ? kPlateHiddenY - kPlateY : 0) << kind;
    }

    // Hidden, a kind-3 plate is drawn at its hidden place; shown, at its own.
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 0, 3);
    task.ShowNow();
    task.HidePlateNow();
    DrawWith([&] { task.DrawPlate(); });
    EXPECT_EQ(At(kPlateHiddenX + 2, kPlateHiddenY + 2), 0x00FF00u);
    EXPECT_EQ(At(kPlateX + 2, kPlateY + 2), 0u);
    task.ShowPlateNow();
    DrawWith([&] { task.DrawPlate(); });
    EXPECT_EQ(At(kPlateX + 2, kPlateY + 2), 0x00FF00u);

    // Its half-way move, decelerating.
    task.HidePlateNow();
    task.ShowPlate();
    Frames(task, 1);
    EXPECT_GT(task.GetPlateOffset().y, 0);
    EXPECT_LT(task.GetPlateOffset().y, kPlateHiddenY - kPlateY);
    EXPECT_EQ(task.GetPlateOffset().x, 0);
}

TEST_F(TalkMsgWinTaskTest, HidingTheWindowHidesThePlateWithItsOwnMotionOrAtOnce) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 1, 1);
    task.ShowNow();
    task.ShowPlateNow();
    // Hide starts the plate's own fade, hence state 3, whereas HideNow below takes the plate
    // straight to 0 although its kind has a motion.
    task.Hide();
    EXPECT_EQ(task.GetPlateState(), 3);
    task.ShowNow();
    task.ShowPlateNow();
    task.HideNow();
    EXPECT_EQ(task.GetPlateState(), 0);
}

TEST_F(TalkMsgWinTaskTest, PlateHoverAreaShowsAndHidesThePlateOnlyWhileTheWindowIsStill) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    // Window kind 1 gives Show a motion, so there is a moving state to test; plate kind 0 jumps,
    // so a single UpdateButtons call settles the plate at 0 or 2.
    Build(task, 1, 0);
    // The area ends 100 pixels (scaled) before the right edge.
    task.UpdateButtons(kPlateX, kPlateY, false);
    EXPECT_EQ(task.GetPlateState(), 0) << "the window is hidden";
    task.Show();
    task.UpdateButtons(kPlateX, kPlateY, false);
    EXPECT_EQ(task.GetPlateState(), 0) << "the window is moving";
    task.ShowNow();
    // At 1280 x 720 the area runs from the plate's position to x 1179 and down to the last row,
    // 719. The right limit, 1280 - 100 = 1180, is already outside, as are the pixels just left of
    // and just above the plate.
    const std::vector<std::tuple<int, int, int>> table = {
        {kPlateX, kPlateY, 2}, {1179, 719, 2}, {1180, 100, 0}, {kPlateX - 1, 100, 0}, {100, kPlateY - 1, 0},
    };
    for (const auto& [x, y, state] : table) {
        task.HidePlateNow();
        task.ShowPlateNow();
        task.UpdateButtons(x, y, false);
        EXPECT_EQ(task.GetPlateState(), state) << x << "," << y;
    }
    SetWindowType(2);
    task.ShowPlateNow();
    task.UpdateButtons(800 - 62, 100, false);
    EXPECT_EQ(task.GetPlateState(), 0) << "800 wide: trunc(0.625 x 100) = 62";

    // With kind 3 the area follows the plate's hidden place.
    SetWindowType(0);
    CTalkMsgWinTask moving(nullptr, &m_Config);
    Build(moving, 0, 3);
    // Hiding the window also puts the kind-3 plate at its hidden place; ShowNow then brings back
    // the window alone, so the plate waits there in state 0.
    moving.HideNow();
    moving.ShowNow();
    // The point 81, 41 would be on the shown plate but lies above the hidden place, which starts
    // at y 76, so nothing happens; 81, 77 is inside and starts the move.
    moving.UpdateButtons(kPlateX + 1, kPlateY + 1, false);
    EXPECT_EQ(moving.GetPlateState(), 0);
    moving.UpdateButtons(kPlateHiddenX + 1, kPlateHiddenY + 1, false);
    EXPECT_EQ(moving.GetPlateState(), 1);
}

TEST_F(TalkMsgWinTaskTest, HitRectanglesAreTheCellTimesTheScaleAtTheThreeWidths) {
    const std::string big = Column("big", 100, kCells);
    // The scales are 1, 0.8 and 0.625, and 62.5 is cut to 62. Only the size is scaled: the left
    // and top edges stay at 30 and 40 at each width.
    for (const auto& [type, size] : std::vector<std::pair<int, int>>{{0, 100}, {1, 80}, {2, 62}}) {
        SetWindowType(type);
        CTalkMsgWinTask task(nullptr, &m_Config);
        task.CreateButton(20, big, "", 0, 30, 40, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 1, 1, 0, 0);
        const auto rect = task.GetButton(20)->GetRect();
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
        EXPECT_EQ(rect.right, 30 + size) << type;
        EXPECT_EQ(rect.bottom, 40 + size) << type;
    }
}

TEST_F(TalkMsgWinTaskTest, InputAnswerAndBankLivenessAsATableOfPointerPositions) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 0, 0);
    Button(task, 0, 84, 44);   // first bank
    Button(task, 1, 86, 44);   // overlaps slot 0, which takes the pointer first
    Button(task, 20, 10, 72);  // in the window
    Button(task, 21, 100, 50); // in the window, under the plate
    Button(task, 40, 84, 44);  // system bank
    task.ShowNow();

    struct Case {
        const char* what;
        int bank, x, y;
        bool answer;
        std::vector<int> intersecting;
    };
    // The point 88, 46 lies in slots 0, 1 and 40 at once, so the bank decides between the first
    // two and slot 40, and the order decides between slots 0 and 1. At 102, 52 the pointer is over
    // slot 21, yet the plate on top takes it: the answer is true with no button hit.
    const std::vector<Case> table = {
        {"inner button", 0, 12, 74, true, {20}},
        {"first bank, the first of two overlapping", 0, 88, 46, true, {0}},
        {"system bank", 1, 88, 46, true, {40}},
        {"plate, no button", 0, 116, 56, true, {}},
        {"inner button under the shown plate", 0, 102, 52, true, {}},
        {"nothing", 0, 2, 2, false, {}},
    };
    for (const Case& c : table) {
        task.SetShowBank(c.bank);
        // Each row starts with the plate hidden, so the state left by the row before cannot affect
        // it. The plate is of kind 0 and is fully shown after one call if the pointer is in its
        // area.
        task.HidePlateNow();
        task.UpdateButtons(c.x, c.y, false);
        // The first call may only bring the plate out; the second is the answer with it shown.
        EXPECT_EQ(task.UpdateButtons(c.x, c.y, false), c.answer) << c.what;
        for (int slot : {0, 1, 20, 21, 40}) {
            const bool expected =
                std::find(c.intersecting.begin(), c.intersecting.end(), slot) != c.intersecting.end();
            EXPECT_EQ(task.GetButton(slot)->IsIntersect(), expected) << c.what << " slot " << slot;
        }
    }

    // A click reaches the button taken; a plain button pushed by it no longer holds the pointer, so the click
    // also reaches the next one, while an auto push-up button keeps it.
    task.GetButton(0)->SetAutoPushUp(true);
    task.SetShowBank(0);
    task.UpdateButtons(88, 46, true);
    EXPECT_TRUE(task.GetButton(0)->IsPushDown());
    EXPECT_FALSE(task.GetButton(1)->IsPushDown());

    // Hidden or moving, the window answers nothing and its buttons are fed far away.
    task.HideNow();
    // The point 12, 74 hit slot 20 while the window was shown; now the same point must neither be
    // answered nor leave the button marked as hit.
    EXPECT_FALSE(task.UpdateButtons(12, 74, true));
    EXPECT_FALSE(task.GetButton(20)->IsIntersect());
}

TEST_F(TalkMsgWinTaskTest, ADisabledPlateCoversEverythingRightOfAndBelowItsPosition) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    task.LoadWindowImage(m_WinFile, kWinX, kWinY);
    // Without an image the plate has no size of its own, so its area has only a left and a top
    // limit. Slot 20 lies far beyond the 40 x 20 of the usual plate image and is still covered.
    task.LoadPlateImage(false, "", kPlateX, kPlateY, 0, 0);
    Button(task, 20, 1000, 600);
    task.ShowNow();
    task.ShowPlateNow();
    EXPECT_TRUE(task.UpdateButtons(1002, 602, false));
    EXPECT_FALSE(task.GetButton(20)->IsIntersect());
    EXPECT_TRUE(task.UpdateButtons(1100, 700, false));
    // Left of the plate the inner button is reached again once the plate is away.
    Button(task, 21, 10, 72);
    // The pointer at x 12 is left of the plate's x 80, so this one call both sends the plate away
    // and reaches the button beneath.
    EXPECT_TRUE(task.UpdateButtons(12, 74, false));
    EXPECT_TRUE(task.GetButton(21)->IsIntersect());
}

TEST_F(TalkMsgWinTaskTest, HoverMotionsShowOnEnteringHideOnLeavingAndDrawOnlyWithTheHelpSetting) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 0, 0);
    Button(task, 20, 10, 72, m_HoverFile, 1);
    Button(task, 22, 30, 72, m_HoverFile, 6);
    task.ShowNow();
    auto* first = task.GetHoverMotion(20);
    auto* second = task.GetHoverMotion(22);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->IsVisible());

    task.UpdateButtons(12, 74, false);
    EXPECT_TRUE(first->IsShowing());
    Frames(task, 16);
    EXPECT_TRUE(first->IsVisible());
    DrawWith([&] { task.DrawPlate(); });
    EXPECT_EQ(At(52, 12), 0x0000FFu);
    // The setting is read when drawing: the motion object stays as it is, and only its picture
    // disappears.
    m_Config.SetConfigData(10, 0);
    DrawWith([&] { task.DrawPlate(); });
    EXPECT_EQ(At(52, 12), 0u);

    // Entering the next button hides the first; leaving every button hides all.
    task.UpdateButtons(32, 74, false);
    // One pointer call does both changes, with no Update in between, so the old hover image fades
    // out while the new one comes in.
    EXPECT_TRUE(first->IsHiding());
    EXPECT_TRUE(second->IsShowing());
    task.UpdateButtons(2, 2, false);
    EXPECT_TRUE(second->IsHiding());
}

TEST_F(TalkMsgWinTaskTest, AHoverKindOutsideTheTableOrAMissingHoverImageLeavesNoHoverMotion) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    // Kinds 0 to 6 are accepted. A valid motion is created before the rejected ones, so the null
    // results show that recreating a slot also drops the motion it had.
    Button(task, 20, 10, 72, m_HoverFile, 6);
    ASSERT_NE(task.GetHoverMotion(20), nullptr);
    Button(task, 20, 10, 72, m_HoverFile, 7);
    EXPECT_EQ(task.GetHoverMotion(20), nullptr);
    Button(task, 20, 10, 72, m_HoverFile, -1);
    EXPECT_EQ(task.GetHoverMotion(20), nullptr);
    Button(task, 20, 10, 72, m_HoverFile, 0);
    ASSERT_NE(task.GetHoverMotion(20), nullptr);
    Button(task, 20, 10, 72, m_Folder.Windows("missing.bmp"), 1);
    EXPECT_EQ(task.GetHoverMotion(20), nullptr);
    // A missing button image leaves an uncreated button that is never hit.
    task.CreateButton(21, m_Folder.Windows("none.bmp"), "", 0, 10, 72, 1, 5, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0,
                      0, 1, 1, 0, 0);
    task.ShowNow();
    EXPECT_FALSE(task.GetButton(21)->IsCreate());
    EXPECT_FALSE(task.UpdateButtons(2, 2, false));
}

TEST_F(TalkMsgWinTaskTest, DrawsWindowPhaseWindowInnerButtonsAndBanksWithTheOpacitySetting) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 0, 0);
    const std::string phase = Solid("phase", 4, 4, kBlue);
    task.SetPhaseWindow(phase, 60, 20);
    EXPECT_EQ(task.GetPhaseWindowName(), phase);
    Button(task, 20, 10, 72);
    Button(task, 0, 84, 44);
    Button(task, 40, 100, 44);

    DrawWith([&] { task.Draw(); });
    EXPECT_EQ(At(kWinX + 30, kWinY + 2), 0u) << "a hidden window draws nothing";

    task.ShowNow();
    task.ShowPlateNow();
    DrawWith([&] {
        task.Draw();
        task.DrawPlate();
    });
    // The point 38, 72 is on the window but right of the inner button at x 10 to 17, so it shows
    // the window image itself.
    EXPECT_EQ(At(kWinX + 30, kWinY + 2), 0xFF0000u);
    EXPECT_EQ(At(61, 21), 0x0000FFu);
    EXPECT_EQ(At(12, 74), kCells[0] & 0xFFFFFF);
    EXPECT_EQ(At(86, 46), kCells[0] & 0xFFFFFF);
    EXPECT_EQ(At(102, 46), 0x00FF00u) << "the system bank is not drawn while the first is shown";
    task.SetShowBank(1);
    // The pointer is fed again after the bank change, since only then does slot 40 learn that it
    // is under it and switch to its second cell.
    task.UpdateButtons(102, 46, false);
    DrawWith([&] { task.DrawPlate(); });
    EXPECT_EQ(At(102, 46), kCells[1] & 0xFFFFFF) << "the system bank under the pointer";
    EXPECT_EQ(At(86, 46), 0x00FF00u);

    // The opacity setting scales the window and phase-window images, not the inner buttons.
    m_Config.SetConfigData(6, 50);
    DrawWith([&] { task.Draw(); });
    // Half of 255 is 127.5, so one step of rounding either way is allowed; the shift takes the red
    // part of the pixel.
    EXPECT_NEAR(static_cast<int>(At(kWinX + 30, kWinY + 2) >> 16), 127, 1);
    EXPECT_EQ(At(12, 74), kCells[0] & 0xFFFFFF);
    // A setting from a damaged file is opaque at most.
    m_Config.SetConfigData(6, INT_MAX);
    DrawWith([&] { task.Draw(); });
    EXPECT_EQ(At(kWinX + 30, kWinY + 2), 0xFF0000u);
}

TEST_F(TalkMsgWinTaskTest, TheFourThreeImageIsDrawnScaledAtItsPosition) {
    SetWindowType(11);
    CTalkMsgWinTask task(nullptr, &m_Config);
    task.LoadSquareImage(Solid("square", 20, 20, kGreen), 10, 10);
    DrawWith([&] { task.DrawSquare(); });
    EXPECT_EQ(At(11, 11), 0x00FF00u);
    EXPECT_EQ(At(25, 25), 0x00FF00u);
    // Sixteen pixels from 10 end at 25, the last lit point checked above. The position itself is
    // not scaled, or the image would start at 8.
    EXPECT_EQ(At(27, 27), 0u) << "20 x 0.8 = 16 pixels";
}

TEST_F(TalkMsgWinTaskTest, ADeviceResetAndASuspendAndResumeKeepButtonsAndHoverImages) {
    CTalkMsgWinTask task(nullptr, &m_Config);
    Build(task, 0, 0);
    Button(task, 20, 10, 72, m_HoverFile, 0);
    task.ShowNow();
    task.UpdateButtons(12, 74, false);
    Frames(task, 1);

    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    // Refresh is called only once the device is restored. No pointer is fed afterwards, so the
    // second cell and the hover image show that the button's state outlived the reset.
    task.Refresh();
    DrawWith([&] {
        task.Draw();
        task.DrawPlate();
    });
    EXPECT_EQ(At(12, 74), kCells[1] & 0xFFFFFF);
    EXPECT_EQ(At(52, 12), 0x0000FFu);

    // Suspending leaves nothing to draw, but the window is not hidden: after OnResume it appears
    // without another Show, with the button still in its pointed-at cell.
    task.OnSuspend();
    DrawWith([&] { task.Draw(); });
    EXPECT_EQ(At(12, 74), 0u);
    EXPECT_EQ(At(kWinX + 30, kWinY + 2), 0u);
    task.OnResume();
    DrawWith([&] { task.Draw(); });
    EXPECT_EQ(At(12, 74), kCells[1] & 0xFFFFFF);
    EXPECT_EQ(At(kWinX + 30, kWinY + 2), 0xFF0000u);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
