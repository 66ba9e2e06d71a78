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
#include <utility>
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

// The whole strips of the pictures, sized as the last one, shifted by shift(k), kStripsPerDraw to a batch;
// trailing rows or columns that do not fill a strip stay undrawn.
class CWaveStrips {
public:
    CWaveStrips(TransWaveAxis axis, std::initializer_list<WavePicture> pictures,
                std::function<int32_t(int)> shift)
        : m_Rows(axis == TransWaveAxis::Rows), m_Pictures(pictures), m_Shift(std::move(shift)) {
        std::prev(pictures.end())->picture->GetSize(&m_Width, &m_Height);
        m_Strips = (m_Rows ? m_Height : m_Width) / kTransWaveStrip;
    }

    int BatchCount() const { return (m_Strips + kStripsPerDraw - 1) / kStripsPerDraw; }
    // Where batch b's strips start along the axis (rows or columns).
    int BatchStart(int b) const { return kTransWaveStrip * kStripsPerDraw * b; }

    // Each picture's strips of the batch, in order, at the same places.
    void Draw(int b) {
        const float w = static_cast<float>(m_Width), h = static_cast<float>(m_Height);
        m_Batch.clear();
        for (int k = b * kStripsPerDraw; k < std::min(m_Strips, (b + 1) * kStripsPerDraw); ++k) {
            const float from = static_cast<float>(kTransWaveStrip * k);
            const float to = from + kTransWaveStrip;
            const float d = static_cast<float>(m_Shift(k));
            if (m_Rows) {
                m_Batch.push_back({{d, from, d + w, to}, {0.0f, from, w, to}});
            } else {
                m_Batch.push_back({{from, d, to, d + h}, {from, 0.0f, to, h}});
            }
        }
        for (const WavePicture& wave : m_Pictures) {
            DrawStretches(wave.picture, m_Batch, wave.color);
        }
    }

    void DrawAll() {
        for (int b = 0; b < BatchCount(); ++b) {
            Draw(b);
        }
    }

    // The viewport cleared to black and the strips drawn over it, a band of the viewport at a time, each
    // band cleared just before its batch so that the cleared pixels are still in the cache when the strips
    // cover them; each band holds its batch's strips but for what falls outside the viewport. False, the
    // viewport given back, when a band's viewport cannot be set.
    bool ClearAndDrawByBands(CD3DDevice* device) {
        const CD3DViewport whole = device->GetViewport();
        const int low = static_cast<int>(m_Rows ? whole.Y : whole.X);
        const int high = low + static_cast<int>(m_Rows ? whole.Height : whole.Width);
        if (BatchCount() == 0 || high <= low) {
            return false;
        }
        for (int b = 0; b < BatchCount(); ++b) {
            const int start = b == 0 ? low : std::max(low, BatchStart(b));
            const int end = b + 1 == BatchCount() ? high : std::min(high, BatchStart(b + 1));
            if (end <= start) {
                continue; // the batch lies outside the viewport
            }
            CD3DViewport band = whole;
            (m_Rows ? band.Y : band.X) = static_cast<uint32_t>(start);
            (m_Rows ? band.Height : band.Width) = static_cast<uint32_t>(end - start);
            if (!device->SetViewport(&band)) {
                device->SetViewport(&whole);
                return false;
            }
            device->ClearTarget(0xFF000000);
            Draw(b);
        }
        device->SetViewport(&whole);
        return true;
    }

private:
    bool m_Rows;
    std::vector<WavePicture> m_Pictures;
    std::function<int32_t(int)> m_Shift;
    int m_Width = 0;
    int m_Height = 0;
    int m_Strips = 0;
    std::vector<Stretch> m_Batch;
};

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
        CWaveStrips(_Axis(), {{goes, TransInverseAlphaColor(progress)}},
                    [&](int k) { return TransWaveShift(4 * k + progress, amplitude); })
            .DrawAll();
    }
    return true;
}

bool CTrans3DWaveComesBase::DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(comes)) {
        return false;
    }
    if (!DrawTransComesEnd(comes, progress)) {
        const int32_t rest = kFullProgress - progress;
        CWaveStrips(_Axis(), {{comes, TransAlphaColor(progress)}},
                    [&](int k) { return TransWaveShift(4 * k + rest, rest >> 2); })
            .DrawAll();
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
    const int32_t amplitude = progress <= 511 ? progress >> 1 : (kFullProgress - progress) >> 1;
    const auto shift = [&](int k) { return TransWaveShift(progress + 8 * k, amplitude); };
    CWaveStrips strips(_Axis(), {{goes, kTransPlainColor}, {comes, TransAlphaColor(progress)}}, shift);
    if (!strips.ClearAndDrawByBands(device)) {
        device->ClearTarget(0xFF000000);
        strips.DrawAll();
    }
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
