// Frames written in place into a desktop window (SDL's dummy driver): its own surface when the frame covers
// it pixel for pixel, else a streaming texture scaled to the window.
#include "platform/window/Present.h"

#include "platform/window/Display.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace Platform::Window {
namespace {

intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return DefWindowProc(window, message, wparam, lparam);
}

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CorvelTest::g_Headless);
        RegisterWindowClass("CorvelPresentTest", &Procedure);
        CreateParams params;
        params.className = "CorvelPresentTest";
        params.width = 64;
        params.height = 32;
        m_Window = CreateWindow(params);
        ASSERT_NE(m_Window, nullptr);
    }
    void TearDown() override {
        if (m_Window != nullptr) {
            DestroyWindow(m_Window);
        }
    }

    // Fills the lent frame's columns from left, up to right, with a colour.
    static void Fill(const FrameRows& rows, int height, int left, int right, uint32_t color) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(rows.pixels) + y * rows.pitch);
            for (int x = left; x < right; ++x) {
                row[x] = color;
            }
        }
    }
    // The shown pixel at (x, y) without its alpha; the window must be 64 x 32.
    uint32_t Shown(int x, int y) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(ReadWindowPixels(m_Window, &pixels, &width, &height));
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 32);
        return pixels.size() == 64 * 32 ? pixels[static_cast<size_t>(y * 64 + x)] & 0xFFFFFFu : 0;
    }

    WindowHandle m_Window = nullptr;
};

TEST_F(PresentTest, AFrameKeepsWhatWasShownWhereItIsNotWrittenAgain) {
    FrameRows rows;
    ASSERT_TRUE(LockFrame(m_Window, 64, 32, &rows));
    Fill(rows, 32, 0, 64, 0x336699u);
    FrameRows again;
    ASSERT_TRUE(LockFrame(m_Window, 64, 32, &again));
    EXPECT_EQ(again.pixels, rows.pixels);
    ASSERT_TRUE(ShowFrame(m_Window));
    EXPECT_FALSE(ShowFrame(m_Window)); // nothing lent
    EXPECT_EQ(Shown(10, 10), 0x336699u);

    ASSERT_TRUE(LockFrame(m_Window, 64, 32, &rows));
    Fill(rows, 32, 32, 64, 0xFF0000u);
    ASSERT_TRUE(ShowFrame(m_Window));
    EXPECT_EQ(Shown(10, 10), 0x336699u);
    EXPECT_EQ(Shown(40, 10), 0xFF0000u);
}

// Each size goes its own way and back: a smaller frame is stretched over the whole window.
TEST_F(PresentTest, AFrameOfAnotherSizeIsScaledToTheWindow) {
    const struct {
        int width;
        int height;
    } sizes[] = {{64, 32}, {32, 16}, {64, 32}, {16, 8}};
    uint32_t left = 0x102030u;
    for (const auto& size : sizes) {
        FrameRows rows;
        ASSERT_TRUE(LockFrame(m_Window, size.width, size.height, &rows)) << size.width;
        Fill(rows, size.height, 0, size.width / 2, left);
        Fill(rows, size.height, size.width / 2, size.width, 0x00FF00u);
        ASSERT_TRUE(ShowFrame(m_Window));
        EXPECT_EQ(Shown(5, 5), left) << size.width;
        EXPECT_EQ(Shown(60, 30), 0x00FF00u) << size.width;
        left += 0x101010u;
    }
}

// Rows kept for a frame stay the window's from frame to frame; whatever replaces them (a resize, a frame of
// another size, full screen, the window's end) first asks for them back while they still hold their pixels.
TEST_F(PresentTest, KeptRowsAreAskedBackWhileTheyStillHoldTheirPixels) {
    FrameRows kept;
    int released = 0;
    uint32_t heldThen = 0;
    auto keep = [&](int width, int height) {
        return KeepFrame(m_Window, width, height, &kept, [&] {
            ++released;
            heldThen = kept.pixels[0] & 0xFFFFFFu;
        });
    };
    ASSERT_TRUE(keep(64, 32));
    Fill(kept, 32, 0, 64, 0x336699u);
    ASSERT_TRUE(ShowFrame(m_Window));
    EXPECT_EQ(Shown(10, 10), 0x336699u);
    FrameRows again;
    ASSERT_TRUE(LockFrame(m_Window, 64, 32, &again));
    EXPECT_EQ(again.pixels, kept.pixels);
    EXPECT_EQ(again.pixels[0] & 0xFFFFFFu, 0x336699u);
    ASSERT_TRUE(ShowFrame(m_Window));
    EXPECT_EQ(released, 0);

    DropFrame(m_Window);
    ASSERT_TRUE(SetWindowPos(m_Window, ZOrder::Keep, 0, 0, 80, 40, SWP_NOZORDER));
    EXPECT_EQ(released, 0);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"resize", [&] { SetWindowPos(m_Window, ZOrder::Keep, 0, 0, 64, 32, SWP_NOZORDER); }},
        {"another size", [&] { LockFrame(m_Window, 32, 16, &again); }},
        {"full screen", [&] { GetDisplay().ChangeMode(64, 32, 32); }},
    };
    for (const auto& change : changes) {
        released = 0;
        const Rect rect = GetWindowRect(m_Window);
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        ASSERT_TRUE(keep(width, height)) << change.what;
        Fill(kept, height, 0, width, 0x00FF00u);
        change.change();
        EXPECT_EQ(released, 1) << change.what;
        EXPECT_EQ(heldThen, 0x00FF00u) << change.what;
    }
    EXPECT_FALSE(keep(64, 32)); // a full screen scales its frame
    GetDisplay().RestoreMode();

    released = 0;
    ASSERT_TRUE(keep(64, 32));
    DestroyWindow(m_Window);
    m_Window = nullptr;
    EXPECT_EQ(released, 1);
}

TEST_F(PresentTest, AWindowKeptInMemoryLendsNoFrame) {
    CreateParams params;
    params.className = "STATIC";
    params.width = 64;
    params.height = 32;
    const WindowHandle inMemory = CreateWindow(params);
    ASSERT_NE(inMemory, nullptr);
    FrameRows rows;
    EXPECT_FALSE(LockFrame(inMemory, 64, 32, &rows));
    EXPECT_FALSE(LockFrame(m_Window, 0, 32, &rows));
    EXPECT_FALSE(ShowFrame(inMemory));
    DestroyWindow(inMemory);
}

} // namespace
} // namespace Platform::Window
