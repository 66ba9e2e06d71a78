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

namespace {

bool IsSize(Graphics2D::SIZE size, int width, int height) {
    return size.cx == width && size.cy == height;
}

} // namespace

bool CTransSurfaceRound::Draw(ITexture* picture, int32_t textureFormat, TransSurfacePass pass,
                              int32_t progress) {
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    const int32_t format = picture->GetFormat();
    if (!m_Surface.IsCreated() || m_SurfaceFormat != format || !IsSize(m_Surface.GetSize(), w, h)) {
        m_SurfaceFormat = format;
        if (!m_Surface.Create(format, w, h)) {
            return false;
        }
    }
    // Without alpha bits the texels go across whole (the passes read no X bits). With them, or into a
    // stand-in format, the picture is blended in as the passes expect it.
    const bool copied =
        m_Surface.GetFormat() == format && !Graphics2D::HasAlphaBits(format)
            ? CopyTextureTexels(picture, &m_Surface, 0, 0, 0, 0, w, h)
            : m_Surface.Clear() && CopyTextureToSurface(picture, &m_Surface, 0, 0, 0, 0, w, h);
    if (!copied) {
        return false;
    }
    if (!m_Texture.IsCreated() || m_TextureFormat != textureFormat || !IsSize(m_Texture.GetSize(), w, h)) {
        m_TextureFormat = textureFormat;
        m_Texture.SetAutoRestore(false);
        m_Texture.Create(w, h, textureFormat, kPoolManaged, false);
    }
    if (m_Texture.IsCreated()) {
        return m_Texture.Clear() && pass(&m_Surface, &m_Texture, false, progress, 0, 0) &&
               m_Texture.Draw(0.0f, 0.0f, kTransPlainColor);
    }
    // A screen larger than the device's textures: the result goes through a tiled picture.
    CD3DSurface result;
    CTextureMulti tiles;
    tiles.SetAutoRestore(false);
    return result.Create(textureFormat, w, h) && result.Clear() &&
           pass(&m_Surface, &result, false, progress, 0, 0) &&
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
    return m_Round.Draw(goes, Graphics2D::FORMAT_A8R8G8B8, _Pass(), 1024 - progress);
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
