// A 1280x720 A8R8G8B8 picture blended over a 1280x720 X8R8G8B8 target by the device (source alpha,
// inverse source alpha) and by pixman's OVER composite: axis-aligned, scaled bilinear (a little, and a
// quarter of the picture four times over, as the blur transitions enlarge theirs), rotated bilinear.
#include "bench/gpu/BenchDevice.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Direct3D.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/Texture.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform::Gpu {
namespace {

// Times one alpha-blended 1280x720 draw on the device and on pixman, then times the kernels
// without either. Both scenes are built before the timed loop from the same generated picture, and
// their Draw methods take matching placements: the device gets moved corners and texture
// coordinates, pixman gets the inverse map. Nothing here clears a target between draws, so each
// iteration blends over the result of the one before. The kernel benchmarks at the end call kernel
// functions directly on texels in ordinary memory, which separates their cost from that of setting
// up a draw.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// std::cos and std::sin take radians, so 10 degrees becomes about 0.1745.
constexpr double kAngle = 10.0 * 3.14159265358979 / 180.0;
// Turned back by 10 degrees, the target's corners lie at most 692.8 pixels across and 465.7 down
// from the centre. Divided by 1.5 that is 461.9 and 310.4, inside the picture's half size of 640
// by 360. A scale below about 1.3 would leave corners uncovered.
constexpr double kRotatedScale = 1.5;  // the turned picture still covers the whole target
constexpr double kStretchScale = 1.25; // 1024x576 of the picture over the whole target
constexpr double kEnlargeScale = 4.0;  // 320x180 of the picture over the whole target

// A picture with every alpha level in it, the same for both sides.
std::vector<std::uint32_t> MakePicture() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the seed is fixed, so every call produces the
        // same pixels.
        seed = seed * 1664525 + 1013904223;
        // Alpha grows by one per column and per row and wraps at 256: row 2, column 300 gives 302
        // & 255 = 46. The seed is shifted right by 8 below to keep the top byte free for it.
        const std::uint32_t alpha = (i / kWidth + i % kWidth) & 255;
        pixels[i] = (alpha << 24) | (seed >> 8);
    }
    return pixels;
}

struct Corner {
    double x, y;
};

// Where the picture's corners go: scaled and turned about the target's centre.
Corner Place(double x, double y, double scale, double angle) {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    // Offsets are taken from the centre so that scaling and turning leave the centre fixed. At
    // scale 1.5 and angle 0, corner (0, 0) has dx = -960 and dy = -540 and lands at (-320, -180),
    // outside the target.
    const double dx = (x - cx) * scale, dy = (y - cy) * scale;
    return {cx + dx * std::cos(angle) - dy * std::sin(angle),
            cy + dx * std::sin(angle) + dy * std::cos(angle)};
}

// The constructor sets the states that stay the same for the scene's life; Draw sets the filters
// and submits the quad.
class CDeviceScene {
public:
    CDeviceScene() {
        m_Direct3D = Direct3DCreate(kSdkVersion);
        m_Device = CreateBenchDevice(m_Direct3D, kWidth, kHeight);
        m_Device->CreateTexture(kWidth, kHeight, 1, 0, Format::A8R8G8B8, Pool::Managed, &m_Texture);
        LockedRect locked;
        m_Texture->LockRect(0, &locked, nullptr, 0);
        const std::vector<std::uint32_t> picture = MakePicture();
        // Rows are copied one at a time because the step between texture rows is locked.Pitch,
        // which need not equal the picture's 5120 bytes.
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        &picture[static_cast<std::size_t>(y) * kWidth], kWidth * 4);
        }
        m_Texture->UnlockRect(0);
        m_Device->SetTexture(0, m_Texture);
        // This format must match the Vertex struct in Draw: four position floats, one colour, one
        // pair of texture coordinates.
        m_Device->SetVertexShader(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
        m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_Device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        m_Device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        m_Device->SetRenderState(RenderState::CullMode, Cull::None);
        m_Device->SetTextureStageState(0, StageState::ColorOp, TextureOp::Modulate);
        m_Device->SetTextureStageState(0, StageState::AlphaOp, TextureOp::Modulate);
        m_Device->SetTextureStageState(0, StageState::AlphaArg2, TextureArg::Diffuse);
        // Clamping keeps bilinear reads at the border from mixing in texels of the opposite edge.
        // The pixman scene uses pad repeat for the same effect.
        m_Device->SetTextureStageState(0, StageState::AddressU, Address::Clamp);
        m_Device->SetTextureStageState(0, StageState::AddressV, Address::Clamp);
    }

    // The scene gives back its references in reverse order of creation, the texture before its
    // device. It must not be copied, since two scenes would then release the same pointers.
    ~CDeviceScene() {
        m_Texture->Release();
        m_Device->Release();
        m_Direct3D->Release();
    }

    // The picture's source rectangle drawn onto its corners as placed, with the engine's half-pixel shift.
    void Draw(double scale, double angle, double sourceWidth, double sourceHeight, bool linear) {
        const std::uint32_t filter = linear ? Filter::Linear : Filter::Point;
        m_Device->SetTextureStageState(0, StageState::MinFilter, filter);
        m_Device->SetTextureStageState(0, StageState::MagFilter, filter);
        struct Vertex {
            float x, y, z, rhw;
            std::uint32_t color;
            float u, v;
        } quad[4];
        // Strip order is top left, top right, bottom left, bottom right, so the two triangles
        // share a diagonal and cover the quad.
        const double corners[4][2] = {{0, 0}, {kWidth, 0}, {0, kHeight}, {kWidth, kHeight}};
        for (int i = 0; i < 4; ++i) {
            const Corner c = Place(corners[i][0], corners[i][1], scale, angle);
            // Pixel centres lie at whole coordinates here, so moving the quad by -0.5 puts texel
            // centres on pixel centres. The coordinates span just the source rectangle: a
            // sourceWidth of 1024 gives u = 1024 / 1280 = 0.8 at the right edge.
            quad[i] = {static_cast<float>(c.x - 0.5),
                       static_cast<float>(c.y - 0.5),
                       0,
                       1,
                       0xFFFFFFFF,
                       static_cast<float>(corners[i][0] / kWidth * sourceWidth / kWidth),
                       static_cast<float>(corners[i][1] / kHeight * sourceHeight / kHeight)};
        }
        m_Device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex));
    }

private:
    CDirect3D* m_Direct3D = nullptr;
    CDevice* m_Device = nullptr;
    CTexture* m_Texture = nullptr;
};

// The pixman images work directly on the two vectors' memory, so the vectors must not be resized
// while the images exist.
class CPixmanScene {
public:
    CPixmanScene()
        : m_Picture(MakePicture()), m_Target(static_cast<std::size_t>(kWidth) * kHeight, 0xFF204060) {
        m_Source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, m_Picture.data(), kWidth * 4);
        m_Destination =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, m_Target.data(), kWidth * 4);
        pixman_image_set_repeat(m_Source, PIXMAN_REPEAT_PAD);
    }

    // The images are dropped in the destructor body, before the member vectors free the pixels
    // they point to.
    ~CPixmanScene() {
        pixman_image_unref(m_Source);
        pixman_image_unref(m_Destination);
    }

    // The same placement as the device's, given to pixman as the map from target to picture.
    void Draw(double scale, double angle, double sourceScale, bool linear) {
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        // With nothing to scale or turn, the transform stays the exact identity and skips the
        // conversion from floating point.
        if (scale != 1.0 || angle != 0.0 || sourceScale != 1.0) {
            pixman_f_transform_t f;
            // Each step is applied after the ones before it: move the target's centre to the
            // origin, turn back, scale, then move to the centre of the source rectangle. With
            // sourceScale 0.8, target x = 1280 becomes 640, then 512, then 1024, the right edge of
            // the 1024-wide source. Reordering the steps would shift the picture.
            pixman_f_transform_init_translate(&f, -kWidth / 2.0, -kHeight / 2.0);
            pixman_f_transform_rotate(&f, nullptr, std::cos(-angle), std::sin(-angle));
            pixman_f_transform_scale(&f, nullptr, sourceScale / scale, sourceScale / scale);
            pixman_f_transform_translate(&f, nullptr, kWidth / 2.0 * sourceScale,
                                         kHeight / 2.0 * sourceScale);
            pixman_transform_from_pixman_f_transform(&transform, &f);
        }
        // The image keeps its transform and filter between calls, so both are set on every draw,
        // the identity included.
        pixman_image_set_transform(m_Source, &transform);
        pixman_image_set_filter(m_Source, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                0);
        pixman_image_composite32(PIXMAN_OP_OVER, m_Source, nullptr, m_Destination, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
    }

private:
    std::vector<std::uint32_t> m_Picture;
    std::vector<std::uint32_t> m_Target;
    pixman_image_t* m_Source = nullptr;
    pixman_image_t* m_Destination = nullptr;
};

void Count(benchmark::State& state) {
    // Items are target pixels, 921,600 per iteration, so the reported rate is pixels per second
    // and compares directly across the scene benchmarks.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void DeviceAxisAligned(benchmark::State& state) {
    CDeviceScene scene;
    for (auto _ : state) {
        scene.Draw(1.0, 0.0, kWidth, kHeight, false);
    }
    state.SetLabel(BestKernels().name);
    Count(state);
}

void PixmanAxisAligned(benchmark::State& state) {
    CPixmanScene scene;
    for (auto _ : state) {
        scene.Draw(1.0, 0.0, 1.0, false);
    }
    Count(state);
}

void DeviceBilinearScaled(benchmark::State& state) {
    CDeviceScene scene;
    for (auto _ : state) {
        // The device takes the source size in pixels, 1024x576, where the pixman counterpart takes
        // the ratio 0.8.
        scene.Draw(1.0, 0.0, kWidth / kStretchScale, kHeight / kStretchScale, true);
    }
    state.SetLabel(BestKernels().name);
    Count(state);
}

void PixmanBilinearScaled(benchmark::State& state) {
    CPixmanScene scene;
    for (auto _ : state) {
        scene.Draw(1.0, 0.0, 1.0 / kStretchScale, true);
    }
    Count(state);
}

void DeviceBilinearEnlarged(benchmark::State& state) {
    CDeviceScene scene;
    for (auto _ : state) {
        scene.Draw(1.0, 0.0, kWidth / kEnlargeScale, kHeight / kEnlargeScale, true);
    }
    state.SetLabel(BestKernels().name);
    Count(state);
}

void PixmanBilinearEnlarged(benchmark::State& state) {
    CPixmanScene scene;
    for (auto _ : state) {
        scene.Draw(1.0, 0.0, 1.0 / kEnlargeScale, true);
    }
    Count(state);
}

void DeviceBilinearRotated(benchmark::State& state) {
    CDeviceScene scene;
    for (auto _ : state) {
        scene.Draw(kRotatedScale, kAngle, kWidth, kHeight, true);
    }
    state.SetLabel(BestKernels().name);
    Count(state);
}

void PixmanBilinearRotated(benchmark::State& state) {
    CPixmanScene scene;
    for (auto _ : state) {
        scene.Draw(kRotatedScale, kAngle, 1.0, true);
    }
    Count(state);
}

BENCHMARK(DeviceAxisAligned)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanAxisAligned)->Unit(benchmark::kMillisecond);
BENCHMARK(DeviceBilinearScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanBilinearScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(DeviceBilinearEnlarged)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanBilinearEnlarged)->Unit(benchmark::kMillisecond);
BENCHMARK(DeviceBilinearRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanBilinearRotated)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Platform::Gpu

namespace Platform::Gpu {
namespace {

// One row of the scaled picture read through each kernel set.
void KernelBilinear(benchmark::State& state, const Kernels* kernels) {
    // A kernel set that is unavailable arrives as a null pointer and is reported as skipped
    // instead of being called.
    if (kernels == nullptr) {
        state.SkipWithError("not on this processor");
        return;
    }
    const std::vector<std::uint32_t> picture = MakePicture();
    // The source refers to the picture's pixels by pointer, so the vector has to outlive the loop.
    const TexelSource source{reinterpret_cast<const std::uint8_t*>(picture.data()),
                             kWidth * 4,
                             kWidth,
                             kHeight,
                             false,
                             false,
                             false};
    std::vector<float> s(kWidth), t(kWidth, 300.3f);
    for (int i = 0; i < kWidth; ++i) {
        // This is (i + 0.5) * 0.8, the pixel centre at the 1.25 stretch. It runs from 0.4 to
        // 1023.6, inside the 1280-texel row.
        s[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.8f + 0.4f;
    }
    std::vector<std::uint32_t> out(kWidth);
    for (auto _ : state) {
        kernels->bilinear(source, s.data(), t.data(), kWidth, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth);
}

// Spans of a 256x256 picture turned 10 degrees at 1.5x, blended over 256 rows of 256 pixels (all of it in
// the cache) as the device draws them: ramps, the bilinear read into a row, the blend row.
void KernelTurnedSpans(benchmark::State& state) {
    const Kernels& kernels = BestKernels();
    constexpr int kSide = 256;
    // kSide must be a multiple of kSpan, because each span writes a full 64 pixels; here four
    // spans fill a row exactly.
    constexpr int kSpan = 64;
    const std::vector<std::uint32_t> picture = MakePicture();
    // Only the top left 256x256 texels are used, but rows are still a full picture row apart in
    // memory, hence the stride of kWidth * 4.
    const TexelSource source{
        reinterpret_cast<const std::uint8_t*>(picture.data()), kWidth * 4, kSide, kSide, false, false, false};
    std::vector<std::uint32_t> target(kSide * kSide, 0xFF204060u);
    // One pixel to the right moves the read by ds = 0.657 and dt = 0.116 texels; one row down
    // moves it by -dt and ds, the same step turned a quarter.
    const float ds = static_cast<float>(std::cos(kAngle) / kRotatedScale);
    const float dt = static_cast<float>(std::sin(kAngle) / kRotatedScale);
    const auto pair =
        static_cast<std::size_t>(KernelBlendPair(Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add));
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; x += kSpan) {
                float s[kSpan], t[kSpan];
                std::uint32_t texels[kSpan];
                // Without the 40 the last row would start near s = -29.5. With it s stays between
                // about 10.5 and 207.4, and t between 0 and 197, all inside the 256-texel side.
                kernels.ramp(s, static_cast<float>(x) * ds - static_cast<float>(y) * dt + 40.0f, ds, kSpan,
                             nullptr);
                kernels.ramp(t, static_cast<float>(x) * dt + static_cast<float>(y) * ds, dt, kSpan, nullptr);
                kernels.bilinear(source, s, t, kSpan, texels);
                kernels.blend[pair](target.data() + y * kSide + x, texels, kSpan, 0xFFFFFFFFu, 0xFF000000u);
            }
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetLabel(kernels.name);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}

BENCHMARK(KernelTurnedSpans);

BENCHMARK_CAPTURE(KernelBilinear, scalar, &ScalarKernels());
BENCHMARK_CAPTURE(KernelBilinear, sse2, Sse2Kernels());
BENCHMARK_CAPTURE(KernelBilinear, avx2, Avx2Kernels());

} // namespace
} // namespace Platform::Gpu
