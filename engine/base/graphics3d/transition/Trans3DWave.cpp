// The waves: the strips of a picture, each drawn at its own place shifted by the wave.
#include "engine/base/graphics3d/transition/Trans3DWave.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/math/SinTable.h"

#include <functional>
#include <initializer_list>
#include <iterator>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

constexpr int32_t kFullProgress = 1024;

struct WavePicture {
    ITexture* picture;
    uint32_t color;
};

// Draws each whole strip of the pictures, sized as the last one (in order, at the same place) shifted by
// shift(k); trailing rows or columns that do not fill a strip stay undrawn.
void DrawWave(TransWaveAxis axis, std::initializer_list<WavePicture> pictures,
              const std::function<int32_t(int)>& shift) {
    int width = 0, height = 0;
    std::prev(pictures.end())->picture->GetSize(&width, &height);
    const bool rows = axis == TransWaveAxis::Rows;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int k = 0; kTransWaveStrip * (k + 1) <= (rows ? height : width); ++k) {
        const float from = static_cast<float>(kTransWaveStrip * k);
        const float to = from + kTransWaveStrip;
        const float d = static_cast<float>(shift(k));
        for (const WavePicture& wave : pictures) {
            if (rows) {
                wave.picture->DrawStretch({d, from, d + w, to}, {0.0f, from, w, to}, wave.color);
            } else {
                wave.picture->DrawStretch({from, d, to, d + h}, {from, 0.0f, to, h}, wave.color);
            }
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
