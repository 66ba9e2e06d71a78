// The engine's three pixel programs drawn as its effects draw them: a full-screen rule-fade quad, a
// full-screen static-noise quad and one Gaussian pass of 37 four-tap draws on a quarter-size target. The
// yardstick is DeviceAxisAligned of the composite benchmark. Each runs on the device's kernels and, with
// interpreter:1, through the general path that interprets every instruction for every pixel.
#include "bench/gpu/BenchDevice.h"
#include "platform/gpu/Assembler.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/PixelProgram.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Platform::Gpu {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Screen corners of a quad over w x h pixels with the half-pixel shift, in strip order.
constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

// A pre-transformed vertex with four coordinate sets.
struct Vertex {
    float x, y, z, rhw;
    float coords[4][2];
};

constexpr std::uint32_t kVertexFormat = Fvf::XyzRhw | (4u << Fvf::TexCountShift);

// A device on a 1280x720 back buffer with the textures and pixel program of one scene.
class CShaderScene {
public:
    CShaderScene() {
        m_Direct3D = Direct3DCreate(kSdkVersion);
        m_Device = CreateBenchDevice(m_Direct3D, kWidth, kHeight);
        m_Device->SetRenderState(RenderState::CullMode, Cull::None);
        m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_Device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        m_Device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        m_Device->SetVertexShader(kVertexFormat);
    }

    ~CShaderScene() {
        m_Device->SetRenderTarget(nullptr, nullptr);
        if (m_Target != nullptr) {
            m_Target->Release();
        }
        for (CTexture* texture : m_Textures) {
            texture->Release();
        }
        m_Device->Release();
        m_Direct3D->Release();
    }

    CDevice& Device() { return *m_Device; }

    // Interpreted: every pixel through the general path, the program's instructions one at a time.
    void Interpret(bool interpreted) { m_Device->UseKernels(interpreted ? nullptr : &BestKernels()); }

    // A texture of the engine's power-of-two size whose image part holds texel(x, y).
    CTexture* Texture(int textureWidth, int textureHeight, int width, int height,
                      const std::function<std::uint32_t(int, int)>& texel) {
        CTexture* texture = nullptr;
        m_Device->CreateTexture(static_cast<std::uint32_t>(textureWidth),
                                static_cast<std::uint32_t>(textureHeight), 1, 0, Format::A8R8G8B8,
                                Pool::Managed, &texture);
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < width; ++x) {
                row[x] = texel(x, y);
            }
        }
        texture->UnlockRect(0);
        m_Textures.push_back(texture);
        return texture;
    }

    void Program(const char* text) {
        CBuffer* compiled = nullptr;
        AssembleShader(text, static_cast<std::uint32_t>(std::strlen(text)), 0, nullptr, &compiled, nullptr);
        std::uint32_t handle = 0;
        m_Device->CreatePixelShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()), &handle);
        m_Device->SetPixelShader(handle);
        compiled->Release();
    }

    // Draws into a render-target texture of the given size through a viewport of its image part.
    void RenderInto(int textureWidth, int textureHeight, int width, int height) {
        m_Device->CreateTexture(static_cast<std::uint32_t>(textureWidth),
                                static_cast<std::uint32_t>(textureHeight), 1, Usage::RenderTarget,
                                Format::A8R8G8B8, Pool::Default, &m_Target);
        CSurface* level = nullptr;
        m_Target->GetSurfaceLevel(0, &level);
        m_Device->SetRenderTarget(level, nullptr);
        level->Release();
        Viewport viewport;
        viewport.Width = static_cast<std::uint32_t>(width);
        viewport.Height = static_cast<std::uint32_t>(height);
        m_Device->SetViewport(&viewport);
    }

    // A quad over width x height pixels; coords(corner, set) gives each corner's coordinates.
    void Draw(int width, int height, const std::function<void(int, int, float*)>& coords) {
        Vertex quad[4];
        for (int corner = 0; corner < 4; ++corner) {
            Vertex& v = quad[corner];
            v = {kCorners[corner][0] * static_cast<float>(width) - 0.5f,
                 kCorners[corner][1] * static_cast<float>(height) - 0.5f,
                 0,
                 1,
                 {}};
            for (int set = 0; set < 4; ++set) {
                coords(corner, set, v.coords[set]);
            }
        }
        m_Device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex));
    }

private:
    CDirect3D* m_Direct3D = nullptr;
    CDevice* m_Device = nullptr;
    std::vector<CTexture*> m_Textures;
    CTexture* m_Target = nullptr;
};

std::uint32_t Scramble(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// An opaque picture of noisy colour.
std::uint32_t Picture(int x, int y) {
    return 0xFF000000u | (Scramble(static_cast<std::uint32_t>(y * kWidth + x)) & 0xFFFFFF);
}

void Count(benchmark::State& state, std::int64_t pixels, bool interpreted) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
    state.SetLabel(interpreted ? "interpreter" : BestKernels().name);
}

// Each stage's coordinates over the image part of a picture in a 2048x1024 texture.
void WholeImage(int corner, int, float* coords) {
    coords[0] = kCorners[corner][0] * kWidth / 2048.0f;
    coords[1] = kCorners[corner][1] * kHeight / 1024.0f;
}

void RuleFadeQuad(benchmark::State& state) {
    CShaderScene scene;
    CDevice& device = scene.Device();
    scene.Interpret(state.range(0) == 1);
    device.SetTexture(0, scene.Texture(2048, 1024, kWidth, kHeight, Picture));
    device.SetTexture(1, scene.Texture(2048, 1024, kWidth, kHeight, [](int x, int y) {
        return static_cast<std::uint32_t>((x / 5 + y / 3) & 255) << 24;
    }));
    scene.Program(kRuleFadeProgram);
    const float progress[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    device.SetPixelShaderConstant(0, progress, 1);
    for (auto _ : state) {
        scene.Draw(kWidth, kHeight, WholeImage);
    }
    Count(state, kWidth * kHeight, state.range(0) == 1);
}

// Rows of saw-tooth ramps of random height below strength, as the static noise writes them: along rows
// in red, or (columns) in green with heights from strength / 2.
std::vector<std::uint32_t> NoiseRows(int width, int strength, bool columns) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * 256, 0x80808080u);
    std::uint32_t seed = 7;
    auto random = [&](int m) {
        return m == 0 ? 0 : static_cast<int>((seed = Scramble(seed + 1)) % static_cast<std::uint32_t>(m));
    };
    for (int row = 0; row < 256; ++row) {
        std::uint32_t* texel = &texels[static_cast<std::size_t>(row) * width];
        int skip = random(strength);
        for (int i = 0; i < width;) {
            const int j = columns ? random(strength / 2) + strength / 2 : random(strength);
            if (j == 0) {
                texel[i++] = 0x80808080u;
                continue;
            }
            for (int k = j; k >= -j && i < width; --k) {
                if (skip > 0) {
                    --skip;
                } else {
                    texel[i++] = 0x80808080u + static_cast<std::uint32_t>(k * (columns ? 256 : 65536));
                }
            }
        }
    }
    return texels;
}

// The noise along rows (static noise 54) or, columns:1, down columns (55), whose noise texture lies turned
// by a quarter: its rows run down the screen, one a column.
void StaticNoiseQuad(benchmark::State& state) {
    const bool columns = state.range(1) == 1;
    CShaderScene scene;
    CDevice& device = scene.Device();
    scene.Interpret(state.range(0) == 1);
    device.SetTexture(0, scene.Texture(2048, 1024, kWidth, kHeight, Picture));
    const int noiseWidth = columns ? kHeight : kWidth, noiseTexture = columns ? 1024 : 2048;
    const std::vector<std::uint32_t> noise = NoiseRows(noiseWidth, columns ? 100 : 126, columns);
    device.SetTexture(1, scene.Texture(noiseTexture, 256, noiseWidth, 256, [&](int x, int y) {
        return noise[static_cast<std::size_t>(y * noiseWidth + x)];
    }));
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        device.SetTextureStageState(stage, StageState::AddressU, Address::Wrap);
        device.SetTextureStageState(stage, StageState::AddressV, Address::Wrap);
    }
    scene.Program(kStaticNoiseProgram);
    const float tw = 2048, th = 1024, k = 100.0f / static_cast<float>(noiseWidth);
    const float constants[4][4] = {
        {k, k, k, k}, {kWidth / tw, kHeight / th, 0, 0}, {0, 0, 0, 0}, {1 / tw, 1 / th, 0, 0}};
    device.SetPixelShaderConstant(0, constants, 4);
    const float span = static_cast<float>(noiseWidth) / static_cast<float>(noiseTexture);
    for (auto _ : state) {
        // The noise repeats every 256 rows (columns).
        scene.Draw(kWidth, kHeight, [&](int corner, int set, float* coords) {
            WholeImage(corner, set, coords);
            if (set == 1) {
                const float along = kCorners[corner][columns ? 1 : 0] * span;
                const float across =
                    kCorners[corner][columns ? 0 : 1] * (columns ? kWidth : kHeight) / 256.0f;
                coords[0] = along;
                coords[1] = across;
            }
        });
    }
    Count(state, kWidth * kHeight, state.range(0) == 1);
}

// A horizontal Gaussian pass at sigma 24 from a 320x180 image into a 320x180 target, both in 512x256
// textures: each draw's four taps are the image moved by k texels and held inside it. Stage 0 filters
// linearly with linear:1, as the blur transitions leave it.
void GaussianPass(benchmark::State& state) {
    constexpr int kSide = 512, kTall = 256, kImageWidth = 320, kImageHeight = 180;
    CShaderScene scene;
    CDevice& device = scene.Device();
    scene.Interpret(state.range(1) == 1);
    CTexture* source = scene.Texture(kSide, kTall, kImageWidth, kImageHeight, Picture);
    scene.RenderInto(kSide, kTall, kImageWidth, kImageHeight);
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        device.SetTexture(stage, source);
    }
    if (state.range(0) == 1) {
        device.SetTextureStageState(0, StageState::MinFilter, Filter::Linear);
        device.SetTextureStageState(0, StageState::MagFilter, Filter::Linear);
    }
    scene.Program(kGaussianProgram);
    const float umax = kImageWidth / static_cast<float>(kSide),
                vmax = kImageHeight / static_cast<float>(kTall);
    const double sigma = 24.0;
    const int radius = static_cast<int>(3 * sigma);
    std::vector<float> weights(static_cast<std::size_t>(radius) + 1);
    float total = 0;
    for (int i = 0; i <= radius; ++i) {
        weights[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        total += (i == 0 ? 1 : 2) * weights[static_cast<std::size_t>(i)];
    }
    int draws = 0;
    for (auto _ : state) {
        draws = 0;
        for (int k0 = -radius; k0 <= radius; k0 += 4, ++draws) {
            float pixelConstants[4][4] = {};
            for (int tap = 0; tap < 4; ++tap) {
                const int k = std::abs(k0 + tap);
                std::fill(pixelConstants[tap], pixelConstants[tap] + 4,
                          k <= radius ? weights[static_cast<std::size_t>(k)] / total : 0);
            }
            device.SetPixelShaderConstant(0, pixelConstants, 4);
            device.SetRenderState(RenderState::SrcBlend, Blend::One);
            device.SetRenderState(RenderState::DestBlend, k0 == -radius ? Blend::Zero : Blend::One);
            scene.Draw(kImageWidth, kImageHeight, [&](int corner, int set, float* coords) {
                coords[0] =
                    std::clamp(kCorners[corner][0] * umax + static_cast<float>(k0 + set) / kSide, 0.0f, umax);
                coords[1] = kCorners[corner][1] * vmax;
            });
        }
    }
    state.counters["draws"] = draws;
    Count(state, static_cast<std::int64_t>(kImageWidth) * kImageHeight * draws, state.range(1) == 1);
}

BENCHMARK(RuleFadeQuad)->ArgName("interpreter")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticNoiseQuad)
    ->ArgNames({"interpreter", "columns"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GaussianPass)
    ->ArgNames({"linear", "interpreter"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Platform::Gpu
