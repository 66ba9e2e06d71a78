// Frames written in place into a desktop window (SDL's dummy driver): its own surface when the frame covers
// it pixel for pixel, else a streaming texture scaled to the window.
#include "platform/window/Present.h"

#include "platform/window/WindowSystem.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    void TearDown() override { DestroyWindow(m_Window); }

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
