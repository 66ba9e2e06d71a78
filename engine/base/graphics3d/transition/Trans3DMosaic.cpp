// The mosaics: the block sizes by progress and the shrink-and-enlarge step through the render target.
#include "engine/base/graphics3d/transition/Trans3DMosaic.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "platform/gpu/Constants.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

namespace {

constexpr int32_t kFullProgress = 1024;

// The size of a picture shrunk by a block, the block applied along the member's axis.
struct Shrunk {
    int width;
    int height;
};

Shrunk ShrunkSize(TransMosaicAxis axis, int block, int width, int height) {
    return {axis == TransMosaicAxis::Height ? width : width / block,
            axis == TransMosaicAxis::Width ? height : height / block};
}

// Draws the picture shrunk into the target's corner and copies that corner back over the picture's own.
void Shrink(ITexture* picture, CD3DSurface* target, Shrunk shrunk, int width, int height) {
    picture->DrawStretch({0.0f, 0.0f, static_cast<float>(shrunk.width), static_cast<float>(shrunk.height)},
                         {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                         kTransPlainColor);
    picture->CopyFromSurface(target, 0, 0, 0, 0, shrunk.width, shrunk.height);
}

// Draws the shrunk corner of the picture over the whole screen, each texel a block.
void Enlarge(ITexture* picture, Shrunk shrunk, int width, int height, uint32_t color) {
    picture->DrawStretch({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                         {0.0f, 0.0f, static_cast<float>(shrunk.width), static_cast<float>(shrunk.height)},
                         color);
}

} // namespace

void DrawTransShrunkPair(CD3DSurface* target, ITexture* goes, ITexture* comes, TransMosaicAxis axis,
                         int oldBlock, int newBlock, int32_t progress) {
    int width = 0, height = 0;
    comes->GetSize(&width, &height);
    const Shrunk old = ShrunkSize(axis, oldBlock, width, height);
    const Shrunk fresh = ShrunkSize(axis, newBlock, width, height);
    Shrink(goes, target, old, width, height);
    Shrink(comes, target, fresh, width, height);
    Enlarge(goes, old, width, height, kTransPlainColor);
    Enlarge(comes, fresh, width, height, TransAlphaColor(progress));
}

bool CTrans3DMosaicBase::DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes,
                                       int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || !IsTransPictureReady(comes)) {
        return false;
    }
    if (DrawTransBothEnd(goes, comes, progress)) {
        return true;
    }
    CD3DSurface target;
    if (!target.Attach(device->GetRenderTargetSurface())) {
        return false;
    }
    device->SetTextureFilter(0, Gpu::Filter::Point, Gpu::Filter::Point);
    int width = 0, height = 0;
    comes->GetSize(&width, &height);
    const TransMosaicAxis axis = _Axis();
    if (_Fades()) {
        DrawTransShrunkPair(&target, goes, comes, axis, progress > 15 ? progress >> 4 : 1,
                            std::max((kFullProgress - progress) >> 4, 1), progress);
        return true;
    }
    // The old picture coarsens up to blocks of 63, the new one starts at 64 and sharpens.
    ITexture* picture = progress >= 512 ? comes : goes;
    const int block = progress >= 512 ? std::max((kFullProgress - progress) >> 3, 1)
                      : progress > 7  ? progress >> 3
                                      : 1;
    const Shrunk shrunk = ShrunkSize(axis, block, width, height);
    Shrink(picture, &target, shrunk, width, height);
    Enlarge(picture, shrunk, width, height, kTransPlainColor);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
