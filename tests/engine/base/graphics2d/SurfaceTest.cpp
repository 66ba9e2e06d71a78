// Software surfaces: creation and release, the desktop format, the shared pixel operations, the registry.
#include "engine/base/graphics2d/DDSurface.h"
#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/DirectDraw.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/ProxySurface.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/SurfaceManager.h"
#include "tests/support/FakeDisplay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace QuonGameSDK4th::Base::Graphics::Graphics2D;
using QuonGameSDK4th::Base::HWND;

HWND FakeWindow(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<ISurfaceImage>(CDirectDraw*)> make;
};

const Kind kKinds[] = {
    {"CDIB", [](CDirectDraw*) { return std::make_unique<CDIB>(); }},
    {"CDIBSection", [](CDirectDraw*) { return std::make_unique<CDIBSection>(); }},
    {"CDDSurface", [](CDirectDraw* directDraw) { return std::make_unique<CDDSurface>(directDraw); }},
    {"CSurface", [](CDirectDraw*) { return std::make_unique<CSurface>(); }},
};

class SurfaceTest : public ::testing::Test {
protected:
    CDirectDraw m_DirectDraw{FakeWindow(0x51)};
};

uint32_t PixelAt(ISurface& surface, int x, int y) {
    CSurfaceLocker locker(&surface);
    uint32_t value = 0;
    const int bytes = GetBytesPerPixel(surface.GetFormat());
    std::memcpy(&value, surface.GetBits() + y * surface.GetPitch() + x * bytes, bytes);
    return value;
}

uint8_t PlaneAt(ISurface& surface, int x, int y) {
    return surface.GetAlphaBits()[y * surface.GetAlphaPitch() + x];
}

TEST_F(SurfaceTest, RowsAreRoundedToFourBytesAndThePlaneIsTheWidth) {
    struct Case {
        int width;
        int32_t format;
        int32_t pitch;
    };
    const Case cases[] = {{3, FORMAT_R8G8B8, 12}, {5, FORMAT_R5G6B5, 12}, {5, FORMAT_A8R8G8B8, 20}};
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            auto surface = kind.make(&m_DirectDraw);
            ASSERT_TRUE(surface->Create(c.width, 2, true, false, c.format, false)) << kind.name;
            CSurfaceLocker locker(surface.get());
            EXPECT_EQ(surface->GetPitch(), c.pitch) << kind.name << " " << c.width << " " << c.format;
            EXPECT_EQ(surface->GetAlphaPitch(), c.width) << kind.name;
            EXPECT_TRUE(surface->HasAlphaPlane());
            EXPECT_EQ(surface->GetFormat(), c.format);
            EXPECT_EQ(surface->GetSize().cx, c.width);
        }
    }
}

TEST_F(SurfaceTest, CreateRefusesWhatCannotHoldPixelsAndStaysReleased) {
    struct Case {
        int width;
        int height;
        int32_t format;
    };
    const Case cases[] = {
        {0, 4, FORMAT_A8R8G8B8},       {4, -1, FORMAT_A8R8G8B8}, {4, 4, FORMAT_A8}, {4, 4, 0},
        {INT_MAX, 2, FORMAT_A8R8G8B8},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            auto surface = kind.make(&m_DirectDraw);
            EXPECT_FALSE(surface->Create(c.width, c.height, true, true, c.format, false)) << kind.name;
            EXPECT_FALSE(surface->IsCreated());
            EXPECT_EQ(surface->GetSize().cx, 0);
            EXPECT_EQ(surface->GetFormat(), 0);
            EXPECT_FALSE(surface->IsColorKeyEnabled());
            EXPECT_FALSE(surface->HasAlphaPlane());
        }
    }
}

TEST_F(SurfaceTest, GdiAndOffScreenSurfacesHoldOnlyBitFieldFormats) {
    for (const Kind* kind : {&kKinds[1], &kKinds[2]}) {
        for (int32_t format : kPixelFormats) {
            auto surface = kind->make(&m_DirectDraw);
            const bool made = format >= FORMAT_R8G8B8 && format <= FORMAT_A1R5G5B5;
            EXPECT_EQ(surface->Create(4, 4, false, false, format, false), made)
                << kind->name << " " << format;
        }
    }
}

TEST_F(SurfaceTest, DesktopFormatFollowsTheDisplayAndIsAskedAgainOnRestore) {
    CorvelTest::FakeDisplay display;
    display.m_Desktop.bits = 16;
    for (const Kind& kind : kKinds) {
        auto surface = kind.make(&m_DirectDraw);
        ASSERT_TRUE(surface->Create(4, 4, false, false, FORMAT_DESKTOP, false)) << kind.name;
        EXPECT_EQ(surface->GetFormat(), FORMAT_R5G6B5) << kind.name;
        display.m_Desktop.bits = 32;
        ASSERT_TRUE(surface->Restore()) << kind.name;
        EXPECT_EQ(surface->GetFormat(), FORMAT_X8R8G8B8) << kind.name;
        surface->Release();
        EXPECT_FALSE(surface->Restore()) << kind.name;
        display.m_Desktop.bits = 8;
        EXPECT_FALSE(surface->Create(4, 4, false, false, FORMAT_DESKTOP, false)) << kind.name;
        display.m_Desktop.bits = 16;
    }
}

TEST_F(SurfaceTest, RestoreOfABlankSurfaceKeepsItsShape) {
    CDIB surface;
    ASSERT_TRUE(surface.Create(3, 2, true, true, FORMAT_A4R4G4B4, false));
    ASSERT_TRUE(surface.Restore());
    EXPECT_EQ(surface.GetSize().cx, 3);
    EXPECT_EQ(surface.GetSize().cy, 2);
    EXPECT_EQ(surface.GetFormat(), FORMAT_A4R4G4B4);
    EXPECT_TRUE(surface.HasAlphaPlane());
    EXPECT_TRUE(surface.IsColorKeyEnabled());
}

TEST_F(SurfaceTest, PixelsOutsideTheSurfaceAreIgnored) {
    for (const Kind& kind : kKinds) {
        auto surface = kind.make(&m_DirectDraw);
        ASSERT_TRUE(surface->Create(2, 2, false, false, FORMAT_X8R8G8B8, false));
        ASSERT_TRUE(surface->Fill(0xFF102030));
        surface->SetPixel(2, 0, 0xFFFFFFFF);
        surface->SetPixel(-1, 1, 0xFFFFFFFF);
        surface->SetPixel(INT_MAX, INT_MAX, 0xFFFFFFFF);
        surface->SetPixelAlpha(INT_MIN, 0, 0);
        EXPECT_EQ(surface->GetPixel(2, 0), 0u) << kind.name;
        EXPECT_EQ(surface->GetPixel(INT_MAX, INT_MAX), 0u) << kind.name;
        EXPECT_EQ(surface->GetPixel(0, -1), 0u) << kind.name;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(surface->GetPixel(x, y), 0xFF102030u) << kind.name;
            }
        }
    }
}

TEST_F(SurfaceTest, SetPixelWritesOpaqueColourAndGetPixelFoldsThePlaneIn) {
    for (const Kind& kind : kKinds) {
        auto plain = kind.make(&m_DirectDraw);
        ASSERT_TRUE(plain->Create(2, 2, false, false, FORMAT_A8R8G8B8, false));
        plain->SetPixel(1, 1, 0x20112233);
        EXPECT_EQ(PixelAt(*plain, 1, 1), 0xFF112233u) << kind.name;

        auto planed = kind.make(&m_DirectDraw);
        ASSERT_TRUE(planed->Create(2, 2, true, false, FORMAT_A8R8G8B8, false));
        ASSERT_TRUE(planed->FillZero(0));
        planed->SetPixel(1, 0, 0x20112233);
        EXPECT_EQ(PixelAt(*planed, 1, 0), 0xFF112233u) << kind.name;
        EXPECT_EQ(PlaneAt(*planed, 1, 0), 255) << kind.name;
        planed->SetPixelAlpha(1, 0, 64);
        EXPECT_EQ(planed->GetPixel(1, 0), 0x40112233u) << kind.name;
        EXPECT_EQ(PixelAt(*planed, 1, 0), 0xFF112233u) << kind.name;
    }
}

TEST_F(SurfaceTest, SetPixelAlphaChangesOnlyTheAlphaAtTheFormatsPrecision) {
    struct Case {
        int32_t format;
        uint8_t alpha;
        uint8_t readBack;
    };
    const Case cases[] = {
        {FORMAT_A8R8G8B8, 0x42, 0x42}, {FORMAT_A4R4G4B4, 0x42, 0x4F}, {FORMAT_A1R5G5B5, 0x01, 0xFF},
        {FORMAT_A1R5G5B5, 0x00, 0x00}, {FORMAT_A8R3G3B2, 0x42, 0x42}, {FORMAT_X8R8G8B8, 0x42, 0xFF},
        {FORMAT_R5G6B5, 0x00, 0xFF},
    };
    for (const Case& c : cases) {
        CDIB surface;
        ASSERT_TRUE(surface.Create(1, 1, false, false, c.format, false));
        ASSERT_TRUE(surface.Fill(0xFFE0E0C0));
        const uint32_t colourBefore = surface.GetPixel(0, 0) & 0x00FFFFFF;
        const uint32_t rawBefore = PixelAt(surface, 0, 0);
        surface.SetPixelAlpha(0, 0, c.alpha);
        EXPECT_EQ(surface.GetPixelAlpha(0, 0), c.readBack) << c.format;
        EXPECT_EQ(surface.GetPixel(0, 0) & 0x00FFFFFF, colourBefore) << c.format;
        if (!HasAlphaBits(c.format)) {
            EXPECT_EQ(PixelAt(surface, 0, 0), rawBefore) << c.format;
        }
    }
}

TEST_F(SurfaceTest, FillsTreatThePlaneAsTheAlpha) {
    for (const Kind& kind : kKinds) {
        auto surface = kind.make(&m_DirectDraw);
        ASSERT_TRUE(surface->Create(2, 1, true, false, FORMAT_A8R8G8B8, false));
        ASSERT_TRUE(surface->FillZeroRect(0x12345678, RECT{0, 0, 2, 1}));
        EXPECT_EQ(PixelAt(*surface, 0, 0), 0xFF000000u) << kind.name;
        EXPECT_EQ(PlaneAt(*surface, 1, 0), 0) << kind.name;

        ASSERT_TRUE(surface->FillRect(0x80FF0000, RECT{1, 0, 5, 5}));
        EXPECT_EQ(PixelAt(*surface, 1, 0), 0xFFFF0000u) << kind.name;
        EXPECT_EQ(PlaneAt(*surface, 1, 0), 0x80) << kind.name;
        EXPECT_EQ(PlaneAt(*surface, 0, 0), 0) << kind.name;

        {
            CSurfaceLocker locker(surface.get());
            surface->GetBits()[3] = 0x40;
        }
        ASSERT_TRUE(surface->FillRgb(0x00010203));
        EXPECT_EQ(PixelAt(*surface, 0, 0), 0x40010203u) << kind.name;
        EXPECT_EQ(PixelAt(*surface, 1, 0), 0xFF010203u) << kind.name;
        EXPECT_EQ(PlaneAt(*surface, 1, 0), 0x80) << kind.name;

        ASSERT_TRUE(surface->Clear());
        EXPECT_EQ(PixelAt(*surface, 1, 0), 0u) << kind.name;
        EXPECT_EQ(PlaneAt(*surface, 1, 0), 0) << kind.name;
    }
}

TEST_F(SurfaceTest, OperationsOnASurfaceNotCreatedDoNothing) {
    for (const Kind& kind : kKinds) {
        auto surface = kind.make(&m_DirectDraw);
        EXPECT_FALSE(surface->Clear()) << kind.name;
        EXPECT_FALSE(surface->Fill(0));
        EXPECT_FALSE(surface->FillRgb(0));
        EXPECT_FALSE(surface->FillZero(0));
        EXPECT_EQ(surface->GetPixel(0, 0), 0u);
        surface->SetPixel(0, 0, 0);
        surface->SetPixelAlpha(0, 0, 0);
        EXPECT_FALSE(surface->Restore());
        EXPECT_EQ(surface->GetBits(), nullptr);
    }
}

TEST_F(SurfaceTest, ColorKeyInFormatDropsWhatTheFormatCannotHold) {
    struct Case {
        int32_t format;
        uint32_t key;
        uint32_t expected;
    };
    const Case cases[] = {
        {FORMAT_X8R8G8B8, kDefaultColorKey, 0xFF00FF00}, {FORMAT_A8R8G8B8, kDefaultColorKey, 0xFF00FF00},
        {FORMAT_R8G8B8, 0x12345678, 0x12345678},         {FORMAT_R5G6B5, kDefaultColorKey, 0x0000FC00},
        {FORMAT_X1R5G5B5, 0xFFFFFFFF, 0x00F8F8F8},       {FORMAT_A1R5G5B5, 0xFFFFFFFF, 0x00F8F8F8},
        {FORMAT_A4R4G4B4, 0xFFFFFFFF, 0x00F0F0F0},       {FORMAT_X4R4G4B4, 0xFFFFFFFF, 0x00F0F0F0},
        {FORMAT_R3G3B2, 0xFFFFFFFF, 0x00E0E0C0},         {FORMAT_A8R3G3B2, 0xFFFFFFFF, 0x00E0E0C0},
    };
    for (const Case& c : cases) {
        CDIB surface;
        ASSERT_TRUE(surface.Create(1, 1, false, false, c.format, false));
        if (c.key != kDefaultColorKey) {
            surface.SetColorKey(c.key);
        }
        EXPECT_EQ(surface.GetColorKeyInFormat(), c.expected) << c.format;
    }
}

TEST_F(SurfaceTest, AutoRestoreSurfacesAreRegisteredWhileCreated) {
    CSurfaceManager* manager = CSurfaceManager::GetInstance();
    for (const Kind* kind : {&kKinds[0], &kKinds[1], &kKinds[2]}) {
        auto surface = kind->make(&m_DirectDraw);
        ASSERT_TRUE(surface->Create(2, 2, false, false, FORMAT_R5G6B5, false));
        EXPECT_EQ(manager->CountRecords(surface.get()), 1) << kind->name;
        ASSERT_TRUE(surface->Create(2, 2, false, false, FORMAT_R5G6B5, false));
        EXPECT_EQ(manager->CountRecords(surface.get()), 1) << kind->name;
        surface->Release();
        EXPECT_EQ(manager->CountRecords(surface.get()), 0) << kind->name;

        surface->SetAutoRestore(false);
        ASSERT_TRUE(surface->Create(2, 2, false, false, FORMAT_R5G6B5, false));
        EXPECT_EQ(manager->CountRecords(surface.get()), 0) << kind->name;
    }
}

TEST_F(SurfaceTest, ReleaseKeepsWindowAutoRestoreAndKey) {
    CDIB surface;
    surface.SetHWnd(FakeWindow(0x77));
    surface.SetAutoRestore(false);
    surface.SetColorKey(0x11223344);
    ASSERT_TRUE(surface.Create(1, 1, false, false, FORMAT_R8G8B8, false));
    surface.Release();
    EXPECT_EQ(surface.GetHWnd(), FakeWindow(0x77));
    EXPECT_FALSE(surface.IsAutoRestore());
    EXPECT_EQ(surface.GetColorKeyInFormat(), 0x11223344u);
}

TEST_F(SurfaceTest, DibSectionGivesAFreshContextOverItsBitmap) {
    CDIBSection surface;
    EXPECT_EQ(surface.GetDC(), nullptr);
    ASSERT_TRUE(surface.Create(2, 2, false, false, FORMAT_R8G8B8, true));
    EXPECT_EQ(surface.GetSurfaceType(), SURFACE_TYPE_DIB_SECTION);
    HDC dc = surface.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->selected, surface.GetHBitmap());
    EXPECT_EQ(surface.GetHBitmap()->GetBits(), surface.GetBits());
    HDC again = surface.GetDC();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->selected, surface.GetHBitmap());
    surface.ReleaseDC();
}

TEST_F(SurfaceTest, ProxyChoosesItsInnerKindAtEveryCreation) {
    const HWND window = FakeWindow(0x99);
    CSurface surface;
    surface.SetHWnd(window);
    surface.SetAutoRestore(false);
    surface.SetPreferDirectDraw(true);
    ASSERT_TRUE(surface.Create(2, 2, false, false, FORMAT_R5G6B5, false));
    EXPECT_EQ(surface.GetSurfaceType(), SURFACE_TYPE_PROXY);
    EXPECT_EQ(surface.GetSurface()->GetSurfaceType(), SURFACE_TYPE_DIB);
    EXPECT_EQ(surface.GetSurface()->GetHWnd(), window);
    EXPECT_FALSE(surface.GetSurface()->IsAutoRestore());
    ASSERT_TRUE(surface.Create(2, 2, false, false, FORMAT_R5G6B5, true));
    EXPECT_EQ(surface.GetSurface()->GetSurfaceType(), SURFACE_TYPE_DIB_SECTION);

    ASSERT_TRUE(CDirectDrawManager::GetInstance()->Initialize(window));
    ASSERT_TRUE(surface.Create(2, 2, false, false, FORMAT_R5G6B5, true));
    EXPECT_EQ(surface.GetSurface()->GetSurfaceType(), SURFACE_TYPE_DIRECT_DRAW);
    surface.SetPreferDirectDraw(false);
    EXPECT_FALSE(surface.Create(2, 2, false, false, FORMAT_A8, false));
    EXPECT_EQ(surface.GetSurface(), nullptr);
    EXPECT_EQ(surface.GetSize().cx, 0);
    EXPECT_FALSE(surface.Lock());
    CDirectDrawManager::GetInstance()->Finalize(window);
}

} // namespace
