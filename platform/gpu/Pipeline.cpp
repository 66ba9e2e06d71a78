// The draw pipeline: vertex fetch and processing, primitive assembly, clipping, culling and rasterising.
#include "platform/gpu/Pipeline.h"

#include "platform/gpu/Kernels.h"
#include "platform/gpu/Raster.h"
#include "platform/gpu/ShaderVm.h"
#include "platform/gpu/Shading.h"
#include "platform/gpu/UprightQuad.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Platform::Gpu {
namespace {

// Draws triangles in software. DrawPrimitives expects PrepareDraw to have set up this thread's
// shader first, since both work in one thread-local scratch. It first tries shortcuts that write
// whole rectangles of one colour or of copied texels. Otherwise vertices are decoded by their
// format or run through a vertex shader; untransformed ones are clipped and projected, and
// CTriangleDrawer culls each triangle and hands it to the rasteriser with the shader. The
// remaining entry points only answer questions about a draw, such as the area or texture rows it
// may touch, and write no pixels.
struct FvfLayout {
    bool pretransformed = false;
    // Byte offset inside a vertex, or -1 when the format has no such colour. Zero cannot be a real
    // offset, because the position comes first.
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int texOffset[8] = {};
    // Counted in floats, while texOffset counts in bytes.
    int texSize[8] = {};
    std::uint32_t stride = 0;
};

// Walks the vertex fields in their fixed order, adding each present field's size, so an offset is
// the sum of the sizes before it. A pre-transformed position, a diffuse colour and one two-float
// set give diffuse at 16, the set at 20 and a stride of 28. On false the layout may be partly
// filled and must not be used.
bool ReadFvf(std::uint32_t fvf, FvfLayout* layout) {
    std::uint32_t offset;
    switch (fvf & Fvf::PositionMask) {
    case Fvf::Xyz:
        offset = 12;
        break;
    case Fvf::XyzRhw:
        offset = 16;
        layout->pretransformed = true;
        break;
    default:
        return false;
    }
    // Normal and point size are only stepped over: no offset is kept for them, but the fields
    // behind them move.
    if ((fvf & Fvf::Normal) != 0) {
        offset += 12;
    }
    if ((fvf & Fvf::PointSize) != 0) {
        offset += 4;
    }
    if ((fvf & Fvf::Diffuse) != 0) {
        layout->diffuse = static_cast<int>(offset);
        offset += 4;
    }
    if ((fvf & Fvf::Specular) != 0) {
        layout->specular = static_cast<int>(offset);
        offset += 4;
    }
    layout->texCount = static_cast<int>((fvf & Fvf::TexCountMask) >> Fvf::TexCountShift);
    // The offset and size arrays hold eight sets, so a larger count has to be refused before the
    // loop writes to them.
    if (layout->texCount > 8) {
        return false;
    }
    // Indexed by the two-bit size code of each set, which starts at bit 16: code 0 means two
    // floats, 1 three, 2 four and 3 one. The order is therefore not ascending.
    static constexpr int kSizes[] = {2, 3, 4, 1};
    for (int i = 0; i < layout->texCount; ++i) {
        layout->texOffset[i] = static_cast<int>(offset);
        layout->texSize[i] = kSizes[(fvf >> (16 + 2 * i)) & 3];
        offset += static_cast<std::uint32_t>(layout->texSize[i]) * 4;
    }
    layout->stride = offset;
    return true;
}

// The layout of the format last read on the thread: a draw asks for it more than once, and the draws of a
// frame mostly share one format.
bool ParseFvf(std::uint32_t fvf, FvfLayout* layout) {
    thread_local struct {
        bool known = false;
        std::uint32_t fvf = 0;
        bool valid = false;
        FvfLayout layout;
    } last;
    if (!last.known || last.fvf != fvf) {
        // ReadFvf sets only what the format contains, so without this reset the offsets of the
        // previous format would survive. A refused format is remembered too, with valid false.
        last.layout = FvfLayout{};
        last.valid = ReadFvf(fvf, &last.layout);
        last.fvf = fvf;
        last.known = true;
    }
    *layout = last.layout;
    return last.valid;
}

// Copies the bytes, because a vertex field may lie at any offset and its address need not be
// aligned for a float.
float LoadFloat(const std::uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// Red, green, blue, alpha in 0 .. 1: the four channels divided by 255 side by side, each rounded as alone.
// The vertices of a draw mostly share one colour: the last one read on the thread is not divided again.
void LoadColor(const std::uint8_t* p, float* out) {
    // The starting pair already agrees: colour 0 has four zero channels, so a first colour of 0
    // needs no special case.
    thread_local struct {
        std::uint32_t color = 0;
        __m128 channels = _mm_setzero_ps();
    } last;
    std::uint32_t c;
    std::memcpy(&c, p, 4);
    if (c != last.color) {
        // Alpha is the top byte, then red, green and blue. 0xFF804000 becomes 128, 64, 0, 255 and
        // so about 0.502, 0.251, 0 and 1.
        const __m128i channels =
            _mm_setr_epi32(static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
                           static_cast<int>(c & 255), static_cast<int>(c >> 24));
        last.channels = _mm_div_ps(_mm_cvtepi32_ps(channels), _mm_set1_ps(255.0f));
        last.color = c;
    }
    _mm_storeu_ps(out, last.channels);
}

struct ClipVertex {
    // x, y, z, w before the division by w, which ToScreen does after clipping.
    float position[4];
    float attributes[kAttributeCount];
};

// Multiplies p as a row vector, so each result component sums down one column of the matrix.
// Applying world, view and projection one after the other equals p x World x View x Projection.
Vector4 Transform(const float* p, const Matrix& m) {
    Vector4 out{};
    for (int column = 0; column < 4; ++column) {
        out[column] =
            p[0] * m.m[0][column] + p[1] * m.m[1][column] + p[2] * m.m[2][column] + p[3] * m.m[3][column];
    }
    return out;
}

// A vertex's position (clip space, or the screen's x, y, z, rhw when pre-transformed) and its attributes.
void FetchFvf(const FvfLayout& layout, const DrawState& state, const std::uint8_t* v, float* position,
              float* attributes) {
    position[0] = LoadFloat(v);
    position[1] = LoadFloat(v + 4);
    position[2] = LoadFloat(v + 8);
    position[3] = layout.pretransformed ? LoadFloat(v + 12) : 1.0f;
    // Pre-transformed vertices skip the matrices, so state is not read for them.
    if (!layout.pretransformed) {
        const Vector4 world = Transform(position, *state.world);
        const Vector4 view = Transform(world.data(), *state.view);
        const Vector4 clip = Transform(view.data(), *state.projection);
        std::copy(clip.begin(), clip.end(), position);
    }
    // Attributes the format does not supply must have defined values, since the buffers are reused
    // between draws. Specular and absent texture sets stay 0, while a missing diffuse colour
    // becomes opaque white.
    std::fill(attributes, attributes + kAttributeCount, 0.0f);
    if (layout.diffuse >= 0) {
        LoadColor(v + layout.diffuse, attributes + kAttributeDiffuse);
    } else {
        std::fill(attributes + kAttributeDiffuse, attributes + kAttributeDiffuse + 4, 1.0f);
    }
    if (layout.specular >= 0) {
        LoadColor(v + layout.specular, attributes + kAttributeSpecular);
    }
    for (int set = 0; set < layout.texCount; ++set) {
        float* coords = attributes + kAttributeTexCoord + 4 * set;
        // Set before the loop so that a four-float set can overwrite it. A set holding (0.25, 0.5)
        // becomes (0.25, 0.5, 0, 1).
        coords[3] = 1.0f;
        for (int c = 0; c < layout.texSize[set]; ++c) {
            coords[c] = LoadFloat(v + layout.texOffset[set] + 4 * c);
        }
    }
}

// Gathers the vertex's elements into input registers, runs the program and stores its outputs at
// the same attribute positions FetchFvf uses, so clipping and shading need not know where a vertex
// came from. Each element.reg must be below 16. Registers without an element stay zero in all four
// components.
void FetchShaded(const VertexShader& shader, const DrawState& state, const std::uint8_t* v, ClipVertex* out) {
    Vector4 inputs[16] = {};
    for (const VertexElement& element : shader.elements) {
        Vector4& input = inputs[element.reg];
        // Components the element does not supply keep these defaults, so a two-float element reads
        // as (x, y, 0, 1).
        input = {0, 0, 0, 1};
        const std::uint8_t* p = v + element.offset;
        if (element.type == ElementType::Color) {
            LoadColor(p, input.data());
        } else {
            // The numeric value of a float element type is its component count less one: value 1
            // loads two floats. Color has to be handled before this, as its value is no such
            // count.
            for (int c = 0; c <= static_cast<int>(element.type); ++c) {
                input[static_cast<std::size_t>(c)] = LoadFloat(p + 4 * c);
            }
        }
    }
    VertexOutputs outputs;
    RunVertexShader(shader.program, inputs, state.vertexConstants, &outputs);
    std::copy(outputs.position.begin(), outputs.position.end(), out->position);
    std::copy(outputs.colors[0].begin(), outputs.colors[0].end(), out->attributes + kAttributeDiffuse);
    std::copy(outputs.colors[1].begin(), outputs.colors[1].end(), out->attributes + kAttributeSpecular);
    for (int set = 0; set < 8; ++set) {
        std::copy(outputs.texCoords[set].begin(), outputs.texCoords[set].end(),
                  out->attributes + kAttributeTexCoord + 4 * set);
    }
}

// Needs a w above zero, which the first clip plane provides. Screen y runs downwards, hence the
// minus sign: in a 640 x 480 viewport at the origin, x/w = 0.5 and y/w = 0.5 land at (480, 120).
// Depth is mapped into MinZ .. MaxZ, and the attributes are copied without being divided by w.
ScreenVertex ToScreen(const ClipVertex& v, const Viewport& viewport) {
    ScreenVertex out;
    const float rhw = 1.0f / v.position[3];
    out.x = static_cast<float>(viewport.X) +
            (1.0f + v.position[0] * rhw) * static_cast<float>(viewport.Width) * 0.5f;
    out.y = static_cast<float>(viewport.Y) +
            (1.0f - v.position[1] * rhw) * static_cast<float>(viewport.Height) * 0.5f;
    out.z = viewport.MinZ + v.position[2] * rhw * (viewport.MaxZ - viewport.MinZ);
    out.rhw = rhw;
    std::copy(v.attributes, v.attributes + kAttributeCount, out.attributes);
    return out;
}

// A pre-transformed vertex, fetched straight into its screen form.
void FetchPretransformed(const FvfLayout& layout, const DrawState& state, const std::uint8_t* v,
                         ScreenVertex* out) {
    float position[4];
    FetchFvf(layout, state, v, position, out->attributes);
    out->x = position[0];
    out->y = position[1];
    out->z = position[2];
    out->rhw = position[3];
}

// Distance to one clip plane: inside when >= 0. The guard band lets x and y reach 16 viewports out.
float PlaneDistance(const ClipVertex& v, int plane) {
    constexpr float kGuard = 16.0f;
    const float* p = v.position;
    switch (plane) {
    case 0:
        return p[3] - 1e-6f;
    case 1:
        return p[2];
    case 2:
        return p[3] - p[2];
    case 3:
        return kGuard * p[3] - p[0];
    case 4:
        return kGuard * p[3] + p[0];
    case 5:
        return kGuard * p[3] - p[1];
    default:
        return kGuard * p[3] + p[1];
    }
}

// Blends position and attributes alike. This is exact only before the division by w, where
// attributes still vary linearly along an edge.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex out;
    for (int i = 0; i < 4; ++i) {
        out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    }
    for (int i = 0; i < kAttributeCount; ++i) {
        out.attributes[i] = a.attributes[i] + (b.attributes[i] - a.attributes[i]) * t;
    }
    return out;
}

// Cuts the polygon by one plane after another, keeping the vertex order and with it the winding. A
// plane adds at most one vertex to a convex polygon, so a triangle ends with at most ten. The
// result is empty when nothing is inside, and the loop then stops early.
std::vector<ClipVertex> ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    std::vector<ClipVertex> polygon{a, b, c};
    for (int plane = 0; plane < 7 && !polygon.empty(); ++plane) {
        std::vector<ClipVertex> next;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const ClipVertex& from = polygon[i];
            const ClipVertex& to = polygon[(i + 1) % polygon.size()];
            const float df = PlaneDistance(from, plane), dt = PlaneDistance(to, plane);
            if (df >= 0) {
                next.push_back(from);
            }
            // The edge crosses the plane, so one distance is negative and the other is not, and
            // the divisor cannot be zero. With df = 3 and dt = -1 the new vertex lies at t = 0.75,
            // three quarters of the way to the outer end.
            if ((df >= 0) != (dt >= 0)) {
                next.push_back(Lerp(from, to, df / (df - dt)));
            }
        }
        polygon = std::move(next);
    }
    return polygon;
}

// What each draw works in, kept from draw to draw on the thread: a draw of a few triangles then allocates
// and clears nothing.
struct DrawScratch {
    // Prepared by PrepareDraw and then used by the draws and queries that follow on the same
    // thread.
    CSpanShader shader;
    std::vector<ClipVertex> processed;
    std::vector<ScreenVertex> screen;
};

// One scratch per thread: threads may draw at the same time without sharing buffers, but a draw
// must run on the thread that prepared it.
DrawScratch& Scratch() {
    thread_local DrawScratch scratch;
    return scratch;
}

// The vertices of primitive p and whether its winding is read reversed.
void TriangleIndices(PrimitiveType type, std::uint32_t p, std::uint32_t* i0, std::uint32_t* i1,
                     std::uint32_t* i2, bool* flipped) {
    *flipped = false;
    // Triangle 1 of a strip takes vertices 1, 2, 3 and is flipped, as each odd strip triangle
    // winds the other way; triangle 1 of a fan takes 0, 2, 3. Callers admit only lists, strips and
    // fans, so the default case is the fan.
    switch (type) {
    case PrimitiveType::TriangleList:
        *i0 = 3 * p, *i1 = 3 * p + 1, *i2 = 3 * p + 2;
        break;
    case PrimitiveType::TriangleStrip:
        *i0 = p, *i1 = p + 1, *i2 = p + 2;
        *flipped = (p & 1) != 0;
        break;
    default:
        *i0 = 0, *i1 = p + 1, *i2 = p + 2;
        break;
    }
}

// Culls, begins and rasterises single triangles for one draw. It keeps references to the state and
// the shader, which must outlive it, and reads the scissor and the cull mode once, at
// construction.
class CTriangleDrawer {
public:
    CTriangleDrawer(const DrawState& state, CSpanShader& shader) : m_State(state), m_Shader(shader) {
        const Viewport& vp = state.viewport;
        // The viewport cut to the target, with right and bottom exclusive. The sums are made in 64
        // bits because X = 100 with Width = 0xFFFFFFFF would wrap to 99 in 32 bits. A viewport at
        // X = 8 of width 640 on a 600-wide target gives 8 .. 600.
        m_Scissor = {static_cast<std::int32_t>(vp.X), static_cast<std::int32_t>(vp.Y),
                     static_cast<std::int32_t>(
                         std::min<std::uint64_t>(std::uint64_t{vp.X} + vp.Width, state.target.width)),
                     static_cast<std::int32_t>(
                         std::min<std::uint64_t>(std::uint64_t{vp.Y} + vp.Height, state.target.height))};
        m_Cull = state.renderStates[RenderState::CullMode];
    }

    // Negating the area undoes the reversed winding of odd strip triangles, so a whole strip is
    // culled as if its triangles wound alike.
    bool IsCulled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, bool flipped) const {
        const double area = SignedArea(a, b, c);
        return Culls(flipped ? -area : area);
    }

    // Whether the cull mode drops a triangle of this signed area (positive: clockwise on screen).
    bool Culls(double area) const {
        // An area of exactly zero is not culled under either mode.
        return (m_Cull == Cull::Ccw && area < 0) || (m_Cull == Cull::Cw && area > 0);
    }

    const Rect& Scissor() const { return m_Scissor; }

    // The shader must begin the triangle before rasterising, because RasterizeTriangle is given
    // the attributes the shader then reports as needed.
    void Draw(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, bool flipped) {
        if (IsCulled(a, b, c, flipped)) {
            return;
        }
        m_Shader.BeginTriangle(a, b, c);
        // Only matters while DrawPrimitives keeps copied rows: it draws both triangles again in
        // the plain loop if those rows cannot be written, so rasterising here can be skipped.
        if (m_Shader.IsKeepingSpoilt()) {
            return;
        }
        RasterizeTriangle(a, b, c, m_Shader.TriangleAttributes(), m_Scissor, m_Shader);
    }

    // The clipped polygon is convex and is drawn as a fan around its first vertex: five vertices
    // make three triangles. The order of the vertices is unchanged by clipping, so flipped holds
    // for each of them.
    void DrawClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, bool flipped) {
        const std::vector<ClipVertex> polygon = ClipTriangle(a, b, c);
        if (polygon.size() < 3) {
            return;
        }
        const ScreenVertex first = ToScreen(polygon[0], m_State.viewport);
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            Draw(first, ToScreen(polygon[i], m_State.viewport), ToScreen(polygon[i + 1], m_State.viewport),
                 flipped);
        }
    }

private:
    const DrawState& m_State;
    CSpanShader& m_Shader;
    Rect m_Scissor;
    std::uint32_t m_Cull;
};

// The pixels two pre-transformed triangles of a rectangle cover, as the rasteriser covers them, with the
// shader prepared for the draw, when accepts(p, corners) holds after the shader began each triangle p;
// false for any other draw.
template <class Accepts>
bool CoveredRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                      const std::uint8_t* vertices, std::uint32_t stride, CSpanShader& shader,
                      Accepts accepts, Rect* covered) {
    FvfLayout layout;
    // Checked before any vertex is read. A stride shorter than the layout is refused, since the
    // fields of a vertex would run into the next one.
    if (primitiveCount != 2 || state.vertexShader != nullptr || state.pixelShader != nullptr ||
        (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
         type != PrimitiveType::TriangleFan) ||
        !ParseFvf(state.fvf, &layout) || !layout.pretransformed || stride < layout.stride) {
        return false;
    }
    const CTriangleDrawer drawer(state, shader);
    // Snapped corners of both triangles, three entries for each: triangle 1 fills entries 3 to 5.
    std::int64_t x[6], y[6];
    for (std::uint32_t p = 0; p < 2; ++p) {
        std::uint32_t index[3];
        bool flipped;
        TriangleIndices(type, p, &index[0], &index[1], &index[2], &flipped);
        ScreenVertex v[3];
        for (int k = 0; k < 3; ++k) {
            FetchPretransformed(layout, state, vertices + std::size_t{index[k]} * stride, &v[k]);
        }
        // With one half culled, the draw no longer covers the whole rectangle.
        if (drawer.IsCulled(v[0], v[1], v[2], flipped)) {
            return false;
        }
        // Comes before accepts, whose tests ask the shader about the triangle just begun. Triangle
        // 0 is handled before triangle 1, and the callers' tests compare the second with the
        // first.
        shader.BeginTriangle(v[0], v[1], v[2]);
        if (!accepts(p, v)) {
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            // Written as a negated "less than" so that NaN is refused as well; the coordinates are
            // bounded before they are snapped to integers.
            if (!(std::fabs(v[k].x) < kGuardBand && std::fabs(v[k].y) < kGuardBand)) {
                return false;
            }
            x[3 * p + k] = SnapToSubpixel(v[k].x);
            y[3 * p + k] = SnapToSubpixel(v[k].y);
        }
    }
    SubpixelRect rectangle;
    // Both triangles have passed the test by now; what remains is whether their six snapped
    // corners form one rectangle. covered is written only on success, and may then still be empty
    // after the scissor.
    if (!RectangleOfTriangles(x, y, &rectangle)) {
        return false;
    }
    *covered = CoveredPixels(rectangle, drawer.Scissor());
    return true;
}

// The pixels two pre-transformed triangles of a rectangle fill with one colour whatever the target holds;
// false for any other draw.
bool FilledRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                     const std::uint8_t* vertices, std::uint32_t stride, CSpanShader& shader, Rect* covered,
                     std::uint32_t* color) {
    // Triangle 0 stores its colour and triangle 1 must match it. color may therefore have been
    // written even when the result is false.
    auto fills = [&](std::uint32_t p, const ScreenVertex*) {
        if (!shader.FillsTriangle() || (p == 1 && shader.FillColor() != *color)) {
            return false;
        }
        *color = shader.FillColor();
        return true;
    };
    // The shader's general answer is asked first, so draws that cannot be one colour are turned
    // away without reading a vertex.
    return shader.DrawsOneColor() &&
           CoveredRectangle(state, type, primitiveCount, vertices, stride, shader, fills, covered);
}

// A picture's rectangle copied one texel to a pixel, as thin strips of it are drawn by the hundred: its
// covered rows are written whole, without rasterising its triangles. False, having drawn nothing, for any
// other draw, and where the halves' texel mappings leave any doubt of the texel a pixel takes.
bool CopiedRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                     const std::uint8_t* vertices, std::uint32_t stride, CSpanShader& shader) {
    // The texture coordinates across each half as planes, u and v separately, so that
    // CopyRectangle can compare the mappings of the two halves.
    Plane u[2], v[2];
    std::uint32_t colors[2] = {};
    auto copies = [&](std::uint32_t p, const ScreenVertex* corners) {
        SnappedTriangle t;
        if (!shader.CopiesOneToOne() || !SnapTriangle(corners[0], corners[1], corners[2], &t)) {
            return false;
        }
        // Attribute index of u, with v directly behind it. The values are read through t.v so that
        // each is paired with the corner at the same place in the snapped triangle.
        const int k = shader.CopiedCoordinates();
        u[p] = PlaneOf(t, t.v[0]->attributes[k], t.v[1]->attributes[k], t.v[2]->attributes[k]);
        v[p] = PlaneOf(t, t.v[0]->attributes[k + 1], t.v[1]->attributes[k + 1], t.v[2]->attributes[k + 1]);
        colors[p] = shader.CopiedColor();
        return true;
    };
    // The chain below depends on its order: CoveredRectangle fills covered, the planes and the
    // colours through the callback, and only then may CopyRectangle read them. It comes last as
    // the only step that draws, so an earlier refusal leaves the target untouched.
    Rect covered;
    return shader.MayCopyTexels() &&
           CoveredRectangle(state, type, primitiveCount, vertices, stride, shader, copies, &covered) &&
           colors[0] == colors[1] && shader.CopyRectangle(covered, u, v, colors[0]);
}

// Quads of a list that copy their picture one texel to a pixel as upright rectangles, written from the
// corners as they are read, without the shader beginning their triangles: hundreds of thin strips then
// cost little more than their pixels.
class CUprightCopier {
public:
    CUprightCopier(const FvfLayout& layout, const CTriangleDrawer& drawer, CSpanShader& shader)
        : m_Layout(layout), m_Drawer(drawer), m_Shader(shader) {
        // Undoes the attribute numbering of FetchFvf: an index four past kAttributeTexCoord is set
        // 1, read at texOffset[1]. A set with fewer than two floats has no v, so the copier then
        // refuses each quad.
        const int set = (shader.CopiedCoordinates() - kAttributeTexCoord) / 4;
        m_Coordinates = set < layout.texCount && layout.texSize[set] >= 2 ? layout.texOffset[set] : -1;
    }

    // False, having drawn nothing, for any other quad, and wherever the quad's triangles might draw it
    // otherwise.
    bool Draw(const std::uint8_t* quad, std::uint32_t stride) {
        // Each test must pass before CopyTexels, the only step that writes.
        QuadCorners corners;
        std::uint32_t diffuse;
        UprightQuad upright;
        if (!Read(quad, stride, &corners, &diffuse)) {
            return false;
        }
        const PixelRect& texture = m_Shader.CopiedTexture();
        if (!ReadUprightQuad(corners, static_cast<int>(texture.width), static_cast<int>(texture.height),
                             &upright)) {
            return false;
        }
        const Rect covered = CoveredPixels(upright.rectangle, m_Drawer.Scissor());
        // Nothing visible remains, so the quad counts as drawn and the caller does not try its
        // triangles.
        if (covered.left >= covered.right || covered.top >= covered.bottom) {
            return true;
        }
        int column, row;
        // Culls looks only at the sign of an area, so 1 and -1 stand in for the real ones. If
        // either half would be culled the quad is left to the triangle path, which can draw the
        // other half alone.
        if (m_Drawer.Culls(upright.clockwise[0] ? 1.0 : -1.0) ||
            m_Drawer.Culls(upright.clockwise[1] ? 1.0 : -1.0) ||
            !CopiedTexelOffset(upright.s, m_Shader.CopiesLinearly(), &column) ||
            !CopiedTexelOffset(upright.t, m_Shader.CopiesLinearly(), &row)) {
            return false;
        }
        // m_Colored is needed because a first diffuse of 0 would equal the initial m_Diffuse and
        // pass for already converted.
        if (diffuse != m_Diffuse || !m_Colored) {
            float channels[4];
            // Converted just as FetchFvf converts it, so the copied colour agrees with the one the
            // triangle path would use. The 0xFFFFFFFF of a format without diffuse gives 1 in each
            // channel, the same default as there.
            LoadColor(reinterpret_cast<const std::uint8_t*>(&diffuse), channels);
            m_Color = m_Shader.CopiedColorOf(channels);
            m_Diffuse = diffuse;
            m_Colored = true;
        }
        return m_Shader.CopyTexels(covered, column, row, m_Color);
    }

private:
    // The corners and the diffuse colour of a quad whose six vertices share one rhw and one diffuse colour.
    bool Read(const std::uint8_t* quad, std::uint32_t stride, QuadCorners* corners,
              std::uint32_t* diffuse) const {
        if (m_Coordinates < 0) {
            return false;
        }
        // Without a diffuse colour, each channel reads as one.
        *diffuse = 0xFFFFFFFFu;
        float rhw = 0.0f;
        // One shared rhw makes the texture coordinates vary linearly over the screen, which a
        // straight texel copy relies on; one shared diffuse lets a single colour serve the whole
        // quad.
        for (int k = 0; k < 6; ++k) {
            const std::uint8_t* v = quad + static_cast<std::size_t>(k) * stride;
            corners->x[k] = LoadFloat(v);
            corners->y[k] = LoadFloat(v + 4);
            corners->u[k] = LoadFloat(v + m_Coordinates);
            corners->v[k] = LoadFloat(v + m_Coordinates + 4);
            const float w = LoadFloat(v + 12);
            std::uint32_t color = 0xFFFFFFFFu;
            if (m_Layout.diffuse >= 0) {
                std::memcpy(&color, v + m_Layout.diffuse, 4);
            }
            if (k == 0) {
                rhw = w, *diffuse = color;
            } else if (!(w == rhw) || color != *diffuse) {
                return false;
            }
        }
        return true;
    }

    const FvfLayout& m_Layout;
    const CTriangleDrawer& m_Drawer;
    CSpanShader& m_Shader;
    int m_Coordinates; // the byte offset of the first stage's u in a vertex; -1: the vertices have none
    bool m_Colored = false;
    std::uint32_t m_Diffuse = 0;
    std::uint32_t m_Color = 0;
};

// A list of quads, two triangles each, as effects draw their strips in one call: each quad copied one texel
// to a pixel is written as a rectangle, any other drawn as its triangles are.
void DrawQuadList(const DrawState& state, const FvfLayout& layout, std::uint32_t primitiveCount,
                  const std::uint8_t* vertices, std::uint32_t stride, CSpanShader& shader) {
    CTriangleDrawer drawer(state, shader);
    // The copier refers to the drawer for its scissor and culling, so the drawer is declared first
    // and outlives it.
    CUprightCopier upright(layout, drawer, shader);
    ScreenVertex corners[6];
    for (std::uint32_t p = 0; p < primitiveCount; p += 2) {
        const std::uint8_t* quad = vertices + std::size_t{p} * 3 * stride;
        // The last step may hold a single triangle: with five primitives, p = 4 leaves a count of
        // 1, which skips the quad paths and draws its three vertices.
        const std::uint32_t count = std::min<std::uint32_t>(2, primitiveCount - p);
        // From cheapest to dearest. Each way either finishes the quad or leaves the target as it
        // was, and quads are handled in list order so that later ones land on top of earlier ones.
        if (count == 2 && (upright.Draw(quad, stride) ||
                           CopiedRectangle(state, PrimitiveType::TriangleList, 2, quad, stride, shader))) {
            continue;
        }
        for (std::uint32_t i = 0; i < 3 * count; ++i) {
            FetchPretransformed(layout, state, quad + std::size_t{i} * stride, &corners[i]);
        }
        for (std::uint32_t t = 0; t < count; ++t) {
            drawer.Draw(corners[3 * t], corners[3 * t + 1], corners[3 * t + 2], false);
        }
    }
}

} // namespace

std::uint64_t NewStageStatesVersion() {
    // The first version handed out is 1, so 0 can mean "none yet". Relaxed order is enough,
    // because only the uniqueness of the number matters and no other data is published with it.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Has to run on the drawing thread before DrawPrimitives or a query that consults the shader:
// these use the scratch shader as it stands and do not prepare it.
HResult PrepareDraw(const DrawState& state) {
    return Scratch().shader.Prepare(state, state.kernels);
}

std::uint32_t FvfStride(std::uint32_t fvf) {
    // Zero reports a format that cannot be read; a readable one takes at least 12 bytes for its
    // position.
    FvfLayout layout;
    return ParseFvf(fvf, &layout) ? layout.stride : 0;
}

// vertices must hold vertexCount vertices, and vertexCount must cover each index the primitives
// use: 3n for a list of n triangles, n + 2 for a strip or fan. The ways to draw are tried from the
// most special to the general, and one that declines leaves the whole draw to the next.
HResult DrawPrimitives(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                       const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t vertexCount) {
    if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
        type != PrimitiveType::TriangleFan) {
        return Result::InvalidCall;
    }
    DrawScratch& scratch = Scratch();
    CSpanShader& shader = scratch.shader;
    FvfLayout layout;
    // With a vertex shader the format is not parsed: layout keeps its defaults, and the vertices
    // count as not pre-transformed.
    if (state.vertexShader == nullptr && !ParseFvf(state.fvf, &layout)) {
        return Result::InvalidCall;
    }
    // A rectangle of one colour: its rows are filled whole, without a span per triangle.
    Rect covered;
    std::uint32_t color = 0;
    if (FilledRectangle(state, type, primitiveCount, vertices, stride, shader, &covered, &color)) {
        // Tests the width as well, since a covered rectangle may be empty and fill should not see
        // a count of zero or less. left is added after the cast and so counts 32-bit pixels.
        for (int y = covered.top; y < covered.bottom && covered.left < covered.right; ++y) {
            state.kernels->fill(reinterpret_cast<std::uint32_t*>(state.target.bits + y * state.target.pitch) +
                                    covered.left,
                                covered.right - covered.left, color);
        }
        return Result::Ok;
    }
    if (CopiedRectangle(state, type, primitiveCount, vertices, stride, shader)) {
        return Result::Ok;
    }
    const bool pretransformed = state.vertexShader == nullptr && layout.pretransformed;
    // Two triangles have had their chance in CopiedRectangle; longer lists get the same test quad
    // by quad.
    if (pretransformed && type == PrimitiveType::TriangleList && primitiveCount > 2 &&
        shader.MayCopyTexels()) {
        DrawQuadList(state, layout, primitiveCount, vertices, stride, shader);
        return Result::Ok;
    }
    std::vector<ClipVertex>& processed = scratch.processed;
    std::vector<ScreenVertex>& screen = scratch.screen;
    if (pretransformed) {
        // Each entry is overwritten in the loop, so contents left from an earlier draw do not
        // matter, and memory already reserved is reused.
        screen.resize(vertexCount);
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            FetchPretransformed(layout, state, vertices + std::size_t{i} * stride, &screen[i]);
        }
    } else {
        processed.resize(vertexCount);
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            const std::uint8_t* v = vertices + std::size_t{i} * stride;
            if (state.vertexShader != nullptr) {
                FetchShaded(*state.vertexShader, state, v, &processed[i]);
            } else {
                FetchFvf(layout, state, v, processed[i].position, processed[i].attributes);
            }
        }
    }
    CTriangleDrawer drawer(state, shader);
    if (pretransformed && primitiveCount == 2 && shader.MayCopyTexels()) {
        // A picture's quad copied one texel to a pixel: the two halves of each row are written as one.
        shader.KeepCopiedRows(true);
        for (std::uint32_t p = 0; p < 2; ++p) {
            std::uint32_t i0, i1, i2;
            bool flipped;
            TriangleIndices(type, p, &i0, &i1, &i2, &flipped);
            drawer.Draw(screen[i0], screen[i1], screen[i2], flipped);
        }
        // Rows must be written before keeping is switched off. Keeping must end on both outcomes,
        // as the shader lives on in the scratch and the plain loop below relies on it being off.
        // When nothing was written, that loop draws both triangles afresh.
        const bool written = shader.WriteKeptRows();
        shader.KeepCopiedRows(false);
        if (written) {
            return Result::Ok;
        }
    }
    for (std::uint32_t p = 0; p < primitiveCount; ++p) {
        std::uint32_t i0, i1, i2;
        bool flipped;
        TriangleIndices(type, p, &i0, &i1, &i2, &flipped);
        if (pretransformed) {
            drawer.Draw(screen[i0], screen[i1], screen[i2], flipped);
        } else {
            drawer.DrawClipped(processed[i0], processed[i1], processed[i2], flipped);
        }
    }
    return Result::Ok;
}

// Tells, without drawing, whether the draw would be a plain fill, and of which pixels and colour.
// It begins triangles on the thread's shader, so the shader must be prepared for this state.
// covered and color mean something only on true.
bool DrawFillsRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                        const std::uint8_t* vertices, std::uint32_t stride, Rect* covered,
                        std::uint32_t* color) {
    CSpanShader& shader = Scratch().shader;
    return primitiveCount == 2 && state.pixelShader == nullptr &&
           FilledRectangle(state, type, primitiveCount, vertices, stride, shader, covered, color);
}

bool DrawCopiesOpaqueRectangle(const DrawState& state, PrimitiveType type, std::uint32_t primitiveCount,
                               const std::uint8_t* vertices, std::uint32_t stride, Rect* covered) {
    CSpanShader& shader = Scratch().shader;
    // Asked once for each half after the shader began it, so both halves must qualify. Neither the
    // triangle number nor its corners are needed.
    auto copies = [&](std::uint32_t, const ScreenVertex*) { return shader.CopiesOpaqueTriangle(); };
    return shader.MayCopyTexels() &&
           CoveredRectangle(state, type, primitiveCount, vertices, stride, shader, copies, covered);
}

// Recognises draws that blend with a source alpha of 0 throughout: source x 0 + target x (1 - 0)
// is the target itself. It reads only the state and the vertices, not the prepared shader. False
// means no more than that this could not be shown.
bool DrawLeavesTarget(const DrawState& state, const std::uint8_t* vertices, std::uint32_t stride,
                      std::uint32_t vertexCount) {
    FvfLayout layout;
    const std::uint32_t* rs = state.renderStates;
    if (state.vertexShader != nullptr || state.pixelShader != nullptr || !ParseFvf(state.fvf, &layout) ||
        !layout.pretransformed || layout.diffuse < 0 || rs[RenderState::AlphaBlendEnable] == 0 ||
        rs[RenderState::SrcBlend] != Blend::SrcAlpha || rs[RenderState::DestBlend] != Blend::InvSrcAlpha) {
        return false;
    }
    const std::uint32_t* first = state.stageStates[0];
    const std::uint32_t op = first[StageState::AlphaOp];
    // The stage's alpha must be the diffuse alpha or a product with it: zero times the texture's
    // alpha is still zero. Other operations might raise it above zero.
    const bool fromDiffuse =
        (op == TextureOp::SelectArg1 && first[StageState::AlphaArg1] == TextureArg::Diffuse) ||
        (op == TextureOp::SelectArg2 && first[StageState::AlphaArg2] == TextureArg::Diffuse) ||
        (op == TextureOp::Modulate && (first[StageState::AlphaArg1] == TextureArg::Diffuse ||
                                       first[StageState::AlphaArg2] == TextureArg::Diffuse));
    // The second stage must be off, as it could replace the alpha that the first one produced.
    if (first[StageState::ColorOp] == TextureOp::Disable || !fromDiffuse ||
        state.stageStates[1][StageState::ColorOp] != TextureOp::Disable) {
        return false;
    }
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        // Alpha is the highest byte of the little-endian colour, hence offset 3. If it is 0 at
        // each vertex, interpolation between them gives 0 as well.
        if (vertices[std::size_t{i} * stride + static_cast<std::size_t>(layout.diffuse) + 3] != 0) {
            return false;
        }
    }
    return true;
}

// Finds the texture rows, top inclusive and bottom exclusive, from the lowest and highest v of the
// vertices. For 64 rows and v from 0.25 to 0.5, top is floor(15.499) = 15 and bottom is
// floor(31.501) + 2 = 33, so rows 15 to 32. On false, top and bottom are not written.
bool DrawTextureRows(const DrawState& state, std::uint32_t stage, const std::uint8_t* vertices,
                     std::uint32_t stride, std::uint32_t vertexCount, int height, int* top, int* bottom) {
    FvfLayout layout;
    if (state.vertexShader != nullptr || state.pixelShader != nullptr || !ParseFvf(state.fvf, &layout) ||
        !layout.pretransformed || vertexCount == 0) {
        return false;
    }
    // The low three bits choose the coordinate set. It needs at least two floats, because v is the
    // second one, four bytes in.
    const int set = static_cast<int>(state.stageStates[stage][StageState::TexCoordIndex] & 7);
    if (set >= layout.texCount || layout.texSize[set] < 2) {
        return false;
    }
    double low = 0.0, high = 0.0;
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const double v = LoadFloat(vertices + std::size_t{i} * stride + layout.texOffset[set] + 4);
        // Refuses NaN as well, which would otherwise slip through min and max.
        if (!(std::fabs(v) < kGuardBand)) {
            return false;
        }
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    // A filtered sample reads the rows on both sides of its centre, a point sample one of them; above the
    // first, a clamped one reads the first, even where every coordinate lies above it. The slack covers
    // the rounding of coordinates along a span.
    constexpr double kSlack = 1.0 / 1024;
    *top = static_cast<int>(std::floor(low * height - 0.5 - kSlack));
    *bottom = static_cast<int>(std::floor(high * height - 0.5 + kSlack)) + 2;
    if (state.stageStates[stage][StageState::AddressV] == Address::Clamp) {
        *top = std::max(*top, 0);
        *bottom = std::max(*bottom, 1);
    }
    return true;
}

// Gives a rectangle that holds the pixels the draw can touch, not the exact ones. Where positions
// are not known in advance, or lie outside the guard band, the answer widens to the whole scissor.
Rect DrawBounds(const DrawState& state, const std::uint8_t* vertices, std::uint32_t stride,
                std::uint32_t vertexCount) {
    // Built only for its scissor, so the bounds use the same viewport limits as the draw; the
    // shader is not called.
    const CTriangleDrawer drawer(state, Scratch().shader);
    const Rect& scissor = drawer.Scissor();
    FvfLayout layout;
    if (state.vertexShader != nullptr || !ParseFvf(state.fvf, &layout) || !layout.pretransformed) {
        return scissor;
    }
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const float x = LoadFloat(vertices + std::size_t{i} * stride);
        const float y = LoadFloat(vertices + std::size_t{i} * stride + 4);
        if (!(std::fabs(x) < kGuardBand && std::fabs(y) < kGuardBand)) {
            return scissor;
        }
        left = i == 0 ? x : std::min(left, x);
        top = i == 0 ? y : std::min(top, y);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    // A pixel apart on every side, beyond the snapping of the positions.
    auto held = [](float v, std::int32_t low, std::int32_t high) {
        // Rounds down rather than towards zero, so -0.5 becomes -1, and clamps before the cast to
        // an integer.
        return static_cast<std::int32_t>(std::clamp<double>(std::floor(v), low, high));
    };
    // Right and bottom are exclusive, hence +2 against -1: x from 10 to 20 gives 9 .. 22, leaving
    // a spare pixel on each side.
    const Rect bounds{
        held(left - 1.0f, scissor.left, scissor.right), held(top - 1.0f, scissor.top, scissor.bottom),
        held(right + 2.0f, scissor.left, scissor.right), held(bottom + 2.0f, scissor.top, scissor.bottom)};
    return bounds;
}

} // namespace Platform::Gpu
