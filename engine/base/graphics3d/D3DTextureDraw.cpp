// The draw primitives of a texture: pre-transformed quads in four blend groups, and the untextured fills.
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DViewportClip.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Device.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;
using Graphics2D::RECT;
using Thread::CCriticalLock;
using Vector3 = Platform::Gpu::Vector3;

// Draws a texture as screen-space quads, with or without a matrix, clip rectangle or source
// rectangle, and fills or inverts plain rectangles. Each richer form fills in one missing argument
// and passes on to a simpler one: whole image to rectangle, rectangle to stretch, stretch to four
// vertices. The hops go through the member pointers of this table, so a draw stays in its blend
// group until _DrawVertices sends it to the device. The texture's section is entered again at each
// hop, so the same thread must be able to enter it repeatedly. Subtraction has no blend factors of
// its own and is made by inverting the target before and after an additive draw.
struct CD3DTexture::DrawGroup {
    // _DrawVertices reads this to decide whether to invert the target, since Add and Sub carry the
    // same blend factors.
    D3DBlendGroup group;
    uint32_t sourceBlend;
    uint32_t destinationBlend;
    // The pointers name the public forms of the same group. Their argument orders differ from form
    // to form, and those with a clip take it just before the colour.
    bool (CD3DTexture::*matrixStretchCentre)(const Matrix*, const D3DRectF&, const D3DRectF&, uint32_t, float,
                                             float);
    bool (CD3DTexture::*matrixRectCentre)(const Matrix*, float, float, const D3DRectF&, uint32_t, float,
                                          float);
    bool (CD3DTexture::*matrixRectClip)(const Matrix*, float, float, const D3DRectF&, const RECT&, uint32_t);
    bool (CD3DTexture::*matrixRect)(const Matrix*, float, float, const D3DRectF&, uint32_t);
    bool (CD3DTexture::*stretch)(const D3DRectF&, const D3DRectF&, uint32_t);
    bool (CD3DTexture::*rectClip)(float, float, const D3DRectF&, const RECT&, uint32_t);
    bool (CD3DTexture::*rect)(float, float, const D3DRectF&, uint32_t);
    // The last hop of every textured draw. A table with its own blend factors needs its own
    // function here, because the public forms look their group up afresh.
    bool (CD3DTexture::*vertices)(const void*, uint32_t, uint32_t, uint32_t, uint32_t);
};

namespace {

// The software device's own lock, held over one draw and its settings.
class DeviceHold {
public:
    // A null device is accepted, and both lock and unlock are then skipped.
    explicit DeviceHold(Gpu::CDevice* device) : m_Device(device) {
        if (m_Device != nullptr) {
            m_Device->Lock();
        }
    }
    ~DeviceHold() {
        if (m_Device != nullptr) {
            m_Device->Unlock();
        }
    }
    // A copy would unlock the device a second time when it is destroyed.
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;

private:
    // Borrowed, not owned; it must outlive the hold, because the destructor uses it.
    Gpu::CDevice* m_Device;
};

// The corners of dst through the matrix (as Vec3TransformCoord puts a point through it), drawn in
// perspective about the centre from an eye at distance eye, with src's texture coordinates. The four corners
// go side by side through each step, each lane rounding as the step for one corner alone would.
void PerspectiveCorners(const Platform::Gpu::Matrix& m, const D3DRectF& dst, const D3DRectF& src, float tw,
                        float th, const Vector3& centre, float eye, uint32_t color,
                        ScreenTexturedVertex* quad) {
    // The lanes hold top left, top right, bottom left and bottom right, which is the order a
    // two-triangle strip needs. The texture coordinates below must keep the same order.
    const __m128 x = _mm_setr_ps(dst.left, dst.right, dst.left, dst.right);
    const __m128 y = _mm_setr_ps(dst.top, dst.top, dst.bottom, dst.bottom);
    const __m128 z = _mm_setzero_ps();
    // One output component for all four corners, with points as row vectors: x times row 0, y
    // times row 1, z times row 2, plus row 3. Column 3 gives w.
    auto column = [&](int c) {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(m.m[0][c])),
                                                _mm_mul_ps(y, _mm_set1_ps(m.m[1][c]))),
                                     _mm_mul_ps(z, _mm_set1_ps(m.m[2][c]))),
                          _mm_set1_ps(m.m[3][c]));
    };
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 w = column(3);
    const __m128 nonZero = _mm_cmpneq_ps(w, _mm_setzero_ps());
    // Lanes with a non-zero w take 1 / w, the others take 1. The division runs in all lanes, and
    // the mask throws away the infinity that w = 0 produces.
    const __m128 scale = _mm_or_ps(_mm_and_ps(nonZero, _mm_div_ps(one, w)), _mm_andnot_ps(nonZero, one));
    const __m128 px = _mm_mul_ps(column(0), scale);
    const __m128 py = _mm_mul_ps(column(1), scale);
    const __m128 pz = _mm_mul_ps(column(2), scale);
    // Shrink factor by similar triangles. A corner on the screen plane (pz = 0) gives 1; with eye
    // = 224, a corner at pz = 224 gives 224 / 448 = 0.5.
    const __m128 t = _mm_div_ps(_mm_set1_ps(eye), _mm_add_ps(_mm_set1_ps(eye), pz));
    // Pulls a coordinate towards the centre by t, then takes off half a pixel, because older
    // Direct3D puts pixel centres on whole coordinates. With centre 100, p = 140 and t = 0.5 the
    // result is 100 + 20 - 0.5 = 119.5.
    auto towards = [&](__m128 p, float c) {
        const __m128 at = _mm_set1_ps(c);
        return _mm_sub_ps(_mm_add_ps(at, _mm_mul_ps(_mm_sub_ps(p, at), t)), _mm_set1_ps(0.5f));
    };
    // _mm_store_ps faults on an address that is not 16-byte aligned, so the alignas is required.
    alignas(16) float xs[4], ys[4], zs[4], ts[4], us[4], vs[4];
    _mm_store_ps(xs, towards(px, centre.x));
    _mm_store_ps(ys, towards(py, centre.y));
    _mm_store_ps(zs, _mm_div_ps(one, t));
    _mm_store_ps(ts, t);
    // Divides by the texture's size, not the image's, since coordinates run from 0 to 1 over the
    // whole texture: the right edge of a 100-pixel image in a 128-pixel texture is 100 / 128 =
    // 0.78125.
    _mm_store_ps(us, _mm_div_ps(_mm_setr_ps(src.left, src.right, src.left, src.right), _mm_set1_ps(tw)));
    _mm_store_ps(vs, _mm_div_ps(_mm_setr_ps(src.top, src.top, src.bottom, src.bottom), _mm_set1_ps(th)));
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = zs[i];
        // The reciprocal w lets the rasteriser interpolate u and v in correct perspective; with 1
        // in all corners the image would bend along the diagonal between the two triangles.
        quad[i].rhw = ts[i];
        quad[i].color = color;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
}

} // namespace

// The returned row is static, so callers may keep the reference. The enum value is used directly
// as an index with no range check.
const CD3DTexture::DrawGroup& CD3DTexture::_Group(D3DBlendGroup group) {
    // Rows must stand in the order of the enum values, as the group field is not searched. With
    // source s, its alpha a and target d, Normal gives s*a + d*(1-a), Add gives s*s + d, and
    // Overwrite gives s*a. Sub repeats Add's factors and gets its effect from the inversions in
    // _DrawVertices.
    static const DrawGroup kGroups[] = {
        {D3DBlendGroup::Normal, Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha,
         &CD3DTexture::DrawMatrixStretchCentre, &CD3DTexture::DrawMatrixRectCentre,
         &CD3DTexture::DrawMatrixRectClip, &CD3DTexture::DrawMatrixRect, &CD3DTexture::DrawStretch,
         &CD3DTexture::DrawRectClip, &CD3DTexture::DrawRect, &CD3DTexture::DrawVertices},
        {D3DBlendGroup::Add, Gpu::Blend::SrcColor, Gpu::Blend::One, &CD3DTexture::DrawAddMatrixStretchCentre,
         &CD3DTexture::DrawAddMatrixRectCentre, &CD3DTexture::DrawAddMatrixRectClip,
         &CD3DTexture::DrawAddMatrixRect, &CD3DTexture::DrawAddStretch, &CD3DTexture::DrawAddRectClip,
         &CD3DTexture::DrawAddRect, &CD3DTexture::DrawAddVertices},
        {D3DBlendGroup::Sub, Gpu::Blend::SrcColor, Gpu::Blend::One, &CD3DTexture::DrawSubMatrixStretchCentre,
         &CD3DTexture::DrawSubMatrixRectCentre, &CD3DTexture::DrawSubMatrixRectClip,
         &CD3DTexture::DrawSubMatrixRect, &CD3DTexture::DrawSubStretch, &CD3DTexture::DrawSubRectClip,
         &CD3DTexture::DrawSubRect, &CD3DTexture::DrawSubVertices},
        {D3DBlendGroup::Overwrite, Gpu::Blend::SrcAlpha, Gpu::Blend::Zero,
         &CD3DTexture::DrawOverwriteMatrixStretchCentre, &CD3DTexture::DrawOverwriteMatrixRectCentre,
         &CD3DTexture::DrawOverwriteMatrixRectClip, &CD3DTexture::DrawOverwriteMatrixRect,
         &CD3DTexture::DrawOverwriteStretch, &CD3DTexture::DrawOverwriteRectClip,
         &CD3DTexture::DrawOverwriteRect, &CD3DTexture::DrawOverwriteVertices},
    };
    return kGroups[static_cast<int>(group)];
}

// Uses the image size, which can be smaller than the texture size that the coordinates are divided
// by, so padding stays out of the draw. Takes no lock; the callers here already hold the section
// and have checked IsCreated.
D3DRectF CD3DTexture::_WholeImage() {
    return {0.0f, 0.0f, static_cast<float>(m_Width), static_cast<float>(m_Height)};
}

// Builds the four strip vertices without drawing them. When the texture is not created it returns
// false and leaves quad unwritten, so the result must be checked before quad is used.
bool CD3DTexture::GetMatrixStretchQuad(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,
                                       uint32_t color, float centreX, float centreY,
                                       ScreenTexturedVertex* quad) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    const float tw = static_cast<float>(m_TextureWidth);
    const float th = static_cast<float>(m_TextureHeight);
    // The eye stands seven times the larger centre coordinate away, so the perspective looks alike
    // at different sizes. A 64 by 32 image turned about its middle has centre (32, 16) and eye 7 *
    // 32 = 224.
    const float eye = 7.0f * (centreX > centreY ? centreX : centreY);
    Vector3 centre{centreX, centreY, 0.0f};
    // Corners converge on the centre as the matrix moves it, while the eye distance comes from the
    // centre as it was passed in. PerspectiveCorners uses just the x and y of the result.
    Platform::Gpu::Vec3TransformCoord(&centre, &centre, matrix);
    PerspectiveCorners(*matrix, dst, src, tw, th, centre, eye, color, quad);
    return true;
}

// Where the matrix forms end. The lock spans building and drawing, so the texture's sizes cannot
// change under a lock holder between the two, and the && keeps an unfilled quad from being drawn.
bool CD3DTexture::_DrawMatrixStretchCentre(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                           const D3DRectF& src, uint32_t color, float centreX,
                                           float centreY) {
    CCriticalLock lock(&m_Section);
    ScreenTexturedVertex quad[4];
    return GetMatrixStretchQuad(matrix, dst, src, color, centreX, centreY, quad) &&
           (this->*g.vertices)(quad, sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                               static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 2);
}

bool CD3DTexture::_DrawMatrixStretchClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                         const D3DRectF& src, const RECT& clip, uint32_t color) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    // The centre is half the image's size, whatever dst and src are: (32, 16) for a 64 by 32
    // image, even when it is stretched to 200 by 200.
    const float cx = static_cast<float>(m_Width) * 0.5f;
    const float cy = static_cast<float>(m_Height) * 0.5f;
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.matrixStretchCentre)(matrix, dst, src, color, cx, cy); });
}

// Same half-image centre as the clipped form, so adding a clip does not change the geometry.
bool CD3DTexture::_DrawMatrixStretch(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                     const D3DRectF& src, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() &&
           (this->*g.matrixStretchCentre)(matrix, dst, src, color, static_cast<float>(m_Width) * 0.5f,
                                          static_cast<float>(m_Height) * 0.5f);
}

bool CD3DTexture::_DrawMatrixRectCentre(const DrawGroup& g, const Matrix* matrix, float x, float y,
                                        const D3DRectF& src, uint32_t color, float centreX, float centreY) {
    CCriticalLock lock(&m_Section);
    // The destination takes its size from src, so nothing is scaled before the matrix: x = 10 with
    // src from 16 to 48 gives 10 to 42.
    const D3DRectF dst{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    return IsCreated() && (this->*g.matrixStretchCentre)(matrix, dst, src, color, centreX, centreY);
}

bool CD3DTexture::_DrawMatrixRectClip(const DrawGroup& g, const Matrix* matrix, float x, float y,
                                      const D3DRectF& src, const RECT& clip, uint32_t color) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    // Goes on through matrixRect, which supplies the centre, so the clipped and unclipped forms
    // turn about the same point.
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.matrixRect)(matrix, x, y, src, color); });
}

// Fills in the whole image as source. The && matters: _WholeImage reads the sizes after IsCreated
// has passed.
bool CD3DTexture::_DrawMatrixClip(const DrawGroup& g, const Matrix* matrix, float x, float y,
                                  const RECT& clip, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() && (this->*g.matrixRectClip)(matrix, x, y, _WholeImage(), clip, color);
}

// The centre is half the whole image, not half of src, so a small source rectangle still turns
// about the image's middle. Callers wanting another point use the Centre form.
bool CD3DTexture::_DrawMatrixRect(const DrawGroup& g, const Matrix* matrix, float x, float y,
                                  const D3DRectF& src, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() &&
           (this->*g.matrixRectCentre)(matrix, x, y, src, color, static_cast<float>(m_Width) * 0.5f,
                                       static_cast<float>(m_Height) * 0.5f);
}

// The longest chain of the unclipped forms: from here through matrixRect, matrixRectCentre and
// matrixStretchCentre to vertices.
bool CD3DTexture::_DrawMatrix(const DrawGroup& g, const Matrix* matrix, float x, float y, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() && (this->*g.matrixRect)(matrix, x, y, _WholeImage(), color);
}

bool CD3DTexture::_DrawStretchClip(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src,
                                   const RECT& clip, uint32_t color) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    // The clip is applied through the viewport, so dst and src pass on unchanged and the texture
    // coordinates need no recomputing for the part cut off.
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.stretch)(dst, src, color); });
}

// Where the forms without a matrix end. It follows g.vertices alone, so a table that differs from
// its group just in that pointer and the blend factors can be passed here, as DrawSumStretch does.
bool CD3DTexture::_DrawStretch(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src, uint32_t color) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    const float tw = static_cast<float>(m_TextureWidth);
    const float th = static_cast<float>(m_TextureHeight);
    ScreenTexturedVertex quad[4];
    const float xs[4] = {dst.left, dst.right, dst.left, dst.right};
    const float ys[4] = {dst.top, dst.top, dst.bottom, dst.bottom};
    const float us[4] = {src.left / tw, src.right / tw, src.left / tw, src.right / tw};
    const float vs[4] = {src.top / th, src.top / th, src.bottom / th, src.bottom / th};
    for (int i = 0; i < 4; ++i) {
        // The same half-pixel shift as in PerspectiveCorners; without it an unscaled image would
        // be sampled between texels and blur under linear filtering.
        quad[i].x = xs[i] - 0.5f;
        quad[i].y = ys[i] - 0.5f;
        // All corners share one depth, so a constant 1 makes u and v run linearly across the quad.
        quad[i].rhw = 1.0f;
        quad[i].color = color;
        quad[i].u = us[i];
        quad[i].v = vs[i];
    }
    return (this->*g.vertices)(quad, sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                               static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 2);
}

bool CD3DTexture::_DrawRectClip(const DrawGroup& g, float x, float y, const D3DRectF& src, const RECT& clip,
                                uint32_t color) {
    CCriticalLock lock(&m_Section);
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.rect)(x, y, src, color); });
}

// Whole-image form of the clipped rectangle; the clip goes on to _DrawRectClip, which sets the
// viewport.
bool CD3DTexture::_DrawClip(const DrawGroup& g, float x, float y, const RECT& clip, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() && (this->*g.rectClip)(x, y, _WholeImage(), clip, color);
}

bool CD3DTexture::_DrawRect(const DrawGroup& g, float x, float y, const D3DRectF& src, uint32_t color) {
    CCriticalLock lock(&m_Section);
    // Width and height are copied from src, so this form draws at one pixel per texel.
    const D3DRectF dst{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    return IsCreated() && (this->*g.stretch)(dst, src, color);
}

bool CD3DTexture::_Draw(const DrawGroup& g, float x, float y, uint32_t color) {
    CCriticalLock lock(&m_Section);
    return IsCreated() && (this->*g.rect)(x, y, _WholeImage(), color);
}

// Finds the part of the back buffer that a subtractive draw must invert. The caller must have a
// device already, as GetDevice is used here without a check. Too large an area costs time but
// changes nothing; too small a one would leave touched pixels brightened instead of darkened.
D3DRectF CD3DTexture::_InvertedArea(const void* vertices, uint32_t stride, uint32_t type, uint32_t count) {
    int width = 0, height = 0;
    GetDevice()->GetBackBufferSize(&width, &height);
    D3DRectF area{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    uint32_t vertexCount = 0;
    switch (static_cast<Gpu::PrimitiveType>(type)) {
    case Gpu::PrimitiveType::TriangleStrip:
    case Gpu::PrimitiveType::TriangleFan:
        // Each triangle after the first adds one vertex, so the two triangles of a quad use 4.
        vertexCount = count + 2;
        break;
    case Gpu::PrimitiveType::TriangleList:
        vertexCount = count * 3;
        break;
    default:
        // Other primitive types fall back to the whole back buffer, which needs no vertex count.
        return area;
    }
    // Inverting twice leaves every pixel as it was, so only the pixels the primitives may touch need it.
    float left = area.right, top = area.bottom, right = 0.0f, bottom = 0.0f;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float position[2];
        // The format is not examined, so x and y must be the first two floats of each vertex.
        // Copying the bytes works for any stride and alignment.
        std::memcpy(position, bytes + static_cast<size_t>(i) * stride, sizeof(position));
        // Edges are widened to whole pixels, with one more to the right and below. Corners at 9.5
        // and 41.5 give 9 to 43, which DrawColorQuad shifts to 8.5 to 42.5, covering pixels 9 to
        // 42.
        left = std::min(left, std::floor(position[0]));
        top = std::min(top, std::floor(position[1]));
        right = std::max(right, std::ceil(position[0]) + 1.0f);
        bottom = std::max(bottom, std::ceil(position[1]) + 1.0f);
    }
    // Clamped to the back buffer. Vertices wholly left of it, say -100 to -50, give left 0 and
    // right 0, an empty area.
    return {std::max(left, 0.0f), std::max(top, 0.0f), std::min(right, area.right),
            std::min(bottom, area.bottom)};
}

// Every textured draw here ends in this body. It returns false before touching the device if the
// texture is not created, or the device or vertices are null; otherwise it returns the result of
// the textured draw alone.
bool CD3DTexture::_DrawVertices(const DrawGroup& g, const void* vertices, uint32_t stride, uint32_t format,
                                uint32_t type, uint32_t count) {
    CCriticalLock lock(&m_Section);
    CD3DDevice* device = GetDevice();
    if (!IsCreated() || device == nullptr || vertices == nullptr) {
        return false;
    }
    // Both locks are taken once for the dozen settings and the draw, which then take them again cheaply.
    CCriticalLock deviceLock(device->GetSection());
    // Taken last, after the texture's and the device's sections, and released first. Code that
    // needs several of these locks must take them in the same order, or two threads can deadlock.
    const DeviceHold hold(device->GetDevice());
    const bool subtract = g.group == D3DBlendGroup::Sub;
    const D3DRectF inverted = subtract ? _InvertedArea(vertices, stride, type, count) : D3DRectF{};
    if (subtract) {
        // Turns the target d into 1 - d, so that adding lowers the final value. With d = 0.8 and s
        // = 0.5: inverted 0.2, plus 0.5 * 0.5 gives 0.45, inverted again 0.55, which is 0.8 -
        // 0.25.
        DrawInvertRect(device, inverted.left, inverted.top, inverted.right, inverted.bottom);
    }
    const bool drawn = device->DrawTextureUP(this, {format, g.sourceBlend, g.destinationBlend, type, count},
                                             vertices, stride);
    // Runs even when the draw failed, since the target would otherwise stay inverted. It must
    // cover exactly the same area as the first inversion.
    if (subtract) {
        DrawInvertRect(device, inverted.left, inverted.top, inverted.right, inverted.bottom);
    }
    return drawn;
}

const CD3DTexture::DrawGroup& CD3DTexture::_SumGroup() {
    static const DrawGroup group = [] {
        DrawGroup sum = _Group(D3DBlendGroup::Add);
        sum.sourceBlend = Gpu::Blend::One;
        sum.destinationBlend = Gpu::Blend::One;
        // Without this the draw would reach DrawAddVertices, which fetches the Add row and loses
        // the new factors. The other pointers still lead to Add forms, so just _DrawStretch and
        // _DrawVertices keep the sum when given this table.
        sum.vertices = &CD3DTexture::_DrawSumVertices;
        return sum;
    }();
    return group;
}

// Calls the shared body directly with the sum table; going through DrawAddStretch would pick Add's
// factors again.
bool CD3DTexture::DrawSumStretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color) {
    return _DrawStretch(_SumGroup(), dst, src, color);
}

bool CD3DTexture::_DrawSumVertices(const void* vertices, uint32_t stride, uint32_t format, uint32_t type,
                                   uint32_t count) {
    return _DrawVertices(_SumGroup(), vertices, stride, format, type, count);
}

// The public forms of one group hand their work to the shared bodies with the group's table.
#define QUON_D3DTEXTURE_DRAW_GROUP_BODIES(G, GROUP)                                                          \
    bool CD3DTexture::Draw##G##MatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst,                \
                                                   const D3DRectF& src, uint32_t color, float centreX,       \
                                                   float centreY) {                                          \
        return _DrawMatrixStretchCentre(_Group(GROUP), matrix, dst, src, color, centreX, centreY);           \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixStretchClip(const Matrix* matrix, const D3DRectF& dst,                  \
                                                 const D3DRectF& src, const RECT& clip, uint32_t color) {    \
        return _DrawMatrixStretchClip(_Group(GROUP), matrix, dst, src, clip, color);                         \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src, \
                                             uint32_t color) {                                               \
        return _DrawMatrixStretch(_Group(GROUP), matrix, dst, src, color);                                   \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixRectCentre(const Matrix* matrix, float x, float y, const D3DRectF& src, \
                                                uint32_t color, float centreX, float centreY) {              \
        return _DrawMatrixRectCentre(_Group(GROUP), matrix, x, y, src, color, centreX, centreY);             \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixRectClip(const Matrix* matrix, float x, float y, const D3DRectF& src,   \
                                              const RECT& clip, uint32_t color) {                            \
        return _DrawMatrixRectClip(_Group(GROUP), matrix, x, y, src, clip, color);                           \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixClip(const Matrix* matrix, float x, float y, const RECT& clip,          \
                                          uint32_t color) {                                                  \
        return _DrawMatrixClip(_Group(GROUP), matrix, x, y, clip, color);                                    \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##MatrixRect(const Matrix* matrix, float x, float y, const D3DRectF& src,       \
                                          uint32_t color) {                                                  \
        return _DrawMatrixRect(_Group(GROUP), matrix, x, y, src, color);                                     \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##Matrix(const Matrix* matrix, float x, float y, uint32_t color) {              \
        return _DrawMatrix(_Group(GROUP), matrix, x, y, color);                                              \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##StretchClip(const D3DRectF& dst, const D3DRectF& src, const RECT& clip,       \
                                           uint32_t color) {                                                 \
        return _DrawStretchClip(_Group(GROUP), dst, src, clip, color);                                       \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##Stretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color) {           \
        return _DrawStretch(_Group(GROUP), dst, src, color);                                                 \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##RectClip(float x, float y, const D3DRectF& src, const RECT& clip,             \
                                        uint32_t color) {                                                    \
        return _DrawRectClip(_Group(GROUP), x, y, src, clip, color);                                         \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##Clip(float x, float y, const RECT& clip, uint32_t color) {                    \
        return _DrawClip(_Group(GROUP), x, y, clip, color);                                                  \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##Rect(float x, float y, const D3DRectF& src, uint32_t color) {                 \
        return _DrawRect(_Group(GROUP), x, y, src, color);                                                   \
    }                                                                                                        \
    bool CD3DTexture::Draw##G(float x, float y, uint32_t color) {                                            \
        return _Draw(_Group(GROUP), x, y, color);                                                            \
    }                                                                                                        \
    bool CD3DTexture::Draw##G##Vertices(const void* vertices, uint32_t stride, uint32_t format,              \
                                        uint32_t type, uint32_t count) {                                     \
        return _DrawVertices(_Group(GROUP), vertices, stride, format, type, count);                          \
    }

// The empty first argument produces the plain names, such as DrawRect. Name and enum value must
// agree with the rows in _Group, otherwise a draw would change group halfway down its chain.
QUON_D3DTEXTURE_DRAW_GROUP_BODIES(, D3DBlendGroup::Normal)
QUON_D3DTEXTURE_DRAW_GROUP_BODIES(Add, D3DBlendGroup::Add)
QUON_D3DTEXTURE_DRAW_GROUP_BODIES(Sub, D3DBlendGroup::Sub)
QUON_D3DTEXTURE_DRAW_GROUP_BODIES(Overwrite, D3DBlendGroup::Overwrite)

#undef QUON_D3DTEXTURE_DRAW_GROUP_BODIES

namespace {

// Draws one untextured rectangle with the given blend factors. It neither checks the device for
// null nor takes a lock, so callers see to both. Blending stays enabled with those factors
// afterwards.
bool DrawColorQuad(CD3DDevice* device, uint32_t color, float left, float top, float right, float bottom,
                   uint32_t sourceBlend, uint32_t destinationBlend) {
    ScreenColorVertex quad[4];
    const float xs[4] = {left, right, left, right};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        // Shifted by half a pixel like the textured quads, so fills and images given the same
        // coordinates cover the same pixels.
        quad[i].x = xs[i] - 0.5f;
        quad[i].y = ys[i] - 0.5f;
        quad[i].rhw = 1.0f;
        quad[i].color = color;
    }
    device->SetVertexShader(kScreenColorFvf);
    device->EnableAlphaBlend(true);
    // Top left, top right, bottom left runs clockwise on screen, so culling anticlockwise
    // triangles keeps the quad. A rectangle flipped on one axis only would be culled.
    device->SetRenderState(Gpu::Cull::Ccw);
    device->SetAlphaBlendMode(sourceBlend, destinationBlend);
    const bool drawn = device->DrawPrimitiveUP(static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 2,
                                               quad, sizeof(ScreenColorVertex));
    device->SetRenderState(Gpu::Cull::Ccw);
    // The vertex format does not stay set, so the next draw has to choose its own.
    device->SetVertexShader(0);
    return drawn;
}

} // namespace

// The colour's alpha is its weight over the target: alpha 0.25 leaves 0.75 of what was there, and
// alpha 0 changes nothing. A null device gives false.
bool DrawFillRect(CD3DDevice* device, uint32_t color, float left, float top, float right, float bottom) {
    return device != nullptr && DrawColorQuad(device, color, left, top, right, bottom, Gpu::Blend::SrcAlpha,
                                              Gpu::Blend::InvSrcAlpha);
}

// Replaces each target channel d with 1 - d, so a second call over the same area restores it;
// _DrawVertices relies on this for subtraction.
bool DrawInvertRect(CD3DDevice* device, float left, float top, float right, float bottom) {
    if (device == nullptr) {
        return false;
    }
    // The source must be white: 1 * (1 - d) + d * 0 turns 0.2 into 0.8, while a darker colour
    // would scale the result and break the round trip.
    const bool drawn = DrawColorQuad(device, 0xFFFFFFFF, left, top, right, bottom, Gpu::Blend::InvDestColor,
                                     Gpu::Blend::Zero);
    // One and Zero make blending a plain copy, so a later draw that sets no factors of its own
    // does not invert by accident.
    device->SetAlphaBlendMode(Gpu::Blend::One, Gpu::Blend::Zero);
    return drawn;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
