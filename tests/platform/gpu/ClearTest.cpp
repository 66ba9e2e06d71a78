// Clears kept until the target is read, and rectangles of one colour filled row by row: what a fill over a
// clear, every reader of the target and the rows of a filled rectangle show.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Kernels.h"

#include <random>

namespace Platform::Gpu {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

class ClearTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        std::vector<std::uint32_t> texels(16 * 16);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010305u);
        }
        m_Pattern = MakeTexture(16, 16, texels);
        device->SetRenderState(RenderState::CullMode, Cull::None);
    }
    void TearDown() override {
        m_Pattern->Release();
        GpuTest::TearDown();
    }

    // Something other than any clear colour in every pixel of the back buffer.
    void Paint() {
        SetModulateBlend();
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
        device->SetTexture(0, m_Pattern);
        DrawQuad(0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, StageState::ColorOp, TextureOp::SelectArg2);
        device->SetTextureStageState(0, StageState::AlphaOp, TextureOp::SelectArg2);
    }

    std::vector<std::uint32_t> Expect(std::uint32_t outside, const Rect& rect, std::uint32_t inside) {
        std::vector<std::uint32_t> pixels(16 * 16, outside);
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                pixels[static_cast<std::size_t>(y * 16 + x)] = inside;
            }
        }
        return pixels;
    }

    CTexture* m_Pattern = nullptr;
};

// Corners of a quad in the order each primitive type takes them.
struct Quad {
    float left, top, right, bottom;
};

void DrawColorQuad(CDevice* device, PrimitiveType type, const Quad& q, std::uint32_t color) {
    const ColorVertex tl{q.left, q.top, 0, 1, color}, tr{q.right, q.top, 0, 1, color},
        bl{q.left, q.bottom, 0, 1, color}, br{q.right, q.bottom, 0, 1, color};
    device->SetVertexShader(kColorFvf);
    if (type == PrimitiveType::TriangleList) {
        // The other diagonal than the strip's.
        const ColorVertex list[6] = {tl, tr, br, tl, br, bl};
        ASSERT_EQ(device->DrawPrimitiveUP(type, 2, list, sizeof(ColorVertex)), Result::Ok);
    } else if (type == PrimitiveType::TriangleFan) {
        const ColorVertex fan[4] = {tr, br, bl, tl};
        ASSERT_EQ(device->DrawPrimitiveUP(type, 2, fan, sizeof(ColorVertex)), Result::Ok);
    } else {
        const ColorVertex strip[4] = {tl, tr, bl, br};
        ASSERT_EQ(device->DrawPrimitiveUP(type, 2, strip, sizeof(ColorVertex)), Result::Ok);
    }
}

// A fill after a clear, on the fast roads and through the general path (which never drops a clear): the
// same pixels whether the fill covers the cleared area, falls a pixel short on any side or only seems to
// cover it.
TEST_F(ClearTest, AFillAfterAClearLeavesThePixelsOfBothWhetherOrNotItCoversTheClear) {
    const Rect whole{0, 0, 16, 16};
    const struct Case {
        const char* name;
        Rect clear;
        Viewport viewport; // set after the clear
        PrimitiveType type;
        Quad quad;
        std::uint32_t color;
        bool blend;
        std::uint32_t cull;
        std::vector<ColorVertex> strip; // when not empty, drawn in place of the quad
    } cases[] = {
        {"pixel-centred edges",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-0.5f, -0.5f, 15.5f, 15.5f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"as a list",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleList,
         {-0.5f, -0.5f, 15.5f, 15.5f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"as a fan",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleFan,
         {-0.5f, -0.5f, 15.5f, 15.5f},
         kGreen,
         false,
         Cull::None,
         {}},
        {"edges on the first and last centres",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {0.0f, 0.0f, 15.0f, 15.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"edges on the outer centres' far side",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {0.0f, 0.0f, 16.0f, 16.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"short on the left",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {0.004f, -0.5f, 16.0f, 16.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"short on the top",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-0.5f, 0.01f, 16.0f, 16.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"short on the right",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-0.5f, -0.5f, 14.99f, 16.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"short at the bottom",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-0.5f, -0.5f, 16.0f, 15.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"translucent",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-1.0f, -1.0f, 17.0f, 17.0f},
         0x80FF0000,
         true,
         Cull::None,
         {}},
        {"translucent, not blended",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-1.0f, -1.0f, 17.0f, 17.0f},
         0x80FF0000,
         false,
         Cull::None,
         {}},
        {"culled",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-1.0f, -1.0f, 17.0f, 17.0f},
         kGreen,
         true,
         Cull::Cw,
         {}},
        {"not culled",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {-1.0f, -1.0f, 17.0f, 17.0f},
         kGreen,
         true,
         Cull::Ccw,
         {}},
        {"a cleared rectangle covered",
         {2, 3, 10, 12},
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {1.5f, 2.5f, 9.5f, 11.5f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"a cleared rectangle a column short",
         {2, 3, 10, 12},
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {1.5f, 2.5f, 8.5f, 11.5f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"the viewport narrowed after the clear",
         whole,
         {0, 0, 8, 16},
         PrimitiveType::TriangleStrip,
         {-1.0f, -1.0f, 17.0f, 17.0f},
         kGreen,
         true,
         Cull::None,
         {}},
        {"triangles leaving out neighbouring corners",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {},
         kGreen,
         true,
         Cull::None,
         {{-1, -1, 0, 1, kGreen}, {17, -1, 0, 1, kGreen}, {17, 17, 0, 1, kGreen}, {-1, 17, 0, 1, kGreen}}},
        {"a slanted quad",
         whole,
         {0, 0, 16, 16},
         PrimitiveType::TriangleStrip,
         {},
         kGreen,
         true,
         Cull::None,
         {{-1, -1, 0, 1, kGreen}, {17, -1, 0, 1, kGreen}, {-1, 17, 0, 1, kGreen}, {18, 17, 0, 1, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> results[2];
        for (int road = 0; road < 2; ++road) {
            device->UseKernels(road == 0 ? &BestKernels() : nullptr);
            const Viewport full{0, 0, 16, 16, 0.0f, 1.0f};
            device->SetViewport(&full);
            Paint();
            ASSERT_EQ(device->Clear(1, &c.clear, Clear::Target, kRed, 1.0f, 0), Result::Ok);
            device->SetViewport(&c.viewport);
            device->SetRenderState(RenderState::AlphaBlendEnable, c.blend ? 1 : 0);
            device->SetRenderState(RenderState::CullMode, c.cull);
            if (c.strip.empty()) {
                DrawColorQuad(device, c.type, c.quad, c.color);
            } else {
                device->SetVertexShader(kColorFvf);
                ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, c.strip.data(),
                                                  sizeof(ColorVertex)),
                          Result::Ok);
            }
            device->SetRenderState(RenderState::CullMode, Cull::None);
            results[road] = ReadTarget();
        }
        EXPECT_EQ(results[0], results[1]);
    }
}

// Rectangles with edges anywhere in and around pixels, by each primitive type, filled on the fast road and
// through the general path's triangles: the same pixels.
TEST_F(ClearTest, ARectangleOfOneColourFillsThePixelsItsTrianglesCover) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> quarter(-8, 72);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (int i = 0; i < 60; ++i) {
        float edges[4];
        for (float& edge : edges) {
            // Quarter pixels, now and then a hair off one.
            edge = static_cast<float>(quarter(random)) / 4.0f + (i % 3 == 0 ? 0.002f : 0.0f);
        }
        const Quad quad{std::min(edges[0], edges[1]), std::min(edges[2], edges[3]),
                        std::max(edges[0], edges[1]), std::max(edges[2], edges[3])};
        const PrimitiveType type = i % 3 == 0   ? PrimitiveType::TriangleList
                                   : i % 3 == 1 ? PrimitiveType::TriangleStrip
                                                : PrimitiveType::TriangleFan;
        std::vector<std::uint32_t> results[2];
        for (int road = 0; road < 2; ++road) {
            device->UseKernels(road == 0 ? &BestKernels() : nullptr);
            Paint();
            device->SetRenderState(RenderState::AlphaBlendEnable, 1);
            DrawColorQuad(device, type, quad, kGreen);
            results[road] = ReadTarget();
        }
        EXPECT_EQ(results[0], results[1])
            << quad.left << " " << quad.top << " " << quad.right << " " << quad.bottom;
    }
}

// A clear, a fill of one colour over it (kept in its place) and pictures drawn over parts of it, with
// frames presented and clears of parts between them: the frames and the target hold what a model of the
// same steps holds, however the kept clear has been cut into pieces.
TEST_F(ClearTest, AKeptClearCutByDrawsShowsInFramesAndCopies) {
    std::vector<std::uint32_t> pattern(16 * 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        pattern[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010305u);
    }
    std::mt19937 random(9);
    std::uniform_int_distribution<int> at(-3, 18);
    for (int kernels = 0; kernels < 2; ++kernels) {
        device->UseKernels(kernels == 0 ? &BestKernels() : nullptr);
        std::vector<std::uint32_t> model(16 * 16, kRed);
        Paint();
        ClearTarget(kRed);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        DrawColorQuad(device, PrimitiveType::TriangleStrip, {-0.5f, -0.5f, 15.5f, 15.5f}, kGreen);
        std::fill(model.begin(), model.end(), kGreen);
        for (int step = 0; step < 60; ++step) {
            int x1 = at(random), x2 = at(random), y1 = at(random), y2 = at(random);
            if (x1 > x2) {
                std::swap(x1, x2);
            }
            if (y1 > y2) {
                std::swap(y1, y2);
            }
            if (step % 13 == 12) {
                const Rect part{x1, y1, x2, y2};
                ASSERT_EQ(device->Clear(1, &part, Clear::Target, kBlue, 1.0f, 0), Result::Ok);
                for (int y = std::max(y1, 0); y < std::min(y2, 16); ++y) {
                    for (int x = std::max(x1, 0); x < std::min(x2, 16); ++x) {
                        model[static_cast<std::size_t>(y * 16 + x)] = kBlue;
                    }
                }
            } else {
                // The pattern texel for pixel, unblended.
                SetModulateBlend();
                device->SetRenderState(RenderState::AlphaBlendEnable, 0);
                device->SetTexture(0, m_Pattern);
                DrawQuad(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                         static_cast<float>(y2), static_cast<float>(x1) / 16, static_cast<float>(y1) / 16,
                         static_cast<float>(x2) / 16, static_cast<float>(y2) / 16, 0xFFFFFFFF);
                device->SetTexture(0, nullptr);
                for (int y = std::max(y1, 0); y < std::min(y2, 16); ++y) {
                    for (int x = std::max(x1, 0); x < std::min(x2, 16); ++x) {
                        model[static_cast<std::size_t>(y * 16 + x)] =
                            pattern[static_cast<std::size_t>(y * 16 + x)];
                    }
                }
            }
            if (step % 7 == 6) {
                ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
                ASSERT_EQ(window.lastPixels, model) << "step " << step;
            }
        }
        EXPECT_EQ(ReadTarget(), model);
    }
}

// Pictures laid over the middle of a kept clear, blended or not and on either road: the clear shows around
// them and through the one clear texel of a picture that is not opaque, and nowhere else.
TEST_F(ClearTest, APictureOverAKeptClearShowsItWhereverThePictureLetsItThrough) {
    for (const bool opaque : {true, false}) {
        std::vector<std::uint32_t> texels(16 * 16);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030107u);
        }
        if (!opaque) {
            texels[5 * 16 + 6] = 0;
        }
        CTexture* picture = MakeTexture(16, 16, texels);
        for (const bool blend : {true, false}) {
            for (int kernels = 0; kernels < 2; ++kernels) {
                SCOPED_TRACE(testing::Message()
                             << "opaque " << opaque << ", blend " << blend << ", kernels " << kernels);
                device->UseKernels(kernels == 0 ? &BestKernels() : nullptr);
                Paint();
                ClearTarget(kRed);
                SetModulateBlend();
                device->SetRenderState(RenderState::AlphaBlendEnable, blend ? 1 : 0);
                device->SetTexture(0, picture);
                DrawQuad(2, 3, 14, 12, 2.0f / 16, 3.0f / 16, 14.0f / 16, 12.0f / 16, 0xFFFFFFFF);
                device->SetTexture(0, nullptr);
                std::vector<std::uint32_t> expected(16 * 16, kRed);
                for (int y = 3; y < 12; ++y) {
                    for (int x = 2; x < 14; ++x) {
                        const std::uint32_t texel = texels[static_cast<std::size_t>(y * 16 + x)];
                        // The target has no alpha: an unblended clear texel shows black.
                        expected[static_cast<std::size_t>(y * 16 + x)] = texel != 0 ? texel
                                                                         : blend    ? kRed
                                                                                    : 0xFF000000u;
                    }
                }
                EXPECT_EQ(ReadTarget(), expected);
            }
        }
        picture->Release();
    }
}

TEST_F(ClearTest, EveryReaderOfAClearedTargetSeesTheClear) {
    const Rect rect{4, 4, 8, 8};
    // The frame handed to the window.
    Paint();
    ClearTarget(kRed);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(window.lastPixels, std::vector<std::uint32_t>(16 * 16, kRed));
    // A copy out of the target (ReadTarget) and a copy into it.
    Paint();
    ClearTarget(kBlue);
    CSurface* image = nullptr;
    ASSERT_EQ(device->CreateImageSurface(4, 4, Format::X8R8G8B8, &image), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), Result::Ok);
    for (int y = 0; y < 4; ++y) {
        std::fill_n(
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch), 4,
            kGreen);
    }
    image->UnlockRect();
    CSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, &back), Result::Ok);
    const Point at{4, 4};
    ASSERT_EQ(device->CopyRects(image, nullptr, 0, back, &at), Result::Ok);
    EXPECT_EQ(ReadTarget(), Expect(kBlue, rect, kGreen));
    image->Release();
    // A draw over part of it.
    Paint();
    ClearTarget(kBlue);
    DrawColorQuad(device, PrimitiveType::TriangleStrip, {3.5f, 3.5f, 7.5f, 7.5f}, kGreen);
    EXPECT_EQ(ReadTarget(), Expect(kBlue, rect, kGreen));
    // A clear of part of a kept one, and a whole one over a kept part; several rectangles at once.
    Paint();
    ClearTarget(kRed);
    ASSERT_EQ(device->Clear(1, &rect, Clear::Target, kBlue, 1.0f, 0), Result::Ok);
    EXPECT_EQ(ReadTarget(), Expect(kRed, rect, kBlue));
    ASSERT_EQ(device->Clear(1, &rect, Clear::Target, kBlue, 1.0f, 0), Result::Ok);
    ClearTarget(kRed);
    EXPECT_EQ(ReadTarget(), Expect(kRed, rect, kRed));
    ClearTarget(kGreen);
    const Rect rects[] = {rect, {0, 0, 2, 2}};
    ASSERT_EQ(device->Clear(2, rects, Clear::Target, kBlue, 1.0f, 0), Result::Ok);
    auto expected = Expect(kGreen, rect, kBlue);
    expected[0] = expected[1] = expected[16] = expected[17] = kBlue;
    EXPECT_EQ(ReadTarget(), expected);

    // A texture target left for the back buffer, then drawn from.
    CTexture* texture = nullptr;
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &texture),
        Result::Ok);
    CSurface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), Result::Ok);
    ASSERT_EQ(device->SetRenderTarget(level, nullptr), Result::Ok);
    ClearTarget(0xFFFFFF00);
    ASSERT_EQ(device->SetRenderTarget(back, nullptr), Result::Ok);
    Paint();
    SetModulateBlend();
    device->SetTexture(0, texture);
    DrawQuad(0, 0, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(ReadTarget(), std::vector<std::uint32_t>(16 * 16, 0xFFFFFF00u));
    // A texture target destroyed with its clear kept: the back buffer takes over, untouched by it.
    ASSERT_EQ(device->SetRenderTarget(level, nullptr), Result::Ok);
    ClearTarget(kRed);
    level->Release();
    texture->Release();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(window.lastPixels, std::vector<std::uint32_t>(16 * 16, 0xFFFFFF00u));
    back->Release();
}

} // namespace
} // namespace Platform::Gpu
