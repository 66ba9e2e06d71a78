// What one draw call hands from the device to the pipeline: the target, the states and the shaders.
#pragma once

#include "platform/gpu/Constants.h"
#include "platform/gpu/Matrix.h"
#include "platform/gpu/Result.h"
#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/Structs.h"
#include "platform/gpu/Surface.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform::Gpu {

struct Kernels;
class CPixelProgram;

using Vector4 = std::array<float, 4>;

constexpr int kVertexShaderConstants = 96;
constexpr int kPixelShaderConstants = 8;

enum class ElementType : std::uint8_t { Float1, Float2, Float3, Float4, Color };

// Where a vertex shader input register comes from in the stream's vertex.
struct VertexElement {
    int reg = 0;
    ElementType type = ElementType::Float4;
    int offset = 0;
};

struct VertexShader {
    std::vector<VertexElement> elements;
    int stride = 0;
    ShaderProgram program;
};

struct DrawState {
    PixelRect target;
    Viewport viewport;
    const std::uint32_t* renderStates = nullptr;                     // [RenderState::Count]
    const std::uint32_t (*stageStates)[StageState::Count] = nullptr; // [kStageCount]
    // Names the stage states' values: the same number, the same values. 0 names none.
    std::uint64_t stageStatesVersion = 0;
    std::array<const PixelRect*, kStageCount> textures{}; // null: nothing bound
    const Matrix* world = nullptr;
    const Matrix* view = nullptr;
    const Matrix* projection = nullptr;
    std::uint32_t fvf = 0; // used when vertexShader is null
    const VertexShader* vertexShader = nullptr;
    const CPixelProgram* pixelShader = nullptr;
    const Vector4* vertexConstants = nullptr; // [kVertexShaderConstants]
    const Vector4* pixelConstants = nullptr;  // [kPixelShaderConstants]
    const Kernels* kernels = nullptr;         // null: every pixel through the general path
};

// A number no stage states have been named by before, for DrawState::stageStatesVersion.
std::uint64_t NewStageStatesVersion();

// Readies the thread's drawing of the state (shading, blending, fast paths), which DrawPrimitives and
// DrawFillsRectangle then use: once for both. Fails with the result that names an unsupported setting.
HResult PrepareDraw(const DrawState& state);

// Draws primitives from vertices laid out by the state's vertex format or shader, stride bytes apart, after
// PrepareDraw of the state succeeded.
HResult DrawPrimitives(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                       const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t vertexCount);

// Whether the draw is two pre-transformed triangles of a rectangle that lay one colour over its pixels
// whatever the target holds there: the pixels they cover and the colour they write. False when that cannot
// be told without drawing. After PrepareDraw of the state succeeded.
bool DrawFillsRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                        const std::uint8_t* vertices, std::uint32_t stride, Rect* covered,
                        std::uint32_t* color);

// Whether the draw is two pre-transformed triangles of a rectangle that lay an opaque picture over its
// pixels as it is, whatever the target holds there: the pixels they cover. False when that cannot be told
// without drawing. After PrepareDraw of the state succeeded.
bool DrawCopiesOpaqueRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                               const std::uint8_t* vertices, std::uint32_t stride, Rect* covered);

// A rectangle of the target holding every pixel the draw may touch.
Rect DrawBounds(const DrawState& state, const std::uint8_t* vertices, std::uint32_t stride,
                std::uint32_t vertexCount);

// Whether the draw changes no pixel: pre-transformed vertices whose diffuse alpha is 0 give every fragment
// alpha 0 (the first stage's alpha the diffuse one, or modulated by it, and no second stage), which blending
// by source alpha lays over the target as nothing. After PrepareDraw of the state succeeded.
bool DrawLeavesTarget(const DrawState& state, const std::uint8_t* vertices, std::uint32_t stride,
                      std::uint32_t vertexCount);

// The rows of a stage's texture of the given height that the draw may read: from top up to bottom, which
// hold every row a sample between the vertices' coordinates reads, a row more on each side (top is below 0
// where the texture's addressing may read rows from its bottom). False when the vertices do not tell (not
// pre-transformed, or a vertex or pixel program).
bool DrawTextureRows(const DrawState& state, std::uint32_t stage, const std::uint8_t* vertices,
                     std::uint32_t stride, std::uint32_t vertexCount, int height, int* top, int* bottom);

// Bytes of one vertex of a flexible vertex format; 0 for a format the device cannot read.
std::uint32_t FvfStride(std::uint32_t fvf);

} // namespace Platform::Gpu
