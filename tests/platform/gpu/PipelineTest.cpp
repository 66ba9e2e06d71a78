// The pixel pipeline: texture stages, filters, address modes, blending, alpha test and colour writes.
#include "tests/platform/gpu/GpuFixture.h"

#include "platform/gpu/Format.h"
#include "platform/gpu/Kernels.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>

namespace Platform::Gpu {
namespace {

class PipelineTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        ClearTarget(0xFF000000);
        SetModulateBlend();
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    }

    void Stage(std::uint32_t stage, std::uint32_t colorOp, std::uint32_t colorArg1, std::uint32_t colorArg2,
               std::uint32_t alphaOp, std::uint32_t alphaArg1, std::uint32_t alphaArg2) {
        device->SetTextureStageState(stage, StageState::ColorOp, colorOp);
        device->SetTextureStageState(stage, StageState::ColorArg1, colorArg1);
        device->SetTextureStageState(stage, StageState::ColorArg2, colorArg2);
        device->SetTextureStageState(stage, StageState::AlphaOp, alphaOp);
        device->SetTextureStageState(stage, StageState::AlphaArg1, alphaArg1);
        device->SetTextureStageState(stage, StageState::AlphaArg2, alphaArg2);
    }

    // One row of pixels drawn from a texture spread over width pixels, point or linear, by address mode.
    std::vector<std::uint32_t> Row(CTexture* texture, int width, float u1, float u2) {
        ClearTarget(0xFF000000);
        device->SetTexture(0, texture);
        DrawQuad(0, 0, static_cast<float>(width), 1, u1, 0, u2, 1, 0xFFFFFFFF);
        const auto pixels = ReadTarget();
        return {pixels.begin(), pixels.begin() + width};
    }

    void Filter(std::uint32_t min, std::uint32_t mag) {
        device->SetTextureStageState(0, StageState::MinFilter, min);
        device->SetTextureStageState(0, StageState::MagFilter, mag);
    }

    // The pixels a draw leaves through the general path, each set of kernels expected to leave the same.
    template <typename Draw>
    std::vector<std::uint32_t> DrawnAlikeByEveryRoad(std::uint32_t background, const Draw& draw) {
        std::vector<std::uint32_t> general;
        for (const Kernels* kernels :
             {static_cast<const Kernels*>(nullptr), &ScalarKernels(), Sse2Kernels(), Avx2Kernels()}) {
            if (kernels == nullptr && !general.empty()) {
                continue;
            }
            device->UseKernels(kernels);
            ClearTarget(background);
            draw();
            if (kernels == nullptr) {
                general = ReadTarget();
            } else {
                EXPECT_EQ(ReadTarget(), general) << kernels->name;
            }
        }
        device->UseKernels(&BestKernels());
        return general;
    }

    // The rule fade's mask draw: the picture's colour times the diffuse colour, the mask's alpha.
    void SetMaskDraw(CTexture* mask, CTexture* picture) {
        device->SetTexture(0, mask);
        device->SetTexture(1, picture);
        Stage(0, TextureOp::SelectArg1, TextureArg::Diffuse, TextureArg::Current, TextureOp::SelectArg1,
              TextureArg::Texture, TextureArg::Current);
        Stage(1, TextureOp::Modulate, TextureArg::Texture, TextureArg::Current, TextureOp::SelectArg1,
              TextureArg::Current, TextureArg::Current);
        device->SetVertexShader(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex2);
    }

    // Texels of random bytes, alpha too.
    static std::vector<std::uint32_t> RandomTexels(std::mt19937& random, std::size_t count) {
        std::vector<std::uint32_t> texels(count);
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        return texels;
    }

    static std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        return bytes;
    }

    // Draws go to the back buffer again, after a target of the test's own.
    void DrawToTheBackBuffer() {
        CSurface* back = nullptr;
        device->GetBackBuffer(0, 0, &back);
        device->SetRenderTarget(back, nullptr);
        back->Release();
    }

    void AddressMode(std::uint32_t mode) {
        device->SetTextureStageState(0, StageState::AddressU, mode);
        device->SetTextureStageState(0, StageState::AddressV, mode);
    }
};

constexpr std::uint32_t B = 0xFF000000, W = 0xFFFFFFFF, R = 0xFFFF0000;

// A vertex with two texture coordinate sets.
struct TwoSetVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u0, v0, u1, v1;
};

TEST_F(PipelineTest, StageOperationsCombineTextureDiffuseAndCurrent) {
    CTexture* texture = MakeTexture(1, 1, {0x80C06030});
    device->SetTexture(0, texture);
    const std::uint32_t diffuse = 0x40808080;
    struct Case {
        std::uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, expected;
    };
    const Case cases[] = {
        {TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse, TextureOp::SelectArg1,
         TextureArg::Texture, TextureArg::Diffuse, 0x80C06030},
        {TextureOp::SelectArg2, TextureArg::Texture, TextureArg::Diffuse, TextureOp::SelectArg2,
         TextureArg::Texture, TextureArg::Diffuse, 0x40808080},
        {TextureOp::Modulate, TextureArg::Texture, TextureArg::Current, TextureOp::Modulate,
         TextureArg::Texture, TextureArg::Diffuse, 0x20603018},
        {TextureOp::Add, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Add, TextureArg::Texture,
         TextureArg::Diffuse, 0xC0FFE0B0}, // saturating
        {TextureOp::Subtract, TextureArg::Diffuse, TextureArg::Texture, TextureOp::Subtract,
         TextureArg::Texture, TextureArg::Diffuse, 0x40002050},
        {TextureOp::SelectArg1, TextureArg::Texture | TextureArg::Complement, TextureArg::Diffuse,
         TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse, 0x803F9FCF},
        {TextureOp::SelectArg1, TextureArg::Texture | TextureArg::AlphaReplicate, TextureArg::Diffuse,
         TextureOp::SelectArg1, TextureArg::Diffuse, TextureArg::Diffuse, 0x40808080},
        // A disabled first stage passes the diffuse colour on.
        {TextureOp::Disable, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Disable,
         TextureArg::Texture, TextureArg::Diffuse, 0x40808080},
    };
    for (const Case& c : cases) {
        Stage(0, c.colorOp, c.colorArg1, c.colorArg2, c.alphaOp, c.alphaArg1, c.alphaArg2);
        DrawQuad(0, 0, 1, 1, 0, 0, 1, 1, diffuse);
        EXPECT_EQ(Pixel(0, 0), c.expected | 0xFF000000u) << std::hex << c.expected; // X8R8G8B8 target
        CSurface* level = nullptr;
        CTexture* target = nullptr;
        ASSERT_EQ(
            device->CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &target),
            Result::Ok);
        target->GetSurfaceLevel(0, &level);
        device->SetRenderTarget(level, nullptr);
        DrawQuad(0, 0, 1, 1, 0, 0, 1, 1, diffuse);
        EXPECT_EQ(Pixel(0, 0), c.expected) << std::hex << c.expected;
        DrawToTheBackBuffer();
        level->Release();
        target->Release();
    }
    texture->Release();
}

TEST_F(PipelineTest, TwoStagesModulateTwoTexturesAndAnUnboundTextureReadsOpaqueWhite) {
    CTexture* first = MakeTexture(1, 1, {0xFF808080});
    CTexture* second = MakeTexture(1, 1, {0x80FF4000});
    device->SetTexture(0, first);
    device->SetTexture(1, second);
    Stage(0, TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Current, TextureOp::SelectArg1,
          TextureArg::Texture, TextureArg::Current);
    Stage(1, TextureOp::Modulate, TextureArg::Texture, TextureArg::Current, TextureOp::Modulate,
          TextureArg::Texture, TextureArg::Current);
    const TwoSetVertex quad[4] = {{-0.5f, -0.5f, 0, 1, W, 0, 0, 0, 0},
                                  {0.5f, -0.5f, 0, 1, W, 1, 0, 1, 0},
                                  {-0.5f, 0.5f, 0, 1, W, 0, 1, 0, 1},
                                  {0.5f, 0.5f, 0, 1, W, 1, 1, 1, 1}};
    device->SetVertexShader(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex2);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TwoSetVertex)),
              Result::Ok);
    EXPECT_EQ(Pixel(0, 0), 0xFF802000u);

    device->SetTexture(1, nullptr);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TwoSetVertex)),
              Result::Ok);
    EXPECT_EQ(Pixel(0, 0), 0xFF808080u);

    Stage(1, 99, TextureArg::Texture, TextureArg::Current, TextureOp::Modulate, TextureArg::Texture,
          TextureArg::Current);
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TwoSetVertex)),
              Result::UnsupportedColorOperation);
    first->Release();
    second->Release();
}

// The rule fade's mask draw (colour of the second texture times the diffuse colour, alpha of the first
// texture) on each kernel set, as the general path combines it, with one diffuse colour and with a ramp of
// them, the mask stretched over the picture as the effect draws it.
TEST_F(PipelineTest, TheMaskDrawOfTwoStagesDrawsWhatTheGeneralPathDraws) {
    std::mt19937 random(9);
    std::vector<std::uint32_t> picture(256), mask(64);
    for (std::uint32_t& texel : picture) {
        texel = random();
    }
    for (std::uint32_t& texel : mask) {
        texel = random();
    }
    CTexture* maskTexture = MakeTexture(8, 8, mask);
    CTexture* pictureTexture = MakeTexture(16, 16, picture);
    device->SetTexture(0, maskTexture);
    device->SetTexture(1, pictureTexture);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    Stage(0, TextureOp::SelectArg1, TextureArg::Diffuse, TextureArg::Current, TextureOp::SelectArg1,
          TextureArg::Texture, TextureArg::Current);
    for (std::uint32_t secondArg : {TextureArg::Current, TextureArg::Diffuse}) {
        Stage(1, TextureOp::Modulate, TextureArg::Texture, secondArg, TextureOp::SelectArg1,
              TextureArg::Current, TextureArg::Current);
        for (auto [top, bottom] : {std::pair{W, W}, std::pair{0xFF80C0FFu, 0x40FF2010u}}) {
            const TwoSetVertex quad[4] = {{-0.5f, -0.5f, 0, 1, top, 0, 0, 0, 0},
                                          {15.5f, -0.5f, 0, 1, top, 1, 0, 1, 0},
                                          {-0.5f, 15.5f, 0, 1, bottom, 0, 1, 0, 1},
                                          {15.5f, 15.5f, 0, 1, bottom, 1, 1, 1, 1}};
            device->SetVertexShader(Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex2);
            SCOPED_TRACE(top);
            const std::vector<std::uint32_t> general = DrawnAlikeByEveryRoad(0xFF336699, [&] {
                ASSERT_EQ(
                    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TwoSetVertex)),
                    Result::Ok);
            });
            EXPECT_NE(general[5 * 16 + 5], 0xFF336699u);
        }
    }
    maskTexture->Release();
    pictureTexture->Release();
}

// A turned triangle of one diffuse colour reads its texels pixel by pixel and hands them to the kernels'
// write with the colour, which modulates them as the general path does.
TEST_F(PipelineTest, TurnedTrianglesOfOneColourDrawWhatTheGeneralPathDraws) {
    std::mt19937 random(7);
    std::vector<std::uint32_t> texels = RandomTexels(random, 16 * 16);
    CTexture* texture = MakeTexture(16, 16, texels);
    device->SetTexture(0, texture);
    device->SetVertexShader(kTexturedFvf);
    const std::uint32_t blends[][3] = {
        {0, Blend::One, Blend::Zero}, {1, Blend::SrcAlpha, Blend::InvSrcAlpha}, {1, Blend::One, Blend::One}};
    for (const auto& blend : blends) {
        device->SetRenderState(RenderState::AlphaBlendEnable, blend[0]);
        device->SetRenderState(RenderState::SrcBlend, blend[1]);
        device->SetRenderState(RenderState::DestBlend, blend[2]);
        for (std::uint32_t color : {W, 0x80FFFFFFu, 0xC080FF40u}) {
            // A quarter turn halved: along a row, each pixel reads a texel one row up.
            const TexturedVertex triangle[3] = {{7.7f, 0.2f, 0, 1, color, 0.0f, 0.0f},
                                                {15.9f, 8.3f, 0, 1, color, 1.0f, 0.0f},
                                                {-0.1f, 8.1f, 0, 1, color, 0.0f, 1.0f}};
            SCOPED_TRACE(color);
            const std::vector<std::uint32_t> general = DrawnAlikeByEveryRoad(0x80336699, [&] {
                ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 1, triangle,
                                                  sizeof(TexturedVertex)),
                          Result::Ok);
            });
            EXPECT_NE(general[5 * 16 + 8], general[0]);
        }
    }
    texture->Release();
}

// Point-sampled draws of one tinted colour that the kernels read, combine and blend in one pass, over rows
// longer than a span: the mask draw, its picture without alpha, and a turned picture on its own.
TEST_F(PipelineTest, PointSampledDrawsOfOneColourDrawWhatTheGeneralPathDraws) {
    Close();
    Open(150, 24);
    std::mt19937 random(12);
    std::vector<std::uint32_t> picture(64 * 32), mask(32 * 16);
    for (std::uint32_t& texel : picture) {
        texel = random();
    }
    for (std::uint32_t& texel : mask) {
        texel = random();
    }
    constexpr std::uint32_t kTint = 0xA080C0FFu;
    const TwoSetVertex quad[4] = {{-0.5f, -0.5f, 0, 1, kTint, 0, 0, 0, 0},
                                  {149.5f, -0.5f, 0, 1, kTint, 1, 0, 1, 0},
                                  {-0.5f, 23.5f, 0, 1, kTint, 0, 1, 0, 1},
                                  {149.5f, 23.5f, 0, 1, kTint, 1, 1, 1, 1}};
    const TexturedVertex turned[3] = {{70.3f, -3.0f, 0, 1, kTint, 0.0f, 0.0f},
                                      {149.0f, 20.7f, 0, 1, kTint, 1.0f, 0.1f},
                                      {-2.0f, 23.2f, 0, 1, kTint, 0.2f, 1.0f}};
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (Format pictureFormat : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        CTexture* maskTexture = MakeTexture(32, 16, mask);
        CTexture* pictureTexture = MakeTexture(64, 32, picture, pictureFormat);
        for (auto [source, destination] :
             {std::pair{Blend::SrcAlpha, Blend::InvSrcAlpha}, {Blend::One, Blend::One}}) {
            device->SetRenderState(RenderState::SrcBlend, source);
            device->SetRenderState(RenderState::DestBlend, destination);
            SCOPED_TRACE(static_cast<int>(pictureFormat) * 100 + static_cast<int>(source));
            SetMaskDraw(maskTexture, pictureTexture);
            DrawnAlikeByEveryRoad(0xFF336699, [&] {
                ASSERT_EQ(
                    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TwoSetVertex)),
                    Result::Ok);
            });
            device->SetTexture(1, nullptr);
            Stage(1, TextureOp::Disable, TextureArg::Texture, TextureArg::Current, TextureOp::Disable,
                  TextureArg::Texture, TextureArg::Current);
            device->SetTexture(0, pictureTexture);
            Stage(0, TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Modulate,
                  TextureArg::Texture, TextureArg::Diffuse);
            device->SetVertexShader(kTexturedFvf);
            DrawnAlikeByEveryRoad(0xFF336699, [&] {
                ASSERT_EQ(
                    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 1, turned, sizeof(TexturedVertex)),
                    Result::Ok);
            });
        }
        device->SetTexture(0, nullptr);
        maskTexture->Release();
        pictureTexture->Release();
    }
}

TEST_F(PipelineTest, FormatsWithoutAlphaSampleAsOpaque) {
    for (Format format :
         {Format::X8R8G8B8, Format::R5G6B5, Format::X1R5G5B5, Format::R8G8B8, Format::X4R4G4B4}) {
        CTexture* texture = MakeTexture(1, 1, {0x00FFFFFF}, format);
        device->SetTexture(0, texture);
        SetModulateBlend();
        ClearTarget(0xFF000000);
        DrawQuad(0, 0, 1, 1, 0, 0, 1, 1, W);
        EXPECT_EQ(Pixel(0, 0), W) << static_cast<int>(format);
        texture->Release();
    }
}

TEST_F(PipelineTest, MagnifyingAndMinifyingUseTheirOwnFilters) {
    CTexture* pair = MakeTexture(2, 1, {B, W});
    AddressMode(Address::Clamp);
    Filter(Filter::Linear, Filter::Point);
    EXPECT_EQ(Row(pair, 4, 0, 1), (std::vector<std::uint32_t>{B, B, W, W}));
    Filter(Filter::Point, Filter::Linear);
    EXPECT_EQ(Row(pair, 4, 0, 1), (std::vector<std::uint32_t>{B, 0xFF404040, 0xFFBFBFBF, W}));
    AddressMode(Address::Wrap);
    EXPECT_EQ(Row(pair, 4, 0, 1),
              (std::vector<std::uint32_t>{0xFF404040, 0xFF404040, 0xFFBFBFBF, 0xFFBFBFBF}));

    CTexture* four = MakeTexture(4, 1, {B, W, B, W});
    AddressMode(Address::Clamp);
    Filter(Filter::Linear, Filter::Point);
    EXPECT_EQ(Row(four, 2, 0, 1), (std::vector<std::uint32_t>{0xFF808080, 0xFF808080}));
    Filter(Filter::Point, Filter::Linear);
    EXPECT_EQ(Row(four, 2, 0, 1), (std::vector<std::uint32_t>{W, W}));
    pair->Release();
    four->Release();
}

TEST_F(PipelineTest, AddressModesRepeatMirrorHoldOrBorderTheTexture) {
    CTexture* pair = MakeTexture(2, 1, {B, W});
    Filter(Filter::Point, Filter::Point);
    device->SetTextureStageState(0, StageState::BorderColor, R);
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {Address::Wrap, {B, W, B, W, B, W}},
        {Address::Clamp, {B, B, B, W, W, W}},
        {Address::Mirror, {W, B, B, W, W, B}},
        {Address::Border, {R, R, B, W, R, R}},
    };
    for (const Case& c : cases) {
        AddressMode(c.mode);
        EXPECT_EQ(Row(pair, 6, -1, 2), c.expected) << c.mode;
    }
    pair->Release();
}

TEST_F(PipelineTest, EveryBlendFactorAndOperationOnColourAndAlpha) {
    struct Case {
        std::uint32_t src, dest, op, expected;
    };
    // Source 0x60A03010 over destination 0xC0204080, alpha blended with the same factors.
    const Case cases[] = {
        {Blend::Zero, Blend::Zero, BlendOp::Add, 0x00000000},
        {Blend::One, Blend::Zero, BlendOp::Add, 0x60A03010},
        {Blend::SrcColor, Blend::Zero, BlendOp::Add, 0x24640901},
        {Blend::InvSrcColor, Blend::Zero, BlendOp::Add, 0x3C3C270F},
        {Blend::SrcAlpha, Blend::Zero, BlendOp::Add, 0x243C1206},
        {Blend::InvSrcAlpha, Blend::Zero, BlendOp::Add, 0x3C641E0A},
        {Blend::DestAlpha, Blend::Zero, BlendOp::Add, 0x4878240C},
        {Blend::InvDestAlpha, Blend::Zero, BlendOp::Add, 0x18280C04},
        {Blend::DestColor, Blend::Zero, BlendOp::Add, 0x48140C08},
        {Blend::InvDestColor, Blend::Zero, BlendOp::Add, 0x188C2408},
        {Blend::SrcAlphaSat, Blend::Zero, BlendOp::Add, 0x60280C04},
        {Blend::Zero, Blend::SrcColor, BlendOp::Add, 0x48140C08},
        {Blend::Zero, Blend::InvSrcColor, BlendOp::Add, 0x780C3478},
        {Blend::Zero, Blend::SrcAlpha, BlendOp::Add, 0x480C1830},
        {Blend::Zero, Blend::InvSrcAlpha, BlendOp::Add, 0x78142850},
        {Blend::Zero, Blend::DestAlpha, BlendOp::Add, 0x91183060},
        {Blend::Zero, Blend::InvDestAlpha, BlendOp::Add, 0x2F081020},
        {Blend::Zero, Blend::DestColor, BlendOp::Add, 0x91041040},
        {Blend::Zero, Blend::InvDestColor, BlendOp::Add, 0x2F1C3040},
        {Blend::Zero, Blend::SrcAlphaSat, BlendOp::Add, 0xC0081020},
        {Blend::BothSrcAlpha, Blend::Zero, BlendOp::Add, 0x9C503A56},
        {Blend::BothInvSrcAlpha, Blend::Zero, BlendOp::Add, 0x8470363A},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add, 0x9C503A56},
        {Blend::SrcColor, Blend::One, BlendOp::Add, 0xE4844981},
        {Blend::One, Blend::One, BlendOp::Add, 0xFFC07090},
        {Blend::One, Blend::One, BlendOp::Subtract, 0x00800000},
        {Blend::One, Blend::One, BlendOp::RevSubtract, 0x60001070},
        {Blend::One, Blend::One, BlendOp::Min, 0x60203010},
        {Blend::One, Blend::One, BlendOp::Max, 0xC0A04080},
    };
    CTexture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Result::Ok);
    CSurface* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    device->SetRenderTarget(level, nullptr);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    for (const Case& c : cases) {
        ClearTarget(0xC0204080);
        device->SetRenderState(RenderState::SrcBlend, c.src);
        device->SetRenderState(RenderState::DestBlend, c.dest);
        device->SetRenderState(RenderState::BlendOp, c.op);
        FillRect(0, 0, 1, 1, 0x60A03010);
        EXPECT_EQ(Pixel(0, 0), c.expected) << c.src << " " << c.dest << " " << c.op;
    }
    device->SetRenderState(RenderState::SrcBlend, 99);
    const ColorVertex none[3] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, none, sizeof(ColorVertex)),
              Result::UnsupportedFactorValue);
    level->Release();
    target->Release();
}

TEST_F(PipelineTest, AlphaTestDropsPixelsAndColourWriteKeepsMaskedChannels) {
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
    device->SetRenderState(RenderState::AlphaRef, 0x80);
    FillRect(0, 0, 1, 1, 0x7FFFFFFF);
    FillRect(1, 0, 2, 1, 0x80FFFFFF);
    EXPECT_EQ(Pixel(0, 0), B);
    EXPECT_EQ(Pixel(1, 0), W);
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
    device->SetRenderState(RenderState::ColorWriteEnable, 0x1 | 0x4); // red and blue
    FillRect(2, 0, 3, 1, 0xFF808080);
    EXPECT_EQ(Pixel(2, 0), 0xFF800080u);
}

// X8R8G8B8 texels keep whatever their unused byte holds; both paths must read them as opaque.
TEST_F(PipelineTest, TheAxisAlignedFastPathDrawsWhatTheGeneralPathDraws) {
    std::vector<std::uint32_t> texels(256);
    std::uint32_t seed = 12345;
    for (std::uint32_t& texel : texels) {
        seed = seed * 1103515245 + 12345;
        texel = seed;
    }
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        CTexture* texture = MakeTexture(16, 16, texels, format);
        device->SetTexture(0, texture);
        SetModulateBlend();
        std::vector<std::uint32_t> results[2];
        // Point sampling one texel per pixel takes the fast path; linear sampling at texel centres reads the
        // same texels through the general one.
        for (int pass = 0; pass < 2; ++pass) {
            ClearTarget(0xFF336699);
            Filter(pass == 0 ? Filter::Point : Filter::Linear, pass == 0 ? Filter::Point : Filter::Linear);
            DrawQuad(2, 1, 14, 15, 2.0f / 16, 1.0f / 16, 14.0f / 16, 15.0f / 16, 0xC080FF40);
            results[pass] = ReadTarget();
        }
        EXPECT_EQ(results[0], results[1]) << static_cast<int>(format);
        EXPECT_NE(results[0][5 * 16 + 5], 0xFF336699u);
        texture->Release();
    }
}

// Rectangles of a picture drawn texel for pixel, alone and as lists of quads in one call, by each kernel set
// and by the general path alone: odd sizes, positions off by a snap's width or by fractions of a pixel,
// texels read off their centres, rectangles cut by the target's edges and by the viewport, and reads past
// the texture's edges; point and linear filtering, both 32-bit formats, with colour and alpha.
TEST_F(PipelineTest, RectanglesCopiedTexelForPixelDrawWhatTheGeneralPathDraws) {
    Close();
    Open(64, 40);
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels = RandomTexels(random, 64 * 32);
    const struct {
        const char* name;
        float x, y; // the top left corner's pixel edge
        int w, h;   // in pixels
        float s, t; // the top left corner's texel coordinates, in texels
    } cases[] = {
        {"aligned", 3, 2, 17, 5, 4, 3},
        {"one pixel", 0, 0, 1, 1, 0, 0},
        {"a strip across the target", 0, 20, 64, 2, 0, 9},
        {"a snap's width right", 3.0f + 1.0f / 512, 2, 17, 2, 4, 3},
        {"a third of a pixel right and down", 3.3f, 2.4f, 17, 3, 4, 3},
        {"texels a quarter off", 3, 2, 17, 2, 4.25f, 3.25f},
        {"texels nearly half off", 3, 2, 17, 2, 4.49f, 2.74f},
        {"texels half off", 3, 2, 17, 2, 4.5f, 3},
        {"off the left and top", -5, -3, 20, 6, 2, 1},
        {"off the right and bottom", 50, 37, 20, 6, 0, 0},
        {"past the texture's right", 3, 2, 17, 2, 55, 3},
        {"past the texture's bottom", 3, 2, 17, 2, 4, 31},
        {"before the texture's left", 3, 2, 17, 2, -1, 3},
    };
    const Viewport whole{0, 0, 64, 40}, part{8, 4, 40, 30};
    auto quad = [](float x, float y, int w, int h, float s, float t, std::uint32_t color,
                   TexturedVertex* out) {
        const float x2 = x + static_cast<float>(w), y2 = y + static_cast<float>(h);
        const float u1 = s / 64, v1 = t / 32, u2 = (s + static_cast<float>(w)) / 64,
                    v2 = (t + static_cast<float>(h)) / 32;
        out[0] = {x - 0.5f, y - 0.5f, 0, 1, color, u1, v1};
        out[1] = {x2 - 0.5f, y - 0.5f, 0, 1, color, u2, v1};
        out[2] = {x - 0.5f, y2 - 0.5f, 0, 1, color, u1, v2};
        out[3] = {x2 - 0.5f, y2 - 0.5f, 0, 1, color, u2, v2};
    };
    SetModulateBlend();
    device->SetVertexShader(kTexturedFvf);
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        CTexture* texture = MakeTexture(64, 32, texels, format);
        device->SetTexture(0, texture);
        for (std::uint32_t filter : {Filter::Point, Filter::Linear}) {
            Filter(filter, filter);
            for (const Viewport* viewport : {&whole, &part}) {
                for (std::uint32_t color : {W, 0x80FFFFFFu, 0xC080FF40u}) {
                    for (const auto& c : cases) {
                        const std::string name = std::string(c.name) +
                                                 (viewport == &part ? ", in part" : "") +
                                                 (filter == Filter::Linear ? ", linear" : ", point");
                        // The quad alone, as a strip.
                        DrawnAlikeByEveryRoad(0xFF336699, [&] {
                            device->SetViewport(viewport);
                            TexturedVertex corners[4];
                            quad(c.x, c.y, c.w, c.h, c.s, c.t, color, corners);
                            EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, corners,
                                                              sizeof(TexturedVertex)),
                                      Result::Ok)
                                << name;
                        });
                        // Three of it one under another, with a fourth copied aligned between, as one list.
                        DrawnAlikeByEveryRoad(0xFF336699, [&] {
                            device->SetViewport(viewport);
                            std::vector<TexturedVertex> list;
                            for (int n = 0; n < 4; ++n) {
                                TexturedVertex corners[4];
                                const float y = c.y + static_cast<float>(n * c.h);
                                if (n == 2) {
                                    quad(std::floor(c.x), y, c.w, c.h, 5, 7, color, corners);
                                } else {
                                    quad(c.x, y, c.w, c.h, c.s, c.t + static_cast<float>(n), color, corners);
                                }
                                list.insert(list.end(), {corners[0], corners[1], corners[2], corners[1],
                                                         corners[2], corners[3]});
                            }
                            EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 8, list.data(),
                                                              sizeof(TexturedVertex)),
                                      Result::Ok)
                                << name;
                        });
                    }
                }
            }
        }
        device->SetViewport(&whole);
        texture->Release();
    }
}

// Strips of two rows whose colour changes from draw to draw, and comes back: each is drawn in its own, on
// the fast road and on the general one. A colour packed or read for an earlier draw must not be taken again.
TEST_F(PipelineTest, EachStripTakesItsOwnColourWhateverTheStripsBeforeItTook) {
    CTexture* white = MakeTexture(16, 16, std::vector<std::uint32_t>(256, W));
    device->SetTexture(0, white);
    const std::uint32_t colors[] = {0xFF102030, 0xFF102030, 0x80405060, W,
                                    0x00000000, 0xFF102030, 0x01FFFFFF, 0xFF0000FF};
    for (const Kernels* kernels : {static_cast<const Kernels*>(nullptr), &BestKernels()}) {
        device->UseKernels(kernels);
        ClearTarget(B);
        for (int strip = 0; strip < 8; ++strip) {
            const auto top = static_cast<float>(2 * strip);
            DrawQuad(0, top, 16, top + 2, 0, top / 16, 1, (top + 2) / 16, colors[strip]);
        }
        const std::vector<std::uint32_t> pixels = ReadTarget();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The target has no alpha of its own: it reads as opaque.
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * 16 + x)], colors[y / 2] | B)
                    << (kernels == nullptr ? "general" : kernels->name) << " at " << x << ", " << y;
            }
        }
    }
    device->UseKernels(&BestKernels());
    white->Release();
}

// A render target of one format whose pixels can be set and read byte for byte.
class CRawTarget {
public:
    CRawTarget(CDevice* device, int width, int height, Format format) : m_Device(device) {
        EXPECT_EQ(
            device->CreateTexture(width, height, 1, Usage::RenderTarget, format, Pool::Default, &m_Texture),
            Result::Ok);
        m_Texture->GetSurfaceLevel(0, &m_Surface);
        EXPECT_EQ(device->CreateImageSurface(width, height, format, &m_Copy), Result::Ok);
        m_RowBytes = static_cast<std::size_t>(width * BytesPerPixel(format));
        m_Height = height;
    }
    ~CRawTarget() {
        m_Copy->Release();
        m_Surface->Release();
        m_Texture->Release();
    }

    CSurface* Surface() const { return m_Surface; }

    void Write(const std::vector<std::uint8_t>& bytes) {
        LockedRect locked;
        ASSERT_EQ(m_Copy->LockRect(&locked, nullptr, 0), Result::Ok);
        for (int y = 0; y < m_Height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, &bytes[y * m_RowBytes],
                        m_RowBytes);
        }
        m_Copy->UnlockRect();
        ASSERT_EQ(m_Device->CopyRects(m_Copy, nullptr, 0, m_Surface, nullptr), Result::Ok);
    }

    std::vector<std::uint8_t> Read() {
        EXPECT_EQ(m_Device->CopyRects(m_Surface, nullptr, 0, m_Copy, nullptr), Result::Ok);
        LockedRect locked;
        EXPECT_EQ(m_Copy->LockRect(&locked, nullptr, 0), Result::Ok);
        std::vector<std::uint8_t> bytes(m_RowBytes * static_cast<std::size_t>(m_Height));
        for (int y = 0; y < m_Height; ++y) {
            std::memcpy(&bytes[y * m_RowBytes],
                        static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch, m_RowBytes);
        }
        m_Copy->UnlockRect();
        return bytes;
    }

    std::size_t Size() const { return m_RowBytes * static_cast<std::size_t>(m_Height); }

private:
    CDevice* m_Device;
    CTexture* m_Texture = nullptr;
    CSurface* m_Surface = nullptr;
    CSurface* m_Copy = nullptr;
    std::size_t m_RowBytes = 0;
    int m_Height = 0;
};

// A picture whose every alpha is 255 draws as one with a translucent texel beyond the part drawn, over both
// 32-bit targets, whole and faded; once a texel of it is written translucent, that texel blends at once.
TEST_F(PipelineTest, APictureOfOpaqueTexelsDrawsAsItsAlphaSaysAfterEveryWrite) {
    std::mt19937 random(7);
    std::vector<std::uint32_t> texels(9 * 2);
    for (std::uint32_t& texel : texels) {
        texel = random() | 0xFF000000u;
    }
    std::vector<std::uint32_t> marked = texels;
    marked[8] = 0x80FFFFFFu;
    CTexture* opaque = MakeTexture(9, 2, texels);
    CTexture* translucent = MakeTexture(9, 2, marked);
    SetModulateBlend();
    for (Format format : {Format::X8R8G8B8, Format::A8R8G8B8}) {
        CRawTarget target(device, 8, 2, format);
        const std::vector<std::uint8_t> before = RandomBytes(random, target.Size());
        device->SetRenderTarget(target.Surface(), nullptr);
        auto draw = [&](CTexture* texture, std::uint32_t color) {
            target.Write(before);
            device->SetTexture(0, texture);
            DrawQuad(0, 0, 8, 2, 0, 0, 8.0f / 9, 1, color);
            return target.Read();
        };
        for (std::uint32_t color : {W, 0x80FFFFFFu, 0xC080FF40u}) {
            EXPECT_EQ(draw(opaque, color), draw(translucent, color))
                << "format " << static_cast<int>(format) << ", colour " << std::hex << color;
        }
        LockedRect locked;
        ASSERT_EQ(opaque->LockRect(0, &locked, nullptr, 0), Result::Ok);
        static_cast<std::uint32_t*>(locked.pBits)[2] = 0x00FFFFFFu;
        ASSERT_EQ(opaque->UnlockRect(0), Result::Ok);
        const std::vector<std::uint8_t> after = draw(opaque, W);
        const std::size_t step = static_cast<std::size_t>(BytesPerPixel(format));
        // Alpha 0 leaves the target's colour as it was, and an A8R8G8B8 target's alpha too.
        const std::size_t kept = format == Format::X8R8G8B8 ? 3 : step;
        EXPECT_TRUE(
            std::equal(after.begin() + 2 * step, after.begin() + 2 * step + kept, before.begin() + 2 * step));
        ASSERT_EQ(opaque->LockRect(0, &locked, nullptr, 0), Result::Ok);
        static_cast<std::uint32_t*>(locked.pBits)[2] = texels[2];
        ASSERT_EQ(opaque->UnlockRect(0), Result::Ok);
        DrawToTheBackBuffer();
    }
    opaque->Release();
    translucent->Release();
}

// A draw whose every fragment has alpha 0 under source-alpha blending leaves both 32-bit targets' colours as
// they were, and an A8R8G8B8 target's alpha too, whether or not a second stage passing the first's result on
// has it drawn; one of alpha 1 is drawn alike both ways.
TEST_F(PipelineTest, ADrawOfAlphaZeroLeavesTheTargetAsItWas) {
    std::mt19937 random(5);
    std::vector<std::uint32_t> texels = RandomTexels(random, 8 * 2);
    CTexture* texture = MakeTexture(8, 2, texels);
    SetModulateBlend();
    device->SetTexture(0, texture);
    for (Format format : {Format::X8R8G8B8, Format::A8R8G8B8}) {
        CRawTarget target(device, 8, 2, format);
        const std::vector<std::uint8_t> before = RandomBytes(random, target.Size());
        device->SetRenderTarget(target.Surface(), nullptr);
        auto draw = [&](bool passedOn, std::uint32_t color) {
            Stage(1, passedOn ? TextureOp::SelectArg1 : TextureOp::Disable, TextureArg::Current,
                  TextureArg::Current, TextureOp::SelectArg1, TextureArg::Current, TextureArg::Current);
            target.Write(before);
            DrawQuad(0, 0, 8, 2, 0, 0, 1, 1, color);
            std::vector<std::uint8_t> after = target.Read();
            for (std::size_t i = 3; format == Format::X8R8G8B8 && i < after.size(); i += 4) {
                after[i] = 0; // no colour
            }
            return after;
        };
        for (std::uint32_t color : {0x00FFFFFFu, 0x0080FF40u, 0x01FFFFFFu}) {
            EXPECT_EQ(draw(false, color), draw(true, color))
                << "format " << static_cast<int>(format) << ", colour " << std::hex << color;
        }
        const std::vector<std::uint8_t> left = draw(false, 0x00FFFFFFu);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(left[i] == before[i] || (format == Format::X8R8G8B8 && i % 4 == 3)) << i;
        }
        DrawToTheBackBuffer();
    }
    Stage(1, TextureOp::Disable, TextureArg::Current, TextureArg::Current, TextureOp::Disable,
          TextureArg::Current, TextureArg::Current);
    texture->Release();
}

// A tile whose top rows are opaque over translucent padding: a draw that reads only those rows draws as if
// a translucent texel elsewhere made the whole picture blend, and so does one whose filter reaches a padding
// row, whole and faded, filtered or not.
TEST_F(PipelineTest, OpaqueRowsOfATileOverPaddingDrawAsTheirAlphaSays) {
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(9 * 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = i < 9 * 2 ? random() | 0xFF000000u : random();
    }
    std::vector<std::uint32_t> marked = texels;
    marked[8] = 0x80FFFFFFu;
    CTexture* tile = MakeTexture(9, 4, texels);
    CTexture* translucent = MakeTexture(9, 4, marked);
    SetModulateBlend();
    const std::uint32_t background = 0xFF3060A0u;
    for (std::uint32_t filter : {Filter::Point, Filter::Linear}) {
        Filter(filter, filter);
        for (int rows : {1, 2, 3, 5}) {
            for (std::uint32_t color : {W, 0x80FFFFFFu}) {
                auto draw = [&](CTexture* texture) {
                    ClearTarget(background);
                    device->SetTexture(0, texture);
                    DrawQuad(0, 0, 8, static_cast<float>(rows), 0, 0, 8.0f / 9, 0.5f, color);
                    return ReadTarget();
                };
                EXPECT_EQ(draw(tile), draw(translucent))
                    << "filter " << filter << ", rows " << rows << ", colour " << std::hex << color;
            }
        }
    }
    tile->Release();
    translucent->Release();
}

// A clamped picture whose first row is translucent, read wholly above that row: every pixel takes the first
// row, its alpha too, as a quad reading that row's centres draws it.
TEST_F(PipelineTest, APictureReadAboveItsFirstRowTakesThatRowsAlpha) {
    std::mt19937 random(13);
    std::vector<std::uint32_t> texels = RandomTexels(random, 8 * 4);
    texels[0] = (texels[0] & 0xFFFFFFu) | 0x40000000u;
    CTexture* texture = MakeTexture(8, 4, texels);
    SetModulateBlend();
    device->SetTexture(0, texture);
    for (std::uint32_t filter : {Filter::Point, Filter::Linear}) {
        Filter(filter, filter);
        for (std::uint32_t color : {W, 0x80FFFFFFu}) {
            auto draw = [&](float v1, float v2) {
                ClearTarget(0xFF3060A0u);
                DrawQuad(0, 0, 8, 2, 0, v1, 1, v2, color);
                return ReadTarget();
            };
            EXPECT_EQ(draw(-1.0f, -0.5f), draw(0.125f, 0.125f))
                << "filter " << filter << ", colour " << std::hex << color;
        }
    }
    texture->Release();
}

// A quad copied texel for pixel whose two halves read the texture on different slants, or off its edge:
// each half as its own triangle draws it.
TEST_F(PipelineTest, QuadHalvesThatDoNotContinueEachOtherAreDrawnApart) {
    std::vector<std::uint32_t> texels(16 * 16);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507u);
    }
    CTexture* texture = MakeTexture(16, 16, texels);
    device->SetTexture(0, texture);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcColor);
    device->SetRenderState(RenderState::DestBlend, Blend::One);
    const struct {
        const char* name;
        float lastV; // the bottom right corner's; 1 continues the other corners' mapping
        float lastU;
    } cases[] = {{"one mapping", 1.0f, 1.0f},
                 {"bottom right a row further", 1.0f + 2.0f / 16, 1.0f},
                 {"bottom right a column further", 1.0f, 1.0f + 1.0f / 16},
                 {"bottom right beyond the texture", 1.0f, 1.5f}};
    for (const auto& c : cases) {
        std::vector<std::uint32_t> results[2];
        for (int road = 0; road < 2; ++road) {
            device->UseKernels(road == 0 ? &BestKernels() : nullptr);
            ClearTarget(0xFF102030);
            const TexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 1, W, 0, 0},
                                            {15.5f, -0.5f, 0, 1, W, 1, 0},
                                            {-0.5f, 15.5f, 0, 1, W, 0, 1},
                                            {15.5f, 15.5f, 0, 1, W, c.lastU, c.lastV}};
            device->SetVertexShader(kTexturedFvf);
            ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TexturedVertex)),
                      Result::Ok);
            results[road] = ReadTarget();
        }
        EXPECT_EQ(results[0], results[1]) << c.name;
    }
    device->UseKernels(&BestKernels());
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Every state the engine's draw forms and fills set, drawn by each kernel set and by the general path alone
// over a target of every format it renders into, with widths that end inside and beyond a vector and a span,
// from textures of both 32-bit formats (the unused byte of X8R8G8B8 holding noise), texel for pixel and
// stretched.
TEST_F(PipelineTest, TheFastPathsDrawWhatTheGeneralPathDrawsToTheByte) {
    std::mt19937 random(5);
    std::vector<std::uint32_t> texels = RandomTexels(random, 128 * 2);
    texels[3] = W;
    texels[4] = 0;
    CTexture* textures[] = {MakeTexture(128, 2, texels), MakeTexture(128, 2, texels, Format::X8R8G8B8)};
    struct Case {
        const char* name;
        bool textured;
        bool blend;
        std::uint32_t src, dest;
        std::uint32_t filter;
    };
    const Case cases[] = {
        {"alpha blend", true, true, Blend::SrcAlpha, Blend::InvSrcAlpha, Filter::Point},
        {"both source alpha", true, true, Blend::BothSrcAlpha, Blend::Zero, Filter::Point},
        {"add the square", true, true, Blend::SrcColor, Blend::One, Filter::Point},
        {"overwrite", true, true, Blend::SrcAlpha, Blend::Zero, Filter::Point},
        {"unblended", true, false, Blend::One, Blend::Zero, Filter::Point},
        {"add the square filtered", true, true, Blend::SrcColor, Blend::One, Filter::Linear},
        {"fill", false, true, Blend::SrcAlpha, Blend::InvSrcAlpha, Filter::Point},
        {"invert", false, true, Blend::InvDestColor, Blend::Zero, Filter::Point},
        {"unblended fill", false, false, Blend::One, Blend::Zero, Filter::Point},
    };
    const Kernels* sets[] = {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()};
    for (Format format : {Format::X8R8G8B8, Format::A8R8G8B8, Format::R5G6B5, Format::X1R5G5B5}) {
        CRawTarget target(device, 80, 2, format);
        const std::vector<std::uint8_t> before = RandomBytes(random, target.Size());
        device->SetRenderTarget(target.Surface(), nullptr);
        for (const auto& [c, texture, stretch] : [&] {
                 std::vector<std::tuple<Case, CTexture*, float>> all;
                 for (const Case& c : cases) {
                     all.emplace_back(c, textures[0], 1.0f);
                     if (c.textured) {
                         all.emplace_back(c, textures[1], 1.0f);
                         all.emplace_back(c, textures[1], 1.7f);
                         all.emplace_back(c, textures[0], 0.6f);
                     }
                 }
                 return all;
             }()) {
            device->SetTexture(0, c.textured ? texture : nullptr);
            device->SetRenderState(RenderState::AlphaBlendEnable, c.blend);
            device->SetRenderState(RenderState::SrcBlend, c.src);
            device->SetRenderState(RenderState::DestBlend, c.dest);
            Filter(c.filter, c.filter);
            for (int width : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 73}) {
                // Half alpha and white: the X8R8G8B8 picture laid over as a kept frame is.
                for (std::uint32_t color : {W, 0xC080FF40, 0x80FFFFFF}) {
                    const float x = static_cast<float>(width % 5);
                    auto draw = [&](const Kernels* kernels) {
                        device->UseKernels(kernels);
                        target.Write(before);
                        if (c.textured) {
                            DrawQuad(x, 0, x + static_cast<float>(width), 2, 3.0f / 128, 0,
                                     (3.0f + static_cast<float>(width) * stretch) / 128, 1, color);
                        } else {
                            FillRect(x, 0, x + static_cast<float>(width), 2, color);
                        }
                        return target.Read();
                    };
                    const std::vector<std::uint8_t> expected = draw(nullptr);
                    EXPECT_NE(expected, before) << c.name;
                    for (const Kernels* set : sets) {
                        if (set != nullptr) {
                            EXPECT_EQ(draw(set), expected)
                                << c.name << ", " << set->name << ", format " << static_cast<int>(format)
                                << ", texture " << (texture == textures[1] ? "X8R8G8B8" : "A8R8G8B8")
                                << ", stretch " << stretch << ", width " << width << ", colour " << std::hex
                                << color;
                        }
                    }
                }
            }
        }
        device->UseKernels(&BestKernels());
        DrawToTheBackBuffer();
    }
    for (CTexture* texture : textures) {
        texture->Release();
    }
}

// Pictures enlarged down the target with linear filtering, drawn by each kernel set and by the general path
// alone: a quarter over the whole target, mirrored, off every edge, repeated, shrunk across, across spans
// longer than a chunk; clamped and repeated, both 32-bit formats, with and without blending and colour.
TEST_F(PipelineTest, LinearlyEnlargedPicturesDrawWhatTheGeneralPathDrawsToTheByte) {
    Close();
    Open(150, 40);
    SetModulateBlend();
    std::mt19937 random(31);
    std::vector<std::uint32_t> texels = RandomTexels(random, 8 * 8);
    CTexture* textures[] = {MakeTexture(8, 8, texels), MakeTexture(8, 8, texels, Format::X8R8G8B8)};
    // The bottom corners' u moved by shear: the rows read the texels at positions that change down the quad.
    const struct {
        float x1, y1, x2, y2, u1, v1, u2, v2, shear;
    } quads[] = {
        {0, 0, 150, 40, 0, 0, 0.25f, 0.25f, 0},       {3, 2, 141, 37, 1.2f, -0.3f, -0.4f, 0.9f, 0},
        {0, 0, 150, 40, -1.3f, -0.6f, 2.1f, 0.7f, 0}, {7.5f, 1.25f, 149, 38.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0},
        {0, 0, 150, 40, 0, 0.9f, 3.0f, 0.6f, 0},      {0, 0, 1, 40, 0.3f, 0, 0.3f, 1, 0},
        {0, 0, 150, 40, 0, 0, 0.5f, 0.25f, 0.01f},
    };
    const Kernels* sets[] = {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()};
    Filter(Filter::Linear, Filter::Linear);
    for (std::uint32_t address : {Address::Clamp, Address::Wrap}) {
        AddressMode(address);
        for (CTexture* texture : textures) {
            device->SetTexture(0, texture);
            for (bool blend : {true, false}) {
                device->SetRenderState(RenderState::AlphaBlendEnable, blend);
                for (std::uint32_t color : {W, 0x80FFFFFF, 0xC080FF40}) {
                    for (std::size_t q = 0; q < std::size(quads); ++q) {
                        const auto& quad = quads[q];
                        auto draw = [&](const Kernels* kernels) {
                            device->UseKernels(kernels);
                            ClearTarget(0xFF336699);
                            const TexturedVertex corners[4] = {
                                {quad.x1 - 0.5f, quad.y1 - 0.5f, 0, 1, color, quad.u1, quad.v1},
                                {quad.x2 - 0.5f, quad.y1 - 0.5f, 0, 1, color, quad.u2, quad.v1},
                                {quad.x1 - 0.5f, quad.y2 - 0.5f, 0, 1, color, quad.u1 + quad.shear, quad.v2},
                                {quad.x2 - 0.5f, quad.y2 - 0.5f, 0, 1, color, quad.u2 + quad.shear, quad.v2}};
                            device->SetVertexShader(kTexturedFvf);
                            device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, corners,
                                                    sizeof(TexturedVertex));
                            return ReadTarget();
                        };
                        const std::vector<std::uint32_t> expected = draw(nullptr);
                        for (const Kernels* set : sets) {
                            if (set != nullptr) {
                                EXPECT_EQ(draw(set), expected)
                                    << set->name << ", quad " << q << ", address " << address << ", texture "
                                    << (texture == textures[1] ? "X8R8G8B8" : "A8R8G8B8") << ", blend "
                                    << blend << ", colour " << std::hex << color;
                            }
                        }
                    }
                }
            }
        }
    }
    device->UseKernels(&BestKernels());
    for (CTexture* texture : textures) {
        texture->Release();
    }
}

// Pictures enlarged with point sampling, whose rows read the same texels row after row: drawn by each
// kernel set and by the general path alone, enlarged, mirrored and across spans longer than a chunk, and
// again after the picture changed, which must not draw what the last draw read.
TEST_F(PipelineTest, PointEnlargedPicturesDrawWhatTheGeneralPathDrawsToTheByte) {
    Close();
    Open(150, 40);
    SetModulateBlend();
    Filter(Filter::Point, Filter::Point);
    std::mt19937 random(47);
    std::vector<std::uint32_t> texels(8 * 8);
    const struct {
        float x1, y1, x2, y2, u1, v1, u2, v2;
    } quads[] = {{0, 0, 150, 40, 0, 0, 0.5f, 0.25f},
                 {3, 2, 141, 37, 0.9f, 0.1f, 0.2f, 0.6f},
                 {5, 0, 6, 40, 0.3f, 0.4f, 0.3f, 0.45f}}; // every row one pixel of one texel
    const Kernels* sets[] = {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()};
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        CTexture* texture = MakeTexture(8, 8, texels, format);
        device->SetTexture(0, texture);
        for (std::uint32_t color : {W, 0x80FFFFFF, 0xC080FF40}) {
            for (const auto& quad : quads) {
                auto draw = [&](const Kernels* kernels) {
                    device->UseKernels(kernels);
                    ClearTarget(0xFF336699);
                    DrawQuad(quad.x1, quad.y1, quad.x2, quad.y2, quad.u1, quad.v1, quad.u2, quad.v2, color);
                    return ReadTarget();
                };
                for (const Kernels* set : sets) {
                    if (set == nullptr) {
                        continue;
                    }
                    const std::vector<std::uint32_t> before = draw(set);
                    EXPECT_EQ(before, draw(nullptr)) << set->name << ", colour " << std::hex << color;
                    LockedRect locked;
                    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
                    for (int y = 0; y < 8; ++y) {
                        auto* row = reinterpret_cast<std::uint32_t*>(
                            static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
                        for (int x = 0; x < 8; ++x) {
                            row[x] ^= 0x00FFFFFFu;
                        }
                    }
                    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
                    const std::vector<std::uint32_t> after = draw(set);
                    EXPECT_NE(after, before) << set->name;
                    EXPECT_EQ(after, draw(nullptr)) << set->name << ", changed, colour " << std::hex << color;
                }
            }
        }
        texture->Release();
    }
    device->UseKernels(&BestKernels());
}

TEST_F(PipelineTest, InvertThenAddThenInvertSubtracts) {
    // The engine's subtractive draw: every pixel 1 - d, add s x s, invert back.
    ClearTarget(0xFFC08040);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::InvDestColor);
    device->SetRenderState(RenderState::DestBlend, Blend::Zero);
    FillRect(0, 0, 16, 16, W);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcColor);
    device->SetRenderState(RenderState::DestBlend, Blend::One);
    FillRect(0, 0, 16, 16, 0xFF808080);
    device->SetRenderState(RenderState::SrcBlend, Blend::InvDestColor);
    device->SetRenderState(RenderState::DestBlend, Blend::Zero);
    FillRect(0, 0, 16, 16, W);
    EXPECT_EQ(Pixel(5, 5), 0xFF804000u); // c0 - 40, 80 - 40, 40 - 40 (0x80 x 0x80 / 255 = 0x40)
}

TEST_F(PipelineTest, OneColourOverTheTargetBlendsAsEachPixelWouldWhateverItsAlpha) {
    struct Pair {
        bool blend;
        std::uint32_t src, dest;
    };
    const Pair pairs[] = {{false, Blend::One, Blend::Zero},
                          {true, Blend::One, Blend::Zero},
                          {true, Blend::SrcAlpha, Blend::InvSrcAlpha},
                          {true, Blend::SrcAlpha, Blend::Zero},
                          {true, Blend::BothSrcAlpha, Blend::Zero},
                          {true, Blend::One, Blend::One},
                          {true, Blend::SrcColor, Blend::One},
                          {true, Blend::InvDestColor, Blend::Zero}};
    // Wider than a span's chunk, and not from the target's left edge, so a fill of the wrong length shows.
    constexpr int kWidth = 150, kHeight = 3, kLeft = 5, kRight = 141;
    for (Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        CTexture* target = nullptr;
        ASSERT_EQ(
            device->CreateTexture(kWidth, kHeight, 1, Usage::RenderTarget, format, Pool::Default, &target),
            Result::Ok);
        CSurface* level = nullptr;
        target->GetSurfaceLevel(0, &level);
        device->SetRenderTarget(level, nullptr);
        const std::uint32_t opaque = format == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        for (const Pair& pair : pairs) {
            device->SetRenderState(RenderState::AlphaBlendEnable, pair.blend ? 1 : 0);
            device->SetRenderState(RenderState::SrcBlend, pair.src);
            device->SetRenderState(RenderState::DestBlend, pair.dest);
            device->SetRenderState(RenderState::BlendOp, BlendOp::Add);
            for (std::uint32_t color : {0xFF3070C0u, 0xFEFFFFFFu, 0x00102030u}) {
                const std::uint32_t under = 0x80C04020u;
                ASSERT_EQ(device->Clear(0, nullptr, Clear::Target, under, 1.0f, 0), Result::Ok);
                FillRect(kLeft, 1, kRight, 2, color);
                const std::uint32_t drawn =
                    pair.blend ? BlendPixel(pair.src, pair.dest, BlendOp::Add, color, under | opaque) : color;
                CSurface* copy = nullptr;
                ASSERT_EQ(device->CreateImageSurface(kWidth, kHeight, format, &copy), Result::Ok);
                ASSERT_EQ(device->CopyRects(level, nullptr, 0, copy, nullptr), Result::Ok);
                const std::vector<std::uint32_t> pixels = ReadSurface(copy);
                copy->Release();
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        const bool inside = y == 1 && x >= kLeft && x < kRight;
                        ASSERT_EQ(pixels[static_cast<std::size_t>(y * kWidth + x)] | opaque,
                                  (inside ? drawn : under) | opaque)
                            << static_cast<int>(format) << " " << pair.src << " " << pair.dest << " "
                            << std::hex << color << " at " << std::dec << x << "," << y;
                    }
                }
            }
        }
        level->Release();
        target->Release();
    }
}

// Draws come back to settings worked out before (strips alternating between the tiles of a picture): what
// changed in between, texels, a texture in the place of a released one, a stage or a render state, shows.
TEST_F(PipelineTest, ADrawUnderSettingsSeenBeforeReadsTexturesAndStatesAsTheyAreNow) {
    constexpr std::uint32_t G = 0xFF00FF00, Blue = 0xFF0000FF, Half = 0x80FF0000;
    CTexture* red = MakeTexture(2, 1, {R, R});
    CTexture* green = MakeTexture(2, 1, {G, G});
    auto drawAt = [&](CTexture* texture, float x, float y) {
        device->SetTexture(0, texture);
        DrawQuad(x, y, x + 2, y + 1, 0, 0, 1, 1, 0xFFFFFFFF);
    };
    drawAt(red, 0, 0);
    drawAt(green, 2, 0);
    drawAt(red, 4, 0);
    EXPECT_EQ(Pixel(4, 0), R);
    EXPECT_EQ(Pixel(3, 0), G);

    // New texels in the same texture.
    LockedRect locked;
    ASSERT_EQ(red->LockRect(0, &locked, nullptr, 0), Result::Ok);
    WritePixelTo(Format::A8R8G8B8, static_cast<std::uint8_t*>(locked.pBits), 1, Blue);
    ASSERT_EQ(red->UnlockRect(0), Result::Ok);
    drawAt(red, 0, 1);
    EXPECT_EQ(Pixel(0, 1), R);
    EXPECT_EQ(Pixel(1, 1), Blue);

    // Another texture, of another shape, where a released one may have been.
    red->Release();
    CTexture* wide = MakeTexture(4, 1, {G, Blue, Blue, R});
    device->SetTexture(0, wide);
    DrawQuad(0, 2, 4, 3, 0, 0, 1, 1, 0xFFFFFFFF);
    drawAt(green, 4, 2);
    device->SetTexture(0, wide);
    DrawQuad(6, 2, 10, 3, 0, 0, 1, 1, 0xFFFFFFFF);
    for (int x : {0, 6}) {
        EXPECT_EQ(Pixel(x, 2), G);
        EXPECT_EQ(Pixel(x + 1, 2), Blue);
        EXPECT_EQ(Pixel(x + 3, 2), R);
    }

    // A stage state, then a render state, changed and changed back between draws of one texture.
    device->SetTextureStageState(0, StageState::ColorOp, TextureOp::SelectArg2);
    device->SetTextureStageState(0, StageState::ColorArg2, TextureArg::Diffuse);
    device->SetTexture(0, green);
    DrawQuad(0, 3, 2, 4, 0, 0, 1, 1, 0xFF0000FF);
    device->SetTextureStageState(0, StageState::ColorOp, TextureOp::Modulate);
    device->SetTextureStageState(0, StageState::ColorArg2, TextureArg::Current);
    drawAt(green, 2, 3);
    EXPECT_EQ(Pixel(0, 3), Blue);
    EXPECT_EQ(Pixel(2, 3), G);
    CTexture* half = MakeTexture(2, 1, {Half, Half});
    drawAt(half, 0, 4);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    drawAt(half, 2, 4);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    drawAt(half, 4, 4);
    EXPECT_EQ(Pixel(0, 4), R);
    EXPECT_NE(Pixel(2, 4), R);
    EXPECT_EQ(Pixel(4, 4), R);
    for (CTexture* texture : {green, wide, half}) {
        texture->Release();
    }
}

} // namespace
} // namespace Platform::Gpu
