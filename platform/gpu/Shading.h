// Colouring the pixels of a span: texture stages or a pixel program, alpha test, blending and the write.
#pragma once

#include "platform/gpu/BilinearRows.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/Pipeline.h"
#include "platform/gpu/PixelProgram.h"
#include "platform/gpu/Raster.h"
#include "platform/gpu/Sampler.h"
#include "platform/gpu/ShaderVm.h"
#include "platform/gpu/UprightKernels.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace Platform::Gpu {

// What Prepare works out from a draw's states and the shapes of its textures (never from their texels).
// The samplers' filters and the point span's coordinates and colour are the shader's, set by triangle and
// by span.
struct PreparedSettings {
    struct Stage {
        std::uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        int texCoordSet;
        std::uint32_t minFilter, magFilter;
        Sampler sampler;
    };

    Stage stages[kStageCount]{};
    int stageCount = 0;
    std::uint64_t used = 0;
    std::uint32_t texCoordSets = 0;
    bool blend = false;
    std::uint32_t srcBlend = 0, destBlend = 0, blendOp = 0;
    bool alphaTest = false;
    std::uint32_t alphaFunc = 0, alphaRef = 0;
    std::uint32_t writeMask = 0;
    std::uint32_t factor = 0;
    bool modulateOnly = false;
    bool alphaMask = false;             // two stages: colour of the second texture, alpha of the first
    int blendPair = -1;                 // in the kernels' table; -1 without blending
    std::uint32_t destinationAlpha = 0; // a target whose alpha reads as opaque
    bool kernelOutput = false;
    bool programWrites = false; // the program's row kernel puts its rows into the target as rowWrite says
    RowWrite rowWrite;
    bool bandWrites = false; // a band kernel puts its rows into the target as bandWrite says
    BandWrite bandWrite;
    bool fastEligible = false;
    bool constantEligible = false;
    const UprightKernels* upright = nullptr; // null: the kernels have no upright set
    bool fadeOpaque = false;                 // X8R8G8B8 texels laid over by alpha through the upright kernel
    bool uprightEligible = false;
    // Texels times one colour, or the mask draw, blended by a pair of the kernels into a 32-bit target.
    bool pointEligible = false;
    PointSpan pointSpan{};
    TexelSource pointAlpha{};
    TexelSource uprightSource{};
};

class CSpanShader : public ISpanSink {
public:
    CSpanShader() = default;
    CSpanShader(const CSpanShader&) = delete;
    CSpanShader& operator=(const CSpanShader&) = delete;

    // Fails with the result that names an unsupported operation, argument, factor or filter. Without
    // kernels, every pixel takes the general path.
    HResult Prepare(const DrawState& state, const Kernels* kernels);
    // Chooses the filters and the fast paths of one triangle.
    void BeginTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // After BeginTriangle: the attributes whose planes the triangle's spans read.
    std::uint64_t TriangleAttributes() const { return m_TriangleAttributes; }
    void Span(const TriangleSetup& setup, int y, int x0, int x1) override;
    void EndTriangle() override;
    // After Prepare: whether a triangle of one diffuse colour is drawn in one colour.
    bool DrawsOneColor() const { return m_Settings->constantEligible; }
    // After BeginTriangle: the triangle's pixels all take one colour, whatever the target held.
    bool FillsTriangle() const { return m_ConstantTriangle && m_ConstantFill; }
    std::uint32_t FillColor() const { return m_ConstantRow[0]; }
    // After BeginTriangle: the triangle's pixels all take its opaque texels as they are, whatever the target
    // held.
    bool CopiesOpaqueTriangle() const;
    // While set, the rows of triangles that copy texels one to a pixel (the fast road) are kept instead of
    // written, and any other triangle or row spoils the keeping. Setting it clears what was kept.
    void KeepCopiedRows(bool keep);
    bool IsKeepingSpoilt() const { return m_Keeping && m_KeepingSpoilt; }
    // After Prepare: whether triangles of one diffuse colour may take the fast road.
    bool MayCopyTexels() const { return m_Settings->fastEligible; }
    // Writes the kept rows, those of two triangles that continue each other along a row as one; false, with
    // nothing written, when the keeping was spoilt.
    bool WriteKeptRows();
    // After BeginTriangle: whether the triangle's rows are copied one texel a pixel on the fast road, the
    // attribute of the first stage's u (v follows it) and the colour the texels are modulated by.
    bool CopiesOneToOne() const { return m_FastTriangle && m_OneToOne; }
    int CopiedCoordinates() const { return kAttributeTexCoord + 4 * m_Settings->stages[0].texCoordSet; }
    std::uint32_t CopiedColor() const { return _FastColor(); }
    // After Prepare: CopiedColor of a triangle whose corners all take this diffuse colour, the texture the
    // fast road copies from, and whether it filters linearly where it reads one texel a pixel.
    std::uint32_t CopiedColorOf(const float (&diffuse)[4]) const;
    const PixelRect& CopiedTexture() const { return *m_Settings->stages[0].sampler.texture; }
    bool CopiesLinearly() const { return m_Settings->stages[0].magFilter == Filter::Linear; }
    // The covered pixels of a quad whose two halves copy texels one to a pixel, drawn as the halves' kept
    // rows draw them, from the halves' planes of u and v. False, having drawn nothing, unless both halves
    // read the same texel at every covered pixel, its centre well inside that texel, and every such texel
    // is in the texture.
    bool CopyRectangle(const Rect& covered, const Plane (&u)[2], const Plane (&v)[2], std::uint32_t color);
    // The covered pixels, pixel (x, y) taking texel (x + column, y + row); false, having drawn nothing,
    // unless every such texel is in the texture.
    bool CopyTexels(const Rect& covered, int column, int row, std::uint32_t color);

private:
    bool _FastSpan(const TriangleSetup& setup, int y, int x0, int x1);
    // The texel of the span's first pixel on the fast road at one texel a pixel, or null.
    const std::uint32_t* _CopiedTexels(const TriangleSetup& setup, int y, int x0, int x1) const;
    void _WriteCopied(int y, int x0, int x1, const std::uint32_t* texels, std::uint32_t color);
    // The colour the fast paths modulate the first stage's texels by, for a diffuse colour.
    std::uint32_t _FastColorOf(std::uint32_t diffuse) const;
    std::uint32_t _FastColor() const { return _FastColorOf(m_Diffuse); }
    bool _ReplacesTarget(std::uint32_t color) const;
    // A linearly filtered span of an upright picture through the kept mixes across; false, having written
    // nothing, when the picture is not upright.
    bool _UprightSpan(const TriangleSetup& setup, int y, int x0, int x1);
    bool _ScaledSpan(const Plane& u, const Plane& v, const PixelRect& tex, int y, int x0, int x1,
                     std::uint32_t color);
    // count texels of an X8R8G8B8 picture modulated by color over the target, when the draw lays such a
    // picture over by its alpha; false, having written nothing, otherwise.
    bool _LayOpaque(int y, int x0, int count, const std::uint32_t* texels, std::uint32_t color);
    void _ConstantSpan(int y, int x0, int x1);
    // A point-sampled span read, combined and blended in one pass by the kernels.
    void _PointSpan(const TriangleSetup& setup, int y, int x0, int x1);
    // count source pixels modulated by color into the target through the kernels.
    void _Write(int y, int x0, int count, const std::uint32_t* source, std::uint32_t color);
    // The span through the pixel program's row kernel; false, having written nothing, when it has none for
    // this draw and triangle.
    bool _ProgramRow(const TriangleSetup& setup, int y, int x0, int x1);
    // The rows kept for the program's kernel, coloured together and written.
    void _ProgramBand();
    // The perspective divisor of the span's pixels, when the triangle has perspective.
    void _Perspective(const TriangleSetup& setup, int y, int x0, int count);
    void _Shade(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb);
    // The stages' texels of the span's pixels into the texture rows (after _Perspective).
    void _Sample(const TriangleSetup& setup, int y, int x0, int count);
    // The same through the pixel program.
    void _ShadeProgram(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb);
    void _Combine(int count, std::uint32_t* argb);
    void _Output(int y, int x0, int count, const std::uint32_t* argb);

    using Stage = PreparedSettings::Stage;
    // The render states the settings are worked out from.
    static constexpr std::uint32_t kPreparedRenderStates[] = {
        RenderState::AlphaBlendEnable, RenderState::SrcBlend,         RenderState::DestBlend,
        RenderState::BlendOp,          RenderState::AlphaTestEnable,  RenderState::AlphaFunc,
        RenderState::AlphaRef,         RenderState::ColorWriteEnable, RenderState::TextureFactor};
    // What an entry's settings were worked out from.
    struct PreparedKey {
        std::uint64_t stageStatesVersion = 0; // 0: the entry holds nothing
        const Kernels* kernels = nullptr;
        Format targetFormat = Format::Unknown;
        std::uint32_t renderStates[std::size(kPreparedRenderStates)] = {};
        const PixelRect* textures[kStageCount] = {};
        PixelRect texturePixels[kStageCount] = {};
    };
    struct PreparedEntry {
        PreparedKey key;
        PreparedSettings settings;
    };
    static bool _IsKeyOf(const PreparedKey& key, const DrawState& state, const Kernels* kernels);
    static void _MakeKey(const DrawState& state, const Kernels* kernels, PreparedKey* key);
    HResult _WorkOut(const DrawState& state, const Kernels* kernels);

    // Draws that come back to a few settings, as strips that alternate between the tiles of one picture do,
    // find them without working them out again. The last entry holds the settings of a draw that has no key
    // (a pixel program, or stage states without a version).
    static constexpr int kPreparedEntries = 4;
    PreparedEntry m_Prepared[kPreparedEntries + 1];
    int m_PreparedNext = 0; // the entry new settings replace
    PreparedSettings* m_Settings = &m_Prepared[kPreparedEntries].settings;

    const DrawState* m_State = nullptr;
    const Kernels* m_Kernels = nullptr;

    bool m_ConstantDiffuse = false;
    std::uint32_t m_Diffuse = 0; // packed from m_DiffuseOf
    float m_DiffuseOf[4] = {};
    std::uint64_t m_TriangleAttributes = 0;
    bool m_FastTriangle = false;
    bool m_OneToOne = false; // the first stage reads one texel a pixel across, none down
    struct CopiedRow {
        int y, x0, x1;
        const std::uint32_t* texels;
        std::uint32_t color;
    };
    bool m_Keeping = false;
    bool m_KeepingSpoilt = false;
    int m_KeptTriangle = -1;
    std::vector<CopiedRow> m_KeptRows[2];
    bool m_ConstantTriangle = false;
    bool m_ConstantFill = false; // the constant colour replaces the target's pixels whatever they hold
    bool m_UprightTriangle = false;
    bool m_PointTriangle = false;
    CBilinearRows m_BilinearRows;
    // The texels of each chunk of the last scaled span by the chunk's place in its span, kept through a
    // draw: the rows of a picture enlarged read the same texels row after row.
    struct ScaledChunk {
        const std::uint32_t* line = nullptr;
        float s0 = 0.0f;
        float ds = 0.0f;
        int count = 0;
        std::uint32_t texels[kMaxSpan];
    };
    std::vector<ScaledChunk> m_ScaledChunks;
    std::uint32_t m_ConstantRow[kMaxSpan];

    float m_Rhw[kMaxSpan];
    PixelInputs m_Inputs;
    static constexpr int kRowPiece = 512;
    std::uint32_t m_Row[kRowPiece];
    // The triangle's rows go to the program's kernel kMaxBandRows at a time, kept here meanwhile.
    bool m_BandTriangle = false;
    const TriangleSetup* m_BandSetup = nullptr;
    int m_BandCount = 0;
    PixelRow m_BandRows[kMaxBandRows];
    std::uint32_t m_BandPixels[kMaxBandRows][kRowPiece];
    PixelDraw m_PixelDraw;
    PixelSpan m_Span;
    Sampler m_Samplers[kStageCount]; // the stages' samplers, as the triangle filters
    std::uint32_t m_DiffuseRow[kMaxSpan];
    std::uint32_t m_SpecularRow[kMaxSpan];
    std::uint32_t m_TextureRows[kStageCount][kMaxSpan];
    std::uint32_t m_Destination[kMaxSpan];
};

} // namespace Platform::Gpu
