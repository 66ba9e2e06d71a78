// Pixel programs as the device keeps them: recognising the engine's programs, the inputs a program reads,
// and running it on its kernel or on the interpreter.
#include "platform/gpu/PixelProgram.h"

#include "platform/gpu/Assembler.h"
#include "platform/gpu/Raster.h"
#include "platform/gpu/ShaderChain.h"
#include "platform/gpu/ShaderMath.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace Platform::Gpu {

// Colours rows of pixels with a pixel program, taking the fastest route the draw allows. The
// constructor compares the decoded program with three reference programs to pick a kind. Bind then
// turns a draw's constants into that kind's tables, BeginTriangle records whether the textures
// suit the row kernels, and BindPlanes adds the triangle's coordinate planes. All of this lands in
// the caller's PixelDraw, so the program itself stays unchanged while drawing. RunRow and RunRows
// either colour straight from planes or return false; Run tries RunRow first and falls back to
// sampled rows, the chain or the interpreter. BeginTriangle must precede BindPlanes, because it
// clears the binding.
static_assert(kRampLength == kMaxSpan, "row kernels restart their ramps where the interpreter's rows do");

// The rule fade: the picture's colour, alpha 1 - (2 x progress - rule level) held to 0 .. 1.
const char kRuleFadeProgram[] = "ps.1.0\ntex t0\ntex t1\nsub r1.a , c0 , t1\nadd_sat r1.a , r1 , c0\nmov "
                                "r0.rgb , t0\n+ mov r0.a , 1-r1\n";
// The static noise: the picture read at its coordinates moved by the noise texel, held inside c1.
const char kStaticNoiseProgram[] =
    "ps.1.4\ntexcrd r0.rgb , t0.xyz\ntexld r1 , t1\nmad r1.rgb , c0 , r1_bx2 , r0\n"
    "sub r0.rgb , c1 , r1\nsub r2.rgb , c1 , c3\ncmp r1.rgb , r0 , r1 , r2\n"
    "cmp r1.rgb , r1 , r1 , c2\nphase\ntexld r0 , r1\n";
// One Gaussian draw: four taps weighted by c0 .. c3.
const char kGaussianProgram[] =
    "ps.1.0\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0 , t0 , c0\nmad r0 , t1 , c1 , r0\n"
    "mad r0 , t2 , c2 , r0\nmad r0 , t3 , c3 , r0\n";

namespace {

// Gives the decoded form of a reference text, so that programs are compared as instructions and
// not as strings. If assembly fails, an empty program comes back.
ShaderProgram Assembled(const char* text) {
    CBuffer* compiled = nullptr;
    ShaderProgram program;
    if (AssembleShader(text, static_cast<std::uint32_t>(std::strlen(text)), 0, nullptr, &compiled, nullptr) ==
        Result::Ok) {
        DecodeShader(static_cast<const std::uint32_t*>(compiled->GetBufferPointer()), &program);
        // Released only after decoding, which reads the tokens from this buffer.
        compiled->Release();
    }
    return program;
}

bool SameOperand(const SourceOperand& a, const SourceOperand& b) {
    return a.type == b.type && a.index == b.index && a.swizzle == b.swizzle && a.modifier == b.modifier;
}

// Shift and saturation count as part of the match because Bind passes these destinations to
// FinishResult when it builds its tables.
bool SameDestination(const DestinationOperand& a, const DestinationOperand& b) {
    return a.type == b.type && a.index == b.index && a.mask == b.mask && a.shift == b.shift &&
           a.saturate == b.saturate;
}

// Instruction for instruction the same work; co-issue marks change nothing on this machine, and versions
// 1.0 to 1.3 differ only in what these programs do not use.
bool SameProgram(const ShaderProgram& a, const ShaderProgram& b) {
    // Only the side of minor version 4 matters here: a 1.1 program can match a 1.0 reference, but
    // a 1.4 program cannot.
    if (a.pixel != b.pixel || (a.minor >= 4) != (b.minor >= 4) || a.code.size() != b.code.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.code.size(); ++i) {
        const Instruction& x = a.code[i];
        const Instruction& y = b.code[i];
        if (x.opcode != y.opcode || x.sourceCount != y.sourceCount || x.value != y.value ||
            !SameDestination(x.destination, y.destination)) {
            return false;
        }
        // Operands match by exact register index, so a program doing the same sums through other
        // temporaries is not recognised and stays with the chain.
        for (int s = 0; s < x.sourceCount; ++s) {
            if (!SameOperand(x.sources[static_cast<std::size_t>(s)],
                             y.sources[static_cast<std::size_t>(s)])) {
                return false;
            }
        }
    }
    return true;
}

// Fixed point with kWeightBits fraction bits, rounded to nearest: 0.5 becomes half of 1 <<
// kWeightBits. The caller keeps NaN out, since lround has no defined result for it.
std::int16_t Weight(float constant) {
    return static_cast<std::int16_t>(std::lround(constant * (1 << kWeightBits)));
}

} // namespace

// The chain is built from m_Program, not from the parameter, which has been moved from by then;
// this relies on m_Program being declared before m_Chain. Recognised programs get a chain too,
// because Bind can turn their kernel off for a draw.
CPixelProgram::CPixelProgram(ShaderProgram program) : m_Program(std::move(program)), m_Chain(m_Program) {
    // Assembled once, when the first program is created, and shared by all later ones.
    static const std::pair<ShaderProgram, Kind> known[] = {
        {Assembled(kRuleFadeProgram), Kind::RuleFade},
        {Assembled(kStaticNoiseProgram), Kind::StaticNoise},
        {Assembled(kGaussianProgram), Kind::Gaussian},
    };
    for (const auto& [code, kind] : known) {
        if (SameProgram(m_Program, code)) {
            m_Kind = kind;
        }
    }
    m_Attributes = LivenessOf(m_Program).attributes;
}

// Computes everything that depends on the constants alone, once per draw. The tables go through
// the same operand and rounding helpers step by step, with the destinations of the program's own
// instructions. The fixed indices into code follow the instruction order of the reference texts,
// so a change to a text must be carried over here.
void CPixelProgram::Bind(const Vector4* constants, PixelDraw* draw) const {
    for (int i = 0; i < kPixelShaderConstants; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            draw->constants[i][c] = HoldPixelConstant(constants[i][c]);
        }
    }
    const Vector4* c = draw->constants;
    const std::vector<Instruction>& code = m_Program.code;
    draw->kernel = m_Kind != Kind::Chain;
    switch (m_Kind) {
    case Kind::RuleFade:
        // sub r1.a, c0, t1 / add_sat r1.a, r1, c0 / mov r0.a, 1-r1 for each rule level.
        for (std::uint32_t level = 0; level < 256; ++level) {
            // With c0's alpha at 0.5, level 255 gives 0.5 - 1 = -0.5 here, the saturated add
            // brings it to 0, and the complement gives alpha 1; level 0 gives 0.5, then 1, then
            // alpha 0.
            float r1 = HoldPixelValue(FinishResult(
                OperateComponent(Opcode::Sub, c[0][3], ChannelValue(level), 0), code[2].destination));
            r1 = HoldPixelValue(
                FinishResult(OperateComponent(Opcode::Add, r1, c[0][3], 0), code[3].destination));
            const float alpha = HoldPixelValue(
                FinishResult(ModifySource(r1, SourceModifier::Complement), code[5].destination));
            // Alpha is stored already in the top byte of an ARGB pixel.
            draw->ruleAlpha.table[level] = ChannelOf(alpha) << 24;
        }
        // The table is usually a ramp of slope one, alpha = level + shift held to 0 .. 255, so
        // level 0 shows the shift directly. With c0's alpha at 0 every entry is 255 and the shift
        // is 255.
        draw->ruleAlpha.shift = static_cast<int>(draw->ruleAlpha.table[0] >> 24);
        if (draw->ruleAlpha.shift == 0) {
            // Alpha 0 at level 0 may hide a shift below zero: the level where alpha starts to rise tells.
            const auto rising =
                std::find_if(std::begin(draw->ruleAlpha.table), std::end(draw->ruleAlpha.table),
                             [](std::uint32_t a) { return a != 0; });
            // If alpha first leaves 0 at level 52, the shift is 1 - 52 = -51. If it never does,
            // the search ends at 256 and the shift is -255, which still holds every level at 0.
            draw->ruleAlpha.shift = 1 - static_cast<int>(rising - std::begin(draw->ruleAlpha.table));
        }
        // Stays true only if all 256 entries equal the shifted and clamped level, since rounding
        // may make the table differ from a plain addition.
        draw->ruleAlpha.shifted = true;
        for (int level = 0; level < 256; ++level) {
            const int shifted = std::clamp(level + draw->ruleAlpha.shift, 0, 255);
            draw->ruleAlpha.shifted =
                draw->ruleAlpha.shifted && draw->ruleAlpha.table[level] == static_cast<std::uint32_t>(shifted)
                                                                               << 24;
        }
        break;
    case Kind::StaticNoise:
        // Only the first two components are kept, as the picture is looked up by two coordinates.
        // The texture size the kernel also needs is not known yet; RunRows and Run fill it into
        // their own copies.
        for (std::size_t axis = 0; axis < 2; ++axis) {
            draw->displace.scale[axis] = c[0][axis];
            draw->displace.limit[axis] = c[1][axis];
            // The program's c1 - c3, worked out once here because it is the same for every pixel.
            draw->displace.inside[axis] = HoldPixelValue(
                FinishResult(OperateComponent(Opcode::Sub, c[1][axis], c[3][axis], 0), code[4].destination));
            draw->displace.low[axis] = c[2][axis];
        }
        break;
    case Kind::Gaussian:
        draw->weights.unsignedFine = true;
        for (int tap = 0; tap < 4; ++tap) {
            // Channels in memory order: blue, green, red, alpha.
            static constexpr std::size_t kComponent[4] = {2, 1, 0, 3};
            for (int channel = 0; channel < 4; ++channel) {
                const float weight = c[tap][kComponent[channel]];
                // A NaN weight has no fixed-point form, so it takes the whole draw off the kernel
                // and Run uses the chain.
                draw->kernel = draw->kernel && weight == weight;
                draw->weights.coarse[tap][channel] = weight == weight ? Weight(weight) : 0;
                const long fine = weight == weight ? std::lround(weight * 65536.0f) : -1;
                // The fine weights are 16-bit fractions of 65536: 0.25 becomes 16384 and fits,
                // while 1.0 becomes 65536, is stored clamped to 65535 and clears the flag. A
                // negative weight clears it as well.
                draw->weights.unsignedFine = draw->weights.unsignedFine && fine >= 0 && fine <= 65535;
                draw->weights.fine[tap][channel] = static_cast<std::uint16_t>(std::clamp(fine, 0L, 65535L));
            }
        }
        break;
    default:
        break;
    }
}

// Walks the set bits from the lowest, each step clearing the one just handled. Rows of attributes
// not asked for keep whatever they held. The component is k % 4 for colours and coordinates alike,
// which needs kAttributeTexCoord to be a multiple of four.
void FillPixelInputs(const PixelSpan& span, std::uint64_t attributes, PixelInputs* inputs) {
    inputs->count = span.count;
    for (; attributes != 0; attributes &= attributes - 1) {
        const int k = std::countr_zero(attributes);
        float* row = k < kAttributeTexCoord ? inputs->colors[k / 4][k % 4]
                                            : inputs->texCoords[(k - kAttributeTexCoord) / 4][k % 4];
        BestKernels().ramp(row, span.ramps[k].start, span.ramps[k].step, span.count, span.perspective);
        if (k < kAttributeSpecular && span.constantDiffuse) {
            std::fill(row, row + span.count, row[0]);
        }
    }
}

// Drops the previous triangle's binding, then checks the stages the kernel reads: four for the
// Gaussian, two for the others. The first unsuitable stage ends the loop with rowStages false.
// Linear filtering is accepted only for the Gaussian.
void CPixelProgram::BeginTriangle(const Sampler* samplers, PixelDraw* draw) const {
    draw->planes = nullptr;
    draw->triangle = 0;
    const int stages = m_Kind == Kind::Gaussian ? 4 : 2;
    draw->rowStages = m_Kind != Kind::Chain;
    for (int s = 0; s < stages && draw->rowStages; ++s) {
        const Sampler& sampler = samplers[s];
        PointStage& stage = draw->stages[s];
        draw->rowStages =
            (!sampler.linear || m_Kind == Kind::Gaussian) && KernelTexels(sampler, &stage.source);
        stage.linear = sampler.linear;
        // The texture is read only after KernelTexels has accepted the sampler.
        if (draw->rowStages) {
            stage.width = static_cast<float>(sampler.texture->width);
            stage.height = static_cast<float>(sampler.texture->height);
        }
    }
}

// Copies the u and v planes into the stages but remembers the array by address only. If its
// contents change, it must be bound again, or RunRow goes on using the old planes.
void CPixelProgram::BindPlanes(const Plane* planes, PixelDraw* draw) const {
    static std::atomic<std::uint64_t> bindings{0};
    for (int s = 0; s < 4; ++s) {
        draw->stages[s].u = planes[kAttributeTexCoord + 4 * s];
        draw->stages[s].v = planes[kAttributeTexCoord + 4 * s + 1];
    }
    draw->planes = planes;
    // Adding one keeps 0 free to mean unbound. Relaxed order is enough, as the number has only to
    // be unique across threads.
    draw->triangle = bindings.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool CPixelProgram::RunRow(const PixelDraw& draw, const Plane* planes, const PixelRow& row,
                           const Kernels* kernels, std::uint32_t* argb, const RowWrite& write) const {
    // Everything that rules out a row kernel is tested before a pixel is written, so on false the
    // caller can colour the same row another way.
    if (kernels == nullptr || !draw.kernel || !draw.rowStages || (write.add && !WritesRows())) {
        return false;
    }
    if (m_Kind == Kind::StaticNoise) {
        return RunRows(draw, planes, &row, 1, kernels, &argb, {});
    }
    const ShaderKernels& shader = *kernels->shader;
    // The stages carry the planes when bound to them; else a copy takes them.
    const bool bound = draw.triangle != 0 && planes == draw.planes;
    PointStage copies[4];
    const PointStage* stages = draw.stages;
    if (!bound) {
        for (int s = 0; s < (m_Kind == Kind::Gaussian ? 4 : 2); ++s) {
            copies[s] = draw.stages[s];
            copies[s].u = planes[kAttributeTexCoord + 4 * s];
            copies[s].v = planes[kAttributeTexCoord + 4 * s + 1];
        }
        stages = copies;
    }
    switch (m_Kind) {
    case Kind::RuleFade:
        if (shader.ruleFadeRow == nullptr) {
            return false;
        }
        shader.ruleFadeRow(stages[0], stages[1], draw.ruleAlpha, row, argb);
        return true;
    default:
        if (shader.gaussianRow == nullptr) {
            return false;
        }
        // Planes that are not the bound ones go with number 0, so the kernel does not take these
        // rows for a continuation of a bound triangle.
        shader.gaussianRow(stages, draw.weights, row, write, bound ? draw.triangle : 0, argb);
        return true;
    }
}

bool CPixelProgram::RunsInBands(const PixelDraw& draw, const Kernels* kernels) const {
    return m_Kind == Kind::StaticNoise && kernels != nullptr && draw.kernel && draw.rowStages &&
           kernels->shader->staticNoiseRows != nullptr;
}

bool CPixelProgram::RunRows(const PixelDraw& draw, const Plane* planes, const PixelRow* rows, int count,
                            const Kernels* kernels, std::uint32_t* const* argbRows,
                            const BandWrite& write) const {
    if (!RunsInBands(draw, kernels)) {
        return false;
    }
    // Works on local copies with the planes passed in, so this path does not depend on BindPlanes,
    // only on BeginTriangle having filled both stages.
    PointStage stages[2] = {draw.stages[0], draw.stages[1]};
    for (int s = 0; s < 2; ++s) {
        stages[s].u = planes[kAttributeTexCoord + 4 * s];
        stages[s].v = planes[kAttributeTexCoord + 4 * s + 1];
    }
    DisplaceConstants constants = draw.displace;
    constants.size[0] = stages[0].width;
    constants.size[1] = stages[0].height;
    kernels->shader->staticNoiseRows(stages[0], stages[1], constants, rows, count, argbRows, write);
    return true;
}

// Takes any span of up to kMaxSpan pixels, the size of the local rows below. The draw must have
// been through Bind and BeginTriangle, because RunRow relies on its rowStages.
void CPixelProgram::Run(const PixelDraw& draw, const Sampler* samplers, const PixelSpan& span,
                        const Kernels* kernels, PixelInputs* rows, std::uint32_t* argb) const {
    const bool kernel = kernels != nullptr && draw.kernel;
    if (kernel && span.perspective == nullptr) {
        // The span's ramps as planes along a row from column 0.
        Plane planes[kAttributeCount];
        // Only the sixteen texture coordinate planes are filled, since the row kernels' stages
        // take nothing else. The last term is 0 because the span is a single row.
        for (int k = kAttributeTexCoord; k < kAttributeTexCoord + 16; ++k) {
            planes[k] = {span.ramps[k].start, span.ramps[k].step, 0.0};
        }
        if (RunRow(draw, planes, {0, 0, span.count}, kernels, argb)) {
            return;
        }
    }
    FillPixelInputs(span, m_Attributes, rows);
    if (kernels == nullptr) {
        RunPixelShader(m_Program, draw.constants, samplers, *rows, argb);
        return;
    }
    if (!kernel) {
        m_Chain.Run(*kernels->shader->chain, draw.constants, samplers, *rows, argb);
        return;
    }
    // Reached with a usable kernel when the span has perspective or RunRow declined: the textures
    // are sampled into rows first, and the kernel only combines them.
    const int n = span.count;
    const auto& coords = rows->texCoords;
    switch (m_Kind) {
    case Kind::RuleFade: {
        std::uint32_t picture[kMaxSpan], rule[kMaxSpan];
        SampleRowAt(samplers[0], coords[0][0], coords[0][1], n, picture);
        SampleRowAt(samplers[1], coords[1][0], coords[1][1], n, rule);
        kernels->shader->ruleFade(picture, rule, draw.ruleAlpha.table, n, argb);
        break;
    }
    case Kind::StaticNoise: {
        std::uint32_t noise[kMaxSpan];
        // The noise has to be sampled first, because its texels move the coordinates at which the
        // picture is then read.
        SampleRowAt(samplers[1], coords[1][0], coords[1][1], n, noise);
        DisplaceConstants constants = draw.displace;
        const PixelRect* picture = samplers[0].texture;
        // With no picture bound, a size of 1 stands in for the missing dimensions.
        constants.size[0] = picture != nullptr ? static_cast<float>(picture->width) : 1.0f;
        constants.size[1] = picture != nullptr ? static_cast<float>(picture->height) : 1.0f;
        float s[kMaxSpan], t[kMaxSpan];
        kernels->shader->displace(constants, noise, coords[0][0], coords[0][1], n, s, t);
        SampleRow(samplers[0], s, t, n, argb);
        break;
    }
    default: {
        std::uint32_t taps[4][kMaxSpan];
        for (int k = 0; k < 4; ++k) {
            SampleRowAt(samplers[k], coords[k][0], coords[k][1], n, taps[k]);
        }
        const std::uint32_t* tapRows[4] = {taps[0], taps[1], taps[2], taps[3]};
        // This kernel takes the coarse weights only; the fine ones go to the row kernel.
        kernels->shader->weigh(tapRows, draw.weights.coarse, n, argb);
        break;
    }
    }
}

} // namespace Platform::Gpu
