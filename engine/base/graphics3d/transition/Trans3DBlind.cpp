// The blinds: strips of the incoming picture drawn at their own place, as far as the progress has opened
// them.
#include "engine/base/graphics3d/transition/Trans3DBlind.h"

#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

constexpr int32_t kFullProgress = 1024;
// A banded picture needs at least this many pixels across its cut, or its bands would be 0 wide.
constexpr int kSmallestBandedCut = 16;

bool CutsRows(TransBlindKind kind) {
    return kind == TransBlindKind::Rows || kind == TransBlindKind::BandsFromTop ||
           kind == TransBlindKind::BandsFromBottom;
}

// The picture between from and to across the cut, kept inside the picture, at its own place.
void DrawStrip(ITexture* picture, bool rows, int from, int to, int width, int height, uint32_t color) {
    from = std::max(from, 0);
    to = std::min(to, rows ? height : width);
    if (to <= from) {
        return;
    }
    const float f = static_cast<float>(from), t = static_cast<float>(to);
    if (rows) {
        picture->DrawRect(0.0f, f, {0.0f, f, static_cast<float>(width), t}, color);
    } else {
        picture->DrawRect(f, 0.0f, {f, 0.0f, t, static_cast<float>(height)}, color);
    }
}

} // namespace

bool DrawBlind(ITexture* picture, TransBlindKind kind, int32_t progress, uint32_t color) {
    int width = 0, height = 0;
    picture->GetSize(&width, &height);
    const bool rows = CutsRows(kind);
    const int cut = rows ? height : width;
    if (kind == TransBlindKind::Rows || kind == TransBlindKind::Columns) {
        const int open = progress * kTransBlindStrip / kFullProgress;
        for (int start = 0; start < cut; start += kTransBlindStrip) {
            DrawStrip(picture, rows, start, start + open, width, height, color);
        }
        return true;
    }
    if (cut < kSmallestBandedCut) {
        return false;
    }
    // The bands open four budget steps apart, so the last one has c + 4 x 16 steps to open fully.
    const int band = cut >> 4;
    const int budget = progress * (band + cut * 4 / band) / kFullProgress;
    const bool fromFar = kind == TransBlindKind::BandsFromBottom || kind == TransBlindKind::BandsFromRight;
    for (int k = 0;; ++k) {
        const int left = budget - 4 * k;
        if (left <= 0) {
            return false;
        }
        const int open = std::min(band, left);
        const int edge = k * band;
        if (fromFar) {
            DrawStrip(picture, rows, cut - edge - open, cut - edge, width, height, color);
        } else {
            DrawStrip(picture, rows, edge, edge + open, width, height, color);
        }
        if (edge + band >= cut) {
            return true;
        }
    }
}

bool CTrans3DBlindBase::DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(comes)) {
        return false;
    }
    return DrawTransComesEnd(comes, progress) ||
           DrawBlind(comes, _Kind(), progress, _Fades() ? TransAlphaColor(progress) : kTransPlainColor);
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
