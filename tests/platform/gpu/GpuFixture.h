// A device on a small back buffer with helpers to fill textures, draw quads and read pixels back.
#pragma once

#include "platform/gpu/Caps.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Direct3D.h"
#include "platform/gpu/PresentTarget.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Platform::Gpu {

// A window as the device sees it: a client size, a frame it lends unless told not to (kept from one frame to
// the next, and kept for the device unless told not to), the frames it showed (ignoring the fourth byte) and
// a display-change counter.
class CFakeWindow : public IPresentTarget {
public:
    void GetClientSize(int* width, int* height) const override {
        *width = clientWidth;
        *height = clientHeight;
    }
    bool LockFrame(int width, int height, FrameRows* rows) override {
        if (!lends) {
            return false;
        }
        if (width != lastWidth || height != lastHeight) {
            Release();
            lastWidth = width;
            lastHeight = height;
            frame.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        }
        rows->pixels = frame.data();
        rows->pitch = width * 4;
        return true;
    }
    bool KeepFrame(int width, int height, FrameRows* rows, std::function<void()> release) override {
        if (!keeps || !LockFrame(width, height, rows)) {
            return false;
        }
        keptRelease = std::move(release);
        return true;
    }
    void DropFrame() override { keptRelease = nullptr; }
    void ShowFrame(bool vsync) override {
        ++frames;
        lastVsync = vsync;
        lastPixels = frame;
        for (std::uint32_t& pixel : lastPixels) {
            pixel |= 0xFF000000u;
        }
    }
    // As a window does before its frame's rows go (a resize): the keeper takes its pixels out, and the rows
    // are scribbled over.
    void Release() {
        if (std::function<void()> release = std::exchange(keptRelease, nullptr)) {
            release();
            std::fill(frame.begin(), frame.end(), 0xDEADBEEFu);
        }
    }
    std::uint32_t GetDisplayChangeCount() const override { return displayChanges; }

    int clientWidth = 16;
    int clientHeight = 16;
    std::uint32_t displayChanges = 0;
    bool lends = true;
    bool keeps = true;
    std::function<void()> keptRelease;
    int frames = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    bool lastVsync = false;
    std::vector<std::uint32_t> frame;
    std::vector<std::uint32_t> lastPixels;
};

struct TexturedVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

constexpr std::uint32_t kTexturedFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;
constexpr std::uint32_t kColorFvf = Fvf::XyzRhw | Fvf::Diffuse;

struct ColorVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    void TearDown() override {
        Close();
        ResetProfile();
        ClearInjectedFailures();
    }

    void Open(int width = 16, int height = 16) {
        window.clientWidth = width;
        window.clientHeight = height;
        direct3D = Direct3DCreate(kSdkVersion);
        ASSERT_NE(direct3D, nullptr);
        PresentParameters parameters = Windowed();
        ASSERT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, &window, Create::HardwareVertexProcessing,
                                         &parameters, &device),
                  Result::Ok);
    }

    void Close() {
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u);
            device = nullptr;
        }
        if (direct3D != nullptr) {
            direct3D->Release();
            direct3D = nullptr;
        }
    }

    static PresentParameters Windowed() {
        PresentParameters parameters;
        parameters.Windowed = true;
        parameters.BackBufferFormat = Format::X8R8G8B8;
        parameters.SwapEffect = SwapEffect::Copy;
        return parameters;
    }

    // A managed texture whose texels are given row by row as ARGB.
    CTexture* MakeTexture(int width, int height, const std::vector<std::uint32_t>& texels,
                          Format format = Format::A8R8G8B8) {
        CTexture* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, Pool::Managed, &texture), Result::Ok);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                WritePixelTo(format, static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, x,
                             texels[static_cast<std::size_t>(y * width + x)]);
            }
        }
        EXPECT_EQ(texture->UnlockRect(0), Result::Ok);
        return texture;
    }

    static void WritePixelTo(Format format, std::uint8_t* row, int x, std::uint32_t argb);

    // The render target's pixels as ARGB (its format's alpha rules apply).
    std::vector<std::uint32_t> ReadTarget() {
        CSurface* target = nullptr;
        EXPECT_EQ(device->GetRenderTarget(&target), Result::Ok);
        SurfaceDesc desc;
        target->GetDesc(&desc);
        CSurface* copy = nullptr;
        EXPECT_EQ(device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy), Result::Ok);
        EXPECT_EQ(device->CopyRects(target, nullptr, 0, copy, nullptr), Result::Ok);
        std::vector<std::uint32_t> pixels = ReadSurface(copy);
        copy->Release();
        target->Release();
        return pixels;
    }

    static std::vector<std::uint32_t> ReadSurface(CSurface* surface);

    std::uint32_t Pixel(int x, int y) { return ReadTarget()[static_cast<std::size_t>(y * 16 + x)]; }

    void ClearTarget(std::uint32_t color) {
        ASSERT_EQ(device->Clear(0, nullptr, Clear::Target, color, 1.0f, 0), Result::Ok);
    }

    // A texture drawn as the engine does: corners shifted by half a pixel, one texel per pixel.
    void DrawQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
                  std::uint32_t color) {
        const TexturedVertex quad[4] = {{x1 - 0.5f, y1 - 0.5f, 0, 1, color, u1, v1},
                                        {x2 - 0.5f, y1 - 0.5f, 0, 1, color, u2, v1},
                                        {x1 - 0.5f, y2 - 0.5f, 0, 1, color, u1, v2},
                                        {x2 - 0.5f, y2 - 0.5f, 0, 1, color, u2, v2}};
        ASSERT_EQ(device->SetVertexShader(kTexturedFvf), Result::Ok);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TexturedVertex)),
                  Result::Ok);
    }

    void FillRect(float x1, float y1, float x2, float y2, std::uint32_t color) {
        const ColorVertex quad[4] = {{x1 - 0.5f, y1 - 0.5f, 0, 1, color},
                                     {x2 - 0.5f, y1 - 0.5f, 0, 1, color},
                                     {x1 - 0.5f, y2 - 0.5f, 0, 1, color},
                                     {x2 - 0.5f, y2 - 0.5f, 0, 1, color}};
        ASSERT_EQ(device->SetVertexShader(kColorFvf), Result::Ok);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ColorVertex)),
                  Result::Ok);
    }

    // The state the engine's texture draws set: modulate texture by the vertex colour, normal blending.
    void SetModulateBlend() {
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->SetTextureStageState(0, StageState::ColorOp, TextureOp::Modulate);
        device->SetTextureStageState(0, StageState::ColorArg1, TextureArg::Texture);
        device->SetTextureStageState(0, StageState::ColorArg2, TextureArg::Current);
        device->SetTextureStageState(0, StageState::AlphaOp, TextureOp::Modulate);
        device->SetTextureStageState(0, StageState::AlphaArg1, TextureArg::Texture);
        device->SetTextureStageState(0, StageState::AlphaArg2, TextureArg::Diffuse);
        device->SetTextureStageState(0, StageState::AddressU, Address::Clamp);
        device->SetTextureStageState(0, StageState::AddressV, Address::Clamp);
    }

    CFakeWindow window;
    CDirect3D* direct3D = nullptr;
    CDevice* device = nullptr;
};

} // namespace Platform::Gpu
