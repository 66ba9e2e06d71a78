// Rasterisation rules: pixel centres, the top-left fill rule, clipping, culling and interpolation.
#include "platform/gpu/Raster.h"
#include "tests/platform/gpu/GpuFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace Platform::Gpu {
namespace {

// Draws small primitives through the device, reads the render target back and checks which pixels
// they cover and what colour they take; the later tests work on the rasteriser itself. The
// fixture's tests clear a 16 by 16 target to black, draw through Triangles or the quad helpers,
// then look at single pixels or at the bounding rectangle that Covered gives. The SubpixelSnap and
// SpanWalk tests need no device: they call SnapToSubpixel and RasterizeTriangle, catch the spans
// in a recording sink and compare them with values worked out independently in the test. Pixel
// centres lie at whole coordinates throughout, and the right and bottom ends of rectangles and
// spans are exclusive.
class RasterTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // Opaque black is the value Covered takes as untouched, so a test that draws again has to
        // clear to it first. Culling goes off so that the winding of a test's vertices matters
        // only where the test sets a cull mode itself.
        ClearTarget(0xFF000000);
        device->SetRenderState(RenderState::CullMode, Cull::None);
    }

    // The rectangle of pixels that differ from black, as {left, top, right, bottom}.
    Rect Covered() {
        const auto pixels = ReadTarget();
        // Starts inside out, so the first differing pixel sets all four sides. If nothing was
        // drawn it stays {16, 16, 0, 0} with left beyond right, which the culling test uses to
        // recognise an empty target. The result is a bounding box: a hole inside the shape does
        // not show in it.
        Rect r{16, 16, 0, 0};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (pixels[static_cast<std::size_t>(y * 16 + x)] != 0xFF000000u) {
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
                }
            }
        }
        return r;
    }

    // The count is of triangles, not vertices: a strip or fan of 2 reads 4 vertices, a list of 2
    // reads 6. The ASSERTs leave only this helper when they fail, and the calling test goes on.
    void Triangles(const ColorVertex* vertices, std::uint32_t count,
                   PrimitiveType type = PrimitiveType::TriangleStrip) {
        ASSERT_EQ(device->SetVertexShader(kColorFvf), Result::Ok);
        ASSERT_EQ(device->DrawPrimitiveUP(type, count, vertices, sizeof(ColorVertex)), Result::Ok);
    }
};

void ExpectRect(const Rect& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(RasterTest, HalfPixelShiftCopiesTexelsToPixelsOneToOne) {
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i) {
        // No texel is black, so Covered sees each of them: texel 0 is 0xFF010203. The largest, 15
        // x 0x0F0F0F + 0x010203 = 0xE2E3E4, does not carry into the alpha byte.
        texels[i] = 0xFF000000u | (i * 0x0F0F0F + 0x010203);
    }
    CTexture* texture = MakeTexture(4, 4, texels);
    device->SetTexture(0, texture);
    // With each pixel centre on a texel centre, linear filtering gives its neighbours no weight,
    // so both filters must return the texels exactly.
    for (std::uint32_t filter : {Filter::Point, Filter::Linear}) {
        ClearTarget(0xFF000000);
        device->SetTextureStageState(0, StageState::MinFilter, filter);
        device->SetTextureStageState(0, StageState::MagFilter, filter);
        DrawQuad(3, 5, 7, 9, 0, 0, 1, 1, 0xFFFFFFFF);
        const auto pixels = ReadTarget();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixels[static_cast<std::size_t>((5 + y) * 16 + 3 + x)],
                          texels[static_cast<std::size_t>(y * 4 + x)]);
            }
        }
        ExpectRect(Covered(), 3, 5, 7, 9);
    }
    texture->Release();
}

TEST_F(RasterTest, PixelCentresOnEdgesBelongToTheTopAndLeftEdgesOnly) {
    // Edges exactly on pixel centres: x = 2 and y = 2 are in, x = 5 and y = 6 are out.
    const ColorVertex quad[4] = {{2, 2, 0, 1, 0xFFFFFFFF},
                                 {5, 2, 0, 1, 0xFFFFFFFF},
                                 {2, 6, 0, 1, 0xFFFFFFFF},
                                 {5, 6, 0, 1, 0xFFFFFFFF}};
    Triangles(quad, 2);
    ExpectRect(Covered(), 2, 2, 5, 6);
}

TEST_F(RasterTest, TheTwoTrianglesOfAQuadNeverBlendAPixelTwice) {
    SetModulateBlend(); // the unbound texture reads white: the vertex colour's alpha blends
    // A quad with a diagonal through pixel centres, and a turned one (a diamond).
    FillRect(1, 1, 9, 9, 0x80FFFFFF);
    // The diamond's sloping sides run through pixel centres such as (13, 9) and (14, 10). It lies
    // clear of the rectangle filled above, since an overlap would rightly blend twice and fail the
    // check below.
    const ColorVertex diamond[4] = {{12, 8, 0, 1, 0x80FFFFFF},
                                    {15.5f, 11.5f, 0, 1, 0x80FFFFFF},
                                    {8.5f, 11.5f, 0, 1, 0x80FFFFFF},
                                    {12, 15, 0, 1, 0x80FFFFFF}};
    Triangles(diamond, 2);
    for (std::uint32_t pixel : ReadTarget()) {
        // White at alpha 0x80 over black gives 0x80 once; a second blend of the same pixel would
        // bring it to about 0xC0.
        EXPECT_TRUE(pixel == 0xFF000000u || pixel == 0xFF808080u) << std::hex << pixel;
    }
}

TEST_F(RasterTest, TheViewportClipsAndPretransformedDepthIsNotClipped) {
    const Viewport viewport{4, 5, 6, 3, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), Result::Ok);
    // The corners reach past the viewport on all sides, and the depths 5 and -3 lie outside its 0
    // to 1 range. Coverage must therefore be the viewport alone: 4 + 6 = 10 on the right and 5 + 3
    // = 8 at the bottom.
    const ColorVertex quad[4] = {{-50, -50, 5.0f, 1, 0xFFFFFFFF},
                                 {50, -50, -3.0f, 1, 0xFFFFFFFF},
                                 {-50, 50, 5.0f, 1, 0xFFFFFFFF},
                                 {50, 50, -3.0f, 1, 0xFFFFFFFF}};
    Triangles(quad, 2);
    ExpectRect(Covered(), 4, 5, 10, 8);
}

TEST_F(RasterTest, CounterClockwiseCullingFollowsScreenWindingWithStripAlternation) {
    const ColorVertex clockwise[4] = {{0, 0, 0, 1, 0xFFFFFFFF},
                                      {8, 0, 0, 1, 0xFFFFFFFF},
                                      {0, 8, 0, 1, 0xFFFFFFFF},
                                      {8, 8, 0, 1, 0xFFFFFFFF}};
    // Swapping the vertices of each pair exchanges left and right, which reverses the winding but
    // keeps the same rectangle. In either order, the raw winding of a strip's second triangle is
    // opposite to the first, so culling has to flip its test there or half of the quad would be
    // lost.
    const ColorVertex mirrored[4] = {clockwise[1], clockwise[0], clockwise[3], clockwise[2]};
    struct Case {
        std::uint32_t cull;
        const ColorVertex* vertices;
        bool drawn;
    };
    const Case cases[] = {{Cull::Ccw, clockwise, true},
                          {Cull::Ccw, mirrored, false},
                          {Cull::Cw, clockwise, false},
                          {Cull::Cw, mirrored, true},
                          {Cull::None, mirrored, true}};
    for (const Case& c : cases) {
        ClearTarget(0xFF000000);
        device->SetRenderState(RenderState::CullMode, c.cull);
        Triangles(c.vertices, 2);
        const Rect covered = Covered();
        if (c.drawn) {
            ExpectRect(covered, 0, 0, 8, 8); // both triangles of the strip, not only the first
        } else {
            // Nothing drawn: Covered still holds its starting values, 16 on the left and 0 on the
            // right.
            EXPECT_GT(covered.left, covered.right);
        }
    }
}

TEST_F(RasterTest, TextureCoordinatesAreInterpolatedWithPerspective) {
    CTexture* texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    device->SetTexture(0, texture);
    // w is 1 on the left and 2 on the right: u reaches 0.5 two thirds of the way across.
    const TexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 1.0f, 0xFFFFFFFF, 0, 0},
                                    {11.5f, -0.5f, 0, 0.5f, 0xFFFFFFFF, 1, 0},
                                    {-0.5f, 3.5f, 0, 1.0f, 0xFFFFFFFF, 0, 1},
                                    {11.5f, 3.5f, 0, 0.5f, 0xFFFFFFFF, 1, 1}};
    device->SetVertexShader(kTexturedFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TexturedVertex)),
              Result::Ok);
    // The quad is 12 pixels wide from -0.5, so u crosses 0.5 at x = 7.5, between these two pixels:
    // u is about 0.45 at pixel 7 and 0.55 at pixel 8. Plain linear interpolation would cross at
    // 5.5 and turn pixel 7 white.
    EXPECT_EQ(Pixel(7, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(8, 1), 0xFFFFFFFFu);
    texture->Release();
}

TEST_F(RasterTest, ColoursAreInterpolatedAcrossTheTriangle) {
    const ColorVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFF000000},
                                 {15.5f, -0.5f, 0, 1, 0xFFFF0000},
                                 {-0.5f, 15.5f, 0, 1, 0xFF000000},
                                 {15.5f, 15.5f, 0, 1, 0xFFFF0000}};
    Triangles(quad, 2);
    // Pixel x has its centre at (x + 0.5) / 16 of the way: red rounds to 255 x that.
    EXPECT_EQ(Pixel(0, 3), 0xFF080000u);
    // 7.5 / 16 x 255 = 119.5 rounds to 120, or 0x78; the last pixel has 15.5 / 16 x 255 = 247.03,
    // or 0xF7. The rows differ between the checks because red must not depend on y.
    EXPECT_EQ(Pixel(7, 9), 0xFF780000u);
    EXPECT_EQ(Pixel(15, 15), 0xFFF70000u);
}

TEST_F(RasterTest, ListsFansAndVertexBuffersDrawTheirTriangles) {
    const ColorVertex list[6] = {{0, 0, 0, 1, 0xFFFFFFFF}, {4, 0, 0, 1, 0xFFFFFFFF},
                                 {0, 4, 0, 1, 0xFFFFFFFF}, {4, 0, 0, 1, 0xFFFFFFFF},
                                 {4, 4, 0, 1, 0xFFFFFFFF}, {0, 4, 0, 1, 0xFFFFFFFF}};
    Triangles(list, 2, PrimitiveType::TriangleList);
    ExpectRect(Covered(), 0, 0, 4, 4);
    ClearTarget(0xFF000000);
    const ColorVertex fan[4] = {{8, 8, 0, 1, 0xFFFFFFFF},
                                {14, 8, 0, 1, 0xFFFFFFFF},
                                {14, 14, 0, 1, 0xFFFFFFFF},
                                {8, 14, 0, 1, 0xFFFFFFFF}};
    Triangles(fan, 2, PrimitiveType::TriangleFan);
    ExpectRect(Covered(), 8, 8, 14, 14);

    ClearTarget(0xFF000000);
    CVertexBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof list, Usage::WriteOnly, kColorFvf, Pool::Managed, &buffer),
              Result::Ok);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), Result::Ok);
    std::memcpy(data, list, sizeof list);
    EXPECT_EQ(device->SetStreamSource(0, buffer, sizeof(ColorVertex)), Result::Ok);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::InvalidCall); // still locked
    buffer->Unlock();
    // Starts at vertex 3, so only the list's second triangle is drawn, the lower right half of the
    // square: pixel (3, 3) is filled and (0, 0) stays black. The vertex format is still the one
    // Triangles set. One vertex further, the draw below would need vertices 4 to 6 of a buffer
    // that ends at 5.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 3, 1), Result::Ok);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, 4, 1), Result::InvalidCall); // past the end
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    buffer->Release();
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::PointList, 0, 1), Result::InvalidCall);
}

TEST_F(RasterTest, HugeAndBrokenCoordinatesDrawSafely) {
    // In subpixels of 1/256 the top edge is about 5.1e7 long, so products of edge lengths reach
    // some 2.6e15, far beyond 32 bits. The triangle still has to fill the whole target.
    const ColorVertex huge[3] = {
        {-1e5f, -1e5f, 0, 1, 0xFFFFFFFF}, {1e5f, -1e5f, 0, 1, 0xFFFFFFFF}, {0, 1e5f, 0, 1, 0xFFFFFFFF}};
    Triangles(huge, 1, PrimitiveType::TriangleList);
    ExpectRect(Covered(), 0, 0, 16, 16);
    ClearTarget(0xFF000000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For this triangle and the next, the check is that the draw returns Result::Ok; their pixels
    // are not compared. Here a NaN, a coordinate far beyond any subpixel integer and a zero rhw
    // meet in one triangle, while the next has ordinary positions and a zero rhw at two corners.
    const ColorVertex broken[3] = {
        {nan, 0, 0, 1, 0xFFFFFFFF}, {1e30f, 0, 0, 1, 0xFFFFFFFF}, {0, 8, 0, 0, 0xFFFFFFFF}};
    Triangles(broken, 1, PrimitiveType::TriangleList);
    const ColorVertex zeroRhw[3] = {
        {0, 0, 0, 0, 0xFFFFFFFF}, {8, 0, 0, 0, 0xFFFFFFFF}, {0, 8, 0, 1, 0xFFFFFFFF}};
    Triangles(zeroRhw, 1, PrimitiveType::TriangleList);
}

TEST(SubpixelSnap, RoundsAsLlroundDoesHalvesAwayFromZero) {
    // 1/512 is exactly half a subpixel and must give 1, its negative -1, and 3/512 gives 2. The
    // values 0.001953 and -0.001954 fall just short of and just past the half, giving 0 and -1. As
    // a float 4194303.9 is 4194304, so the largest result is 2^30.
    for (const float v : {0.0f, -0.0f, 1.0f / 512, -1.0f / 512, 3.0f / 512, -3.0f / 512, 0.001953f,
                          -0.001954f, 10.5f, -10.5f, 123.4567f, -123.4567f, 4194303.9f, -4194303.9f}) {
        EXPECT_EQ(SnapToSubpixel(v), std::llround(double{v} * 256.0)) << v;
    }
}

// Rows and ends of the spans the rasteriser hands over.
class SpanRecorder : public ISpanSink {
public:
    // Keyed by row, so a second span for the same row would replace the first. x1 is one past the
    // last pixel.
    void Span(const TriangleSetup&, int y, int x0, int x1) override { spans[y] = {x0, x1}; }
    std::map<int, std::pair<int, int>> spans;
};

TEST(SpanWalk, EveryRowHoldsThePixelCentresInsideAllThreeEdges) {
    // Long thin triangles, steep and shallow edges, ends off the pixel grid, and edges through many pixel
    // centres: each row's span against the edge tests at every pixel centre (top and left edges inclusive).
    const float corners[][6] = {
        {0.3f, 0.7f, 250.2f, 3.9f, 7.1f, 190.6f},      {3.5f, 0.5f, 9.5f, 0.5f, 3.5f, 200.5f},
        {120.1f, 2.2f, 3.3f, 99.9f, 200.7f, 150.4f},   {0.0f, 0.0f, 255.0f, 1.0f, 1.0f, 255.0f},
        {5.25f, 5.75f, 5.5f, 240.125f, 6.0f, 7.0f},    {17.0f, 3.0f, 230.0f, 3.0f, 120.0f, 3.9f},
        {10.0f, 10.0f, 210.0f, 110.0f, 10.0f, 200.0f}, {100.0f, 0.0f, 0.0f, 200.0f, 200.0f, 200.0f},
        {0.5f, 0.5f, 100.5f, 200.5f, 0.5f, 200.5f}};
    const Rect scissor{0, 0, 256, 256};
    for (const auto& c : corners) {
        ScreenVertex v[3];
        for (int i = 0; i < 3; ++i) {
            v[i].x = c[2 * i];
            v[i].y = c[2 * i + 1];
        }
        SpanRecorder recorder;
        // The attribute mask is 0, as only the coverage matters here.
        RasterizeTriangle(v[0], v[1], v[2], 0, scissor, recorder);
        std::int64_t x[3], y[3];
        for (int i = 0; i < 3; ++i) {
            // The edge tests must use the same snapped corners as the rasteriser, since unsnapped
            // ones would disagree on centres close to an edge. 64 bits leave room for the products
            // of subpixel distances.
            x[i] = SnapToSubpixel(v[i].x);
            y[i] = SnapToSubpixel(v[i].y);
        }
        // With y pointing down, a positive cross product means clockwise on screen: (0, 0), (8,
        // 0), (0, 8) gives 8 x 8 - 0 x 0 = 64.
        const bool clockwise = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) > 0;
        auto inside = [&](int px, int py) {
            for (int i = 0; i < 3; ++i) {
                int from = i, to = (i + 1) % 3;
                if (!clockwise) {
                    // Walking the edges of a counter-clockwise triangle backwards keeps its inside
                    // on the positive side, so one test serves both windings.
                    std::swap(from, to);
                }
                const std::int64_t dx = x[to] - x[from], dy = y[to] - y[from];
                const std::int64_t side = dx * (py * 256 - y[from]) - dy * (px * 256 - x[from]);
                // Going clockwise with y down, left edges run upwards (dy < 0) and a flat top edge
                // runs to the right.
                const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                // A centre exactly on an edge has side 0, which passes for a top or left edge and
                // fails for the others. The values are integers, so requiring at least 1 means
                // strictly inside.
                if (side < (topLeft ? 0 : 1)) {
                    return false;
                }
            }
            return true;
        };
        for (int py = 0; py < 256; ++py) {
            // A triangle is convex, so the covered centres of a row are contiguous and the first
            // and last describe them fully.
            int first = -1, last = -1;
            for (int px = 0; px < 256; ++px) {
                if (inside(px, py)) {
                    first = first < 0 ? px : first;
                    last = px;
                }
            }
            const auto found = recorder.spans.find(py);
            if (first < 0) {
                // A row without a covered centre must not reach the sink at all, not even as an
                // empty span.
                EXPECT_EQ(found, recorder.spans.end()) << c[0] << " row " << py;
                continue;
            }
            ASSERT_NE(found, recorder.spans.end()) << c[0] << " row " << py;
            EXPECT_EQ(found->second, std::make_pair(first, last + 1)) << c[0] << " row " << py;
        }
    }
}

// The planes handed to the sink: each used one as the slopes divided out, the unused ones zero even just
// after a triangle that used them.
class PlaneRecorder : public ISpanSink {
public:
    // Copies the setup so that it can be read after RasterizeTriangle has returned; each further
    // span overwrites it.
    void Span(const TriangleSetup& setup, int, int, int) override { last = setup; }
    TriangleSetup last;
};

TEST(SpanWalk, PlanesOfUnusedAttributesAreZeroAfterATriangleThatUsedThem) {
    ScreenVertex v[3];
    const float corners[6] = {1.25f, 2.5f, 90.75f, 10.0f, 20.5f, 70.25f};
    for (int i = 0; i < 3; ++i) {
        v[i].x = corners[2 * i];
        v[i].y = corners[2 * i + 1];
        for (int k = 0; k < kAttributeCount; ++k) {
            // The i * i term gives the corners offsets of 0, 0.37 and 1.48, so each attribute
            // slopes in both x and y, and a plane left over from the first triangle could not pass
            // for zero.
            v[i].attributes[k] = 0.1f * static_cast<float>(k + 1) + 0.37f * static_cast<float>(i * i);
        }
    }
    const Rect scissor{0, 0, 128, 128};
    PlaneRecorder recorder;
    // The first call uses every attribute and the second only those in the mask below. Since the
    // recorder keeps the latest setup, the checks see the second call's planes.
    RasterizeTriangle(v[0], v[1], v[2], (std::uint64_t{1} << kAttributeCount) - 1, scissor, recorder);
    const std::uint64_t used = (std::uint64_t{1} << kAttributeTexCoord) | (std::uint64_t{1} << 2);
    RasterizeTriangle(v[0], v[1], v[2], used, scissor, recorder);
    const double x0 = SnapToSubpixel(v[0].x) / 256.0, y0 = SnapToSubpixel(v[0].y) / 256.0;
    const double dx1 = SnapToSubpixel(v[1].x) / 256.0 - x0, dy1 = SnapToSubpixel(v[1].y) / 256.0 - y0;
    const double dx2 = SnapToSubpixel(v[2].x) / 256.0 - x0, dy2 = SnapToSubpixel(v[2].y) / 256.0 - y0;
    // Twice the signed area in pixels, the divisor for both slopes. The slopes solve f1 - f0 = dx
    // x dx1 + dy x dy1 and the same equation for the third corner.
    const double det = dx1 * dy2 - dx2 * dy1;
    for (int k = 0; k < kAttributeCount; ++k) {
        const Plane& plane = recorder.last.attributes[k];
        if ((used >> k & 1) == 0) {
            EXPECT_EQ(plane.base, 0.0) << k;
            EXPECT_EQ(plane.dx, 0.0) << k;
            EXPECT_EQ(plane.dy, 0.0) << k;
            continue;
        }
        const double f0 = v[0].attributes[k], f1 = v[1].attributes[k], f2 = v[2].attributes[k];
        const double dx = ((f1 - f0) * dy2 - (f2 - f0) * dy1) / det;
        const double dy = ((f2 - f0) * dx1 - (f1 - f0) * dx2) / det;
        // The comparisons are exact, so the rasteriser has to do the same double operations in the
        // same order. Multiplying by 1 / det instead of dividing can change the last bit and fail
        // here.
        EXPECT_EQ(plane.dx, dx) << k;
        EXPECT_EQ(plane.dy, dy) << k;
        // The base is the plane's value at pixel (0, 0), so the value at (x, y) is base + dx * x +
        // dy * y.
        EXPECT_EQ(plane.base, f0 - dx * x0 - dy * y0) << k;
    }
}

} // namespace
} // namespace Platform::Gpu
