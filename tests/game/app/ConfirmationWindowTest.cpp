// The yes/no window on the application's headless device with pictures the tests make: its four states and
// their frame counts, when it listens, the first answer kept, the sounds, each state's draw read back, the
// window with questions switched off and the message column of every question kind.
#include "game/app/ConfirmationWindow.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// The sizes of the pictures the tests write. They are small and of plain colours, so a single
// pixel tells which part of the window was drawn there.
constexpr uint32_t kPlate = 0xFF2060A0u;
constexpr int kPlateWidth = 300;
constexpr int kPlateHeight = 120;
constexpr int kMessageWidth = 30;
constexpr int kMessageHeight = 60;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 20;
// Yes at (522, 390) and No at (650, 390) on a 1280-wide screen.
constexpr int kYesX = 522 + 20;
constexpr int kNoX = 650 + 20;
constexpr int kButtonY = 390 + 10;

uint32_t MessageColour(int column) {
    // The green channel tells the columns apart: 0x20 for column 0 up to 0xC0 for column 5, so
    // column 2 is 0xFF806010.
    return 0xFF800010u | static_cast<uint32_t>(0x20 * (column + 1)) << 8;
}

uint32_t CellColour(int column, int row) {
    // Red carries the column, 0x40 or 0xA0, and blue the row, from 0x20 to 0xA0. Column 1, row 2
    // is 0xFFA04060.
    return 0xFF004000u | static_cast<uint32_t>(0x40 + 0x60 * column) << 16 |
           static_cast<uint32_t>(0x20 * (row + 1));
}

// Source over destination at alpha 0..255, channel by channel.
uint32_t Blend(uint32_t source, uint32_t destination, uint32_t alpha) {
    // The result is opaque and the division cuts downwards. Black at alpha 220 over a channel of
    // 255 leaves 255 * 35 / 255 = 35.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF;
        const uint32_t d = (destination >> shift) & 0xFF;
        out |= ((s * alpha + d * (255 - alpha)) / 255) << shift;
    }
    return out;
}

// The veil of that alpha over the white the tests clear to.
uint32_t Veiled(uint32_t alpha) {
    return Blend(0xFF000000u, kWhite, alpha);
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    // Allows a difference of 2 per colour channel, because the device may round a blend
    // differently from the integer arithmetic above. Alpha is not compared.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                     static_cast<int>((expected >> shift) & 0xFF)) > 2) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Makes the pictures and sounds the window loads, then drives it by hand without running the
// application's own frames.
class ConfirmationWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::vector<uint32_t> plate(kPlateWidth * kPlateHeight, kPlate);
        WritePicture("obj/a002_000", kPlateWidth, kPlateHeight, plate);
        std::vector<uint32_t> messages;
        for (int y = 0; y < kMessageHeight; ++y) {
            // Six columns side by side, one message each.
            for (int x = 0; x < 6 * kMessageWidth; ++x) {
                messages.push_back(MessageColour(x / kMessageWidth));
            }
        }
        WritePicture("obj/a003_000", 6 * kMessageWidth, kMessageHeight, messages);
        std::vector<uint32_t> buttons;
        // Two columns, Yes and No, by five rows of button states. The tests read row 0 at rest,
        // row 1 under the pointer and row 2 pushed.
        for (int y = 0; y < 5 * kCellHeight; ++y) {
            for (int x = 0; x < 2 * kCellWidth; ++x) {
                buttons.push_back(CellColour(x / kCellWidth, y / kCellHeight));
            }
        }
        WritePicture("obj/a003_001", 2 * kCellWidth, 5 * kCellHeight, buttons);
        WriteSound("sys/004.ogg");
        WriteSound("sys/002.ogg");
        CApp& app = MakeApp();
        // Entry 11 switches the questions on. At 0 the window answers by itself and the state
        // tests would have nothing to follow.
        app.GetConfigData().SetConfigData(11, 1);
        // At a width of 1280 the window is drawn unscaled, which the pixel positions in the tests
        // count on.
        app.GetConfigData().SetScreenSize(1280, 720);
        // Slot 0 is the sound of a click and slot 2 that of the pointer coming onto a button.
        app.GetSystemSound(0)->Load("sys\\004.ogg");
        app.GetSystemSound(2)->Load("sys\\002.ogg");
    }
    void WritePicture(const std::string& stem, int width, int height, const std::vector<uint32_t>& texels) {
        std::string body;
        // A bitmap with a positive height stores its bottom row first, while the texels arrive top
        // row first.
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                Append32(body, texels[static_cast<size_t>(y * width + x)] & 0x00FFFFFF);
            }
        }
        BmpHeader header;
        header.width = width;
        header.height = height;
        header.bitCount = 32;
        m_Folder.Write(stem + ".bmp", MakeBmp(header, body));
    }
    // One frame as an owner runs it: the input, then the update.
    static void Frame(CConfirmationWindow& window, int updates = 1, bool clicked = false, int x = -9999,
                      int y = -9999) {
        // Input goes first, so a state reached in Update is seen by the input of the next frame.
        // The default pointer of -9999 lies off both buttons.
        for (int n = 0; n < updates; ++n) {
            window.UpdateInput(clicked, x, y);
            window.Update();
        }
    }
    static void OpenFully(CConfirmationWindow& window, int kind) {
        window.Open(kind);
        // Twenty frames of opening and the one that ends it.
        Frame(window, 21);
        ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
    }
    // Draws the window over a white target.
    void Drawn(CConfirmationWindow& window) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        ASSERT_TRUE(device->BeginScene());
        // Clearing to white first means that a pixel the window leaves alone reads back as white.
        device->ClearTarget(kWhite);
        window.Draw();
        device->EndScene();
    }
    uint32_t At(int x, int y) { return TargetPixelOfApp(x, y); }
};

TEST_F(ConfirmationWindowTest, OpensOverTwentyFramesAndTheOneThatEndsItAndClosesWhenBothCountersEnd) {
    CConfirmationWindow window(m_App.get());
    window.Open(4);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpening);
    EXPECT_TRUE(window.IsAnimating());
    EXPECT_TRUE(window.GetButton(0).IsCreate());
    Frame(window, 20);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpening);
    // Closing while opening is the owner's business; closing a closed window is not.
    window.Open(2);
    Frame(window);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpen);
    EXPECT_FALSE(window.IsAnimating());
    window.Open(3);
    EXPECT_EQ(window.GetKind(), 4);
    EXPECT_EQ(window.GetMessageIndex(), 4);

    // Pushed by hand, so that the check after closing can show the push does not survive.
    window.GetButton(1).PushDown();
    window.Close();
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing);
    window.Close();
    // The window is still closing after fifteen frames and its buttons still exist; the sixteenth
    // frame closes it and releases them.
    Frame(window, 15);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosing);
    EXPECT_TRUE(window.GetButton(0).IsCreate());
    Frame(window);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosed);
    EXPECT_FALSE(window.GetButton(0).IsCreate());
    EXPECT_FALSE(window.GetButton(1).IsPush());
    window.Close();
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosed);
}

TEST_F(ConfirmationWindowTest, ListensFromTheFrameAfterItOpenedAndKeepsTheFirstAnswerUntilTheNextOpen) {
    CConfirmationWindow window(m_App.get());
    window.Open(5);
    // The pointer rests on Yes and clicks throughout the opening, yet neither an answer nor a
    // hover sound may come of it.
    Frame(window, 20, true, kYesX, kButtonY);
    // The frame that opens it gave its input before the update.
    Frame(window, 1, true, kYesX, kButtonY);
    ASSERT_EQ(window.GetState(), CConfirmationWindow::kOpen);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNoAnswer);
    EXPECT_FALSE(m_App->GetSystemSound(2)->IsPlay());

    // Moving onto a button without a click plays the hover sound alone and gives no answer.
    Frame(window, 1, false, kNoX, kButtonY);
    EXPECT_TRUE(m_App->GetSystemSound(2)->IsPlay());
    EXPECT_FALSE(m_App->GetSystemSound(0)->IsPlay());
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNoAnswer);
    Frame(window, 1, true, kNoX, kButtonY);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNo);
    EXPECT_TRUE(m_App->GetSystemSound(0)->IsPlay());
    // A click on the other button after an answer neither changes the answer nor pushes that
    // button.
    Frame(window, 1, true, kYesX, kButtonY);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNo);
    EXPECT_FALSE(window.GetButton(0).IsPush());

    window.Close();
    // Sixteen frames finish the closing, so the next Open starts from the closed state and forgets
    // the old answer.
    Frame(window, 16);
    OpenFully(window, 5);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNoAnswer);
    Frame(window, 1, true, kYesX, kButtonY);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kYes);
}

// Opened again before it had closed, each button is still listed once, so a click on Yes counts.
TEST_F(ConfirmationWindowTest, OpenedAgainWhileClosingTakesTheClickOnYes) {
    CConfirmationWindow window(m_App.get());
    OpenFully(window, 4);
    window.Close();
    // Three of the sixteen closing frames, so the buttons of the first opening still exist when
    // Open comes again.
    Frame(window, 3);
    OpenFully(window, 4);
    Frame(window, 1, true, kYesX, kButtonY);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kYes);
}

TEST_F(ConfirmationWindowTest, WithQuestionsOffOpenAnswersYesAtOnceAndNothingIsLoadedOrDrawn) {
    m_App->GetConfigData().SetConfigData(11, 0);
    CConfirmationWindow window(m_App.get());
    window.Open(4);
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kOpen);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kYes);
    EXPECT_FALSE(window.GetButton(0).IsCreate());
    // The answer is already Yes, so a click where No would be changes nothing.
    Frame(window, 1, true, kNoX, kButtonY);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kYes);
    Drawn(window);
    // In an open window with questions on, this pixel shows the plate.
    EXPECT_EQ(At(10, 330), kWhite);
    window.Close();
    // There is nothing to fade out, so Close reaches the closed state without a single frame.
    EXPECT_EQ(window.GetState(), CConfirmationWindow::kClosed);
}

// The message picture has six columns: kinds past them, like every other kind outside 0..5, keep the last.
TEST_F(ConfirmationWindowTest, OnlyKindsZeroToFiveChooseTheMessage) {
    CConfirmationWindow window(m_App.get());
    const struct {
        int kind;
        int index;
    } cases[] = {{0, 0}, {3, 3}, {6, 3}, {5, 5}, {7, 5}, {-1, 5}, {1, 1}, {100, 1}};
    for (const auto& c : cases) {
        window.Open(c.kind);
        EXPECT_EQ(window.GetKind(), c.kind);
        EXPECT_EQ(window.GetMessageIndex(), c.index) << c.kind;
        // Closes from the opening state and waits it out, since Open is ignored while the window
        // is opening or open.
        window.Close();
        Frame(window, 16);
    }
    window.Open(7);
    Frame(window, 21);
    Drawn(window);
    // The last valid kind was 1, so kind 7 draws column 1: the picture follows the index and not
    // the kind.
    EXPECT_EQ(At(438 + 5, 316 + 5), MessageColour(1));
}

TEST_F(ConfirmationWindowTest, EachStateDrawsTheVeilThePlateTheMessageAndTheButtons) {
    CConfirmationWindow window(m_App.get());
    window.Open(2);
    // Drawn before any frame has run, the opening window does not show yet.
    Drawn(window);
    EXPECT_EQ(At(10, 330), kWhite);

    // Opening at full fade: the message still stretched above its place, the buttons turned narrower.
    Frame(window, 15);
    Drawn(window);
    // A point away from the plate and the buttons, where the veil alone lies over white.
    EXPECT_TRUE(Near(At(700, 100), Veiled(220)));
    EXPECT_EQ(At(10, 330), kPlate);
    // Ten pixels above the message's final top edge at 316, so it is covered just while the
    // message is stretched.
    EXPECT_EQ(At(438 + 5, 316 - 10), MessageColour(2));
    EXPECT_EQ(At(kYesX, kButtonY), CellColour(0, 0));
    // Two pixels inside Yes's final left edge. The turned button does not reach that far yet, so
    // the veil shows.
    EXPECT_TRUE(Near(At(522 + 2, kButtonY), Veiled(220)));
    EXPECT_EQ(At(kNoX, kButtonY), CellColour(1, 0));

    // Fifteen and six make twenty-one frames, so the window is open and everything has settled at
    // its final place and size.
    Frame(window, 6);
    Drawn(window);
    EXPECT_EQ(At(700, 100), Veiled(0xDC));
    EXPECT_EQ(At(10, 330), kPlate);
    EXPECT_TRUE(Near(At(438 + 5, 316 - 10), Veiled(220)));
    EXPECT_EQ(At(438 + 5, 316 + 5), MessageColour(2));
    EXPECT_EQ(At(522 + 2, kButtonY), CellColour(0, 0));
    Frame(window, 1, false, kNoX, kButtonY);
    Drawn(window);
    EXPECT_EQ(At(kNoX, kButtonY), CellColour(1, 1));

    // Closing fades everything by the same alpha.
    window.Close();
    Frame(window);
    Drawn(window);
    const uint32_t a = 255 - 17;
    // The first closing frame takes 17 off, leaving 238. The veil's own 220 is scaled by it: 238 *
    // 220 / 255 is cut to 205.
    const uint32_t veiled = Veiled(a * 220 / 255);
    EXPECT_TRUE(Near(At(700, 100), veiled));
    // The plate is blended at 238 over the faded veil and not over plain white, so the order of
    // the two layers counts.
    EXPECT_TRUE(Near(At(10, 330), Blend(kPlate, veiled, a)));
    EXPECT_TRUE(Near(At(438 + 5, 316 + 5), Blend(MessageColour(2), veiled, a)));
    EXPECT_TRUE(Near(At(kYesX, kButtonY), Blend(CellColour(0, 0), veiled, a)));

    // The sixteenth closing frame: the window is closed and draws nothing, not even a faint veil.
    Frame(window, 15);
    Drawn(window);
    EXPECT_EQ(At(700, 100), kWhite);
}

// On a screen narrower than 1280 the buttons sit and hit at the screen's scale.
TEST_F(ConfirmationWindowTest, ButtonsArePlacedAndHitAtTheScreensScale) {
    m_App->GetConfigData().SetScreenSize(800, 450);
    CConfirmationWindow window(m_App.get());
    OpenFully(window, 0);
    int x = 0;
    int y = 0;
    window.GetButton(1).GetPos(&x, &y);
    // The scale is 800 / 1280 = 0.625, and fractions are cut: 650 becomes 406.25 and then 406, and
    // 390 becomes 243.75 and then 243.
    EXPECT_EQ(x, 406);
    EXPECT_EQ(y, 243);
    const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT rect = window.GetButton(1).GetRect();
    // The size is scaled the same way: 40 becomes 25, and 20 becomes 12.5, cut to 12.
    EXPECT_EQ(rect.right, 406 + 25);
    EXPECT_EQ(rect.bottom, 243 + 12);
    // The right edge itself is outside, so this click misses by one pixel. The next one hits the
    // last pixel inside on both axes.
    Frame(window, 1, true, 406 + 25, 243 + 5);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNoAnswer);
    Frame(window, 1, true, 406 + 24, 243 + 11);
    EXPECT_EQ(window.GetAnswer(), CConfirmationWindow::kNo);
    // Pushed, the button no longer takes the pointer: its pushed cell, drawn at the scale.
    Drawn(window);
    EXPECT_EQ(At(406 + 12, 243 + 6), CellColour(1, 2));
    // Two pixels below the scaled bottom edge at 255. A cell drawn at its full height of 20 would
    // reach 263 and cover this point.
    EXPECT_EQ(At(406 + 12, 243 + 14), Veiled(0xDC));
}

} // namespace
} // namespace CorvelTest
