// The save thumbnail: the scenes drawn once more off screen and scaled down.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/base/graphics3d/transition/SavedRenderTarget.h"
#include "engine/gameframe/GameFrameWithScript.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {

namespace G2 = Base::Graphics::Graphics2D;
namespace G3 = Base::Graphics::Graphics3D;

// A surface of the size and format, made again only when its size changed.
bool EnsureSurface(G2::CDIB& surface, int width, int height, int32_t format) {
    // Size alone decides whether the surface is kept, so a given surface has to be asked for in
    // the same format each time, as the capture below does.
    if (surface.IsCreated()) {
        const G2::SIZE size = surface.GetSize();
        if (size.cx == width && size.cy == height) {
            return true;
        }
    }
    return surface.Create(width, height, false, false, format, false);
}

// A render-target texture of the size, likewise kept.
bool EnsureRenderTexture(G3::CTextureSingle& texture, int width, int height) {
    // The size is read back from the texture itself, so a changed screen size in the configuration
    // leads to a new texture at the next capture.
    if (texture.IsCreated()) {
        int w = 0;
        int h = 0;
        texture.GetSize(&w, &h);
        if (w == width && h == height) {
            return true;
        }
    }
    return texture.Create(width, height, G2::FORMAT_A8R8G8B8, G3::kPoolDefault, true);
}

} // namespace

// The picture passes through three stages: the scenes are drawn into m_ThumbnailScreen, copied
// into m_ThumbnailSource, and scaled from there into m_Thumbnail. A failed stage ends the chain,
// so m_Thumbnail is not touched before the first two have succeeded.
bool CGameFrameWithScript::CaptureSaveThumbnail() {
    const int width = m_Settings.saveSmallImageWidth;
    const int height = m_Settings.saveSmallImageHeight;
    if (width < 1 || height < 1) {
        return false;
    }
    // The host's draw frame comes first; without one, the device held by the shared reference is
    // used.
    G3::CD3DDevice* device =
        m_DrawFrame != nullptr ? m_DrawFrame->GetDevice() : G3::CD3DDeviceReference::GetDevice();
    const int screenWidth = m_ConfigData.GetScreenWidth();
    const int screenHeight = m_ConfigData.GetScreenHeight();
    G3::CTextureSingle& screen = m_ThumbnailScreen;
    G3::CSavedRenderTarget saved;
    // The target is saved last, after the device and the texture are known to be there, so a
    // failure of either returns before there is a target to put back.
    if (device == nullptr || !EnsureRenderTexture(screen, screenWidth, screenHeight) || !saved.Save(device)) {
        return false;
    }
    // Direct3D does not allow a scene to begin inside another. A capture made while a scene is
    // already open draws into that one and leaves it open for whoever began it.
    const bool ownScene = !device->IsInScene();
    const bool drawn = G3::RenderIntoTexture(device, screen.GetTile(0, 0), screenWidth, screenHeight) &&
                       (!ownScene || device->BeginScene());
    if (drawn) {
        // The texture is kept between captures, so it is cleared to opaque black; otherwise the
        // last picture would show wherever the scenes draw nothing.
        device->ClearTarget(0xFF000000);
        m_SceneTaskControl.Draw2();
        if (ownScene) {
            device->EndScene();
        }
    }
    // This also runs when drawing failed, because the target may have been switched before
    // BeginScene refused.
    saved.Restore(device);
    // The copy keeps the texture's format, so it moves whole rows.
    return drawn && EnsureSurface(m_ThumbnailSource, screenWidth, screenHeight, G2::FORMAT_A8R8G8B8) &&
           G3::CopyTextureToSurface(&screen, &m_ThumbnailSource, 0, 0, 0, 0, screenWidth, screenHeight) &&
           EnsureSurface(m_Thumbnail, width, height, G2::FORMAT_X8R8G8B8) &&
           m_Thumbnail.StretchBlt(&m_ThumbnailSource, {0, 0, width, height},
                                  {0, 0, screenWidth, screenHeight});
}

} // namespace QuonGameSDK4th::GameFrameWithScript
