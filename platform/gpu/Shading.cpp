// Colouring the pixels of a span: texture stages or a pixel program, alpha test, blending and the write.
#include "platform/gpu/Shading.h"

#include "platform/gpu/Format.h"
#include "platform/gpu/ShaderMath.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace Platform::Gpu {
namespace {

// The kernels' places of the pairs the fast paths ask about, looked up once.
const int kStorePair = KernelBlendPair(Blend::One, Blend::Zero, BlendOp::Add);
const int kAddPair = KernelBlendPair(Blend::One, Blend::One, BlendOp::Add);
const int kAlphaPair = KernelBlendPair(Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add);
const int kAlphaStorePair = KernelBlendPair(Blend::SrcAlpha, Blend::Zero, BlendOp::Add);

constexpr std::uint64_t AttributeBits(int first, int count) {
    return ((std::uint64_t{1} << count) - 1) << first;
}

bool IsSupportedOp(std::uint32_t op) {
    switch (op) {
    case TextureOp::Disable:
    case TextureOp::SelectArg1:
    case TextureOp::SelectArg2:
    case TextureOp::Modulate:
    case TextureOp::Modulate2x:
    case TextureOp::Modulate4x:
    case TextureOp::Add:
    case TextureOp::AddSigned:
    case TextureOp::AddSigned2x:
    case TextureOp::Subtract:
    case TextureOp::BlendDiffuseAlpha:
    case TextureOp::BlendTextureAlpha:
    case TextureOp::BlendFactorAlpha:
    case TextureOp::BlendCurrentAlpha:
        return true;
    default:
        return false;
    }
}

bool IsSupportedArg(std::uint32_t arg) {
    return (arg & TextureArg::SelectMask) <= TextureArg::Specular &&
           (arg & ~(TextureArg::SelectMask | TextureArg::Complement | TextureArg::AlphaReplicate)) == 0;
}

bool ReadsTexture(std::uint32_t arg) {
    return (arg & TextureArg::SelectMask) == TextureArg::Texture;
}
bool ReadsSpecular(std::uint32_t arg) {
    return (arg & TextureArg::SelectMask) == TextureArg::Specular;
}

std::uint32_t PackColor(float r, float g, float b, float a) {
    return (ChannelOf(a) << 24) | (ChannelOf(r) << 16) | (ChannelOf(g) << 8) | ChannelOf(b);
}

std::uint32_t Channel(std::uint32_t c, int shift) {
    return (c >> shift) & 255;
}

struct Inputs {
    std::uint32_t current, diffuse, texture, specular, factor;
};

std::uint32_t Argument(std::uint32_t arg, const Inputs& in) {
    std::uint32_t value;
    switch (arg & TextureArg::SelectMask) {
    case TextureArg::Diffuse:
        value = in.diffuse;
        break;
    case TextureArg::Texture:
        value = in.texture;
        break;
    case TextureArg::Factor:
        value = in.factor;
        break;
    case TextureArg::Specular:
        value = in.specular;
        break;
    default:
        value = in.current;
        break;
    }
    if ((arg & TextureArg::Complement) != 0) {
        value = ~value;
    }
    if ((arg & TextureArg::AlphaReplicate) != 0) {
        value = (value >> 24) * 0x01010101u;
    }
    return value;
}

// One channel of a stage operation; alpha is the blend weight of the Blend*Alpha operations.
std::uint32_t Operate(std::uint32_t op, std::uint32_t a, std::uint32_t b, std::uint32_t alpha) {
    switch (op) {
    case TextureOp::SelectArg1:
        return a;
    case TextureOp::SelectArg2:
        return b;
    case TextureOp::Modulate:
        return Div255(a * b);
    case TextureOp::Modulate2x:
        return std::min(255u, Div255(a * b) * 2);
    case TextureOp::Modulate4x:
        return std::min(255u, Div255(a * b) * 4);
    case TextureOp::Add:
        return std::min(255u, a + b);
    case TextureOp::AddSigned:
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(a + b) - 128, 0, 255));
    case TextureOp::AddSigned2x:
        return static_cast<std::uint32_t>(std::clamp((static_cast<int>(a + b) - 128) * 2, 0, 255));
    case TextureOp::Subtract:
        return a > b ? a - b : 0;
    default:
        return Div255(a * alpha + b * (255 - alpha));
    }
}

std::uint32_t BlendWeight(std::uint32_t op, const Inputs& in) {
    switch (op) {
    case TextureOp::BlendDiffuseAlpha:
        return in.diffuse >> 24;
    case TextureOp::BlendTextureAlpha:
        return in.texture >> 24;
    case TextureOp::BlendFactorAlpha:
        return in.factor >> 24;
    default:
        return in.current >> 24;
    }
}

bool AlphaPasses(std::uint32_t func, std::uint32_t alpha, std::uint32_t ref) {
    switch (func) {
    case Cmp::Never:
        return false;
    case Cmp::Less:
        return alpha < ref;
    case Cmp::Equal:
        return alpha == ref;
    case Cmp::LessEqual:
        return alpha <= ref;
    case Cmp::Greater:
        return alpha > ref;
    case Cmp::NotEqual:
        return alpha != ref;
    case Cmp::GreaterEqual:
        return alpha >= ref;
    default:
        return true;
    }
}

// Screen-space rates of change of the texel coordinates s (attribute k times width) and t (attribute k + 1
// times height), from the three vertices. s and t share the lanes of each step, and each lane rounds as a
// step of its own.
void Derivatives(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, int k, double width,
                 double height, double* dsdx, double* dsdy, double* dtdx, double* dtdy) {
    const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = c.x - a.x, y2 = c.y - a.y;
    const double det = x1 * y2 - x2 * y1;
    if (det == 0.0) {
        *dsdx = *dsdy = *dtdx = *dtdy = 0.0;
        return;
    }
    const __m128d scale = _mm_setr_pd(width, height);
    const __m128d f1 = _mm_mul_pd(
        _mm_setr_pd(b.attributes[k] - a.attributes[k], b.attributes[k + 1] - a.attributes[k + 1]), scale);
    const __m128d f2 = _mm_mul_pd(
        _mm_setr_pd(c.attributes[k] - a.attributes[k], c.attributes[k + 1] - a.attributes[k + 1]), scale);
    const __m128d dets = _mm_set1_pd(det);
    const __m128d dx =
        _mm_div_pd(_mm_sub_pd(_mm_mul_pd(f1, _mm_set1_pd(y2)), _mm_mul_pd(f2, _mm_set1_pd(y1))), dets);
    const __m128d dy =
        _mm_div_pd(_mm_sub_pd(_mm_mul_pd(f2, _mm_set1_pd(x1)), _mm_mul_pd(f1, _mm_set1_pd(x2))), dets);
    *dsdx = _mm_cvtsd_f64(dx);
    *dtdx = _mm_cvtsd_f64(_mm_unpackhi_pd(dx, dx));
    *dsdy = _mm_cvtsd_f64(dy);
    *dtdy = _mm_cvtsd_f64(_mm_unpackhi_pd(dy, dy));
}

// Whether every pixel centre of an affine triangle falls on a texel centre, one texel per pixel: bilinear
// filtering then reads exactly one texel, so the point path gives the same colours.
bool IsTexelAligned(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, int k, double width,
                    double height, double dsdx, double dsdy, double dtdx, double dtdy) {
    constexpr double kSlack = 1e-6;
    if (a.rhw != b.rhw || a.rhw != c.rhw || std::fabs(dsdx - 1.0) > kSlack ||
        std::fabs(dtdy - 1.0) > kSlack || std::fabs(dsdy) > kSlack || std::fabs(dtdx) > kSlack) {
        return false;
    }
    const double px = std::floor(a.x), py = std::floor(a.y);
    const double s = a.attributes[k] * width + dsdx * (px - a.x) + dsdy * (py - a.y);
    const double t = a.attributes[k + 1] * height + dtdx * (px - a.x) + dtdy * (py - a.y);
    return std::fabs(s - std::floor(s) - 0.5) < 1e-4 && std::fabs(t - std::floor(t) - 0.5) < 1e-4;
}

} // namespace

void CSpanShader::_MakeKey(const DrawState& state, const Kernels* kernels, PreparedKey* key) {
    key->stageStatesVersion = state.stageStatesVersion;
    key->kernels = kernels;
    key->targetFormat = state.target.format;
    for (std::size_t i = 0; i < std::size(kPreparedRenderStates); ++i) {
        key->renderStates[i] = state.renderStates[kPreparedRenderStates[i]];
    }
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        key->textures[s] = state.textures[s];
        key->texturePixels[s] = state.textures[s] != nullptr ? *state.textures[s] : PixelRect{};
    }
}

bool CSpanShader::_IsKeyOf(const PreparedKey& key, const DrawState& state, const Kernels* kernels) {
    // The first texture tells the entries of a picture's tiles apart.
    if (key.textures[0] != state.textures[0] || key.stageStatesVersion != state.stageStatesVersion ||
        key.kernels != kernels || key.targetFormat != state.target.format) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kPreparedRenderStates); ++i) {
        if (key.renderStates[i] != state.renderStates[kPreparedRenderStates[i]]) {
            return false;
        }
    }
    // A texture keeps its place while it lives, but may be given new pixels; another may take its place.
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        const PixelRect* texture = state.textures[s];
        if (key.textures[s] != texture) {
            return false;
        }
        const PixelRect& kept = key.texturePixels[s];
        if (texture != nullptr &&
            (kept.format != texture->format || kept.width != texture->width ||
             kept.height != texture->height || kept.pitch != texture->pitch || kept.bits != texture->bits)) {
            return false;
        }
    }
    return true;
}

HResult CSpanShader::Prepare(const DrawState& state, const Kernels* kernels) {
    m_State = &state;
    m_BilinearRows.Forget();
    m_ScaledChunks.clear();
    m_Kernels = kernels;
    const bool keyed = state.stageStatesVersion != 0 && state.pixelShader == nullptr;
    if (keyed) {
        for (PreparedEntry& entry : std::span(m_Prepared, kPreparedEntries)) {
            if (entry.key.stageStatesVersion != 0 && _IsKeyOf(entry.key, state, kernels)) {
                m_Settings = &entry.settings;
                return Result::Ok;
            }
        }
    }
    PreparedEntry& entry = m_Prepared[keyed ? m_PreparedNext : kPreparedEntries];
    m_Settings = &entry.settings;
    entry.key.stageStatesVersion = 0;
    const HResult result = _WorkOut(state, kernels);
    if (keyed && Succeeded(result)) {
        _MakeKey(state, kernels, &entry.key);
        m_PreparedNext = (m_PreparedNext + 1) % kPreparedEntries;
    }
    return result;
}

HResult CSpanShader::_WorkOut(const DrawState& state, const Kernels* kernels) {
    const std::uint32_t* rs = state.renderStates;
    m_Settings->used = AttributeBits(kAttributeDiffuse, 4);
    m_Settings->texCoordSets = 0;
    m_Settings->stageCount = 0;
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        const std::uint32_t* ss = state.stageStates[s];
        Stage& stage = m_Settings->stages[s];
        stage = {ss[StageState::ColorOp],
                 ss[StageState::ColorArg1],
                 ss[StageState::ColorArg2],
                 ss[StageState::AlphaOp],
                 ss[StageState::AlphaArg1],
                 ss[StageState::AlphaArg2],
                 static_cast<int>(ss[StageState::TexCoordIndex] & 7),
                 ss[StageState::MinFilter],
                 ss[StageState::MagFilter],
                 Sampler{}};
        stage.sampler.texture = state.textures[s];
        stage.sampler.addressU = ss[StageState::AddressU];
        stage.sampler.addressV = ss[StageState::AddressV];
        stage.sampler.borderColor = ss[StageState::BorderColor];
        if (stage.minFilter > Filter::Linear || stage.magFilter > Filter::Linear) {
            return Result::UnsupportedTextureFilter;
        }
        if (state.pixelShader != nullptr) {
            stage.texCoordSet = static_cast<int>(s);
            continue;
        }
        if (m_Settings->stageCount != static_cast<int>(s) || stage.colorOp == TextureOp::Disable) {
            continue;
        }
        if (!IsSupportedOp(stage.colorOp)) {
            return Result::UnsupportedColorOperation;
        }
        if (!IsSupportedOp(stage.alphaOp)) {
            return Result::UnsupportedAlphaOperation;
        }
        if (!IsSupportedArg(stage.colorArg1) || !IsSupportedArg(stage.colorArg2)) {
            return Result::UnsupportedColorArg;
        }
        if (!IsSupportedArg(stage.alphaArg1) || !IsSupportedArg(stage.alphaArg2)) {
            return Result::UnsupportedAlphaArg;
        }
        ++m_Settings->stageCount;
        for (std::uint32_t arg : {stage.colorArg1, stage.colorArg2, stage.alphaArg1, stage.alphaArg2}) {
            if (ReadsTexture(arg) && stage.sampler.texture != nullptr) {
                m_Settings->texCoordSets |= 1u << stage.texCoordSet;
            }
            if (ReadsSpecular(arg)) {
                m_Settings->used |= AttributeBits(kAttributeSpecular, 4);
            }
        }
    }
    if (state.pixelShader != nullptr) {
        m_Settings->used = state.pixelShader->Attributes();
        state.pixelShader->Bind(state.pixelConstants, &m_PixelDraw);
    }
    for (int set = 0; set < 8; ++set) {
        if ((m_Settings->texCoordSets & (1u << set)) != 0) {
            m_Settings->used |= AttributeBits(kAttributeTexCoord + 4 * set, 2);
        }
    }

    m_Settings->blend = rs[RenderState::AlphaBlendEnable] != 0;
    m_Settings->srcBlend = rs[RenderState::SrcBlend];
    m_Settings->destBlend = rs[RenderState::DestBlend];
    m_Settings->blendOp = rs[RenderState::BlendOp];
    if (m_Settings->blend &&
        (m_Settings->srcBlend < Blend::Zero || m_Settings->srcBlend > Blend::BothInvSrcAlpha ||
         m_Settings->destBlend < Blend::Zero || m_Settings->destBlend > Blend::BothInvSrcAlpha)) {
        return Result::UnsupportedFactorValue;
    }
    if (m_Settings->blend && (m_Settings->blendOp < BlendOp::Add || m_Settings->blendOp > BlendOp::Max)) {
        return Result::InvalidCall;
    }
    m_Settings->alphaTest = rs[RenderState::AlphaTestEnable] != 0;
    m_Settings->alphaFunc = rs[RenderState::AlphaFunc];
    m_Settings->alphaRef = rs[RenderState::AlphaRef] & 255;
    m_Settings->writeMask = rs[RenderState::ColorWriteEnable] & 0xF;
    m_Settings->factor = rs[RenderState::TextureFactor];

    const Stage& first = m_Settings->stages[0];
    auto modulatesOrSelects = [](std::uint32_t op, std::uint32_t a1, std::uint32_t a2) {
        const bool textureAndDiffuse =
            (a1 == TextureArg::Texture && (a2 == TextureArg::Current || a2 == TextureArg::Diffuse)) ||
            (a2 == TextureArg::Texture && (a1 == TextureArg::Current || a1 == TextureArg::Diffuse));
        return (op == TextureOp::Modulate && textureAndDiffuse) ||
               (op == TextureOp::SelectArg1 && a1 == TextureArg::Texture);
    };
    auto modulates = [](std::uint32_t op, std::uint32_t a1, std::uint32_t a2) {
        return op == TextureOp::Modulate && ((a1 == TextureArg::Texture && a2 == TextureArg::Current) ||
                                             (a1 == TextureArg::Texture && a2 == TextureArg::Diffuse) ||
                                             (a2 == TextureArg::Texture && a1 == TextureArg::Current) ||
                                             (a2 == TextureArg::Texture && a1 == TextureArg::Diffuse));
    };
    const bool stages = kernels != nullptr && state.pixelShader == nullptr;
    m_Settings->modulateOnly = stages && m_Settings->stageCount == 1 && first.sampler.texture != nullptr &&
                               modulates(first.colorOp, first.colorArg1, first.colorArg2) &&
                               modulates(first.alphaOp, first.alphaArg1, first.alphaArg2);
    // The mask draw: colour from the second texture times the diffuse colour, alpha from the first texture.
    const Stage& second = m_Settings->stages[1];
    m_Settings->alphaMask =
        stages && m_Settings->stageCount == 2 && first.sampler.texture != nullptr &&
        second.sampler.texture != nullptr && first.colorOp == TextureOp::SelectArg1 &&
        first.colorArg1 == TextureArg::Diffuse && first.alphaOp == TextureOp::SelectArg1 &&
        first.alphaArg1 == TextureArg::Texture &&
        modulates(second.colorOp, second.colorArg1, second.colorArg2) &&
        second.alphaOp == TextureOp::SelectArg1 && second.alphaArg1 == TextureArg::Current;
    m_Settings->blendPair =
        m_Settings->blend ? KernelBlendPair(m_Settings->srcBlend, m_Settings->destBlend, m_Settings->blendOp)
                          : -1;
    m_Settings->destinationAlpha = state.target.format == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    m_Settings->kernelOutput = kernels != nullptr && !m_Settings->alphaTest && m_Settings->writeMask == 0xF &&
                               (!m_Settings->blend || m_Settings->blendPair >= 0);
    // Where blending only stores or adds, a program whose row kernel can do so writes straight into the
    // target.
    const bool storesOrAdds =
        !m_Settings->blend || m_Settings->blendPair == kStorePair || m_Settings->blendPair == kAddPair;
    m_Settings->programWrites =
        state.pixelShader != nullptr && state.pixelShader->WritesRows() && m_Settings->kernelOutput &&
        storesOrAdds && (state.target.format == Format::A8R8G8B8 || state.target.format == Format::X8R8G8B8);
    m_Settings->rowWrite = {m_Settings->blend && m_Settings->blendPair == kAddPair,
                            m_Settings->destinationAlpha};
    // A band kernel stores into the target, or lays its pixels over by their alpha there.
    const bool overs = m_Settings->blend && m_Settings->blendPair == kAlphaPair;
    m_Settings->bandWrites =
        m_Settings->kernelOutput &&
        (state.target.format == Format::A8R8G8B8 || state.target.format == Format::X8R8G8B8) &&
        (!m_Settings->blend || m_Settings->blendPair == kStorePair || overs);
    m_Settings->bandWrite = {
        m_Settings->bandWrites && overs ? kernels->blend[static_cast<std::size_t>(kAlphaPair)] : nullptr,
        m_Settings->destinationAlpha};
    m_Settings->fastEligible = stages && m_Settings->kernelOutput && m_Settings->stageCount == 1 &&
                               first.sampler.texture != nullptr &&
                               (first.sampler.texture->format == Format::A8R8G8B8 ||
                                first.sampler.texture->format == Format::X8R8G8B8) &&
                               modulatesOrSelects(first.colorOp, first.colorArg1, first.colorArg2) &&
                               modulatesOrSelects(first.alphaOp, first.alphaArg1, first.alphaArg2);
    m_Settings->upright = m_Settings->fastEligible ? UprightKernelsOf(kernels) : nullptr;
    m_Settings->fadeOpaque =
        m_Settings->upright != nullptr && first.sampler.texture->format == Format::X8R8G8B8 &&
        m_Settings->blendPair == kAlphaPair &&
        (state.target.format == Format::A8R8G8B8 || state.target.format == Format::X8R8G8B8);
    m_Settings->uprightEligible = m_Settings->fastEligible && CBilinearRows::IsAvailable() &&
                                  KernelTexels(first.sampler, &m_Settings->uprightSource) &&
                                  !m_Settings->uprightSource.wrapU && m_Settings->uprightSource.width >= 2;
    const bool target32 = state.target.format == Format::A8R8G8B8 || state.target.format == Format::X8R8G8B8;
    m_Settings->pointEligible =
        m_Settings->kernelOutput && kernels->pointSpan != nullptr && m_Settings->blendPair >= 0 && target32 &&
        (m_Settings->modulateOnly
             ? KernelTexels(first.sampler, &m_Settings->pointSpan.color)
             : m_Settings->alphaMask && KernelTexels(second.sampler, &m_Settings->pointSpan.color) &&
                   KernelTexels(first.sampler, &m_Settings->pointAlpha));
    m_Settings->pointSpan.alpha = m_Settings->alphaMask ? &m_Settings->pointAlpha : nullptr;
    // Without a texture or an interpolated colour to read, a triangle of one diffuse colour is one colour.
    m_Settings->constantEligible = stages && m_Settings->kernelOutput && m_Settings->texCoordSets == 0 &&
                                   (m_Settings->used & AttributeBits(kAttributeSpecular, 4)) == 0;
    return Result::Ok;
}

void CSpanShader::BeginTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    m_OneToOne = false;
    m_ConstantDiffuse = true;
    for (int k = kAttributeDiffuse; k < kAttributeDiffuse + 4; ++k) {
        m_ConstantDiffuse =
            m_ConstantDiffuse && a.attributes[k] == b.attributes[k] && a.attributes[k] == c.attributes[k];
    }
    // Strips of one colour give every triangle the same corner colour: packed again only when it changes.
    if (std::memcmp(m_DiffuseOf, a.attributes + kAttributeDiffuse, sizeof(m_DiffuseOf)) != 0) {
        std::memcpy(m_DiffuseOf, a.attributes + kAttributeDiffuse, sizeof(m_DiffuseOf));
        m_Diffuse = PackColor(a.attributes[0], a.attributes[1], a.attributes[2], a.attributes[3]);
    }
    // The stages take a diffuse colour the same at every corner from m_Diffuse, never from its planes.
    m_TriangleAttributes = m_ConstantDiffuse && m_State->pixelShader == nullptr
                               ? m_Settings->used & ~AttributeBits(kAttributeDiffuse, 4)
                               : m_Settings->used;
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        Stage& stage = m_Settings->stages[s];
        if (stage.sampler.texture == nullptr) {
            continue;
        }
        const int k = kAttributeTexCoord + 4 * stage.texCoordSet;
        double dsdx, dsdy, dtdx, dtdy;
        Derivatives(a, b, c, k, stage.sampler.texture->width, stage.sampler.texture->height, &dsdx, &dsdy,
                    &dtdx, &dtdy);
        if (s == 0) {
            m_OneToOne = std::fabs(dsdx - 1.0) < 1e-6 && std::fabs(dtdx) < 1e-6;
        }
        // The footprint only chooses between two filters that differ; the library's hypot is slow.
        const std::uint32_t filter = stage.minFilter == stage.magFilter ||
                                             std::max(std::hypot(dsdx, dtdx), std::hypot(dsdy, dtdy)) > 1.001
                                         ? stage.minFilter
                                         : stage.magFilter;
        stage.sampler.linear = filter == Filter::Linear &&
                               !IsTexelAligned(a, b, c, k, stage.sampler.texture->width,
                                               stage.sampler.texture->height, dsdx, dsdy, dtdx, dtdy);
    }
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        m_Samplers[s] = m_Settings->stages[s].sampler;
    }
    if (m_State->pixelShader != nullptr) {
        m_State->pixelShader->BeginTriangle(m_Samplers, &m_PixelDraw);
    }
    m_BandTriangle = m_State->pixelShader != nullptr && m_Settings->kernelOutput &&
                     !m_Settings->programWrites && m_State->pixelShader->RunsInBands(m_PixelDraw, m_Kernels);
    m_FastTriangle = m_Settings->fastEligible && m_ConstantDiffuse && a.rhw == b.rhw && a.rhw == c.rhw &&
                     !m_Settings->stages[0].sampler.linear;
    m_UprightTriangle = m_Settings->uprightEligible && m_ConstantDiffuse && a.rhw == b.rhw &&
                        a.rhw == c.rhw && m_Settings->stages[0].sampler.linear;
    m_PointTriangle = m_Settings->pointEligible && m_ConstantDiffuse && a.rhw == b.rhw && a.rhw == c.rhw &&
                      !m_Settings->stages[0].sampler.linear &&
                      !(m_Settings->alphaMask && m_Settings->stages[1].sampler.linear);
    // The mask draw's alpha is the first texture's, whatever the colour's was.
    m_Settings->pointSpan.modulate = m_Settings->alphaMask ? m_Diffuse | 0xFF000000u : m_Diffuse;
    if (m_Keeping) {
        ++m_KeptTriangle;
        m_KeepingSpoilt = m_KeepingSpoilt || !m_FastTriangle || !m_OneToOne || m_KeptTriangle > 1;
    }
    if (m_UprightTriangle && !m_BilinearRows.IsBegun()) {
        m_BilinearRows.Begin(m_Settings->uprightSource, static_cast<int>(m_State->target.width));
    }
    m_ConstantTriangle = m_Settings->constantEligible && m_ConstantDiffuse;
    if (m_ConstantTriangle) {
        m_DiffuseRow[0] = m_Diffuse;
        m_SpecularRow[0] = 0;
        for (int s = 0; s < m_Settings->stageCount; ++s) {
            m_TextureRows[s][0] = 0xFFFFFFFFu;
        }
        std::uint32_t color;
        _Combine(1, &color);
        std::fill(m_ConstantRow, m_ConstantRow + kMaxSpan, color);
        m_ConstantFill =
            (m_State->target.format == Format::A8R8G8B8 || m_State->target.format == Format::X8R8G8B8) &&
            _ReplacesTarget(color);
    }
}

bool CSpanShader::_ReplacesTarget(std::uint32_t color) const {
    // (c * 255 + d * 0 + 127) / 255 is c in every channel, alpha too: the target's pixels drop out.
    const bool opaque = color >> 24 == 255;
    return m_Settings->blendPair < 0 || m_Settings->blendPair == kStorePair ||
           (opaque && (m_Settings->blendPair == kAlphaPair || m_Settings->blendPair == kAlphaStorePair));
}

bool CSpanShader::CopiesOpaqueTriangle() const {
    const Stage& stage = m_Settings->stages[0];
    // Every coordinate then reads a texel of the picture, never the border colour.
    const bool readsTexels =
        stage.sampler.addressU != Address::Border && stage.sampler.addressV != Address::Border;
    return m_Settings->fastEligible && m_ConstantDiffuse &&
           stage.sampler.texture->format == Format::X8R8G8B8 && readsTexels && _FastColor() == 0xFFFFFFFFu &&
           _ReplacesTarget(0xFF000000u);
}

std::uint32_t CSpanShader::_FastColorOf(std::uint32_t diffuse) const {
    const Stage& stage = m_Settings->stages[0];
    const std::uint32_t colorRgb = stage.colorOp == TextureOp::Modulate ? (diffuse & 0xFFFFFF) : 0xFFFFFF;
    const std::uint32_t colorA = stage.alphaOp == TextureOp::Modulate ? (diffuse & 0xFF000000u) : 0xFF000000u;
    return colorRgb | colorA;
}

std::uint32_t CSpanShader::CopiedColorOf(const float (&diffuse)[4]) const {
    return _FastColorOf(PackColor(diffuse[0], diffuse[1], diffuse[2], diffuse[3]));
}

bool CSpanShader::_UprightSpan(const TriangleSetup& setup, int y, int x0, int x1) {
    const Stage& stage = m_Settings->stages[0];
    const Plane& u = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet];
    const Plane& v = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet + 1];
    // Every row then reads the same columns, and each row along one texel height.
    if (u.dy != 0.0 || v.dx != 0.0) {
        return false;
    }
    const PixelRect& tex = *stage.sampler.texture;
    const std::uint32_t color = _FastColor();
    for (int x = x0; x < x1; x += kMaxSpan) {
        const int count = std::min(kMaxSpan, x1 - x);
        m_BilinearRows.SampleRamp(x, static_cast<float>(u.At(x, y) * tex.width),
                                  static_cast<float>(u.dx * tex.width),
                                  static_cast<float>(v.At(x, y) * tex.height), count, m_TextureRows[0]);
        if (!_LayOpaque(y, x, count, m_TextureRows[0], color)) {
            _Write(y, x, count, m_TextureRows[0], color);
        }
    }
    return true;
}

bool CSpanShader::_FastSpan(const TriangleSetup& setup, int y, int x0, int x1) {
    const Stage& stage = m_Settings->stages[0];
    const PixelRect& tex = *stage.sampler.texture;
    const Plane& u = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet];
    const Plane& v = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet + 1];
    const std::uint32_t color = _FastColor();
    if (std::fabs(u.dx * tex.width - 1.0) > 1e-9) {
        return _ScaledSpan(u, v, tex, y, x0, x1, color);
    }
    const std::uint32_t* texels = _CopiedTexels(setup, y, x0, x1);
    if (texels == nullptr) {
        return false;
    }
    _WriteCopied(y, x0, x1, texels, color);
    return true;
}

const std::uint32_t* CSpanShader::_CopiedTexels(const TriangleSetup& setup, int y, int x0, int x1) const {
    const Stage& stage = m_Settings->stages[0];
    const PixelRect& tex = *stage.sampler.texture;
    const Plane& u = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet];
    const Plane& v = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet + 1];
    if (std::fabs(u.dx * tex.width - 1.0) > 1e-9 || std::fabs(v.dx) > 1e-12) {
        return nullptr;
    }
    const double s0 = u.At(x0, y) * tex.width;
    const double t0 = v.At(x0, y) * tex.height;
    if (!(s0 >= 0.0 && t0 >= 0.0 && s0 < tex.width && t0 < tex.height)) {
        return nullptr;
    }
    const int column = static_cast<int>(s0);
    const int row = static_cast<int>(t0);
    if (column + (x1 - x0) > tex.width) {
        return nullptr;
    }
    return reinterpret_cast<const std::uint32_t*>(tex.bits + row * tex.pitch) + column;
}

void CSpanShader::_WriteCopied(int y, int x0, int x1, const std::uint32_t* texels, std::uint32_t color) {
    const PixelRect& tex = *m_Settings->stages[0].sampler.texture;
    if (tex.format == Format::A8R8G8B8) {
        _Write(y, x0, x1 - x0, texels, color);
        return;
    }
    if (_LayOpaque(y, x0, x1 - x0, texels, color)) {
        return;
    }
    for (int x = x0; x < x1; x += kMaxSpan) {
        const int count = std::min(kMaxSpan, x1 - x);
        CopyOpaque(m_TextureRows[0], texels + (x - x0), count);
        _Write(y, x, count, m_TextureRows[0], color);
    }
}

void CSpanShader::KeepCopiedRows(bool keep) {
    m_Keeping = keep;
    m_KeepingSpoilt = false;
    m_KeptTriangle = -1;
    m_KeptRows[0].clear();
    m_KeptRows[1].clear();
}

bool CSpanShader::WriteKeptRows() {
    if (m_KeepingSpoilt) {
        return false;
    }
    // Each triangle's rows go down the target; where both have a row, one may continue the other.
    const std::vector<CopiedRow>& first = m_KeptRows[0];
    const std::vector<CopiedRow>& second = m_KeptRows[1];
    std::size_t i = 0, j = 0;
    while (i < first.size() || j < second.size()) {
        if (j == second.size() || (i < first.size() && first[i].y < second[j].y)) {
            const CopiedRow& r = first[i++];
            _WriteCopied(r.y, r.x0, r.x1, r.texels, r.color);
            continue;
        }
        if (i == first.size() || second[j].y < first[i].y) {
            const CopiedRow& r = second[j++];
            _WriteCopied(r.y, r.x0, r.x1, r.texels, r.color);
            continue;
        }
        const CopiedRow& a = first[i].x0 < second[j].x0 ? first[i] : second[j];
        const CopiedRow& b = first[i].x0 < second[j].x0 ? second[j] : first[i];
        if (a.x1 == b.x0 && b.texels == a.texels + (a.x1 - a.x0) && a.color == b.color) {
            _WriteCopied(a.y, a.x0, b.x1, a.texels, a.color);
        } else {
            _WriteCopied(a.y, a.x0, a.x1, a.texels, a.color);
            _WriteCopied(b.y, b.x0, b.x1, b.texels, b.color);
        }
        ++i;
        ++j;
    }
    return true;
}

namespace {

// The texel offset a plane of texel coordinates (times size) keeps from the pixels over the covered area,
// along x for u or along y for v: false unless each pixel's centre falls between a quarter and three
// quarters into the texel at that offset. The plane is affine, so its values at the corners bound it.
bool TexelOffset(const Plane& plane, int size, const Rect& covered, bool across, int* offset) {
    const int xs[2] = {covered.left, covered.right - 1};
    const int ys[2] = {covered.top, covered.bottom - 1};
    double low = 0.0, high = 0.0;
    for (int corner = 0; corner < 4; ++corner) {
        const int x = xs[corner & 1], y = ys[corner >> 1];
        const double into = plane.At(x, y) * size - (across ? x : y);
        low = corner == 0 ? into : std::min(low, into);
        high = corner == 0 ? into : std::max(high, into);
    }
    const double whole = std::floor(low);
    *offset = static_cast<int>(whole);
    return low - whole >= 0.25 && high - whole <= 0.75;
}

} // namespace

bool CSpanShader::CopyRectangle(const Rect& covered, const Plane (&u)[2], const Plane (&v)[2],
                                std::uint32_t color) {
    if (covered.left >= covered.right || covered.top >= covered.bottom) {
        return true;
    }
    const PixelRect& tex = *m_Settings->stages[0].sampler.texture;
    int column = 0, row = 0;
    for (int p = 0; p < 2; ++p) {
        // The halves' spans would take the texels their own planes give, and only on these slopes.
        int c = 0, r = 0;
        if (std::fabs(u[p].dx * tex.width - 1.0) > 1e-9 || std::fabs(v[p].dx) > 1e-12 ||
            !TexelOffset(u[p], tex.width, covered, true, &c) ||
            !TexelOffset(v[p], tex.height, covered, false, &r) || (p == 1 && (c != column || r != row))) {
            return false;
        }
        column = c, row = r;
    }
    return CopyTexels(covered, column, row, color);
}

bool CSpanShader::CopyTexels(const Rect& covered, int column, int row, std::uint32_t color) {
    const PixelRect& tex = *m_Settings->stages[0].sampler.texture;
    if (covered.left + column < 0 || covered.right + column > tex.width || covered.top + row < 0 ||
        covered.bottom + row > tex.height) {
        return false;
    }
    for (int y = covered.top; y < covered.bottom; ++y) {
        _WriteCopied(y, covered.left, covered.right,
                     reinterpret_cast<const std::uint32_t*>(tex.bits + (y + row) * tex.pitch) + covered.left +
                         column,
                     color);
    }
    return true;
}

bool CSpanShader::_ScaledSpan(const Plane& u, const Plane& v, const PixelRect& tex, int y, int x0, int x1,
                              std::uint32_t color) {
    // The texel coordinates of each chunk, worked out as the general path's ramp does, so that every pixel
    // reads the texel the general path would. They move monotonically, so a chunk's ends bound them; the
    // whole span is checked before anything is drawn.
    const float width = static_cast<float>(tex.width), height = static_cast<float>(tex.height);
    // A turned picture's first chunk already crosses a texel row when its ends lie more than a row apart
    // (with room to spare for the rounding of the coordinates): told before anything is worked out.
    const double firstChunkRows = std::fabs(static_cast<float>(v.dx * tex.height)) *
                                  static_cast<double>(std::min(kMaxSpan, x1 - x0) - 1);
    if (firstChunkRows > 1.01) {
        return false;
    }
    auto inside = [&](int x, float* s0, float* ds, int* row) {
        const int last = std::min(kMaxSpan, x1 - x) - 1;
        *s0 = static_cast<float>(u.At(x, y) * tex.width);
        *ds = static_cast<float>(u.dx * tex.width);
        const float t0 = static_cast<float>(v.At(x, y) * tex.height);
        const float dt = static_cast<float>(v.dx * tex.height);
        const float sLast = *s0 + static_cast<float>(last) * *ds, tLast = t0 + static_cast<float>(last) * dt;
        *row = static_cast<int>(t0);
        return std::min(*s0, sLast) >= 0.0f && std::max(*s0, sLast) < width && std::min(t0, tLast) >= 0.0f &&
               std::max(t0, tLast) < height && static_cast<int>(tLast) == *row;
    };
    float s0 = 0.0f, ds = 0.0f;
    int row = 0;
    for (int x = x0; x < x1; x += kMaxSpan) {
        if (!inside(x, &s0, &ds, &row)) {
            return false;
        }
    }
    const std::uint32_t opaque = tex.format == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    const auto readColumns =
        (m_Settings->upright != nullptr ? *m_Settings->upright : ScalarUprightKernels()).readColumns;
    std::size_t chunk = 0;
    for (int x = x0; x < x1; x += kMaxSpan, ++chunk) {
        inside(x, &s0, &ds, &row);
        const int count = std::min(kMaxSpan, x1 - x);
        const auto* line = reinterpret_cast<const std::uint32_t*>(tex.bits + row * tex.pitch);
        if (m_ScaledChunks.size() <= chunk) {
            m_ScaledChunks.resize(chunk + 1);
        }
        ScaledChunk& kept = m_ScaledChunks[chunk];
        if (kept.line != line || kept.s0 != s0 || kept.ds != ds || kept.count != count) {
            readColumns(kept.texels, line, s0, ds, count, opaque);
            kept.line = line;
            kept.s0 = s0;
            kept.ds = ds;
            kept.count = count;
        }
        const std::uint32_t* texels = kept.texels;
        if (!_LayOpaque(y, x, count, texels, color)) {
            _Write(y, x, count, texels, color);
        }
    }
    return true;
}

bool CSpanShader::_LayOpaque(int y, int x0, int count, const std::uint32_t* texels, std::uint32_t color) {
    if (!m_Settings->fadeOpaque || (color & 0xFFFFFF) != 0xFFFFFF) {
        return false;
    }
    const PixelRect& target = m_State->target;
    auto* pixels = reinterpret_cast<std::uint32_t*>(target.bits + y * target.pitch) + x0;
    // Laid over at full alpha, the texels replace what was there.
    if (color >> 24 == 255) {
        CopyOpaque(pixels, texels, count);
    } else {
        m_Settings->upright->fadeOpaque(pixels, texels, count, color >> 24, m_Settings->destinationAlpha);
    }
    return true;
}

void CSpanShader::_ConstantSpan(int y, int x0, int x1) {
    if (m_ConstantFill) {
        const PixelRect& target = m_State->target;
        m_Kernels->fill(reinterpret_cast<std::uint32_t*>(target.bits + y * target.pitch) + x0, x1 - x0,
                        m_ConstantRow[0]);
        return;
    }
    for (int x = x0; x < x1; x += kMaxSpan) {
        _Write(y, x, std::min(kMaxSpan, x1 - x), m_ConstantRow, 0xFFFFFFFFu);
    }
}

void CSpanShader::_PointSpan(const TriangleSetup& setup, int y, int x0, int x1) {
    const PixelRect& target = m_State->target;
    auto* row = reinterpret_cast<std::uint32_t*>(target.bits + y * target.pitch);
    // Each chunk's starts and steps as _Sample works them out, so every pixel reads the texel it would.
    auto coordinates = [&](const Stage& stage, int x, float* s, float* ds, float* t, float* dt) {
        const Plane& u = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet];
        const Plane& v = setup.attributes[kAttributeTexCoord + 4 * stage.texCoordSet + 1];
        const double width = stage.sampler.texture->width, height = stage.sampler.texture->height;
        *s = static_cast<float>(u.At(x, y) * width);
        *ds = static_cast<float>(u.dx * width);
        *t = static_cast<float>(v.At(x, y) * height);
        *dt = static_cast<float>(v.dx * height);
    };
    PointSpan& span = m_Settings->pointSpan;
    for (int x = x0; x < x1; x += kMaxSpan) {
        if (m_Settings->alphaMask) {
            coordinates(m_Settings->stages[1], x, &span.s, &span.ds, &span.t, &span.dt);
            coordinates(m_Settings->stages[0], x, &span.alphaS, &span.alphaDs, &span.alphaT, &span.alphaDt);
        } else {
            coordinates(m_Settings->stages[0], x, &span.s, &span.ds, &span.t, &span.dt);
        }
        m_Kernels->pointSpan(span, static_cast<std::size_t>(m_Settings->blendPair), row + x,
                             std::min(kMaxSpan, x1 - x), m_Settings->destinationAlpha);
    }
}

void CSpanShader::_Write(int y, int x0, int count, const std::uint32_t* source, std::uint32_t color) {
    const PixelRect& target = m_State->target;
    const int step = BytesPerPixel(target.format);
    std::uint8_t* row = target.bits + y * target.pitch + x0 * step;
    if (m_Settings->blendPair < 0 && color == 0xFFFFFFFFu) {
        WriteRow(target.format, row, source, count);
        return;
    }
    if (target.format == Format::A8R8G8B8 || target.format == Format::X8R8G8B8) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(row);
        if (m_Settings->blendPair >= 0) {
            m_Kernels->blend[static_cast<std::size_t>(m_Settings->blendPair)](pixels, source, count, color,
                                                                              m_Settings->destinationAlpha);
        } else {
            m_Kernels->modulate(pixels, source, count, color);
        }
        return;
    }
    for (int done = 0; done < count; done += kMaxSpan) {
        const int n = std::min(kMaxSpan, count - done);
        if (m_Settings->blendPair >= 0) {
            ReadRow(target.format, row + done * step, m_Destination, n);
            m_Kernels->blend[static_cast<std::size_t>(m_Settings->blendPair)](m_Destination, source + done, n,
                                                                              color, 0);
        } else {
            m_Kernels->modulate(m_Destination, source + done, n, color);
        }
        WriteRow(target.format, row + done * step, m_Destination, n);
    }
}

void CSpanShader::Span(const TriangleSetup& setup, int y, int x0, int x1) {
    if (m_Keeping) {
        const std::uint32_t* texels = m_KeepingSpoilt ? nullptr : _CopiedTexels(setup, y, x0, x1);
        if (texels == nullptr) {
            m_KeepingSpoilt = true;
            return;
        }
        m_KeptRows[m_KeptTriangle].push_back({y, x0, x1, texels, _FastColor()});
        return;
    }
    if (m_FastTriangle && _FastSpan(setup, y, x0, x1)) {
        return;
    }
    if (m_UprightTriangle && _UprightSpan(setup, y, x0, x1)) {
        return;
    }
    if (m_ConstantTriangle) {
        _ConstantSpan(y, x0, x1);
        return;
    }
    if (m_BandTriangle && !setup.perspective) {
        m_BandSetup = &setup;
        m_BandRows[m_BandCount++] = {x0, y, x1 - x0};
        if (m_BandCount == kMaxBandRows) {
            _ProgramBand();
        }
        return;
    }
    if (m_State->pixelShader != nullptr && !setup.perspective && _ProgramRow(setup, y, x0, x1)) {
        return;
    }
    if (m_PointTriangle && !setup.perspective) {
        _PointSpan(setup, y, x0, x1);
        return;
    }
    // Texels times one colour go to the kernels' write as they are: it modulates them by that colour on the
    // way, as the combine would have.
    const bool modulateInWrite = m_Settings->modulateOnly && m_ConstantDiffuse && m_Settings->kernelOutput;
    std::uint32_t argb[kMaxSpan];
    for (int x = x0; x < x1; x += kMaxSpan) {
        const int count = std::min(kMaxSpan, x1 - x);
        if (m_State->pixelShader != nullptr) {
            _ShadeProgram(setup, y, x, count, argb);
        } else if (modulateInWrite) {
            _Perspective(setup, y, x, count);
            _Sample(setup, y, x, count);
            _Write(y, x, count, m_TextureRows[0], m_Diffuse);
            continue;
        } else {
            _Shade(setup, y, x, count, argb);
        }
        _Output(y, x, count, argb);
    }
}

bool CSpanShader::_ProgramRow(const TriangleSetup& setup, int y, int x0, int x1) {
    if (m_PixelDraw.planes != setup.attributes) {
        m_State->pixelShader->BindPlanes(setup.attributes, &m_PixelDraw);
    }
    if (m_Settings->programWrites) {
        const PixelRect& target = m_State->target;
        return m_State->pixelShader->RunRow(
            m_PixelDraw, setup.attributes, {x0, y, x1 - x0}, m_Kernels,
            reinterpret_cast<std::uint32_t*>(target.bits + y * target.pitch) + x0, m_Settings->rowWrite);
    }
    // Written a piece at a time when the pixels go through the kernels; else by kMaxSpan, as _Output writes.
    const int piece = m_Settings->kernelOutput ? kRowPiece : kMaxSpan;
    for (int x = x0; x < x1; x += piece) {
        const int count = std::min(piece, x1 - x);
        if (!m_State->pixelShader->RunRow(m_PixelDraw, setup.attributes, {x, y, count}, m_Kernels, m_Row)) {
            return false;
        }
        _Output(y, x, count, m_Row);
    }
    return true;
}

void CSpanShader::EndTriangle() {
    if (m_BandCount != 0) {
        _ProgramBand();
    }
}

void CSpanShader::_ProgramBand() {
    // Each row a piece at a time, as _ProgramRow writes it.
    for (int at = 0;; at += kRowPiece) {
        PixelRow pieces[kMaxBandRows];
        int count = 0;
        for (int r = 0; r < m_BandCount; ++r) {
            const PixelRow& row = m_BandRows[r];
            if (at < row.count) {
                pieces[count++] = {row.x0 + at, row.y, std::min(kRowPiece, row.count - at)};
            }
        }
        if (count == 0) {
            break;
        }
        std::uint32_t* out[kMaxBandRows];
        const PixelRect& target = m_State->target;
        for (int r = 0; r < count; ++r) {
            out[r] = m_Settings->bandWrites
                         ? reinterpret_cast<std::uint32_t*>(target.bits + pieces[r].y * target.pitch) +
                               pieces[r].x0
                         : m_BandPixels[r];
        }
        m_State->pixelShader->RunRows(m_PixelDraw, m_BandSetup->attributes, pieces, count, m_Kernels, out,
                                      m_Settings->bandWrite);
        for (int r = 0; r < count && !m_Settings->bandWrites; ++r) {
            _Output(pieces[r].y, pieces[r].x0, pieces[r].count, m_BandPixels[r]);
        }
    }
    m_BandCount = 0;
}

void CSpanShader::_Perspective(const TriangleSetup& setup, int y, int x0, int count) {
    if (setup.perspective) {
        BestKernels().ramp(m_Rhw, static_cast<float>(setup.rhw.At(x0, y)), static_cast<float>(setup.rhw.dx),
                           count, nullptr);
        for (int i = 0; i < count; ++i) {
            m_Rhw[i] = 1.0f / m_Rhw[i];
        }
    }
}

void CSpanShader::_ShadeProgram(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb) {
    _Perspective(setup, y, x0, count);
    m_Span.count = count;
    m_Span.perspective = setup.perspective ? m_Rhw : nullptr;
    m_Span.constantDiffuse = m_ConstantDiffuse;
    for (std::uint64_t used = m_Settings->used; used != 0; used &= used - 1) {
        const int k = std::countr_zero(used);
        const Plane& plane = setup.attributes[k];
        m_Span.ramps[k] = {static_cast<float>(plane.At(x0, y)), static_cast<float>(plane.dx)};
    }
    m_State->pixelShader->Run(m_PixelDraw, m_Samplers, m_Span, m_Kernels, &m_Inputs, argb);
}

void CSpanShader::_Shade(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb) {
    const Kernels& kernels = BestKernels();
    _Perspective(setup, y, x0, count);
    // An attribute across the span, times scale (texel coordinates are scaled by the texture's size).
    auto attribute = [&](int k, float* out, double scale = 1.0) {
        const Plane& plane = setup.attributes[k];
        const float a0 = static_cast<float>(plane.At(x0, y) * scale);
        const float da = static_cast<float>(plane.dx * scale);
        kernels.ramp(out, a0, da, count, setup.perspective ? m_Rhw : nullptr);
    };
    const bool specular = (m_Settings->used & AttributeBits(kAttributeSpecular, 4)) != 0;
    if (!m_ConstantDiffuse) {
        for (int c = 0; c < 4; ++c) {
            attribute(kAttributeDiffuse + c, m_Inputs.colors[0][c]);
        }
    }
    if (specular) {
        for (int c = 0; c < 4; ++c) {
            attribute(kAttributeSpecular + c, m_Inputs.colors[1][c]);
        }
    }
    for (int i = 0; i < count && !((m_Settings->modulateOnly || m_Settings->alphaMask) && m_ConstantDiffuse);
         ++i) {
        m_DiffuseRow[i] = m_ConstantDiffuse ? m_Diffuse
                                            : PackColor(m_Inputs.colors[0][0][i], m_Inputs.colors[0][1][i],
                                                        m_Inputs.colors[0][2][i], m_Inputs.colors[0][3][i]);
        m_SpecularRow[i] = specular ? PackColor(m_Inputs.colors[1][0][i], m_Inputs.colors[1][1][i],
                                                m_Inputs.colors[1][2][i], m_Inputs.colors[1][3][i])
                                    : 0;
    }
    _Sample(setup, y, x0, count);
    _Combine(count, argb);
}

void CSpanShader::_Sample(const TriangleSetup& setup, int y, int x0, int count) {
    for (int s = 0; s < m_Settings->stageCount; ++s) {
        const Stage& stage = m_Settings->stages[s];
        if (stage.sampler.texture == nullptr) {
            std::fill(m_TextureRows[s], m_TextureRows[s] + count, 0xFFFFFFFFu);
            continue;
        }
        float sCoords[kMaxSpan], tCoords[kMaxSpan];
        auto coordinates = [&](int k, float* out, double scale) {
            const Plane& plane = setup.attributes[k];
            BestKernels().ramp(out, static_cast<float>(plane.At(x0, y) * scale),
                               static_cast<float>(plane.dx * scale), count,
                               setup.perspective ? m_Rhw : nullptr);
        };
        coordinates(kAttributeTexCoord + 4 * stage.texCoordSet, sCoords, stage.sampler.texture->width);
        coordinates(kAttributeTexCoord + 4 * stage.texCoordSet + 1, tCoords, stage.sampler.texture->height);
        SampleRow(stage.sampler, sCoords, tCoords, count, m_TextureRows[s]);
    }
}

void CSpanShader::_Combine(int count, std::uint32_t* argb) {
    if (m_Settings->modulateOnly) {
        if (m_ConstantDiffuse && m_Diffuse == 0xFFFFFFFFu) {
            std::memcpy(argb, m_TextureRows[0], static_cast<std::size_t>(count) * 4);
        } else if (m_ConstantDiffuse) {
            m_Kernels->modulate(argb, m_TextureRows[0], count, m_Diffuse);
        } else {
            for (int i = 0; i < count; ++i) {
                argb[i] = ModulateArgb(m_TextureRows[0][i], m_DiffuseRow[i]);
            }
        }
        return;
    }
    if (m_Settings->alphaMask) {
        const std::uint32_t* colors = m_TextureRows[1];
        const std::uint32_t* alphas = m_TextureRows[0];
        if (m_ConstantDiffuse) {
            m_Kernels->modulate(argb, colors, count, m_Diffuse);
        } else {
            for (int i = 0; i < count; ++i) {
                argb[i] = ModulateArgb(colors[i], m_DiffuseRow[i]);
            }
        }
        for (int i = 0; i < count; ++i) {
            argb[i] = (argb[i] & 0xFFFFFFu) | (alphas[i] & 0xFF000000u);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        Inputs in{m_DiffuseRow[i], m_DiffuseRow[i], 0, m_SpecularRow[i], m_Settings->factor};
        for (int s = 0; s < m_Settings->stageCount; ++s) {
            const Stage& stage = m_Settings->stages[s];
            in.texture = m_TextureRows[s][i];
            const std::uint32_t c1 = Argument(stage.colorArg1, in), c2 = Argument(stage.colorArg2, in);
            const std::uint32_t weight = BlendWeight(stage.colorOp, in);
            std::uint32_t rgb = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                rgb |= Operate(stage.colorOp, Channel(c1, shift), Channel(c2, shift), weight) << shift;
            }
            std::uint32_t alpha = in.current >> 24;
            if (stage.alphaOp != TextureOp::Disable) {
                alpha = Operate(stage.alphaOp, Argument(stage.alphaArg1, in) >> 24,
                                Argument(stage.alphaArg2, in) >> 24, BlendWeight(stage.alphaOp, in));
            }
            in.current = (alpha << 24) | rgb;
        }
        argb[i] = in.current;
    }
}

void CSpanShader::_Output(int y, int x0, int count, const std::uint32_t* argb) {
    if (m_Settings->kernelOutput) {
        _Write(y, x0, count, argb, 0xFFFFFFFFu);
        return;
    }
    const PixelRect& target = m_State->target;
    std::uint8_t* row = target.bits + y * target.pitch + x0 * BytesPerPixel(target.format);
    std::uint32_t keep = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if ((m_Settings->writeMask & (1u << bit)) == 0) {
            keep |= 0xFFu << (bit == 3 ? 24 : 16 - 8 * bit);
        }
    }
    ReadRow(target.format, row, m_Destination, count);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = argb[i], d = m_Destination[i];
        if (m_Settings->alphaTest && !AlphaPasses(m_Settings->alphaFunc, s >> 24, m_Settings->alphaRef)) {
            continue;
        }
        const std::uint32_t result =
            m_Settings->blend
                ? BlendPixel(m_Settings->srcBlend, m_Settings->destBlend, m_Settings->blendOp, s, d)
                : s;
        m_Destination[i] = (result & ~keep) | (d & keep);
    }
    WriteRow(target.format, row, m_Destination, count);
}

} // namespace Platform::Gpu
