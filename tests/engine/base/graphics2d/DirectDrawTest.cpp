// Display objects by window and their off-screen surfaces.
#include "engine/base/graphics2d/DirectDraw.h"
#include "engine/base/graphics2d/DDSurface.h"
#include "engine/base/graphics2d/DirectDrawSurface.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "tests/support/FakeDisplay.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using QuonGameSDK4th::Base::HWND;

HWND FakeWindow(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

TEST(DirectDrawTest, OneObjectPerWindow) {
    CorvelTest::LogCapture log;
    CDirectDrawManager* manager = CDirectDrawManager::GetInstance();
    const HWND window = FakeWindow(0x1001);
    EXPECT_EQ(manager->GetDirectDraw(window), nullptr);
    ASSERT_TRUE(manager->Initialize(window));
    CDirectDraw* first = manager->GetDirectDraw(window);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(manager->Initialize(window));
    EXPECT_TRUE(
        log.Contains("CDirectDrawManager::Initialize() hWndにDirectDrawが複数作成されようとしました"));
    EXPECT_EQ(manager->GetDirectDraw(window), first);
    EXPECT_FALSE(first->IsExclusive());

    uint32_t total = 0;
    uint32_t free = 0;
    EXPECT_TRUE(first->GetAvailableVidMem(&total, &free));
    EXPECT_EQ(total, 256u << 20);
    EXPECT_EQ(free, 256u << 20);

    manager->Finalize(window);
    EXPECT_EQ(manager->GetDirectDraw(window), nullptr);
    manager->Finalize(window);
}

TEST(DirectDrawTest, SurfaceIsEitherLockedOrHoldingAContext) {
    CorvelTest::LogCapture log;
    CDirectDraw directDraw(FakeWindow(0x1002));
    CDirectDrawSurface surface(&directDraw);
    EXPECT_FALSE(surface.Lock());
    EXPECT_EQ(surface.GetDC(), nullptr);
    ASSERT_TRUE(surface.CreateSurface(3, 2, FORMAT_A1R5G5B5));
    EXPECT_EQ(surface.GetFormat(), FORMAT_X1R5G5B5);
    EXPECT_EQ(surface.GetBits(), nullptr);
    EXPECT_EQ(surface.GetPitch(), 0);

    ASSERT_TRUE(surface.Lock());
    EXPECT_NE(surface.GetBits(), nullptr);
    EXPECT_EQ(surface.GetPitch(), 8);
    EXPECT_FALSE(surface.Lock());
    EXPECT_TRUE(log.Contains("CDirectDrawSurface::Lock() Lock中に再度lockしようとしました"));
    EXPECT_EQ(surface.GetDC(), nullptr);
    EXPECT_TRUE(log.Contains("CDirectDrawSurface::GetDC() Lock中にデバイスコンテキストを取得できません"));
    EXPECT_TRUE(surface.Unlock());
    EXPECT_FALSE(surface.Unlock());

    HDC dc = surface.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(surface.GetDC(), dc);
    EXPECT_FALSE(surface.Lock());
    EXPECT_TRUE(log.Contains("CDirectDrawSurface::Lock() デバイスコンテキスト取得中にLockはできません"));
    EXPECT_TRUE(surface.ReleaseDC());
    EXPECT_FALSE(surface.ReleaseDC());
    EXPECT_TRUE(surface.Lock());
}

TEST(DirectDrawTest, SurfaceFormatsAndTheDesktopDepth) {
    CorvelTest::LogCapture log;
    CorvelTest::FakeDisplay display;
    CDirectDraw directDraw(FakeWindow(0x1003));
    CDirectDrawSurface surface(&directDraw);
    struct Case {
        int32_t format;
        int32_t made;
    };
    const Case cases[] = {
        {FORMAT_R8G8B8, FORMAT_R8G8B8}, {FORMAT_A8R8G8B8, FORMAT_X8R8G8B8},
        {FORMAT_R5G6B5, FORMAT_R5G6B5}, {FORMAT_X1R5G5B5, FORMAT_X1R5G5B5},
        {FORMAT_A4R4G4B4, 0},           {FORMAT_R3G3B2, 0},
        {FORMAT_X4R4G4B4, 0},           {FORMAT_DESKTOP, FORMAT_X8R8G8B8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(surface.CreateSurface(2, 2, c.format), c.made != 0) << c.format;
        EXPECT_EQ(surface.GetFormat(), c.made) << c.format;
    }
    EXPECT_TRUE(log.Lines().empty());

    display.m_Desktop.bits = 15;
    ASSERT_TRUE(surface.CreateSurface(2, 2, FORMAT_DESKTOP));
    EXPECT_EQ(surface.GetFormat(), FORMAT_X1R5G5B5);
    display.m_Desktop.bits = 8;
    EXPECT_FALSE(surface.CreateSurface(2, 2, FORMAT_DESKTOP));
    EXPECT_TRUE(log.Contains("CDirectDrawSurface::Create() 8bpp不明フォーマット[RGB:0x0,0x0,0x0]"));
}

TEST(DirectDrawTest, GoingObjectReleasesItsSurfacesOnly) {
    auto* manager = CDirectDrawManager::GetInstance();
    const HWND window = FakeWindow(0x1004);
    ASSERT_TRUE(manager->Initialize(window));
    CDirectDraw other(FakeWindow(0x1005));
    CDDSurface mine(manager->GetDirectDraw(window));
    CDirectDrawSurface theirs(&other);
    ASSERT_TRUE(mine.Create(4, 4, true, false, FORMAT_R5G6B5, false));
    ASSERT_TRUE(theirs.CreateSurface(4, 4, FORMAT_R5G6B5));
    ASSERT_TRUE(mine.GetDirectDrawSurface()->Lock());

    manager->Finalize(window);
    EXPECT_FALSE(mine.IsCreated());
    EXPECT_EQ(mine.GetDirectDrawSurface()->GetBits(), nullptr);
    EXPECT_TRUE(theirs.IsCreated());
    // Its display object is gone: nothing can be made on it any more.
    EXPECT_FALSE(mine.Create(4, 4, false, false, FORMAT_R5G6B5, false));
    mine.Release();
}

} // namespace
