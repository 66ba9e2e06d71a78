// The shader assembler and machine: the engine's programs give their formulas on a small target.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Assembler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform::Gpu {
namespace {

// The programs as the engine writes them, tabs and all.
const char kRuleVertex[] = "vs.1.0\t\t\t\t\t\nmov\toPos, v0\t\t\nmov\toT0 , v1\t\t\nmov\toT1 , v1\t\t\n\n";
const char kRulePixel[] =
    "ps.1.0\t\t\t\t\t\ntex\t\tt0\t\t\t\t\t\t\ntex\t\tt1\t\t\t\t\t\t\nsub\t\tr1.a , c0 , t1\t\t\n"
    "add_sat\tr1.a , r1 , c0\t\t\nmov\t\tr0.rgb , t0\t\t\t\n+ mov\tr0.a , 1-r1\t\t\t\n\n";
const char kNoiseVertex[] = "vs.1.0\t\t\t\t\t\nmov\toPos, v0\t\t\nmov\toT0 , v1\t\t\nmov\toT1 , v2\t\t\n\n";
const char kNoisePixel[] =
    "ps.1.4\t\t\t\t\t\t\t\t\t\ntexcrd\t\tr0.rgb , t0.xyz\t\t\t\t\ntexld\t\tr1 , t1\t\t\t\t\t\t\n"
    "mad\t\tr1.rgb , c0 , r1_bx2 , r0\t\nsub\t\tr0.rgb , c1 , r1\t\t\t\nsub\t\tr2.rgb , c1 , c3\t\t\t\n"
    "cmp\t\tr1.rgb , r0 , r1 , r2\t\t\ncmp\t\tr1.rgb , r1 , r1 , c2\t\t\nphase\t\t\t\t\t\t\t\t\t\n"
    "texld\t\tr0 , r1\t\t\t\t\t\t\n\n";
const char kBlurVertex[] =
    "vs.1.0\nmov oPos, v0\nadd r0, v1, c0\nmax r0, r0 , c4\nmin oT0, r0 , c5\n"
    "add r1, v1, c1\nmax r1, r1 , c4\nmin oT1, r1 , c5\nadd r2, v1, c2\nmax r2, r2 , c4\n"
    "min oT2, r2 , c5\nadd r3, v1, c3\nmax r3, r3 , c4\nmin oT3, r3 , c5\n";
const char kBlurPixel[] = "ps.1.0\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0 , t0 , c0\nmad r0 , t1 , c1 , r0\n"
                          "mad r0 , t2 , c2 , r0\nmad r0 , t3 , c3 , r0\n";

const std::uint32_t kPositionAndOneSet[] = {0x20000000, 0x40020000, 0x40010001, 0xFFFFFFFF};
const std::uint32_t kPositionAndTwoSets[] = {0x20000000, 0x40020000, 0x40010001, 0x40010002, 0xFFFFFFFF};

int Channel(std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 255);
}

class ShaderTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        ASSERT_EQ(
            device->CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &m_Target),
            Result::Ok);
        m_Target->GetSurfaceLevel(0, &m_Level);
        device->SetRenderTarget(m_Level, nullptr);
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->Clear(0, nullptr, Clear::Target, 0, 1.0f, 0);
    }

    void TearDown() override {
        device->SetRenderTarget(nullptr, nullptr);
        m_Level->Release();
        m_Target->Release();
        GpuTest::TearDown();
    }

    std::vector<std::uint32_t> Tokens(const char* text) {
        CBuffer* compiled = nullptr;
        CBuffer* errors = nullptr;
        const HResult result = AssembleShader(text, static_cast<std::uint32_t>(std::strlen(text)), 0, nullptr,
                                              &compiled, &errors);
        EXPECT_EQ(result, Result::Ok)
            << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors != nullptr) {
            errors->Release();
        }
        if (compiled == nullptr) {
            return {0};
        }
        const auto* words = static_cast<const std::uint32_t*>(compiled->GetBufferPointer());
        std::vector<std::uint32_t> tokens(words, words + compiled->GetBufferSize() / 4);
        compiled->Release();
        return tokens;
    }

    std::uint32_t VertexShader(const std::uint32_t* declaration, const char* text) {
        std::uint32_t handle = 0;
        EXPECT_EQ(device->CreateVertexShader(declaration, Tokens(text).data(), &handle, 0), Result::Ok);
        return handle;
    }

    std::uint32_t PixelShader(const char* text) {
        std::uint32_t handle = 0;
        EXPECT_EQ(device->CreatePixelShader(Tokens(text).data(), &handle), Result::Ok);
        return handle;
    }

    // A full-target quad in clip space, shifted by half a texel as the engine shifts it.
    void DrawClipQuad(const std::vector<float>& vertices, std::uint32_t stride) {
        CVertexBuffer* buffer = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(static_cast<std::uint32_t>(vertices.size() * 4), Usage::Dynamic,
                                             0, Pool::Default, &buffer),
                  Result::Ok);
        std::uint8_t* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, Lock::Discard), Result::Ok);
        std::memcpy(data, vertices.data(), vertices.size() * 4);
        buffer->Unlock();
        device->SetStreamSource(0, buffer, stride);
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), Result::Ok);
        buffer->Release();
    }

    CTexture* m_Target = nullptr;
    CSurface* m_Level = nullptr;
};

TEST_F(ShaderTest, AssemblerReportsTheLineOfAnError) {
    const char text[] = "ps.1.4\ntexld r1, t1\nfoo r0, r1\n";
    CBuffer* compiled = nullptr;
    CBuffer* errors = nullptr;
    EXPECT_EQ(AssembleShader(text, sizeof text - 1, 0, nullptr, &compiled, &errors), Result::InvalidCall);
    EXPECT_EQ(compiled, nullptr);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
              "(3): error: unknown instruction 'foo'\n");
    errors->Release();

    const char* bad[] = {
        "mov r0, v0\n",         "ps.2.0\nmov r0, v0\n", "ps.1.1\ntexld r0, t0\n",   "ps.1.1\nmov r0.ar, v0\n",
        "ps.1.1\nmov r7, v0\n", "vs.1.1\nmov oPos\n",   "ps.1.1\nmov r0, r1_foo\n", "ps.1.1\nphase\n"};
    for (const char* text : bad) {
        EXPECT_EQ(AssembleShader(text, static_cast<std::uint32_t>(std::strlen(text)), 0, nullptr, &compiled,
                                 nullptr),
                  Result::InvalidCall)
            << text;
    }
}

TEST_F(ShaderTest, ShaderVersionsAboveTheCapsAreRefused) {
    Profile profile = DefaultProfile();
    profile.caps.PixelShaderVersion = 0xFFFF0101;
    SetProfile(profile);
    device->SetRenderTarget(nullptr, nullptr);
    m_Level->Release();
    m_Target->Release();
    Close();
    Open();
    ASSERT_EQ(
        device->CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &m_Target),
        Result::Ok);
    m_Target->GetSurfaceLevel(0, &m_Level);
    std::uint32_t handle = 0;
    EXPECT_EQ(device->CreatePixelShader(Tokens(kNoisePixel).data(), &handle), Result::InvalidCall);
    EXPECT_EQ(device->CreatePixelShader(Tokens(kRulePixel).data(), &handle), Result::Ok);
    EXPECT_EQ(handle & 1, 1u);
    EXPECT_EQ(device->SetPixelShader(handle), Result::Ok);
    EXPECT_EQ(device->DeletePixelShader(handle), Result::Ok);
    std::uint32_t current = 1;
    device->GetPixelShader(&current);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(device->SetPixelShader(handle), Result::InvalidCall);
}

TEST_F(ShaderTest, RuleFadeKeepsThePictureAndFadesAlphaByTwiceProgressMinusRule) {
    std::vector<std::uint32_t> picture(256), rule(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        picture[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i * 7 & 255);
        rule[i] = i << 24; // the rule level rises across the picture
    }
    CTexture* pictureTexture = MakeTexture(16, 16, picture);
    CTexture* ruleTexture = MakeTexture(16, 16, rule);
    device->SetTexture(0, pictureTexture);
    device->SetTexture(1, ruleTexture);
    device->SetVertexShader(VertexShader(kPositionAndOneSet, kRuleVertex));
    device->SetPixelShader(PixelShader(kRulePixel));
    const float p = 0.3f;
    const float progress[4] = {p, p, p, p};
    device->SetPixelShaderConstant(0, progress, 1);
    const float t = 1.0f / 16;
    DrawClipQuad(
        {-1 - t, -1 + t, 0, 0, 1, -1 - t, 1 + t, 0, 0, 0, 1 - t, -1 + t, 0, 1, 1, 1 - t, 1 + t, 0, 1, 0}, 20);
    const auto pixels = ReadTarget();
    for (std::size_t i = 0; i < 256; ++i) {
        const float level = static_cast<float>(i) / 255.0f;
        const float alpha = 1.0f - std::clamp(2.0f * p - level, 0.0f, 1.0f);
        EXPECT_NEAR(Channel(pixels[i], 24), alpha * 255.0f, 1.0f) << i;
        EXPECT_EQ(pixels[i] & 0xFFFFFF, picture[i] & 0xFFFFFF) << i;
    }
    pictureTexture->Release();
    ruleTexture->Release();
}

TEST_F(ShaderTest, GaussianPassSumsFourClampedTapsByTheirWeights) {
    std::vector<std::uint32_t> row(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t v = (i % 16) * 17;
        row[i] = (v << 24) | (v << 16) | ((255 - v) << 8) | 0x40;
    }
    CTexture* source = MakeTexture(16, 16, row);
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        device->SetTexture(stage, source);
        device->SetTextureStageState(stage, StageState::AddressU, Address::Clamp);
        device->SetTextureStageState(stage, StageState::AddressV, Address::Clamp);
    }
    device->SetVertexShader(VertexShader(kPositionAndOneSet, kBlurVertex));
    device->SetPixelShader(PixelShader(kBlurPixel));
    const float step = 1.0f / 16;
    const int taps[4] = {-2, -1, 0, 1};
    const float weights[4] = {0.1f, 0.2f, 0.4f, 0.3f};
    float vertexConstants[6][4] = {};
    float pixelConstants[4][4];
    for (int k = 0; k < 4; ++k) {
        vertexConstants[k][0] = static_cast<float>(taps[k]) * step;
        std::fill(pixelConstants[k], pixelConstants[k] + 4, weights[k]);
    }
    vertexConstants[5][0] = vertexConstants[5][1] = 1.0f;
    device->SetVertexShaderConstant(0, vertexConstants, 6);
    device->SetPixelShaderConstant(0, pixelConstants, 4);
    const float t = 1.0f / 16;
    DrawClipQuad(
        {-1 - t, -1 + t, 0, 0, 1, -1 - t, 1 + t, 0, 0, 0, 1 - t, -1 + t, 0, 1, 1, 1 - t, 1 + t, 0, 1, 0}, 20);
    const auto pixels = ReadTarget();
    for (int x = 0; x < 16; ++x) {
        for (int shift : {0, 8, 16, 24}) {
            float expected = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // The program holds each corner's coordinate inside the image; pixels interpolate between
                // them.
                const float low = std::clamp(static_cast<float>(taps[k]) * step, 0.0f, 1.0f);
                const float high = std::clamp(1.0f + static_cast<float>(taps[k]) * step, 0.0f, 1.0f);
                const float u = low + (high - low) * (static_cast<float>(x) + 0.5f) / 16;
                const int texel = std::min(15, static_cast<int>(u * 16));
                expected +=
                    weights[k] * static_cast<float>(Channel(row[static_cast<std::size_t>(texel)], shift));
            }
            EXPECT_NEAR(Channel(pixels[static_cast<std::size_t>(5 * 16 + x)], shift), expected, 1.0f)
                << x << " " << shift;
        }
    }
    source->Release();
}

// The displacement program of the noise motions and the static-noise transition: noise red moves u,
// coordinates beyond c1 read one texel inside it, below zero read c2.
class NoiseShaderTest : public ShaderTest {
protected:
    void Prepare() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            m_Image[i] = 0xFF000000u | ((i % 16) << 20) | ((i / 16) << 12);
            const int k = static_cast<int>(i % 16) * 16 - 120; // -120 .. 120 across a row
            m_Noise[i] = 0x80008080u | (static_cast<std::uint32_t>(128 + k) << 16);
        }
        m_ImageTexture = MakeTexture(16, 16, m_Image);
        m_NoiseTexture = MakeTexture(16, 16, m_Noise);
        device->SetTexture(0, m_ImageTexture);
        device->SetTexture(1, m_NoiseTexture);
        for (std::uint32_t stage = 0; stage < 2; ++stage) {
            device->SetTextureStageState(stage, StageState::AddressU, Address::Wrap);
            device->SetTextureStageState(stage, StageState::AddressV, Address::Wrap);
        }
        device->SetPixelShader(PixelShader(kNoisePixel));
        const float constants[4][4] = {
            {m_K, m_K, m_K, m_K}, {1, 1, 0, 0}, {0, 0, 0, 0}, {1.0f / 16, 1.0f / 16, 0, 0}};
        device->SetPixelShaderConstant(0, constants, 4);
    }

    void Check() {
        const auto pixels = ReadTarget();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * 16 + x);
                const float noiseRed = static_cast<float>(Channel(m_Noise[i], 16)) / 255.0f;
                const float noiseGreen = 128.0f / 255.0f;
                auto displaced = [&](float coordinate, float noise) {
                    float c = m_K * (2.0f * noise - 1.0f) + coordinate;
                    if (1.0f - c < 0.0f) {
                        c = 1.0f - 1.0f / 16;
                    }
                    return c < 0.0f ? 0.0f : c;
                };
                const float u = displaced((static_cast<float>(x) + 0.5f) / 16, noiseRed);
                const float v = displaced((static_cast<float>(y) + 0.5f) / 16, noiseGreen);
                const int tx = std::min(15, static_cast<int>(std::floor(u * 16)));
                const int ty = std::min(15, static_cast<int>(std::floor(v * 16)));
                EXPECT_EQ(pixels[i], m_Image[static_cast<std::size_t>(ty * 16 + tx)]) << x << "," << y;
            }
        }
        m_ImageTexture->Release();
        m_NoiseTexture->Release();
    }

    const float m_K = 0.2f;
    std::vector<std::uint32_t> m_Image = std::vector<std::uint32_t>(256);
    std::vector<std::uint32_t> m_Noise = std::vector<std::uint32_t>(256);
    CTexture* m_ImageTexture = nullptr;
    CTexture* m_NoiseTexture = nullptr;
};

TEST_F(NoiseShaderTest, DisplacesPretransformedQuadsOfTwoCoordinateSets) {
    Prepare();
    struct Vertex {
        float x, y, z, rhw, u0, v0, u1, v1;
    };
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0, 0, 0},
                            {15.5f, -0.5f, 0, 1, 1, 0, 1, 0},
                            {-0.5f, 15.5f, 0, 1, 0, 1, 0, 1},
                            {15.5f, 15.5f, 0, 1, 1, 1, 1, 1}};
    device->SetVertexShader(Fvf::XyzRhw | Fvf::Tex2);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
    Check();
}

TEST_F(NoiseShaderTest, DisplacesClipSpaceQuadsThroughTheVertexProgram) {
    Prepare();
    device->SetVertexShader(VertexShader(kPositionAndTwoSets, kNoiseVertex));
    const float t = 1.0f / 16;
    DrawClipQuad({-1 - t, -1 + t, 0, 0, 1, 0, 1, -1 - t, 1 + t, 0, 0, 0, 0, 0,
                  1 - t,  -1 + t, 0, 1, 1, 1, 1, 1 - t,  1 + t, 0, 1, 0, 1, 0},
                 28);
    Check();
}

} // namespace
} // namespace Platform::Gpu
