// Pixel programs on their kernels against the interpreter: the engine's three programs on random textures,
// constants, coordinates and sampler states, and drawn through the device with the blend pairs they use.
#include "platform/gpu/PixelProgram.h"

#include "platform/gpu/Assembler.h"
#include "platform/gpu/Blending.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Raster.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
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
        case 6:
            return (static_cast<float>(Below(510)) + 0.5f) /
                   510.0f; // the rule fade's alpha rounds either way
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

    // Textures of the formats, sizes and address modes the engine draws with, some unbound; half the time
    // all as the row kernels read them (32-bit, point sampled, clamped or repeated at a power of two).
    void Samplers(Sampler* samplers) {
        static constexpr Format kFormats[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                                              Format::A4R4G4B4};
        static constexpr int kSizes[] = {1, 2, 16, 32, 128, 7, 45};
        static constexpr std::uint32_t kModes[] = {Address::Wrap, Address::Clamp, Address::Mirror,
                                                   Address::Border};
        const bool kernel = Below(2) == 0;
        m_Textures.clear();
        for (int s = 0; s < 4; ++s) {
            Sampler& sampler = samplers[s];
            sampler = Sampler{};
            if (!kernel && Below(6) == 0) {
                continue; // unbound: reads white
            }
            auto texture = std::make_unique<CTexels>();
            texture->rect.format = kFormats[Below(kernel ? 2 : 4)];
            texture->rect.width = kSizes[Below(kernel ? 5 : 7)];
            texture->rect.height = kSizes[Below(kernel ? 5 : 7)];
            texture->rect.pitch = texture->rect.width * BytesPerPixel(texture->rect.format);
            texture->bytes.resize(static_cast<std::size_t>(texture->rect.pitch * texture->rect.height));
            for (std::uint8_t& byte : texture->bytes) {
                byte = static_cast<std::uint8_t>(m_Random());
            }
            texture->rect.bits = texture->bytes.data();
            sampler.texture = &texture->rect;
            sampler.addressU = kModes[Below(kernel ? 2 : 4)];
            sampler.addressV = kModes[Below(kernel ? 2 : 4)];
            sampler.borderColor = m_Random();
            sampler.linear = !kernel && Below(2) == 0;
            m_Textures.push_back(std::move(texture));
        }
    }

    // Each attribute a ramp across the row, as the rasteriser gives it: often one texel per pixel from a
    // texel centre (the engine's quads; now and then every stage so, down one texel row), or through -0.5,
    // 0, 0.5 and 1 exactly, else any rate; now and then with perspective or not a number.
    void Span(PixelSpan* span, const Sampler* samplers) {
        const bool quadRow = Below(2) == 0;
        span->count = Below(2) == 0 ? kMaxSpan : 1 + Below(kMaxSpan);
        span->constantDiffuse = Below(4) == 0;
        span->perspective = nullptr;
        if (Below(4) == 0) {
            for (float& divisor : m_Perspective) {
                divisor = Uniform(0.5f, 2.0f);
            }
            span->perspective = m_Perspective;
        }
        for (int k = 0; k < kAttributeCount; ++k) {
            Ramp& ramp = span->ramps[k];
            const int set = (k - kAttributeTexCoord) / 4;
            const PixelRect* texture = k >= kAttributeTexCoord && set < 4 ? samplers[set].texture : nullptr;
            const float size = texture == nullptr
                                   ? 16.0f
                                   : static_cast<float>(k % 2 == 0 ? texture->width : texture->height);
            ramp = {Uniform(-0.5f, 1.5f), Uniform(-0.05f, 0.05f)};
            if (k < kAttributeTexCoord) {
                ramp = {Uniform(0.0f, 1.0f), Uniform(-0.01f, 0.01f)};
            } else if (quadRow) {
                ramp = {(static_cast<float>(Below(static_cast<int>(size))) + 0.5f) / size,
                        k % 2 == 0 ? 1.0f / size : 0.0f};
            } else if (Below(3) == 0) {
                ramp = {(static_cast<float>(Below(static_cast<int>(size) + 8)) + 0.5f) / size,
                        Below(4) == 0 ? 0.0f : 1.0f / size};
            } else if (Below(2) == 0) {
                ramp = {-0.5f, 1.0f / 32};
            }
            if (Below(40) == 0) {
                ramp.start = std::numeric_limits<float>::quiet_NaN();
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
    float m_Perspective[kMaxSpan];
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
    auto rows = std::make_unique<PixelInputs>();
    auto scratch = std::make_unique<PixelInputs>();
    auto draw = std::make_unique<PixelDraw>();
    PixelSpan span;
    for (const EngineProgram& engine : kEnginePrograms) {
        SCOPED_TRACE(engine.name);
        const CPixelProgram program(Assembled(engine.text));
        ASSERT_TRUE(program.HasKernel());
        CRandomState state(17);
        for (int run = 0; run < 600; ++run) {
            Sampler samplers[kStageCount];
            Vector4 constants[kPixelShaderConstants];
            state.Samplers(samplers);
            state.Fill(constants);
            state.Span(&span, samplers);
            program.Bind(constants, draw.get());
            program.BeginTriangle(samplers, draw.get());
            // The interpreter is given every attribute; the kernels read only those the program needs.
            FillPixelInputs(span, ~std::uint64_t{0} >> (64 - kAttributeCount), rows.get());
            std::uint32_t expected[kMaxSpan];
            RunPixelShader(program.Program(), constants, samplers, *rows, expected);
            for (const Kernels* kernels : kKernelSets) {
                if (kernels == nullptr) {
                    continue; // this processor lacks the instructions
                }
                std::uint32_t actual[kMaxSpan];
                program.Run(*draw, samplers, span, kernels, scratch.get(), actual);
                for (int i = 0; i < span.count; ++i) {
                    ASSERT_LE(ChannelDifference(actual[i], expected[i]), engine.tolerance)
                        << kernels->name << ", run " << run << ", pixel " << i << std::hex << ": "
                        << actual[i] << " for " << expected[i];
                }
            }
        }
    }
}

// Every noise channel value through the displacement kernels: the sign 2 x c / 255 - 1 each works out is
// the scalar kernel's to the bit (held to 0 where negative, so the two axes take opposite scales).
TEST(PixelProgram, DisplaceKernelsWorkEveryNoiseChannelAsTheScalarKernel) {
    const DisplaceConstants constants{{1.0f, -1.0f}, {2.0f, 2.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    std::uint32_t noise[256];
    float u[256], v[256];
    for (int c = 0; c < 256; ++c) {
        noise[c] = 0xFF000000u | static_cast<std::uint32_t>(c) << 16 | static_cast<std::uint32_t>(c) << 8;
        u[c] = v[c] = 0.0f;
    }
    float s[256], t[256];
    ScalarKernels().shader->displace(constants, noise, u, v, 256, s, t);
    for (const Kernels* kernels : kKernelSets) {
        if (kernels == nullptr) {
            continue;
        }
        float ks[256], kt[256];
        kernels->shader->displace(constants, noise, u, v, 256, ks, kt);
        for (int c = 0; c < 256; ++c) {
            ASSERT_EQ(ks[c], s[c]) << kernels->name << ", red " << c;
            ASSERT_EQ(kt[c], t[c]) << kernels->name << ", green " << c;
        }
    }
}

// A random program the assembler accepts: its version's registers, every instruction, source and result
// modifier, swizzle and write mask, defs and co-issues; with version 1.4 a dependent read after phase.
std::string RandomProgram(CRandomState& state) {
    const int minor = state.Below(5);
    const bool version14 = minor == 4;
    const int temps = version14 ? 6 : 2, textures = version14 ? 6 : 4;
    std::string text = "ps.1." + std::to_string(minor) + "\n";
    auto pick = [&](std::initializer_list<const char*> from) {
        return std::string(from.begin()[state.Below(static_cast<int>(from.size()))]);
    };
    auto reg = [&](char kind, int count) { return kind + std::to_string(state.Below(count)); };
    auto source = [&]() {
        std::string name;
        switch (state.Below(8)) {
        case 0:
        case 1:
            name = reg('v', 2);
            break;
        case 2:
        case 3:
            name = reg('c', 8);
            break;
        case 4:
            name = reg('t', textures);
            break;
        default:
            name = reg('r', temps);
            break;
        }
        const int swizzle = state.Below(6);
        if (swizzle == 1) {
            name += "." + pick({"x", "y", "z", "w", "r", "g", "b", "a"});
        } else if (swizzle == 2) {
            for (int c = 0; c < 4; ++c) {
                name += (c == 0 ? "." : "") + pick({"x", "y", "z", "w"});
            }
        } else if (swizzle == 3) {
            name += "." + pick({"xy", "zw", "wzy", "yx"});
        }
        switch (state.Below(12)) {
        case 0:
            return "-" + name;
        case 1:
            return "1-" + name;
        case 2:
            return name + "_bias";
        case 3:
            return "-" + name + "_bias";
        case 4:
            return name + "_bx2";
        case 5:
            return "-" + name + "_bx2";
        case 6:
            return name + "_x2";
        case 7:
            return "-" + name + "_x2";
        default:
            return name;
        }
    };
    auto destination = [&](bool last) {
        std::string name = last ? "r0" : state.Below(8) == 0 ? reg('t', textures) : reg('r', temps);
        if (!last && state.Below(24) == 0) {
            name = reg(state.Below(2) == 0 ? 'v' : 'c', state.Below(2) == 0 ? 2 : 8);
        }
        const int mask = 1 + state.Below(15);
        if (mask != 15) {
            name += ".";
            for (int c = 0; c < 4; ++c) {
                name += (mask & (1 << c)) != 0 ? std::string(1, "rgba"[c]) : "";
            }
        }
        return name;
    };
    if (!version14) {
        for (int stage = 0; stage < textures; ++stage) {
            if (state.Below(2) == 0) {
                text += "tex t" + std::to_string(stage) + "\n";
            }
        }
    } else {
        for (int k = state.Below(3); k > 0; --k) {
            text += pick({"texld ", "texcrd "}) + reg('r', temps) + ", " + reg('t', textures) + "\n";
        }
        if (state.Below(2) == 0) {
            text += "phase\ntexld " + reg('r', temps) + ", " + reg('r', temps) + "\n";
        }
    }
    const int count = 1 + state.Below(8);
    for (int i = 0; i < count; ++i) {
        if (state.Below(10) == 0) {
            text += "def " + reg('c', 8) + ", " + std::to_string(state.Uniform(-2, 2)) + ", " +
                    std::to_string(state.Uniform(-2, 2)) + ", 0.5, -3\n";
        }
        const std::string op = pick({"mov", "add", "sub", "mul", "mad", "dp3", "dp4", "min", "max", "slt",
                                     "sge", "rcp", "rsq", "lrp", "cnd", "cmp"});
        const int sources = op == "mov" || op == "rcp" || op == "rsq"                  ? 1
                            : op == "mad" || op == "lrp" || op == "cnd" || op == "cmp" ? 3
                                                                                       : 2;
        std::string line = (i > 0 && state.Below(8) == 0 ? "+ " : "") + op +
                           pick({"", "", "", "_sat", "_x2", "_x4", "_x8", "_d2", "_d4", "_d8", "_x2_sat"}) +
                           " " + destination(i == count - 1);
        for (int k = 0; k < sources; ++k) {
            line += ", " + source();
        }
        text += line + "\n";
    }
    return text;
}

TEST(PixelProgram, ChainsOfRandomProgramsGiveTheInterpretersPixels) {
    auto rows = std::make_unique<PixelInputs>();
    auto scratch = std::make_unique<PixelInputs>();
    auto draw = std::make_unique<PixelDraw>();
    CRandomState state(31);
    int assembled = 0;
    for (int run = 0; run < 1500; ++run) {
        const std::string text = RandomProgram(state);
        CBuffer* compiled = nullptr;
        if (AssembleShader(text.c_str(), static_cast<std::uint32_t>(text.size()), 0, nullptr, &compiled,
                           nullptr) != Result::Ok) {
            continue;
        }
        ShaderProgram decoded;
        ASSERT_TRUE(DecodeShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()), &decoded));
        compiled->Release();
        ++assembled;
        const CPixelProgram program(std::move(decoded));
        for (int span = 0; span < 3; ++span) {
            Sampler samplers[kStageCount];
            Vector4 constants[kPixelShaderConstants];
            PixelSpan pixels;
            state.Samplers(samplers);
            state.Fill(constants);
            state.Span(&pixels, samplers);
            program.Bind(constants, draw.get());
            program.BeginTriangle(samplers, draw.get());
            FillPixelInputs(pixels, ~std::uint64_t{0} >> (64 - kAttributeCount), rows.get());
            std::uint32_t expected[kMaxSpan];
            RunPixelShader(program.Program(), constants, samplers, *rows, expected);
            for (const Kernels* kernels : kKernelSets) {
                if (kernels == nullptr) {
                    continue;
                }
                std::uint32_t actual[kMaxSpan];
                program.Run(*draw, samplers, pixels, kernels, scratch.get(), actual);
                ASSERT_TRUE(std::equal(actual, actual + pixels.count, expected))
                    << kernels->name << ", run " << run << "\n"
                    << text;
            }
        }
    }
    EXPECT_GT(assembled, 1000);
}

// Texels that differ from their neighbours in every channel.
std::vector<std::uint32_t> HashedTexels(int count) {
    std::vector<std::uint32_t> texels(static_cast<size_t>(count));
    for (std::uint32_t i = 0; i < texels.size(); ++i) {
        texels[i] = i * 0x9E3779B9u;
    }
    return texels;
}

// A texture over texels, side texels a row.
PixelRect TextureOver(std::vector<std::uint32_t>& texels, int side, int tall,
                      Format format = Format::A8R8G8B8, int width = 0) {
    return {format, width == 0 ? side : width, tall, side * 4,
            reinterpret_cast<std::uint8_t*>(texels.data())};
}

// A row as the interpreter colours it: in rows of kMaxSpan pixels along the planes from their first pixels.
std::vector<std::uint32_t> InterpretedRow(const CPixelProgram& program, const PixelDraw& draw,
                                          const Sampler* samplers, const Plane* planes, const PixelRow& row) {
    auto rows = std::make_unique<PixelInputs>();
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(row.count));
    for (int at = 0; at < row.count; at += kMaxSpan) {
        PixelSpan span;
        span.count = std::min(kMaxSpan, row.count - at);
        for (int k = 0; k < kAttributeCount; ++k) {
            span.ramps[k] = {static_cast<float>(planes[k].At(row.x0 + at, row.y)),
                             static_cast<float>(planes[k].dx)};
        }
        program.Run(draw, samplers, span, nullptr, rows.get(), &argb[static_cast<std::size_t>(at)]);
    }
    return argb;
}

// A row longer than the interpreter's rows: the row kernels take each run of kMaxSpan pixels along the
// planes from its first pixel, as the interpreter's rows do.
TEST(PixelProgram, RowKernelsColourLongRowsAsTheInterpretersRowsDo) {
    auto rows = std::make_unique<PixelInputs>();
    auto draw = std::make_unique<PixelDraw>();
    for (const EngineProgram& engine : kEnginePrograms) {
        SCOPED_TRACE(engine.name);
        const CPixelProgram program(Assembled(engine.text));
        CRandomState state(23);
        for (int run = 0; run < 300; ++run) {
            Sampler samplers[kStageCount];
            Vector4 constants[kPixelShaderConstants];
            state.Samplers(samplers);
            state.Fill(constants);
            program.Bind(constants, draw.get());
            program.BeginTriangle(samplers, draw.get());
            Plane planes[kAttributeCount];
            for (int k = kAttributeTexCoord; k < kAttributeCount; ++k) {
                const PixelRect* texture = samplers[(k - kAttributeTexCoord) / 4 % 4].texture;
                const double size =
                    texture == nullptr ? 16.0 : (k % 2 == 0 ? texture->width : texture->height);
                planes[k] = {state.Uniform(-0.5f, 1.0f),
                             state.Below(2) == 0 ? 1.0 / size : state.Uniform(-0.01f, 0.01f),
                             state.Uniform(-0.01f, 0.01f)};
            }
            // Two rows of one triangle, as a draw's follow each other: what a kernel keeps from the first
            // must not colour the second.
            const int x = state.Below(100), count = 1 + state.Below(300);
            for (const int y : {state.Below(50), 50 + state.Below(50)}) {
                const PixelRow row{x, y, count};
                const std::vector<std::uint32_t> expected =
                    InterpretedRow(program, *draw, samplers, planes, row);
                std::vector<std::uint32_t> actual(expected.size());
                for (const Kernels* kernels : kKernelSets) {
                    if (kernels != nullptr && program.RunRow(*draw, planes, row, kernels, actual.data())) {
                        for (std::size_t i = 0; i < actual.size(); ++i) {
                            ASSERT_LE(ChannelDifference(actual[i], expected[i]), engine.tolerance)
                                << kernels->name << ", run " << run << ", row " << y << ", pixel " << i
                                << std::hex << ": " << actual[i] << " for " << expected[i];
                        }
                    }
                }
            }
        }
    }
}

// The blur passes' rows: taps filtered linearly or not, each moved along the row (a pass across) or with
// its rows fixed between two texel rows (a pass down), near the texture's edges too. One tap at a time
// weighs 1, or 1 - 2^-16, which the weighing in 16 bits takes: each filtered read shows exactly.
TEST(PixelProgram, GaussianRowsReadLinearTapsAsTheInterpreterDoes) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    CRandomState state(41);
    constexpr int kSide = 64, kTall = 16;
    std::vector<std::uint32_t> texels(kSide * kTall);
    for (std::uint32_t& texel : texels) {
        texel = state.Random()();
    }
    static constexpr double kRates[] = {1.0, 0.25, 0.9, 1.1, -1.0};
    for (int run = 0; run < 2000 && !HasFailure(); ++run) {
        const PixelRect texture =
            TextureOver(texels, kSide, kTall, state.Below(2) == 0 ? Format::A8R8G8B8 : Format::X8R8G8B8);
        Sampler samplers[kStageCount];
        Vector4 constants[kPixelShaderConstants] = {};
        constants[state.Below(4)].fill(state.Below(2) == 0 ? 1.0f : 65535.0f / 65536.0f);
        Plane planes[kAttributeCount];
        const bool down = state.Below(2) == 0;
        for (int s = 0; s < 4; ++s) {
            samplers[s].texture = &texture;
            samplers[s].linear = s == 0 || state.Below(2) == 0;
            samplers[s].addressU = state.Below(2) == 0 ? Address::Wrap : Address::Clamp;
            samplers[s].addressV = state.Below(2) == 0 ? Address::Wrap : Address::Clamp;
            // Along the row: u at one of the rates in texels per pixel from anywhere, now and then from
            // about 2^16 texels on, where a float holds few fractional bits, from a fraction of few bits
            // (so that the texel coordinates of a rate of one are whole steps apart), or in a later repeat
            // of the texture; v fixed.
            Plane& u = planes[kAttributeTexCoord + 4 * s];
            Plane& v = planes[kAttributeTexCoord + 4 * s + 1];
            const int from = state.Below(8);
            u = {from == 0   ? state.Uniform(1020.0f, 1024.0f)
                 : from == 1 ? (state.Below(kSide) + state.Below(512) / 512.0) / kSide
                 : from == 2 ? state.Uniform(1.0f, 3.0f)
                             : state.Uniform(-0.2f, 1.0f),
                 kRates[state.Below(5)] / kSide, 0.0};
            v = {(state.Below(kTall + 2) - 1 + (down ? state.Uniform(0.0f, 1.0f) : 0.5)) / kTall, 0.0,
                 1.0 / kTall};
        }
        if (run % 4 == 0) {
            // The first tap from up to two texels left of the first texel centre, moving right, beside point
            // taps.
            planes[kAttributeTexCoord] = {state.Uniform(-2.0f, 0.5f) / kSide, kRates[state.Below(4)] / kSide,
                                          0.0};
            for (int s = 1; s < 4; ++s) {
                samplers[s].linear = false;
            }
        }
        program.Bind(constants, draw.get());
        program.BeginTriangle(samplers, draw.get());
        const PixelRow row{state.Below(8), state.Below(4), 1 + state.Below(150)};
        const std::vector<std::uint32_t> expected = InterpretedRow(program, *draw, samplers, planes, row);
        std::vector<std::uint32_t> actual(expected.size());
        for (const Kernels* kernels : kKernelSets) {
            if (kernels != nullptr && program.RunRow(*draw, planes, row, kernels, actual.data())) {
                for (std::size_t i = 0; i < actual.size(); ++i) {
                    ASSERT_EQ(actual[i], expected[i]) << kernels->name << ", run " << run << ", pixel " << i;
                }
            }
        }
    }
}

// Rows starting just below a texel's edge (a point tap's next column, a linear tap's next pair) at one
// texel a pixel or just under, up to a power of two: the coordinate eight pixels on, past it, has fewer bits
// and rounds up to eight texels further, so a read of eight from the first pixel's column must reach one
// texel past eight. Only the first tap filters linearly, as the blur passes draw it.
TEST(PixelProgram, GaussianRowsReadColumnsThatRoundingMovesEightTexelsOn) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    constexpr int kSide = 1024, kTall = 4;
    std::vector<std::uint32_t> texels = HashedTexels(kSide * kTall);
    const PixelRect texture = TextureOver(texels, kSide, kTall);
    const float rates[] = {1.0f, std::nextafter(1.0f, 0.0f), 1.0f - 1.0f / 4096};
    for (int power = 2; power <= 512 && !HasFailure(); power *= 2) {
        for (int edge = std::max(1, power - 7); edge < power; ++edge) {
            for (const bool linear : {false, true}) {
                // A linear tap's column steps where its coordinate less half a texel, in 1/256, rounds
                // to a whole texel.
                const float edgeStart =
                    std::nextafter(static_cast<float>(edge) + (linear ? 0.5f - 1.0f / 512 : 0.0f), 0.0f);
                // And from a coordinate of few fractional bits at one texel a pixel, as a pass down the
                // picture reads across: its columns are consecutive.
                const float fewBits = static_cast<float>(edge) + 0.75f;
                // A texel row's centre, or between two rows, which a linear tap mixes.
                for (const auto& [start, rate, texelRow] :
                     {std::tuple{edgeStart, rates[0], 0.5}, std::tuple{edgeStart, rates[1], 1.3},
                      std::tuple{edgeStart, rates[2], 0.5}, std::tuple{edgeStart, rates[0], 2.7},
                      std::tuple{edgeStart, rates[2], 1.3}, std::tuple{edgeStart, 0.9f, 1.3},
                      std::tuple{fewBits, 1.0f, 0.5}, std::tuple{fewBits, 1.0f, 1.3}}) {
                    Sampler samplers[kStageCount];
                    Plane planes[kAttributeCount];
                    for (int s = 0; s < 4; ++s) {
                        samplers[s].texture = &texture;
                        samplers[s].linear = linear && s == 0;
                        samplers[s].addressU = samplers[s].addressV = Address::Clamp;
                        // Beside a linear tap, point taps at half a texel a pixel read in their
                        // common way.
                        planes[kAttributeTexCoord + 4 * s] =
                            linear && s > 0 ? Plane{0.5 / kSide, 0.5 / kSide, 0.0}
                                            : Plane{static_cast<double>(start) / kSide,
                                                    static_cast<double>(rate) / kSide, 0.0};
                        planes[kAttributeTexCoord + 4 * s + 1] = {texelRow / kTall, 0.0, 0.0};
                    }
                    for (int weighted = 0; weighted < 4; ++weighted) {
                        Vector4 constants[kPixelShaderConstants] = {};
                        constants[weighted].fill(1.0f);
                        program.Bind(constants, draw.get());
                        program.BeginTriangle(samplers, draw.get());
                        const PixelRow row{0, 1, 64};
                        const std::vector<std::uint32_t> expected =
                            InterpretedRow(program, *draw, samplers, planes, row);
                        std::vector<std::uint32_t> actual(expected.size());
                        for (const Kernels* kernels : kKernelSets) {
                            if (kernels != nullptr &&
                                program.RunRow(*draw, planes, row, kernels, actual.data())) {
                                EXPECT_EQ(actual, expected)
                                    << kernels->name << ", edge " << edge << ", rate " << rate << ", row "
                                    << texelRow << (linear ? ", linear" : ", point");
                            }
                        }
                    }
                }
            }
        }
    }
}

// A pass down the picture under the blur's weights (below 1, weighed in 16 bits): the linear first tap at
// one texel a pixel from coordinates of few fractional bits, read with one weight across, on a texel row's
// centre or between two rows, from its first pixel or (left of the first texel centre) its ninth, beside
// point taps; one tap at a time weighs 1 - 2^-16, so each read shows exactly.
TEST(PixelProgram, GaussianRowsReadLinearTapsAtOneTexelAPixelUnderFineWeights) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    constexpr int kSide = 128, kTall = 8;
    std::vector<std::uint32_t> texels = HashedTexels(kSide * kTall);
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        const PixelRect texture = TextureOver(texels, kSide, kTall, format);
        for (const float start : {0.0f, 0.25f, 0.5f, 3.75f, 10.5f + 1.0f / 256, 20.125f}) {
            for (const double texelRow : {0.5, 1.3, 6.9}) {
                for (const int count : {64, 37, 9, 3}) {
                    Sampler samplers[kStageCount];
                    Plane planes[kAttributeCount];
                    for (int s = 0; s < 4; ++s) {
                        samplers[s].texture = &texture;
                        samplers[s].linear = s == 0;
                        samplers[s].addressU = samplers[s].addressV = Address::Clamp;
                        planes[kAttributeTexCoord + 4 * s] = {(start + 2.0 * s) / kSide,
                                                              (s == 3 ? 0.75 : 1.0) / kSide, 0.0};
                        planes[kAttributeTexCoord + 4 * s + 1] = {texelRow / kTall, 0.0, 0.0};
                    }
                    for (int weighted = 0; weighted < 4; ++weighted) {
                        Vector4 constants[kPixelShaderConstants] = {};
                        constants[weighted].fill(65535.0f / 65536.0f);
                        program.Bind(constants, draw.get());
                        program.BeginTriangle(samplers, draw.get());
                        const PixelRow row{0, 2, count};
                        const std::vector<std::uint32_t> expected =
                            InterpretedRow(program, *draw, samplers, planes, row);
                        std::vector<std::uint32_t> actual(expected.size());
                        for (const Kernels* kernels : kKernelSets) {
                            if (kernels != nullptr &&
                                program.RunRow(*draw, planes, row, kernels, actual.data())) {
                                EXPECT_EQ(actual, expected)
                                    << kernels->name << ", format " << static_cast<int>(format) << ", from "
                                    << start << ", row " << texelRow << ", " << count << " pixels, tap "
                                    << weighted;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Point taps reading windows of eight along a later repeat of a repeated texture, and up to the last
// column of a clamped one on its last row.
TEST(PixelProgram, GaussianRowsReadRepeatsAndTheLastColumns) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    constexpr int kSide = 64, kTall = 4;
    std::vector<std::uint32_t> texels = HashedTexels(kSide * kTall);
    struct Case {
        std::uint32_t address;
        float start; // in texels
        float rate;
        int count;
        int width; // below kSide: clamped textures of other widths than powers of two
    };
    const Case cases[] = {
        {Address::Wrap, 64.5f, 0.5f, 64, kSide},   {Address::Wrap, 131.25f, 0.9f, 40, kSide},
        {Address::Wrap, 200.0f, 0.75f, 20, kSide}, {Address::Clamp, 20.5f, 0.6f, 64, kSide},
        {Address::Clamp, 40.1f, 0.99f, 23, kSide}, {Address::Clamp, 50.3f, 0.25f, 50, kSide},
        {Address::Clamp, 20.5f, 0.6f, 64, 60},     {Address::Clamp, 10.1f, 0.99f, 40, 45}};
    for (const Case& c : cases) {
        const PixelRect texture = TextureOver(texels, kSide, kTall, Format::A8R8G8B8, c.width);
        Sampler samplers[kStageCount];
        Plane planes[kAttributeCount];
        for (int s = 0; s < 4; ++s) {
            samplers[s].texture = &texture;
            samplers[s].addressU = c.address;
            samplers[s].addressV = Address::Clamp;
            planes[kAttributeTexCoord + 4 * s] = {(c.start + s) / c.width, c.rate / c.width, 0.0};
            planes[kAttributeTexCoord + 4 * s + 1] = {(kTall - 0.5) / kTall, 0.0, 0.0};
        }
        for (int weighted = 0; weighted < 4; ++weighted) {
            Vector4 constants[kPixelShaderConstants] = {};
            constants[weighted].fill(1.0f);
            program.Bind(constants, draw.get());
            program.BeginTriangle(samplers, draw.get());
            const PixelRow row{0, 0, c.count};
            const std::vector<std::uint32_t> expected = InterpretedRow(program, *draw, samplers, planes, row);
            std::vector<std::uint32_t> actual(expected.size());
            for (const Kernels* kernels : kKernelSets) {
                if (kernels != nullptr && program.RunRow(*draw, planes, row, kernels, actual.data())) {
                    EXPECT_EQ(actual, expected) << kernels->name << " from " << c.start << " at " << c.rate;
                }
            }
        }
    }
}

// Rows of several runs, which are set up together when the row's ends show every run reading windowed:
// from the texture's left edge to near its right one, from a column of a later repeat, at rates close to
// seven texels in eight pixels, down the rows and from the right of column 0. Others show a run that does
// not: one starting left of the texture, one ending past it or crossing into the next repeat, one at one
// texel a pixel, rows from left of column 0 or moving down across, and u falling by less than a float holds.
TEST(PixelProgram, GaussianRowsOfManyRunsReadEachRunAsItsOwn) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    constexpr int kSide = 256, kTall = 4;
    std::vector<std::uint32_t> texels = HashedTexels(kSide * kTall);
    const PixelRect texture = TextureOver(texels, kSide, kTall);
    struct Case {
        std::uint32_t address;
        double start; // in texels, at column 0 of row 0
        double rate;  // texels a pixel
        double down;  // texels a row across, and (vDx) texel rows a pixel down
        double vDx;
        PixelRow row;
    };
    const Case cases[] = {{Address::Clamp, 0.0, 243.0 / 300, 0.0, 0.0, {0, 1, 300}},
                          {Address::Clamp, 1.5, 0.99, 0.0, 0.0, {37, 2, 200}},
                          {Address::Clamp, 10.25, 0.5, 0.37, 0.0, {5, 3, 128}},
                          {Address::Clamp, 40.0, 7.0 / 8, 0.0, 0.0, {0, 0, 65}},
                          {Address::Wrap, 300.0, 0.3, 0.0, 0.0, {12, 1, 250}},
                          {Address::Clamp, -0.01, 0.5, 0.0, 0.0, {0, 0, 200}},
                          {Address::Clamp, 10.0, 0.9, 0.0, 0.0, {0, 0, 300}},
                          {Address::Wrap, 200.0, 0.5, 0.0, 0.0, {0, 0, 300}},
                          {Address::Clamp, 3.75, 1.0, 0.0, 0.0, {0, 0, 200}},
                          {Address::Clamp, 30.0, 0.5, 0.0, 0.0, {-20, 0, 200}},
                          {Address::Clamp, 20.0, 0.5, 0.0, 0.3 / kTall, {0, 0, 150}},
                          {Address::Clamp, 20.0, -1e-300, 0.0, 0.0, {0, 0, 150}}};
    for (const Case& c : cases) {
        Sampler samplers[kStageCount];
        Plane planes[kAttributeCount];
        for (int s = 0; s < 4; ++s) {
            samplers[s].texture = &texture;
            samplers[s].addressU = c.address;
            samplers[s].addressV = Address::Clamp;
            planes[kAttributeTexCoord + 4 * s] = {(c.start + s) / kSide, c.rate / kSide, c.down / kSide};
            planes[kAttributeTexCoord + 4 * s + 1] = {1.5 / kTall, c.vDx, 0.0};
        }
        for (int weighted = 0; weighted < 4; ++weighted) {
            Vector4 constants[kPixelShaderConstants] = {};
            constants[weighted].fill(1.0f);
            program.Bind(constants, draw.get());
            program.BeginTriangle(samplers, draw.get());
            const std::vector<std::uint32_t> expected =
                InterpretedRow(program, *draw, samplers, planes, c.row);
            std::vector<std::uint32_t> actual(expected.size());
            for (const Kernels* kernels : kKernelSets) {
                if (kernels != nullptr && program.RunRow(*draw, planes, c.row, kernels, actual.data())) {
                    EXPECT_EQ(actual, expected) << kernels->name << " from " << c.start << " at " << c.rate
                                                << ", from column " << c.row.x0 << ", tap " << weighted;
                }
            }
        }
    }
}

// Rows of a triangle one after another, most from one column, whose taps' u does not change down: a row
// from the column of the row before takes its reads again, as far as the longest row from there so far.
// Rows shorter and longer than that, on other texel rows, in a later repeat, up to the last columns, without
// alpha, stored and added; a row from another column between them, rows longer than what is kept, a row
// below the texture, held to its last texel row, and a row longer than all, which may pass its right edge;
// and taps whose u does change down, whose reads are not kept.
TEST(PixelProgram, GaussianRowsFromOneColumnDownATriangleReadAsEachRowAlone) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    CRandomState state(71);
    constexpr int kSide = 256, kTall = 16, kColumn = 3;
    std::vector<std::uint32_t> texels = HashedTexels(kSide * kTall);
    struct Case {
        std::uint32_t address;
        Format format;
        double start; // in texels, at kColumn
        double rate;  // texels a pixel
        double down;  // texels a row
        int longest;
        RowWrite write;
    };
    const Case cases[] = {{Address::Clamp, Format::A8R8G8B8, 2.25, 0.9, 0.0, 270, {true, 0xFF000000u}},
                          {Address::Wrap, Format::A8R8G8B8, 300.5, 0.6, 0.0, 200, {true, 0}},
                          {Address::Clamp, Format::X8R8G8B8, 10.0, 0.81, 0.0, 300, {}},
                          {Address::Clamp, Format::A8R8G8B8, 1.0, 0.1, 0.0, 2100, {}},
                          {Address::Clamp, Format::A8R8G8B8, 20.0, 0.5, 0.37, 200, {}}};
    for (const Case& c : cases) {
        const PixelRect texture = TextureOver(texels, kSide, kTall, c.format);
        Sampler samplers[kStageCount];
        Plane planes[kAttributeCount];
        for (int s = 0; s < 4; ++s) {
            samplers[s].texture = &texture;
            samplers[s].addressU = c.address;
            samplers[s].addressV = Address::Clamp;
            planes[kAttributeTexCoord + 4 * s] = {(c.start + 0.5 * s - kColumn * c.rate) / kSide,
                                                  c.rate / kSide, c.down / kSide};
            planes[kAttributeTexCoord + 4 * s + 1] = {0.5 / kTall, 0.0, 1.0 / kTall};
        }
        const int most = c.longest;
        const PixelRow rows[] = {{kColumn, 0, most / 4},     {kColumn, 1, most * 2 / 3},
                                 {kColumn, 2, 64},           {kColumn, 3, 9},
                                 {kColumn, 4, most},         {kColumn + 5, 5, most / 2},
                                 {kColumn, 6, most / 2 + 1}, {kColumn, 7, most / 2 + 9},
                                 {kColumn, 8, most - 3},     {kColumn, 9, 70},
                                 {kColumn, 20, most / 2},    {kColumn, 10, most + 40}};
        for (const float weight : {65535.0f / 65536.0f, 1.0f}) {
            for (int weighted = 0; weighted < 4; ++weighted) {
                Vector4 constants[kPixelShaderConstants] = {};
                constants[weighted].fill(weight);
                program.Bind(constants, draw.get());
                std::vector<std::uint32_t> colours[std::size(rows)], there[std::size(rows)];
                for (std::size_t r = 0; r < std::size(rows); ++r) {
                    colours[r] = InterpretedRow(program, *draw, samplers, planes, rows[r]);
                    there[r].resize(colours[r].size());
                    for (std::uint32_t& pixel : there[r]) {
                        pixel = state.Random()();
                    }
                }
                for (const Kernels* kernels : kKernelSets) {
                    program.BeginTriangle(samplers, draw.get());
                    program.BindPlanes(planes, draw.get());
                    for (std::size_t r = 0; r < std::size(rows) && kernels != nullptr; ++r) {
                        std::vector<std::uint32_t> actual = there[r];
                        if (!program.RunRow(*draw, planes, rows[r], kernels, actual.data(), c.write)) {
                            continue;
                        }
                        for (std::size_t i = 0; i < actual.size(); ++i) {
                            const std::uint32_t expected =
                                c.write.add ? BlendPixel(Blend::One, Blend::One, BlendOp::Add, colours[r][i],
                                                         there[r][i] | c.write.destinationAlpha)
                                            : colours[r][i];
                            ASSERT_EQ(actual[i], expected)
                                << kernels->name << " from " << c.start << " at " << c.rate << ", tap "
                                << weighted << " weighing " << weight << ", row " << r << ", pixel " << i;
                        }
                    }
                }
            }
        }
    }
}

// The blur's own weights (0 .. 1) and weights close to 1, whose sums pass 255, put into a row of random
// pixels: stored, or added with each channel held to 255 as ONE / ONE blending adds, with and without the
// target's alpha, and with an alpha of another kind or-ed in.
TEST(PixelProgram, GaussianRowsWithWeightsOfZeroToOneStoreOrAddAsTheBlendDoes) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    CRandomState state(59);
    for (int run = 0; run < 600 && !HasFailure(); ++run) {
        Sampler samplers[kStageCount];
        state.Samplers(samplers);
        Vector4 constants[kPixelShaderConstants] = {};
        for (int k = 0; k < 4; ++k) {
            for (float& c : constants[k]) {
                c = state.Below(3) == 0 ? state.Uniform(0.99f, 0.99997f) : state.Uniform(0.0f, 0.4f);
            }
        }
        program.Bind(constants, draw.get());
        ASSERT_TRUE(draw->weights.unsignedFine);
        program.BeginTriangle(samplers, draw.get());
        Plane planes[kAttributeCount];
        for (int k = kAttributeTexCoord; k < kAttributeCount; ++k) {
            const PixelRect* texture = samplers[(k - kAttributeTexCoord) / 4 % 4].texture;
            const double size = texture == nullptr ? 16.0 : (k % 2 == 0 ? texture->width : texture->height);
            planes[k] = {state.Uniform(-0.2f, 1.0f),
                         state.Below(2) == 0 ? 0.97 / size : state.Uniform(-0.01f, 0.01f), 0.0};
        }
        const PixelRow row{state.Below(100), state.Below(50), 1 + state.Below(200)};
        const std::vector<std::uint32_t> colours = InterpretedRow(program, *draw, samplers, planes, row);
        // Alpha or-ed into the target's pixels: none, all (a target without alpha), or any other.
        static constexpr std::uint32_t kAlphas[] = {0u, 0xFF000000u, 0x5A000000u};
        const RowWrite write{state.Below(2) == 0, kAlphas[state.Below(3)]};
        std::vector<std::uint32_t> there(colours.size());
        for (std::uint32_t& pixel : there) {
            pixel = state.Random()();
        }
        for (const Kernels* kernels : kKernelSets) {
            std::vector<std::uint32_t> actual = there;
            if (kernels == nullptr || !program.RunRow(*draw, planes, row, kernels, actual.data(), write)) {
                continue;
            }
            for (std::size_t i = 0; i < actual.size(); ++i) {
                const std::uint32_t expected = write.add
                                                   ? BlendPixel(Blend::One, Blend::One, BlendOp::Add,
                                                                colours[i], there[i] | write.destinationAlpha)
                                                   : colours[i];
                ASSERT_LE(ChannelDifference(actual[i], expected), 1)
                    << kernels->name << ", run " << run << ", pixel " << i << std::hex << ": " << actual[i]
                    << " for " << expected;
            }
        }
    }
}

// Triangles bound to their planes in turns, as a thread draws them, each row among rows given planes of
// their own: every row as the same row given its planes.
TEST(PixelProgram, GaussianRowsOfBoundTrianglesAsRowsGivenTheirPlanes) {
    const CPixelProgram program(Assembled(kGaussianProgram));
    auto draw = std::make_unique<PixelDraw>();
    CRandomState state(67);
    constexpr int kSide = 64, kTall = 16;
    std::vector<std::uint32_t> texels(kSide * kTall);
    for (std::uint32_t& texel : texels) {
        texel = state.Random()();
    }
    const PixelRect texture = TextureOver(texels, kSide, kTall);
    Sampler samplers[kStageCount];
    for (int s = 0; s < 4; ++s) {
        samplers[s].texture = &texture;
        samplers[s].linear = s == 0;
        samplers[s].addressU = samplers[s].addressV = Address::Clamp;
    }
    Vector4 constants[kPixelShaderConstants] = {};
    for (int k = 0; k < 4; ++k) {
        constants[k].fill(0.25f);
    }
    program.Bind(constants, draw.get());
    // Two triangles' planes, and copies of them at other places: given those, RunRow binds nothing.
    Plane triangles[2][kAttributeCount], copies[2][kAttributeCount];
    for (auto& planes : triangles) {
        for (int s = 0; s < 4; ++s) {
            planes[kAttributeTexCoord + 4 * s] = {state.Uniform(0.0f, 0.5f), 0.9 / kSide, 0.0};
            planes[kAttributeTexCoord + 4 * s + 1] = {state.Uniform(0.0f, 0.2f), 0.0, 0.7 / kTall};
        }
    }
    std::copy(&triangles[0][0], &triangles[0][0] + 2 * kAttributeCount, &copies[0][0]);
    int compared = 0;
    for (int turn = 0; turn < 6; ++turn) {
        const Plane* planes = triangles[turn % 2];
        program.BeginTriangle(samplers, draw.get());
        program.BindPlanes(planes, draw.get());
        for (const Kernels* kernels : kKernelSets) {
            // The triangle's rows one after another, then each given its planes.
            std::vector<std::uint32_t> actual[4];
            for (int y = 0; y < 4 && kernels != nullptr; ++y) {
                actual[y].resize(40);
                if (!program.RunRow(*draw, planes, {y, y, 40}, kernels, actual[y].data())) {
                    actual[y].clear();
                }
            }
            for (int y = 0; y < 4; ++y) {
                std::vector<std::uint32_t> expected(40);
                if (!actual[y].empty()) {
                    ASSERT_TRUE(
                        program.RunRow(*draw, copies[turn % 2], {y, y, 40}, kernels, expected.data()));
                    ASSERT_EQ(actual[y], expected) << kernels->name << ", turn " << turn << ", row " << y;
                    ++compared;
                }
            }
        }
    }
    EXPECT_TRUE(compared > 0 || Avx2Kernels() == nullptr);
}

// Progress on a rounding edge: the alpha of some rule levels rounds up, of others down, so the fade's alpha
// is no shifted copy of the level and its table is read.
TEST(PixelProgram, RuleFadeReadsItsAlphaTableWhenNoShiftGivesIt) {
    const CPixelProgram program(Assembled(kRuleFadeProgram));
    auto draw = std::make_unique<PixelDraw>();
    Vector4 constants[kPixelShaderConstants] = {};
    for (int k = 0; k < 510 && !HasFailure(); ++k) {
        constants[0].fill((static_cast<float>(k) + 0.5f) / 510.0f);
        program.Bind(constants, draw.get());
        if (draw->ruleAlpha.shifted) {
            continue;
        }
        std::vector<std::uint32_t> picture(64 * 4), rule(64 * 4);
        for (std::uint32_t i = 0; i < picture.size(); ++i) {
            picture[i] = i * 0x01030507u;
            rule[i] = i << 24;
        }
        Sampler samplers[kStageCount];
        const PixelRect rects[2] = {
            {Format::A8R8G8B8, 64, 4, 256, reinterpret_cast<std::uint8_t*>(picture.data())},
            {Format::A8R8G8B8, 64, 4, 256, reinterpret_cast<std::uint8_t*>(rule.data())}};
        for (int stage = 0; stage < 2; ++stage) {
            samplers[stage].texture = &rects[stage];
            samplers[stage].addressU = samplers[stage].addressV = Address::Clamp;
        }
        PixelSpan span;
        span.count = kMaxSpan;
        for (int set = 0; set < 2; ++set) {
            span.ramps[kAttributeTexCoord + 4 * set] = {0.5f / 64, 1.0f / 64};
            span.ramps[kAttributeTexCoord + 4 * set + 1] = {static_cast<float>(k % 4 + 0.5) / 4, 0.0f};
        }
        program.BeginTriangle(samplers, draw.get());
        auto rows = std::make_unique<PixelInputs>();
        FillPixelInputs(span, program.Attributes(), rows.get());
        std::uint32_t expected[kMaxSpan], actual[kMaxSpan];
        RunPixelShader(program.Program(), constants, samplers, *rows, expected);
        for (const Kernels* kernels : kKernelSets) {
            if (kernels != nullptr) {
                program.Run(*draw, samplers, span, kernels, rows.get(), actual);
                EXPECT_TRUE(std::equal(actual, actual + kMaxSpan, expected)) << kernels->name << " at " << k;
            }
        }
    }
}

// The rule fade as the engine draws it: picture and rule read at the same coordinates on textures of one
// size and addressing, which may differ in alpha; rows inside them, repeating or running off their edges,
// some longer than eight runs.
TEST(PixelProgram, RuleFadeOnTheSameCoordinatesReadsEachTexture) {
    const CPixelProgram program(Assembled(kRuleFadeProgram));
    auto draw = std::make_unique<PixelDraw>();
    std::mt19937 random(41);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    for (int run = 0; run < 200; ++run) {
        const int width = 8 << below(4), height = 1 << below(5);
        std::vector<std::uint32_t> texels[2];
        PixelRect rects[2];
        Sampler samplers[kStageCount];
        const std::uint32_t address = below(2) == 0 ? Address::Wrap : Address::Clamp;
        for (int stage = 0; stage < 2; ++stage) {
            texels[stage].resize(static_cast<std::size_t>(width * height));
            for (std::uint32_t& texel : texels[stage]) {
                texel = random();
            }
            rects[stage] = {below(2) == 0 ? Format::X8R8G8B8 : Format::A8R8G8B8, width, height, width * 4,
                            reinterpret_cast<std::uint8_t*>(texels[stage].data())};
            samplers[stage].texture = &rects[stage];
            samplers[stage].addressU = samplers[stage].addressV = address;
        }
        Vector4 constants[kPixelShaderConstants] = {};
        constants[0].fill(static_cast<float>(below(256)) / 255.0f);
        program.Bind(constants, draw.get());
        program.BeginTriangle(samplers, draw.get());
        Plane planes[kAttributeCount];
        const double start = below(2) == 0 ? (below(width) + 0.5) / width : below(200) / 100.0 - 0.5;
        const double step = below(2) == 0 ? 1.0 / width : below(100) / 10000.0;
        for (int set = 0; set < 2; ++set) {
            planes[kAttributeTexCoord + 4 * set] = {start, step, 0.0};
            planes[kAttributeTexCoord + 4 * set + 1] = {below(3) / 2.0 - 0.25, 0.0, 1.0 / height};
        }
        const PixelRow row{below(100), below(2 * height), 1 + below(1100)};
        const std::vector<std::uint32_t> expected = InterpretedRow(program, *draw, samplers, planes, row);
        std::vector<std::uint32_t> actual(expected.size());
        for (const Kernels* kernels : kKernelSets) {
            if (kernels != nullptr && program.RunRow(*draw, planes, row, kernels, actual.data())) {
                ASSERT_EQ(actual, expected) << kernels->name << ", run " << run;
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
// through the interpreter and blended one by one. The target is wide enough for rows of several runs.
class PixelProgramDrawTest : public GpuTest {
protected:
    struct Vertex {
        float x, y, z, rhw;
        float coords[4][2];
    };

    void SetUp() override {
        GpuTest::SetUp();
        OpenTarget(150, 8);
    }

    // A new device on a target of that size.
    void OpenTarget(int width, int height) {
        m_Width = width;
        m_Height = height;
        Close();
        Open(m_Width, m_Height);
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
            v.x = aligned ? cx * m_Width - 0.5f : state.Uniform(-40, m_Width + 40);
            v.y = aligned ? cy * m_Height - 0.5f : state.Uniform(-4, m_Height + 4);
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
        device->CreateImageSurface(static_cast<std::uint32_t>(m_Width), static_cast<std::uint32_t>(m_Height),
                                   Format::X8R8G8B8, &image);
        LockedRect locked;
        image->LockRect(&locked, nullptr, 0);
        for (int y = 0; y < m_Height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        &before[static_cast<std::size_t>(y * m_Width)],
                        static_cast<std::size_t>(m_Width) * 4);
        }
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
    int m_Width = 0;
    int m_Height = 0;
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
            std::vector<std::uint32_t> before(static_cast<std::size_t>(m_Width * m_Height));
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

// The static noise as the effects draw it, its noise along the rows or turned to run down the columns (a
// noise row a pixel), strong enough to move the reads far up and down: the picture lies in a texture wide
// enough that its rows are padded past the width. Along the rows the noise is random, or ramps of red as the
// effects write them (neighbouring reads close together) with stretches of other greens (reads from other
// rows). Down the columns the noise rows may also be three pixels across, their edges where a pixel's
// coordinate rounds either way: rows whose runs start apart round them apart. Half the draws read the picture
// as opaque.
TEST_F(PixelProgramDrawTest, StaticNoiseAlongRowsOrDownColumnsReadsAsTheInterpreter) {
    // Rows longer than the pieces the kernel is handed, a triangle's rows in several bands.
    OpenTarget(600, 20);
    CBuffer* compiled = nullptr;
    ASSERT_EQ(AssembleShader(kStaticNoiseProgram,
                             static_cast<std::uint32_t>(std::strlen(kStaticNoiseProgram)), 0, nullptr,
                             &compiled, nullptr),
              Result::Ok);
    std::uint32_t handle = 0;
    ASSERT_EQ(
        device->CreatePixelShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()), &handle),
        Result::Ok);
    compiled->Release();
    device->SetPixelShader(handle);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    CRandomState state(31);
    constexpr int kPictureWidth = 1024, kPictureHeight = 64, kNoiseSide = 256;
    std::vector<std::uint32_t> picture(kPictureWidth * kPictureHeight);
    for (std::uint32_t& texel : picture) {
        texel = state.Random()();
    }
    // The same texels opaque too: their alpha bytes read as 255.
    CTexture* pictures[2];
    for (const int opaque : {0, 1}) {
        m_Textures.push_back(MakeTexture(kPictureWidth, kPictureHeight, picture,
                                         opaque == 1 ? Format::X8R8G8B8 : Format::A8R8G8B8));
        pictures[opaque] = m_Textures.back();
    }
    for (const int kind : {0, 1, 2, 3, 4}) {
        // 3: down columns, both channels random and the noise rows slanting down the screen.
        const bool slanted = kind == 3, thirds = kind == 4, columns = kind == 1 || slanted || thirds;
        const bool ramps = kind == 2;
        SCOPED_TRACE(thirds    ? "down columns, a noise row three pixels across"
                     : slanted ? "slanted down columns"
                     : columns ? "down columns"
                     : ramps   ? "ramps along rows"
                               : "along rows");
        std::vector<std::uint32_t> noise(kNoiseSide * kNoiseSide);
        for (std::uint32_t& texel : noise) {
            texel = 0x80808080u + (static_cast<std::uint32_t>(state.Below(255) - 127) << (columns ? 8 : 16));
            if (slanted) {
                texel += static_cast<std::uint32_t>(state.Below(255) - 127) << 16;
            }
        }
        for (std::size_t i = 0; ramps && i < noise.size();) {
            const int j = state.Below(100);
            const std::uint32_t green =
                state.Below(4) == 0 ? static_cast<std::uint32_t>(state.Below(256)) : 0x80u;
            for (int k = j; k >= -j && i < noise.size(); --k, ++i) {
                noise[i] = 0x80008080u + (static_cast<std::uint32_t>(0x80 + k) << 16) + (green << 8);
            }
        }
        m_Textures.push_back(MakeTexture(kNoiseSide, kNoiseSide, noise, Format::A8R8G8B8));
        device->SetTexture(1, m_Textures.back());
        for (int run = 0; run < 8; ++run) {
            // The last runs draw a quad of odd size cut by the target's left, top and right edges: its rows
            // start at the edge or along the diagonal, and its last band is partial.
            const bool cut = run >= 6;
            device->SetTexture(0, pictures[run / 2 % 2]);
            const float left = cut ? -37.25f : -0.5f, top = cut ? -3.5f : -0.5f;
            const float right =
                cut ? static_cast<float>(m_Width) + 12.75f : static_cast<float>(m_Width) - 0.5f;
            const float bottom =
                cut ? static_cast<float>(m_Height) - 7.25f : static_cast<float>(m_Height) - 0.5f;
            for (std::uint32_t stage = 0; stage < 2; ++stage) {
                const std::uint32_t mode = run % 2 == 0 ? Address::Wrap : Address::Clamp;
                device->SetTextureStageState(stage, StageState::AddressU, stage == 1 ? Address::Wrap : mode);
                device->SetTextureStageState(stage, StageState::AddressV, stage == 1 ? Address::Wrap : mode);
            }
            const float strength = state.Uniform(0.05f, 0.5f);
            const float constants[4][4] = {{strength, strength, strength, strength},
                                           {state.Uniform(0.3f, 1.0f), state.Uniform(0.3f, 1.0f), 0, 0},
                                           {},
                                           {1.0f / kPictureWidth, 1.0f / kPictureHeight, 0, 0}};
            device->SetPixelShaderConstant(0, constants, 4);
            std::vector<Vertex> quad(4);
            // Two runs start the picture at its corner: its ramps are then worked out without rounding, and
            // a band may walk a row's runs as one wherever the noise's ramps allow it.
            const bool corner = run == 1 || run == 2;
            const float u0 = corner ? 0.0f : state.Uniform(0, 0.5f),
                        v0 = corner ? 0.0f : state.Uniform(0, 0.5f);
            // Two runs split the quad on its other diagonal: the lower triangle's rows then start together at
            // the left edge, in full bands and in the last, partial one.
            const bool otherDiagonal = run == 3 || run == 4;
            for (int i = 0; i < 4; ++i) {
                const float cx = static_cast<float>(otherDiagonal ? i / 2 : i % 2),
                            cy = static_cast<float>(otherDiagonal ? 1 - i % 2 : i / 2);
                Vertex& v = quad[static_cast<std::size_t>(i)];
                // Noise rows three pixels across lean, so that the rows of a band start apart.
                v = {left + cx * (right - left) + (thirds ? cy * 13.0f : 0.0f),
                     top + cy * (bottom - top),
                     0,
                     1,
                     {}};
                v.coords[0][0] = u0 + cx * m_Width / kPictureWidth;
                v.coords[0][1] = v0 + cy * m_Height / kPictureHeight;
                // Along rows a noise texel a pixel across; down columns a noise row a pixel across, or three
                // with pixel x's coordinate (x + 1) / 3 rows less a hair, so that at every third pixel it
                // rounds to a row's edge or below it.
                v.coords[1][0] = (columns ? cy * m_Height : cx * m_Width) / kNoiseSide;
                v.coords[1][1] = (thirds    ? (v.x + 1.0f) / 3.0f - 1e-5f
                                  : columns ? cx * m_Width + (slanted ? cy * 7.0f : 0.0f)
                                            : cy * m_Height) /
                                 kNoiseSide;
            }
            std::vector<std::uint32_t> before(static_cast<std::size_t>(m_Width * m_Height));
            for (std::uint32_t& pixel : before) {
                pixel = state.Random()();
            }
            const auto expected = DrawOn(before, nullptr, quad);
            const auto actual = DrawOn(before, &BestKernels(), quad);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(actual[i], expected[i]) << "run " << run << ", pixel " << i;
            }
        }
    }
    device->SetPixelShader(0);
    device->DeletePixelShader(handle);
}

} // namespace
} // namespace Platform::Gpu
