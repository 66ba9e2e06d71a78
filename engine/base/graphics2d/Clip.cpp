// Blit clipping. Edges are worked in 64 bits so that no caller's values can overflow on the way.
#include "engine/base/graphics2d/Clip.h"

#include <algorithm>
#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

struct Box {
    int64_t left, top, right, bottom;
};

Box ToBox(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRect(const Box& box) {
    return {static_cast<int32_t>(box.left), static_cast<int32_t>(box.top), static_cast<int32_t>(box.right),
            static_cast<int32_t>(box.bottom)};
}

int64_t Truncate(double value) {
    return static_cast<int64_t>(value);
}

} // namespace

bool ClipBlitRect(RECT& srcRect, POINT& dstPoint, const RECT& dstClip, int dstWidth, int dstHeight,
                  int srcWidth, int srcHeight) {
    if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 || dstClip.right <= 0 ||
        dstClip.bottom <= 0 || dstClip.left >= dstClip.right || dstClip.top >= dstClip.bottom) {
        return false;
    }
    Box s = ToBox(srcRect);
    int64_t px = dstPoint.x;
    int64_t py = dstPoint.y;
    int64_t dr = px + (s.right - s.left);
    int64_t db = py + (s.bottom - s.top);

    if (px < dstClip.left) {
        s.left += dstClip.left - px;
        px = dstClip.left;
    }
    if (py < dstClip.top) {
        s.top += dstClip.top - py;
        py = dstClip.top;
    }
    if (dr > dstClip.right) {
        s.right -= dr - dstClip.right;
        dr = dstClip.right;
    }
    if (db > dstClip.bottom) {
        s.bottom -= db - dstClip.bottom;
        db = dstClip.bottom;
    }

    if (s.left < 0) {
        px -= s.left;
        s.left = 0;
    }
    if (s.top < 0) {
        py -= s.top;
        s.top = 0;
    }
    if (s.right > srcWidth) {
        dr -= s.right - srcWidth;
        s.right = srcWidth;
    }
    if (s.bottom > srcHeight) {
        db -= s.bottom - srcHeight;
        s.bottom = srcHeight;
    }

    if (px < 0) {
        s.left -= px;
        px = 0;
    }
    if (py < 0) {
        s.top -= py;
        py = 0;
    }
    if (dr > dstWidth) {
        s.right -= dr - dstWidth;
        dr = dstWidth;
    }
    if (db > dstHeight) {
        s.bottom -= db - dstHeight;
        db = dstHeight;
    }

    if (!(s.right > 0 && s.bottom > 0 && s.left < srcWidth && s.top < srcHeight && s.left < s.right &&
          s.top < s.bottom && dr > 0 && db > 0 && px < dstWidth && py < dstHeight && px < dr && py < db)) {
        return false;
    }
    srcRect = ToRect(s);
    dstPoint = {static_cast<int32_t>(px), static_cast<int32_t>(py)};
    return true;
}

bool ClipStretchBlitRect(RECT& dstRect, RECT& srcRect, const RECT& dstClip, int dstWidth, int dstHeight,
                         int srcWidth, int srcHeight) {
    Box d = ToBox(dstRect);
    Box s = ToBox(srcRect);
    if (dstClip.right <= 0 || dstClip.bottom <= 0 || dstClip.left >= dstClip.right ||
        dstClip.top >= dstClip.bottom || d.right - d.left <= 1 || d.bottom - d.top <= 1 ||
        s.right - s.left <= 1 || s.bottom - s.top <= 1) {
        return false;
    }
    const double kx = static_cast<double>(s.right - s.left - 1) / static_cast<double>(d.right - d.left - 1);
    const double ky = static_cast<double>(s.bottom - s.top - 1) / static_cast<double>(d.bottom - d.top - 1);

    const int64_t left = std::max<int64_t>({d.left, dstClip.left, 0});
    if (left != d.left) {
        s.left = Truncate(kx * static_cast<double>(left - d.left) + static_cast<double>(s.left));
        d.left = left;
    }
    const int64_t top = std::max<int64_t>({d.top, dstClip.top, 0});
    if (top != d.top) {
        s.top = Truncate(ky * static_cast<double>(top - d.top) + static_cast<double>(s.top));
        d.top = top;
    }
    const int64_t right = std::min<int64_t>({d.right, dstClip.right, dstWidth});
    if (right != d.right) {
        s.right = Truncate(kx * static_cast<double>(right - d.right) + static_cast<double>(s.right));
        d.right = right;
    }
    const int64_t bottom = std::min<int64_t>({d.bottom, dstClip.bottom, dstHeight});
    if (bottom != d.bottom) {
        s.bottom = Truncate(ky * static_cast<double>(bottom - d.bottom) + static_cast<double>(s.bottom));
        d.bottom = bottom;
    }

    if (s.left < 0) {
        d.left -= Truncate(static_cast<double>(s.left) / kx);
        s.left = 0;
    }
    if (s.top < 0) {
        d.top -= Truncate(static_cast<double>(s.top) / ky);
        s.top = 0;
    }
    if (s.right > srcWidth) {
        d.right += Truncate(static_cast<double>(srcWidth - s.right) / kx);
        s.right = srcWidth;
    }
    if (s.bottom > srcHeight) {
        d.bottom += Truncate(static_cast<double>(srcHeight - s.bottom) / ky);
        s.bottom = srcHeight;
    }

    const bool dstVisible = d.left < d.right && d.top < d.bottom && d.left >= 0 && d.top >= 0 &&
                            d.left < dstWidth && d.top < dstHeight && d.right > 0 && d.bottom > 0;
    const bool srcVisible = s.left < s.right && s.top < s.bottom && s.left >= 0 && s.top >= 0 &&
                            s.left < srcWidth && s.top < srcHeight && s.right > 0 && s.bottom > 0;
    if (!dstVisible || !srcVisible) {
        return false;
    }
    dstRect = ToRect(d);
    srcRect = ToRect(s);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
