// Pixel programs on their kernels against the interpreter: the engine's three programs on random textures,
// constants, coordinates and sampler states, and drawn through the device with the blend pairs they use.
#include "platform/gpu/PixelProgram.h"

#include "platform/gpu/Assembler.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Raster.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Platform::Gpu {
namespace {

ShaderProgram Assembled(const std::string& text) {
    CBuffer* compiled = nullptr;
    CBuffer* errors = nullptr;
    const HResult result =
        AssembleShader(text.c_str(), static_cast<std::uint32_t>(text.size()), 0, nullptr, &compiled, &errors);
    EXPECT_EQ(result, Result::Ok) << text
                                  << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer())
                                                        : "");
    ShaderProgram program;
    if (compiled != nullptr) {
        EXPECT_TRUE(DecodeShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()), &program));
        compiled->Release();
    }
    if (errors != nullptr) {
        errors->Release();
    }
    return program;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    }
    return most;
}

const Kernels* const kKernelSets[] = {&ScalarKernels(), Sse2Kernels(), Avx2Kernels()};

// Random textures, sampler states, constants and interpolated inputs for one row of pixels.
class CRandomState {
public:
    explicit CRandomState(std::uint32_t seed) : m_Random(seed) {}

    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(m_Random);
    }
    int Below(int n) { return static_cast<int>(m_Random() % static_cast<std::uint32_t>(n)); }

    // A value the program may meet at an edge: mostly ordinary, sometimes extreme.
    float Constant() {
        switch (Below(16)) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return Below(2) == 0 ? INFINITY : -INFINITY;
        case 2:
        case 3:
        case 4:
        case 5:
            return static_cast<float>(Below(5) - 2) * 0.5f;
        default:
            return Uniform(-1.5f, 1.5f);
        }
    }

    void Fill(Vector4* constants) {
        for (int i = 0; i < kPixelShaderConstants; ++i) {
            for (float& c : constants[i]) {
                c = Constant();
            }
        }
    }

    // Textures of the formats, sizes and address modes the engine draws with, some unbound.
    void Samplers(Sampler* samplers) {
        static constexpr Format kFormats[] = {Format::A8R8G8B8, Format::A8R8G8B8, Format::X8R8G8B8,
                                              Format::R5G6B5, Format::A4R4G4B4};
        static constexpr int kSizes[] = {1, 2, 7, 16, 32, 45};
        static constexpr std::uint32_t kModes[] = {Address::Wrap,  Address::Clamp,  Address::Wrap,
                                                   Address::Clamp, Address::Mirror, Address::Border};
        m_Textures.clear();
        for (int s = 0; s < 4; ++s) {
            Sampler& sampler = samplers[s];
            sampler = Sampler{};
            if (Below(10) == 0) {
                continue; // unbound: reads white
            }
            auto texture = std::make_unique<CTexels>();
            texture->rect.format = kFormats[Below(5)];
            texture->rect.width = kSizes[Below(6)];
            texture->rect.height = kSizes[Below(6)];
            texture->rect.pitch = texture->rect.width * BytesPerPixel(texture->rect.format);
            texture->bytes.resize(static_cast<std::size_t>(texture->rect.pitch * texture->rect.height));
            for (std::uint8_t& byte : texture->bytes) {
                byte = static_cast<std::uint8_t>(m_Random());
            }
            texture->rect.bits = texture->bytes.data();
            sampler.texture = &texture->rect;
            sampler.addressU = kModes[Below(6)];
            sampler.addressV = kModes[Below(6)];
            sampler.borderColor = m_Random();
            sampler.linear = Below(3) == 0;
            m_Textures.push_back(std::move(texture));
        }
    }

    // Each component a ramp across the row, as the rasteriser gives it: often one texel per pixel from a
    // texel centre (the engine's quads), or through -0.5, 0, 0.5 and 1 exactly, else any rate; now and
    // then not a number.
    void Inputs(PixelInputs* inputs, const Sampler* samplers) {
        inputs->count = 1 + Below(kMaxSpan);
        if (Below(2) == 0) {
            inputs->count = kMaxSpan;
        }
        auto fill = [&](float* row, float size) {
            float start = Uniform(-0.5f, 1.5f), step = Uniform(-0.05f, 0.05f);
            if (Below(3) == 0) {
                start = (static_cast<float>(Below(static_cast<int>(size) + 8)) + 0.5f) / size;
                step = Below(4) == 0 ? 0.0f : 1.0f / size;
            } else if (Below(2) == 0) {
                start = -0.5f;
                step = 1.0f / 32;
            }
            for (int i = 0; i < kMaxSpan; ++i) {
                row[i] = start + static_cast<float>(i) * step;
            }
            if (Below(20) == 0) {
                row[Below(kMaxSpan)] = std::numeric_limits<float>::quiet_NaN();
            }
        };
        for (int set = 0; set < 8; ++set) {
            const PixelRect* texture = set < 4 ? samplers[set].texture : nullptr;
            fill(inputs->texCoords[set][0], texture != nullptr ? static_cast<float>(texture->width) : 16.0f);
            fill(inputs->texCoords[set][1], texture != nullptr ? static_cast<float>(texture->height) : 16.0f);
            fill(inputs->texCoords[set][2], 16.0f);
            fill(inputs->texCoords[set][3], 16.0f);
        }
        for (auto& color : inputs->colors) {
            for (auto& row : color) {
                for (float& v : row) {
                    v = Uniform(0.0f, 1.0f);
                }
            }
        }
    }

    std::mt19937& Random() { return m_Random; }

private:
    struct CTexels {
        PixelRect rect;
        std::vector<std::uint8_t> bytes;
    };

    std::mt19937 m_Random;
    std::vector<std::unique_ptr<CTexels>> m_Textures;
};

struct EngineProgram {
    const char* name;
    const char* text;
    int tolerance; // per channel, against the interpreter
};

const EngineProgram kEnginePrograms[] = {
    {"rule fade", kRuleFadeProgram, 0},
    {"static noise", kStaticNoiseProgram, 0},
    {"Gaussian", kGaussianProgram, 1},
};

TEST(PixelProgram, KernelsOfTheEngineProgramsGiveTheInterpretersPixels) {
    auto inputs = std::make_unique<PixelInputs>();
    auto draw = std::make_unique<PixelDraw>();
    for (const EngineProgram& engine : kEnginePrograms) {
        SCOPED_TRACE(engine.name);
        const CPixelProgram program(Assembled(engine.text));
        ASSERT_TRUE(program.HasKernel());
        CRandomState state(17);
        for (int run = 0; run < 400; ++run) {
            Sampler samplers[kStageCount];
            Vector4 constants[kPixelShaderConstants];
            state.Samplers(samplers);
            state.Fill(constants);
            state.Inputs(inputs.get(), samplers);
            program.Bind(constants, draw.get());
            std::uint32_t expected[kMaxSpan];
            RunPixelShader(program.Program(), constants, samplers, *inputs, expected);
            for (const Kernels* kernels : kKernelSets) {
                if (kernels == nullptr) {
                    continue; // this processor lacks the instructions
                }
                std::uint32_t actual[kMaxSpan];
                program.Run(*draw, samplers, *inputs, kernels, actual);
                for (int i = 0; i < inputs->count; ++i) {
                    ASSERT_LE(ChannelDifference(actual[i], expected[i]), engine.tolerance)
                        << kernels->name << ", run " << run << ", pixel " << i << std::hex << ": "
                        << actual[i] << " for " << expected[i];
                }
            }
        }
    }
}

TEST(PixelProgram, RecognisesTheEngineProgramsWhateverTheirLayoutButNoVariant) {
    // As the engine writes them: tabs for layout, the co-issued mov marked.
    EXPECT_TRUE(CPixelProgram(
                    Assembled("ps.1.0\t\t\t\t\t\ntex\t\tt0\t\t\t\t\t\t\ntex\t\tt1\t\t\t\t\t\t\nsub\t\tr1.a , "
                              "c0 , t1\t\t\nadd_sat\tr1.a , r1 , c0\t\t\nmov\t\tr0.rgb , t0\t\t\t\n+ "
                              "mov\tr0.a , 1-r1\t\t\t\n\n"))
                    .HasKernel());
    EXPECT_TRUE(CPixelProgram(Assembled("ps.1.1\ntex t0\ntex t1\nsub r1.a, c0, t1\nadd_sat r1.a, r1, c0\n"
                                        "mov r0.rgb, t0\nmov r0.a, 1-r1\n"))
                    .HasKernel());
    const char* variants[] = {
        "ps.1.0\ntex t0\ntex t1\nsub r1.a, c0, t1\nadd r1.a, r1, c0\nmov r0.rgb, t0\nmov r0.a, 1-r1\n",
        "ps.1.0\ntex t0\ntex t1\nsub r1.a, c1, t1\nadd_sat r1.a, r1, c0\nmov r0.rgb, t0\nmov r0.a, 1-r1\n",
        "ps.1.0\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0, t0, c0\nmad r0, t1, c1, r0\nmad r0, t2, c2, r0\n"
        "mad r0, t3, c3, r0\nmov r0.a, t0\n",
        "ps.1.0\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0, t0, c0\nmad r0, t1, c1, r0\nmad r0, t2, c2, r0\n"
        "mad r0, t3_bx2, c3, r0\n",
        "ps.1.4\ntexcrd r0.rgb, t0.xyz\ntexld r1, t1\nmad r1.rgb, c0, r1_bx2, r0\nsub r0.rgb, c1, r1\n"
        "sub r2.rgb, c1, c3\ncmp r1.rgb, r0, r1, r2\ncmp r1.rg, r1, r1, c2\nphase\ntexld r0, r1\n",
    };
    for (const char* text : variants) {
        EXPECT_FALSE(CPixelProgram(Assembled(text)).HasKernel()) << text;
    }
}

TEST(PixelProgram, ReadsOnlyTheCoordinatesAndColoursItsResultDependsOn) {
    auto bits = [](std::initializer_list<int> attributes) {
        std::uint64_t out = 0;
        for (int a : attributes) {
            out |= std::uint64_t{1} << a;
        }
        return out;
    };
    const int t0 = kAttributeTexCoord, t1 = kAttributeTexCoord + 4;
    EXPECT_EQ(CPixelProgram(Assembled(kRuleFadeProgram)).Attributes(), bits({t0, t0 + 1, t1, t1 + 1}));
    // The blue of the displaced coordinate is worked out but never read.
    EXPECT_EQ(CPixelProgram(Assembled(kStaticNoiseProgram)).Attributes(), bits({t0, t0 + 1, t1, t1 + 1}));
    // A write that a later one covers, a masked-off component, a swizzle and cnd's alpha of version 1.1.
    EXPECT_EQ(
        CPixelProgram(Assembled("ps.1.1\nmov r0, v1\nmov r1.b, v0.x\ncnd r0, r1, v0, c0\n")).Attributes(),
        bits({kAttributeDiffuse, kAttributeDiffuse + 1, kAttributeDiffuse + 2, kAttributeDiffuse + 3}));
    EXPECT_EQ(CPixelProgram(Assembled("ps.1.4\ndp3 r0, t2, v0.wzyx\n")).Attributes(),
              bits({kAttributeTexCoord + 8, kAttributeTexCoord + 9, kAttributeTexCoord + 10,
                    kAttributeDiffuse + 3, kAttributeDiffuse + 2, kAttributeDiffuse + 1}));
}

// The three programs drawn through the device on random targets, with their kernels and with every pixel
// through the interpreter and blended one by one.
class PixelProgramDrawTest : public GpuTest {
protected:
    struct Vertex {
        float x, y, z, rhw;
        float coords[4][2];
    };

    void SetUp() override {
        GpuTest::SetUp();
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetVertexShader(Fvf::XyzRhw | (4u << Fvf::TexCountShift));
    }

    void TearDown() override {
        device->UseKernels(&BestKernels());
        for (CTexture* texture : m_Textures) {
            texture->Release();
        }
        GpuTest::TearDown();
    }

    void RandomTextures(CRandomState& state) {
        for (std::uint32_t stage = 0; stage < 4; ++stage) {
            const int width = 1 << state.Below(6), height = 1 << state.Below(6);
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
            for (std::uint32_t& texel : texels) {
                texel = state.Random()();
            }
            m_Textures.push_back(MakeTexture(width, height, texels,
                                             state.Below(3) == 0 ? Format::X8R8G8B8 : Format::A8R8G8B8));
            device->SetTexture(stage, m_Textures.back());
            device->SetTextureStageState(stage, StageState::AddressU,
                                         state.Below(2) == 0 ? Address::Wrap : Address::Clamp);
            device->SetTextureStageState(stage, StageState::AddressV,
                                         state.Below(2) == 0 ? Address::Wrap : Address::Clamp);
            const std::uint32_t filter = state.Below(2) == 0 ? Filter::Point : Filter::Linear;
            device->SetTextureStageState(stage, StageState::MinFilter, filter);
            device->SetTextureStageState(stage, StageState::MagFilter, filter);
        }
    }

    // A quad over the target, texel-aligned as the engine draws or turned and in perspective.
    std::vector<Vertex> RandomQuad(CRandomState& state) {
        const bool aligned = state.Below(2) == 0;
        std::vector<Vertex> quad(4);
        for (int i = 0; i < 4; ++i) {
            const float cx = static_cast<float>(i % 2), cy = static_cast<float>(i / 2);
            Vertex& v = quad[static_cast<std::size_t>(i)];
            v.x = aligned ? cx * 16 - 0.5f : state.Uniform(-4, 20);
            v.y = aligned ? cy * 16 - 0.5f : state.Uniform(-4, 20);
            v.z = 0;
            v.rhw = aligned ? 1.0f : state.Uniform(0.5f, 2.0f);
            for (auto& coords : v.coords) {
                coords[0] = aligned ? cx : state.Uniform(-0.5f, 1.5f);
                coords[1] = aligned ? cy : state.Uniform(-0.5f, 1.5f);
            }
        }
        return quad;
    }

    std::vector<std::uint32_t> DrawOn(const std::vector<std::uint32_t>& before, const Kernels* kernels,
                                      const std::vector<Vertex>& quad) {
        CSurface* target = nullptr;
        device->GetRenderTarget(&target);
        CSurface* image = nullptr;
        device->CreateImageSurface(16, 16, Format::X8R8G8B8, &image);
        LockedRect locked;
        image->LockRect(&locked, nullptr, 0);
        std::memcpy(locked.pBits, before.data(), before.size() * 4);
        image->UnlockRect();
        device->CopyRects(image, nullptr, 0, target, nullptr);
        image->Release();
        target->Release();
        device->UseKernels(kernels);
        EXPECT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad.data(), sizeof(Vertex)),
                  Result::Ok);
        return ReadTarget();
    }

    std::vector<CTexture*> m_Textures;
};

TEST_F(PixelProgramDrawTest, DrawsAsTheInterpreterWithEveryBlendPairTheProgramsUse) {
    const std::uint32_t pairs[][2] = {
        {Blend::SrcAlpha, Blend::InvSrcAlpha}, {Blend::One, Blend::Zero}, {Blend::One, Blend::One}};
    CRandomState state(5);
    for (const EngineProgram& engine : kEnginePrograms) {
        SCOPED_TRACE(engine.name);
        std::uint32_t handle = 0;
        const std::string text = engine.text;
        CBuffer* compiled = nullptr;
        ASSERT_EQ(AssembleShader(text.c_str(), static_cast<std::uint32_t>(text.size()), 0, nullptr, &compiled,
                                 nullptr),
                  Result::Ok);
        ASSERT_EQ(device->CreatePixelShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()),
                                            &handle),
                  Result::Ok);
        compiled->Release();
        device->SetPixelShader(handle);
        for (int run = 0; run < 24; ++run) {
            RandomTextures(state);
            Vector4 constants[kPixelShaderConstants];
            state.Fill(constants);
            device->SetPixelShaderConstant(0, constants, kPixelShaderConstants);
            const auto& pair = pairs[run % 3];
            device->SetRenderState(RenderState::SrcBlend, pair[0]);
            device->SetRenderState(RenderState::DestBlend, pair[1]);
            std::vector<std::uint32_t> before(256);
            for (std::uint32_t& pixel : before) {
                pixel = state.Random()();
            }
            const std::vector<Vertex> quad = RandomQuad(state);
            const auto expected = DrawOn(before, nullptr, quad);
            const auto actual = DrawOn(before, &BestKernels(), quad);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_LE(ChannelDifference(actual[i], expected[i]), engine.tolerance)
                    << "run " << run << ", pixel " << i << std::hex << ": " << actual[i] << " for "
                    << expected[i];
            }
        }
        device->SetPixelShader(0);
        device->DeletePixelShader(handle);
    }
}

} // namespace
} // namespace Platform::Gpu
