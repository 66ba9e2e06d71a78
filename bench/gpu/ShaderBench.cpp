// The engine's three pixel programs drawn as its transitions draw them: a full-screen rule-fade quad, a
// full-screen static-noise quad and one Gaussian pass of 37 four-tap draws on a quarter-size target. The
// yardstick is DeviceAxisAligned of the composite benchmark.
#include "platform/gpu/Assembler.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Direct3D.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Platform::Gpu {
namespace {

const char kRuleVertex[] = "vs.1.0\nmov oPos, v0\nmov oT0 , v1\nmov oT1 , v1\n";
const char kRulePixel[] = "ps.1.0\ntex t0\ntex t1\nsub r1.a , c0 , t1\nadd_sat r1.a , r1 , c0\nmov r0.rgb , "
                          "t0\n+ mov r0.a , 1-r1\n";
const char kNoiseVertex[] = "vs.1.0\nmov oPos, v0\nmov oT0 , v1\nmov oT1 , v2\n";
const char kNoisePixel[] = "ps.1.4\ntexcrd r0.rgb , t0.xyz\ntexld r1 , t1\nmad r1.rgb , c0 , r1_bx2 , r0\n"
                           "sub r0.rgb , c1 , r1\nsub r2.rgb , c1 , c3\ncmp r1.rgb , r0 , r1 , r2\n"
                           "cmp r1.rgb , r1 , r1 , c2\nphase\ntexld r0 , r1\n";
const char kBlurVertex[] =
    "vs.1.0\nmov oPos, v0\nadd r0, v1, c0\nmax r0, r0 , c4\nmin oT0, r0 , c5\n"
    "add r1, v1, c1\nmax r1, r1 , c4\nmin oT1, r1 , c5\nadd r2, v1, c2\nmax r2, r2 , c4\n"
    "min oT2, r2 , c5\nadd r3, v1, c3\nmax r3, r3 , c4\nmin oT3, r3 , c5\n";
const char kBlurPixel[] = "ps.1.0\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0 , t0 , c0\nmad r0 , t1 , c1 , r0\n"
                          "mad r0 , t2 , c2 , r0\nmad r0 , t3 , c3 , r0\n";

const std::uint32_t kOneSet[] = {0x20000000, 0x40020000, 0x40010001, 0xFFFFFFFF};
const std::uint32_t kTwoSets[] = {0x20000000, 0x40020000, 0x40010001, 0x40010002, 0xFFFFFFFF};

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<std::uint32_t> Assemble(const char* text) {
    CBuffer* compiled = nullptr;
    AssembleShader(text, static_cast<std::uint32_t>(std::strlen(text)), 0, nullptr, &compiled, nullptr);
    const auto* words = static_cast<const std::uint32_t*>(compiled->GetBufferPointer());
    std::vector<std::uint32_t> tokens(words, words + compiled->GetBufferSize() / 4);
    compiled->Release();
    return tokens;
}

// A device on a 1280x720 back buffer with the textures, shaders and vertex buffer of one scene.
class CShaderScene {
public:
    CShaderScene() {
        m_Direct3D = Direct3DCreate(kSdkVersion);
        PresentParameters parameters;
        parameters.Windowed = true;
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = Format::X8R8G8B8;
        parameters.SwapEffect = SwapEffect::Copy;
        m_Direct3D->CreateDevice(0, DeviceType::Hal, nullptr, Create::HardwareVertexProcessing, &parameters,
                                 &m_Device);
        m_Device->SetRenderState(RenderState::CullMode, Cull::None);
        m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_Device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        m_Device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    }

    ~CShaderScene() {
        m_Device->SetRenderTarget(nullptr, nullptr);
        if (m_Target != nullptr) {
            m_Target->Release();
        }
        for (CTexture* texture : m_Textures) {
            texture->Release();
        }
        if (m_Buffer != nullptr) {
            m_Buffer->Release();
        }
        m_Device->Release();
        m_Direct3D->Release();
    }

    CDevice& Device() { return *m_Device; }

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

    void Shaders(const std::uint32_t* declaration, const char* vertex, const char* pixel) {
        std::uint32_t handle = 0;
        m_Device->CreateVertexShader(declaration, Assemble(vertex).data(), &handle, 0);
        m_Device->SetVertexShader(handle);
        m_Device->CreatePixelShader(Assemble(pixel).data(), &handle);
        m_Device->SetPixelShader(handle);
    }

    void Vertices(const std::vector<float>& vertices, std::uint32_t stride) {
        m_Device->CreateVertexBuffer(static_cast<std::uint32_t>(vertices.size() * 4), Usage::Dynamic, 0,
                                     Pool::Default, &m_Buffer);
        std::uint8_t* data = nullptr;
        m_Buffer->Lock(0, 0, &data, Lock::Discard);
        std::memcpy(data, vertices.data(), vertices.size() * 4);
        m_Buffer->Unlock();
        m_Device->SetStreamSource(0, m_Buffer, stride);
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

    void Draw() { m_Device->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2); }

private:
    CDirect3D* m_Direct3D = nullptr;
    CDevice* m_Device = nullptr;
    std::vector<CTexture*> m_Textures;
    CTexture* m_Target = nullptr;
    CVertexBuffer* m_Buffer = nullptr;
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

void Count(benchmark::State& state, std::int64_t pixels) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * pixels);
    state.SetLabel(BestKernels().name);
}

void RuleFadeQuad(benchmark::State& state) {
    CShaderScene scene;
    CDevice& device = scene.Device();
    device.SetTexture(0, scene.Texture(2048, 1024, kWidth, kHeight, Picture));
    device.SetTexture(1, scene.Texture(2048, 1024, kWidth, kHeight, [](int x, int y) {
        return static_cast<std::uint32_t>((x / 5 + y / 3) & 255) << 24;
    }));
    scene.Shaders(kOneSet, kRuleVertex, kRulePixel);
    const float tw = 2048, th = 1024, umax = kWidth / tw, vmax = kHeight / th;
    scene.Vertices({-1 - 1 / tw, -1 + 1 / th, 0, 0,    vmax, -1 - 1 / tw, 1 + 1 / th, 0, 0,    0,
                    1 - 1 / tw,  -1 + 1 / th, 0, umax, vmax, 1 - 1 / tw,  1 + 1 / th, 0, umax, 0},
                   20);
    const float progress[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    device.SetPixelShaderConstant(0, progress, 1);
    for (auto _ : state) {
        scene.Draw();
    }
    Count(state, kWidth * kHeight);
}

// Rows of saw-tooth ramps of random height below strength, as the horizontal noise transition writes them.
std::vector<std::uint32_t> NoiseRows(int width, int strength) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * 256, 0x80808080u);
    std::uint32_t seed = 7;
    auto random = [&](int m) {
        return m == 0 ? 0 : static_cast<int>((seed = Scramble(seed + 1)) % static_cast<std::uint32_t>(m));
    };
    for (int row = 0; row < 256; ++row) {
        std::uint32_t* texel = &texels[static_cast<std::size_t>(row) * width];
        int skip = random(strength);
        for (int i = 0; i < width;) {
            const int j = random(strength);
            if (j == 0) {
                texel[i++] = 0x80808080u;
                continue;
            }
            for (int k = j; k >= -j && i < width; --k) {
                if (skip > 0) {
                    --skip;
                } else {
                    texel[i++] = 0x80808080u + static_cast<std::uint32_t>(k << 16);
                }
            }
        }
    }
    return texels;
}

void StaticNoiseQuad(benchmark::State& state) {
    CShaderScene scene;
    CDevice& device = scene.Device();
    device.SetTexture(0, scene.Texture(2048, 1024, kWidth, kHeight, Picture));
    const std::vector<std::uint32_t> noise = NoiseRows(kWidth, 126);
    device.SetTexture(1, scene.Texture(2048, 256, kWidth, 256, [&](int x, int y) {
        return noise[static_cast<std::size_t>(y * kWidth + x)];
    }));
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        device.SetTextureStageState(stage, StageState::AddressU, Address::Wrap);
        device.SetTextureStageState(stage, StageState::AddressV, Address::Wrap);
    }
    scene.Shaders(kTwoSets, kNoiseVertex, kNoisePixel);
    const float tw = 2048, th = 1024, umax = kWidth / tw, vmax = kHeight / th;
    const float un = kWidth / tw, vn = kHeight / 256.0f;
    scene.Vertices(
        {-1 - 1 / tw, -1 + 1 / th, 0, 0,    vmax, 0,  vn, -1 - 1 / tw, 1 + 1 / th, 0, 0,    0, 0,  0,
         1 - 1 / tw,  -1 + 1 / th, 0, umax, vmax, un, vn, 1 - 1 / tw,  1 + 1 / th, 0, umax, 0, un, 0},
        28);
    const float k = 100.0f / kWidth;
    const float constants[4][4] = {{k, k, k, k}, {umax, vmax, 0, 0}, {0, 0, 0, 0}, {1 / tw, 1 / th, 0, 0}};
    device.SetPixelShaderConstant(0, constants, 4);
    for (auto _ : state) {
        scene.Draw();
    }
    Count(state, kWidth * kHeight);
}

// GaussianBlurX at sigma 24 from a 320x180 image into a 320x180 target, both in 512x256 textures; stage 0
// filters linearly when the argument is 1, as the blur transitions leave it.
void GaussianPass(benchmark::State& state) {
    constexpr int kSide = 512, kTall = 256, kImageWidth = 320, kImageHeight = 180;
    CShaderScene scene;
    CDevice& device = scene.Device();
    CTexture* source = scene.Texture(kSide, kTall, kImageWidth, kImageHeight, Picture);
    scene.RenderInto(kSide, kTall, kImageWidth, kImageHeight);
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        device.SetTexture(stage, source);
    }
    if (state.range(0) == 1) {
        device.SetTextureStageState(0, StageState::MinFilter, Filter::Linear);
        device.SetTextureStageState(0, StageState::MagFilter, Filter::Linear);
    }
    scene.Shaders(kOneSet, kBlurVertex, kBlurPixel);
    const float tw = kSide, th = kTall, umax = kImageWidth / tw, vmax = kImageHeight / th;
    scene.Vertices({-1 - 1 / tw, -1 + 1 / th, 0, 0,    vmax, -1 - 1 / tw, 1 + 1 / th, 0, 0,    0,
                    1 - 1 / tw,  -1 + 1 / th, 0, umax, vmax, 1 - 1 / tw,  1 + 1 / th, 0, umax, 0},
                   20);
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
            float vertexConstants[6][4] = {};
            float pixelConstants[4][4] = {};
            for (int tap = 0; tap < 4; ++tap) {
                const int k = k0 + tap;
                vertexConstants[tap][0] = static_cast<float>(k) / tw;
                const float weight =
                    std::abs(k) <= radius ? weights[static_cast<std::size_t>(std::abs(k))] / total : 0;
                std::fill(pixelConstants[tap], pixelConstants[tap] + 4, weight);
            }
            vertexConstants[5][0] = umax;
            vertexConstants[5][1] = vmax;
            device.SetVertexShaderConstant(0, vertexConstants, 6);
            device.SetPixelShaderConstant(0, pixelConstants, 4);
            device.SetRenderState(RenderState::SrcBlend, Blend::One);
            device.SetRenderState(RenderState::DestBlend, k0 == -radius ? Blend::Zero : Blend::One);
            scene.Draw();
        }
    }
    state.counters["draws"] = draws;
    Count(state, static_cast<std::int64_t>(kImageWidth) * kImageHeight * draws);
}

BENCHMARK(RuleFadeQuad)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticNoiseQuad)->Unit(benchmark::kMillisecond);
BENCHMARK(GaussianPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Platform::Gpu
