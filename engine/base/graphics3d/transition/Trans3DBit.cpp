// The dissolves and the processor round of a picture through a software pass.
#include "engine/base/graphics3d/transition/Trans3DBit.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

bool DrawTransSurfacePass(ITexture* picture, int32_t textureFormat, TransSurfacePass pass, int32_t progress) {
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    CD3DSurface surface;
    if (!surface.Create(picture->GetFormat(), w, h) ||
        !CopyTextureToSurface(picture, &surface, 0, 0, 0, 0, w, h)) {
        return false;
    }
    CD3DTexture texture;
    texture.SetAutoRestore(false);
    if (texture.Create(w, h, textureFormat, kPoolManaged, false)) {
        return texture.Clear() && pass(&surface, &texture, false, progress, 0, 0) &&
               texture.Draw(0.0f, 0.0f, kTransPlainColor);
    }
    // A screen larger than the device's textures: the result goes through a tiled picture.
    CD3DSurface result;
    CTextureMulti tiles;
    tiles.SetAutoRestore(false);
    return result.Create(textureFormat, w, h) && result.Clear() &&
           pass(&surface, &result, false, progress, 0, 0) &&
           tiles.Create(w, h, textureFormat, kPoolManaged, false) &&
           tiles.BltFromSurface(&result, 0, 0, 0, 0, w, h) && tiles.Draw(0.0f, 0.0f, kTransPlainColor);
}

bool CTrans3DBitBase::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes)) {
        return false;
    }
    if (DrawTransGoesEnd(goes, progress)) {
        return true;
    }
    return DrawTransSurfacePass(goes, Graphics2D::FORMAT_A8R8G8B8, _Pass(), 1024 - progress);
}

TransSurfacePass CTrans3DBit1::_Pass() {
    return &BitDissolve1Surface;
}
TransSurfacePass CTrans3DBit2::_Pass() {
    return &BitDissolve2Surface;
}
TransSurfacePass CTrans3DBit3::_Pass() {
    return &BitDissolve3Surface;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
