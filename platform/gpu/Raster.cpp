// Triangle setup and scan conversion with the top-left rule, pixel centres on integer coordinates.
#include "platform/gpu/Raster.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace Platform::Gpu {
namespace {

constexpr double kSubpixel = 1 << kSubpixelBits;

// Edge from (x0, y0) to (x1, y1) in subpixels, the inside on its right (clockwise triangles, y down):
// a pixel X of the row at subpixel height py is inside when a * X + b >= 0, with a = -dy * 256 and
// b = dx * (py - y0) + dy * x0 + bias. Points on a top or left edge count as inside, others need 1 more.
struct Edge {
    std::int64_t dx;
    std::int64_t dy;
    std::int64_t x0;
    std::int64_t y0;
    std::int64_t bias;
};

Edge MakeEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    return {dx, dy, x0, y0, topLeft ? 0 : -1};
}

// The two slopes take one paired division: each lane rounds as a division of its own. A value the same at
// the three corners has slopes of zero, signed as the products of the differences give them; times the
// inverse of det they come out as divided, without the division.
Plane MakePlane(double x0, double y0, double dx1, double dy1, double dx2, double dy2, double det,
                double inverse, double f0, double f1, double f2) {
    Plane plane;
    // The differences go into the lanes from registers: read back from memory as a pair, two values just
    // stored one by one wait for the stores to drain.
    const double d1 = f1 - f0, d2 = f2 - f0;
    const __m128d numerators = _mm_sub_pd(_mm_mul_pd(_mm_setr_pd(d1, d2), _mm_setr_pd(dy2, dx1)),
                                          _mm_mul_pd(_mm_setr_pd(d2, d1), _mm_setr_pd(dy1, dx2)));
    const __m128d slopes = f0 == f1 && f1 == f2 ? _mm_mul_pd(numerators, _mm_set1_pd(inverse))
                                                : _mm_div_pd(numerators, _mm_set1_pd(det));
    plane.dx = _mm_cvtsd_f64(slopes);
    plane.dy = _mm_cvtsd_f64(_mm_unpackhi_pd(slopes, slopes));
    plane.base = f0 - plane.dx * x0 - plane.dy * y0;
    return plane;
}

} // namespace

std::int64_t FloorDivide(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) {
        --q;
    }
    return q;
}

double SignedArea(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    return (double{b.x} - a.x) * (double{c.y} - a.y) - (double{c.x} - a.x) * (double{b.y} - a.y);
}

bool SnapTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, SnappedTriangle* out) {
    SnappedTriangle& t = *out;
    t.v[0] = &a, t.v[1] = &b, t.v[2] = &c;
    for (const ScreenVertex* p : t.v) {
        if (!(std::fabs(p->x) < kGuardBand && std::fabs(p->y) < kGuardBand)) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        t.x[i] = SnapToSubpixel(t.v[i]->x);
        t.y[i] = SnapToSubpixel(t.v[i]->y);
    }
    const std::int64_t area = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
    if (area == 0) {
        return false;
    }
    if (area < 0) {
        std::swap(t.v[1], t.v[2]);
        std::swap(t.x[1], t.x[2]);
        std::swap(t.y[1], t.y[2]);
    }
    t.x0 = t.x[0] / kSubpixel, t.y0 = t.y[0] / kSubpixel;
    t.dx1 = t.x[1] / kSubpixel - t.x0, t.dy1 = t.y[1] / kSubpixel - t.y0;
    t.dx2 = t.x[2] / kSubpixel - t.x0, t.dy2 = t.y[2] / kSubpixel - t.y0;
    t.det = t.dx1 * t.dy2 - t.dx2 * t.dy1;
    t.inverse = 1.0 / t.det;
    return true;
}

Plane PlaneOf(const SnappedTriangle& t, double f0, double f1, double f2) {
    return MakePlane(t.x0, t.y0, t.dx1, t.dy1, t.dx2, t.dy2, t.det, t.inverse, f0, f1, f2);
}

void RasterizeTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       std::uint64_t used, const Rect& scissor, ISpanSink& sink) {
    SnappedTriangle t;
    if (!SnapTriangle(a, b, c, &t)) {
        return;
    }
    const ScreenVertex* const* v = t.v;
    const std::int64_t* x = t.x;
    const std::int64_t* y = t.y;
    const Edge edges[3] = {MakeEdge(x[0], y[0], x[1], y[1]), MakeEdge(x[1], y[1], x[2], y[2]),
                           MakeEdge(x[2], y[2], x[0], y[0])};

    // Planes from the snapped positions. The setup is kept from triangle to triangle on the thread: only
    // the planes the last triangle used and this one does not are put back to zero, not all forty.
    thread_local TriangleSetup setup;
    thread_local std::uint64_t written = 0;
    for (std::uint64_t stale = written & ~used; stale != 0; stale &= stale - 1) {
        setup.attributes[std::countr_zero(stale)] = Plane{};
    }
    written = used & ((std::uint64_t{1} << kAttributeCount) - 1);
    setup.perspective = !(v[0]->rhw == v[1]->rhw && v[1]->rhw == v[2]->rhw);
    const double q[3] = {v[0]->rhw, v[1]->rhw, v[2]->rhw};
    // Without perspective the spans never read rhw.
    if (setup.perspective) {
        setup.rhw = PlaneOf(t, q[0], q[1], q[2]);
    }
    for (std::uint64_t bits = written; bits != 0; bits &= bits - 1) {
        const int k = std::countr_zero(bits);
        double f0 = v[0]->attributes[k], f1 = v[1]->attributes[k], f2 = v[2]->attributes[k];
        if (setup.perspective) {
            f0 *= q[0], f1 *= q[1], f2 *= q[2];
        }
        setup.attributes[k] = PlaneOf(t, f0, f1, f2);
    }

    const std::int64_t minY = std::min({y[0], y[1], y[2]});
    const std::int64_t maxY = std::max({y[0], y[1], y[2]});
    const int rowStart =
        static_cast<int>(std::max<std::int64_t>(scissor.top, -FloorDivide(-minY, 1 << kSubpixelBits)));
    const int rowEnd =
        static_cast<int>(std::min<std::int64_t>(scissor.bottom - 1, FloorDivide(maxY, 1 << kSubpixelBits)));
    if (rowStart > rowEnd) {
        return;
    }
    // Each edge's bound on the row is floor(b / d), d = |a| > 0, with b growing by dx * 256 a row: divided
    // once at the first row, then carried forward by the quotient and remainder of that step. A horizontal
    // edge (a = 0) carries b itself, as divided by 1: the row is outside it while b < 0.
    struct Walk {
        std::int64_t quotient, remainder, divisor, stepQuotient, stepRemainder;
        int side; // 1: bounds the left end, -1: the right, 0: horizontal
        // Without a branch: whether the remainder carries changes from row to row past prediction.
        void Next() {
            remainder += stepRemainder;
            const std::int64_t carry = remainder >= divisor ? 1 : 0;
            quotient += stepQuotient + carry;
            remainder -= divisor & -carry;
        }
    };
    Walk walks[3];
    for (int i = 0; i < 3; ++i) {
        const Edge& e = edges[i];
        const std::int64_t a = -e.dy * (1 << kSubpixelBits);
        const std::int64_t b =
            e.dx * ((std::int64_t{rowStart} << kSubpixelBits) - e.y0) + e.dy * e.x0 + e.bias;
        const std::int64_t step = e.dx * (1 << kSubpixelBits);
        Walk& w = walks[i];
        w.side = a > 0 ? 1 : (a < 0 ? -1 : 0);
        w.divisor = a > 0 ? a : (a < 0 ? -a : 1);
        // Divided only where it takes a division: not by 1, not a step of 0 (an upright edge).
        w.quotient = w.divisor == 1 ? b : FloorDivide(b, w.divisor);
        w.remainder = b - w.quotient * w.divisor;
        w.stepQuotient = w.divisor == 1 || step == 0 ? step : FloorDivide(step, w.divisor);
        w.stepRemainder = step - w.stepQuotient * w.divisor;
    }
    for (int row = rowStart; row <= rowEnd; ++row) {
        std::int64_t left = scissor.left;
        std::int64_t right = scissor.right - 1;
        for (Walk& w : walks) {
            if (w.side > 0) {
                left = std::max(left, -w.quotient);
            } else if (w.side < 0) {
                right = std::min(right, w.quotient);
            } else if (w.quotient < 0) {
                right = left - 1;
            }
            w.Next();
        }
        if (left <= right) {
            sink.Span(setup, row, static_cast<int>(left), static_cast<int>(right) + 1);
        }
    }
    sink.EndTriangle();
}

} // namespace Platform::Gpu
