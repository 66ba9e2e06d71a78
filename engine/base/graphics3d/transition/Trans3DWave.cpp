// The waves: the strips of a picture, each drawn at its own place shifted by the wave.
#include "engine/base/graphics3d/transition/Trans3DWave.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/math/SinTable.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

constexpr int32_t kFullProgress = 1024;

struct WavePicture {
    ITexture* picture;
    uint32_t color;
};

struct Stretch {
    D3DRectF dst;
    D3DRectF src;
};

// What DrawStretch draws for each rectangle, in one draw per tile: each tile's piece of a rectangle and its
// quad worked out as the picture and the tile work them out for one stretch, as two triangles of a list.
bool DrawStretches(ITexture* picture, const std::vector<Stretch>& stretches, uint32_t color) {
    std::vector<ScreenTexturedVertex> triangles;
    return picture->IsCreated() && picture->ForEachTile([&](CD3DTexture* tile, int x0, int y0, int width,
                                                            int height) {
        const Graphics2D::SIZE size = tile->GetTextureSize();
        const float tw = static_cast<float>(size.cx), th = static_cast<float>(size.cy);
        const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
        triangles.clear();
        for (const Stretch& stretch : stretches) {
            const D3DRectF& dst = stretch.dst;
            const D3DRectF& src = stretch.src;
            const float kx = (dst.right - dst.left) / (src.right - src.left);
            const float ky = (dst.bottom - dst.top) / (src.bottom - src.top);
            const float l = std::max(fx0, src.left);
            const float t = std::max(fy0, src.top);
            const float r = std::min(fx0 + static_cast<float>(width), src.right);
            const float b = std::min(fy0 + static_cast<float>(height), src.bottom);
            if (!(r > l && b > t)) {
                continue;
            }
            const float left = dst.left + (l - src.left) * kx, top = dst.top + (t - src.top) * ky;
            const D3DRectF piece{left, top, left + (r - l) * kx, top + (b - t) * ky};
            const D3DRectF from{l - fx0, t - fy0, r - fx0, b - fy0};
            ScreenTexturedVertex quad[4];
            const float xs[4] = {piece.left, piece.right, piece.left, piece.right};
            const float ys[4] = {piece.top, piece.top, piece.bottom, piece.bottom};
            const float us[4] = {from.left / tw, from.right / tw, from.left / tw, from.right / tw};
            const float vs[4] = {from.top / th, from.top / th, from.bottom / th, from.bottom / th};
            for (int i = 0; i < 4; ++i) {
                quad[i] = {xs[i] - 0.5f, ys[i] - 0.5f, 0.0f, 1.0f, color, us[i], vs[i]};
            }
            triangles.insert(triangles.end(), {quad[0], quad[1], quad[2], quad[1], quad[2], quad[3]});
        }
        return triangles.empty() ||
               tile->DrawVertices(triangles.data(), sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                                  static_cast<uint32_t>(Platform::Gpu::PrimitiveType::TriangleList),
                                  static_cast<uint32_t>(triangles.size() / 3));
    });
}

// Strips drawn together: no strip touches another's rows (columns), so each picture's strips of a batch
// go in one draw, the batch small enough that the target's rows stay in the cache for the next picture.
constexpr int kStripsPerDraw = 16;

// Draws each whole strip of the pictures, sized as the last one (in order, at the same place) shifted by
// shift(k); trailing rows or columns that do not fill a strip stay undrawn.
void DrawWave(TransWaveAxis axis, std::initializer_list<WavePicture> pictures,
              const std::function<int32_t(int)>& shift) {
    int width = 0, height = 0;
    std::prev(pictures.end())->picture->GetSize(&width, &height);
    const bool rows = axis == TransWaveAxis::Rows;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const int strips = (rows ? height : width) / kTransWaveStrip;
    std::vector<Stretch> batch;
    for (int first = 0; first < strips; first += kStripsPerDraw) {
        batch.clear();
        for (int k = first; k < std::min(strips, first + kStripsPerDraw); ++k) {
            const float from = static_cast<float>(kTransWaveStrip * k);
            const float to = from + kTransWaveStrip;
            const float d = static_cast<float>(shift(k));
            if (rows) {
                batch.push_back({{d, from, d + w, to}, {0.0f, from, w, to}});
            } else {
                batch.push_back({{from, d, to, d + h}, {from, 0.0f, to, h}});
            }
        }
        for (const WavePicture& wave : pictures) {
            DrawStretches(wave.picture, batch, wave.color);
        }
    }
}

} // namespace

int32_t TransWaveShift(int32_t index, int32_t amplitude) {
    return Math::CSinTable::Get(static_cast<uint32_t>(index) & 511) * amplitude >> 16;
}

bool CTrans3DWaveGoesBase::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes)) {
        return false;
    }
    if (!DrawTransGoesEnd(goes, progress)) {
        const int32_t amplitude = progress >> 2;
        DrawWave(_Axis(), {{goes, TransInverseAlphaColor(progress)}},
                 [&](int k) { return TransWaveShift(4 * k + progress, amplitude); });
    }
    return true;
}

bool CTrans3DWaveComesBase::DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(comes)) {
        return false;
    }
    if (!DrawTransComesEnd(comes, progress)) {
        const int32_t rest = kFullProgress - progress;
        DrawWave(_Axis(), {{comes, TransAlphaColor(progress)}},
                 [&](int k) { return TransWaveShift(4 * k + rest, rest >> 2); });
    }
    return true;
}

bool CTrans3DWaveBothBase::DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes,
                                         int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || !IsTransPictureReady(comes)) {
        return false;
    }
    if (DrawTransBothEnd(goes, comes, progress)) {
        return true;
    }
    // What the shifted strips uncover shows black.
    device->ClearTarget(0xFF000000);
    const int32_t amplitude = progress <= 511 ? progress >> 1 : (kFullProgress - progress) >> 1;
    DrawWave(_Axis(), {{goes, kTransPlainColor}, {comes, TransAlphaColor(progress)}},
             [&](int k) { return TransWaveShift(progress + 8 * k, amplitude); });
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
