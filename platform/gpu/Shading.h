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
#include <vector>

namespace Platform::Gpu {

class CSpanShader : public ISpanSink {
public:
    // Fails with the result that names an unsupported operation, argument, factor or filter. Without
    // kernels, every pixel takes the general path.
    HResult Prepare(const DrawState& state, const Kernels* kernels);
    std::uint64_t UsedAttributes() const { return m_Used; }
    // Chooses the filters and the fast paths of one triangle.
    void BeginTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    void Span(const TriangleSetup& setup, int y, int x0, int x1) override;
    // After Prepare: whether a triangle of one diffuse colour is drawn in one colour.
    bool DrawsOneColor() const { return m_ConstantEligible; }
    // After BeginTriangle: the triangle's pixels all take one colour, whatever the target held.
    bool FillsTriangle() const { return m_ConstantTriangle && m_ConstantFill; }
    std::uint32_t FillColor() const { return m_ConstantRow[0]; }
    // While set, the rows of triangles that copy texels one to a pixel (the fast road) are kept instead of
    // written, and any other triangle or row spoils the keeping. Setting it clears what was kept.
    void KeepCopiedRows(bool keep);
    bool IsKeepingSpoilt() const { return m_Keeping && m_KeepingSpoilt; }
    // After Prepare: whether triangles of one diffuse colour may take the fast road.
    bool MayCopyTexels() const { return m_FastEligible; }
    // Writes the kept rows, those of two triangles that continue each other along a row as one; false, with
    // nothing written, when the keeping was spoilt.
    bool WriteKeptRows();

private:
    struct Stage {
        std::uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        int texCoordSet;
        std::uint32_t minFilter, magFilter;
        Sampler sampler;
    };

    bool _FastSpan(const TriangleSetup& setup, int y, int x0, int x1);
    // The texel of the span's first pixel on the fast road at one texel a pixel, or null.
    const std::uint32_t* _CopiedTexels(const TriangleSetup& setup, int y, int x0, int x1) const;
    void _WriteCopied(int y, int x0, int x1, const std::uint32_t* texels, std::uint32_t color);
    // The colour the fast paths modulate the first stage's texels by.
    std::uint32_t _FastColor() const;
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
    // The perspective divisor of the span's pixels, when the triangle has perspective.
    void _Perspective(const TriangleSetup& setup, int y, int x0, int count);
    void _Shade(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb);
    // The stages' texels of the span's pixels into the texture rows (after _Perspective).
    void _Sample(const TriangleSetup& setup, int y, int x0, int count);
    // The same through the pixel program.
    void _ShadeProgram(const TriangleSetup& setup, int y, int x0, int count, std::uint32_t* argb);
    void _Combine(int count, std::uint32_t* argb);
    void _Output(int y, int x0, int count, const std::uint32_t* argb);

    const DrawState* m_State = nullptr;
    const Kernels* m_Kernels = nullptr;
    Stage m_Stages[kStageCount]{};
    int m_StageCount = 0;
    std::uint64_t m_Used = 0;
    std::uint32_t m_TexCoordSets = 0;
    bool m_Blend = false;
    std::uint32_t m_SrcBlend = 0, m_DestBlend = 0, m_BlendOp = 0;
    bool m_AlphaTest = false;
    std::uint32_t m_AlphaFunc = 0, m_AlphaRef = 0;
    std::uint32_t m_WriteMask = 0;
    std::uint32_t m_Factor = 0;
    bool m_ModulateOnly = false;
    bool m_AlphaMask = false;             // two stages: colour of the second texture, alpha of the first
    int m_BlendPair = -1;                 // in the kernels' table; -1 without blending
    std::uint32_t m_DestinationAlpha = 0; // a target whose alpha reads as opaque
    bool m_KernelOutput = false;
    bool m_ProgramWrites = false; // the program's row kernel puts its rows into the target as m_RowWrite says
    RowWrite m_RowWrite;
    bool m_FastEligible = false;
    bool m_ConstantEligible = false;
    const UprightKernels* m_Upright = nullptr; // null: the kernels have no upright set
    bool m_FadeOpaque = false; // X8R8G8B8 texels laid over by alpha through the upright kernel
    bool m_UprightEligible = false;
    // Texels times one colour, or the mask draw, blended by a pair of the kernels into a 32-bit target.
    bool m_PointEligible = false;
    PointSpan m_PointSpan{};
    TexelSource m_PointAlpha{};
    TexelSource m_UprightSource{};

    bool m_ConstantDiffuse = false;
    std::uint32_t m_Diffuse = 0;
    bool m_FastTriangle = false;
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
    PixelDraw m_PixelDraw;
    PixelSpan m_Span;
    Sampler m_Samplers[kStageCount]; // the stages' samplers, as the triangle filters
    std::uint32_t m_DiffuseRow[kMaxSpan];
    std::uint32_t m_SpecularRow[kMaxSpan];
    std::uint32_t m_TextureRows[kStageCount][kMaxSpan];
    std::uint32_t m_Destination[kMaxSpan];
};

} // namespace Platform::Gpu
