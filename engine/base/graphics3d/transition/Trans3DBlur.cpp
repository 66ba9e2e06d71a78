// The blur effects: the Gaussian path on quarter-size pool textures and the stretch-blur fallback.
#include "engine/base/graphics3d/transition/Trans3DBlur.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/GaussianBlur.h"
#include "engine/base/graphics3d/transition/SavedRenderTarget.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "platform/gpu/Constants.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

namespace {

constexpr int32_t kFullProgress = 1024;
// The largest sigma, in texels of the quarter-size pictures: 96 screen pixels.
constexpr float kMaxSigma = 24.0f;
constexpr int32_t kQuarterFormat = 21; // A8R8G8B8

bool IsSingleTile(ITexture* picture) {
    int columns = 0, rows = 0;
    picture->GetTileCount(&columns, &rows);
    return columns == 1 && rows == 1 && picture->GetTile(0, 0) != nullptr;
}

// The two quarter-size pool textures of one frame, given back when it ends.
class CQuarterPictures {
public:
    CQuarterPictures(CD3DDevice* device, int width, int height) : m_pDevice(device) {
        m_pFirst = device->CreatePoolTexture(kQuarterFormat, false, width, height);
        m_pSecond = device->CreatePoolTexture(kQuarterFormat, false, width, height);
    }
    ~CQuarterPictures() {
        for (CD3DTexture* texture : {m_pFirst, m_pSecond}) {
            if (texture != nullptr) {
                m_pDevice->ReleasePoolTexture(texture);
            }
        }
    }
    CQuarterPictures(const CQuarterPictures&) = delete;
    CQuarterPictures& operator=(const CQuarterPictures&) = delete;

    bool IsMade() const { return m_pFirst != nullptr && m_pSecond != nullptr; }
    CD3DTexture* First() { return m_pFirst; }
    CD3DTexture* Second() { return m_pSecond; }

private:
    CD3DDevice* m_pDevice;
    CD3DTexture* m_pFirst = nullptr;
    CD3DTexture* m_pSecond = nullptr;
};

// The picture shrunk to the quarter size, blurred along the axis with sigma, and drawn enlarged over the
// whole screen with the colour.
void DrawBlurredPicture(CD3DDevice* device, ITexture* picture, CQuarterPictures& quarters,
                        TransMosaicAxis axis, float sigma, uint32_t color, int width, int height) {
    const int qw = width / 4, qh = height / 4;
    const D3DRectF screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    const D3DRectF quarter{0.0f, 0.0f, static_cast<float>(qw), static_cast<float>(qh)};
    // Two passes end where they started: both directions shrink into the first texture, so the horizontal
    // pass reads the picture and the vertical one brings the result back.
    CD3DTexture* shrunk = axis == TransMosaicAxis::Both ? quarters.First() : quarters.Second();
    CSavedRenderTarget saved;
    if (saved.Save(device)) {
        if (RenderIntoTexture(device, shrunk, qw, qh)) {
            device->EnableZBuffer(false, false);
            device->SetTextureFilter(0, Gpu::Filter::Linear, Gpu::Filter::Linear);
            picture->DrawStretch(quarter, screen, kTransPlainColor);
        }
        saved.Restore(device);
    }
    switch (axis) {
    case TransMosaicAxis::Width:
        GaussianBlurX(device, quarters.First(), quarters.Second(), sigma);
        break;
    case TransMosaicAxis::Height:
        GaussianBlurY(device, quarters.First(), quarters.Second(), sigma);
        break;
    case TransMosaicAxis::Both:
        GaussianBlurX(device, quarters.Second(), quarters.First(), sigma);
        GaussianBlurY(device, quarters.First(), quarters.Second(), sigma);
        break;
    }
    quarters.First()->DrawStretch(screen, quarter, color);
}

} // namespace

bool CTrans3DBlurBase::DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || !IsTransPictureReady(comes)) {
        return false;
    }
    if (DrawTransBothEnd(goes, comes, progress)) {
        return true;
    }
    const CD3DDeviceCaps* caps = device->GetDeviceCaps();
    const bool shaders = caps != nullptr && caps->GetCaps().MaxTextureBlendStages > 3 &&
                         caps->IsPixelShaderVersion(0) && IsSingleTile(goes) && IsSingleTile(comes);
    return shaders ? _DrawGaussian(device, goes, comes, progress)
                   : _DrawStretched(device, goes, comes, progress);
}

bool CTrans3DBlurBase::_DrawGaussian(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) {
    int width = 0, height = 0;
    device->GetBackBufferSize(&width, &height);
    CQuarterPictures quarters(device, width / 4, height / 4);
    if (!quarters.IsMade()) {
        return true;
    }
    const float sigmaGoes = static_cast<float>(progress) * kMaxSigma / kFullProgress;
    const float sigmaComes = static_cast<float>(kFullProgress - progress) * kMaxSigma / kFullProgress;
    DrawBlurredPicture(device, goes, quarters, _Axis(), sigmaGoes, kTransPlainColor, width, height);
    DrawBlurredPicture(device, comes, quarters, _Axis(), sigmaComes, TransAlphaColor(progress), width,
                       height);
    return true;
}

bool CTrans3DBlurBase::_DrawStretched(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress) {
    CD3DSurface target;
    if (!target.Attach(device->GetRenderTargetSurface())) {
        return false;
    }
    // Linear filtering smears the enlargement instead of making blocks.
    device->SetTextureFilter(0, Gpu::Filter::Linear, Gpu::Filter::Linear);
    DrawTransShrunkPair(&target, goes, comes, _Axis(), progress > 7 ? progress >> 3 : 1,
                        std::max((kFullProgress - progress) >> 3, 1), progress);
    device->SetTextureFilter(0, Gpu::Filter::Point, Gpu::Filter::Point);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
