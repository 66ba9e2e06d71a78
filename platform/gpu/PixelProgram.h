// Pixel programs as the device keeps them: worked over once when created, so that drawing runs the
// engine's own programs on kernels of their own and the others as chains of row operations.
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/Raster.h"
#include "platform/gpu/Sampler.h"
#include "platform/gpu/ShaderChain.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/ShaderKernels.h"
#include "platform/gpu/ShaderVm.h"

#include <cstdint>

namespace Platform::Gpu {

// The engine's programs that have kernels of their own, as it writes them (whitespace aside).
extern const char kRuleFadeProgram[];
extern const char kStaticNoiseProgram[];
extern const char kGaussianProgram[];

// One row of up to kMaxSpan pixels: each interpolated attribute along it, divided by the perspective
// divisor of each pixel when the triangle has perspective.
struct PixelSpan {
    int count = 0;
    const float* perspective = nullptr;
    bool constantDiffuse = false; // every pixel takes the first one's diffuse colour
    Ramp ramps[kAttributeCount];
};

// The rows of the attributes given (bits of their numbers) across the span, as the interpreter reads them.
void FillPixelInputs(const PixelSpan& span, std::uint64_t attributes, PixelInputs* inputs);

// What one draw binds to a program: its constants as the program reads them, and the tables of its kernel.
struct PixelDraw {
    Vector4 constants[kPixelShaderConstants];
    bool kernel = false; // the draw runs on the program's kernel
    RuleAlpha ruleAlpha;
    DisplaceConstants displace;
    GaussianWeights weights;
    // Set for each triangle: whether its stages all read as the row kernels read, and what they read.
    bool rowStages = false;
    PointStage stages[4];
    // Set by BindPlanes for the triangle's rows: the planes its stages carry, and a number no other binding
    // takes (0 until bound), by which the row kernel knows the taps of the rows before.
    const Plane* planes = nullptr;
    std::uint64_t triangle = 0;
};

class CPixelProgram {
public:
    explicit CPixelProgram(ShaderProgram program);

    const ShaderProgram& Program() const { return m_Program; }
    // The interpolated attributes the program's result depends on, one bit per attribute number of the
    // rasteriser (kAttributeDiffuse ...).
    std::uint64_t Attributes() const { return m_Attributes; }
    // True for the engine's programs.
    bool HasKernel() const { return m_Kind != Kind::Chain; }

    // constants: the device's eight registers as set.
    void Bind(const Vector4* constants, PixelDraw* draw) const;
    // The stages of one triangle, as its samplers filter.
    void BeginTriangle(const Sampler* samplers, PixelDraw* draw) const;
    // The triangle's planes (by attribute number) into its stages, for the rows RunRow colours from them.
    void BindPlanes(const Plane* planes, PixelDraw* draw) const;
    // Whether RunRow puts its pixels as any RowWrite says; else it only stores them.
    bool WritesRows() const { return m_Kind == Kind::Gaussian; }
    // Colours a row of a triangle without perspective on the program's row kernel, from the planes of its
    // attributes (by attribute number); false, colouring nothing, when the draw or the triangle's stages
    // do not allow it.
    bool RunRow(const PixelDraw& draw, const Plane* planes, const PixelRow& row, const Kernels* kernels,
                std::uint32_t* argb, const RowWrite& write = {}) const;
    // Whether RunRows colours rows of this draw's triangle, up to kMaxBandRows at once.
    bool RunsInBands(const PixelDraw& draw, const Kernels* kernels) const;
    // RunRow over count rows of a triangle, row r's pixels to argbRows[r] as write says; false, colouring
    // nothing, when RunsInBands does not hold.
    bool RunRows(const PixelDraw& draw, const Plane* planes, const PixelRow* rows, int count,
                 const Kernels* kernels, std::uint32_t* const* argbRows, const BandWrite& write = {}) const;
    // Colours the span's pixels into argb as RunPixelShader does, rows working space for the interpolated
    // inputs. Without kernels the interpreter runs; when the draw cannot use the program's kernel, its chain.
    void Run(const PixelDraw& draw, const Sampler* samplers, const PixelSpan& span, const Kernels* kernels,
             PixelInputs* rows, std::uint32_t* argb) const;

private:
    enum class Kind { Chain, RuleFade, StaticNoise, Gaussian };

    ShaderProgram m_Program;
    Kind m_Kind = Kind::Chain;
    std::uint64_t m_Attributes = 0;
    CShaderChain m_Chain;
};

} // namespace Platform::Gpu
