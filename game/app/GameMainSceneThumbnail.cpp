// The save thumbnail: the sub-scenes' second pass drawn into the back buffer, scaled down in its top-left
// corner and written as a BMP file.
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics2d/ImageFileBMP.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/thread/CriticalSection.h"
#include "game/app/App.h"
#include "game/app/GameMainScene.h"

using namespace QuonGameSDK4th::Base;
using namespace QuonGameSDK4th::Base::Graphics::Graphics3D;

namespace {

// The picture takes a detour through a pool texture: the sub-scenes are drawn on black into the
// current target, the whole target is copied to the texture, and the texture is drawn back shrunk
// over the target's corner. That corner is then copied to a small surface, which is saved. The
// target thus ends up holding the small picture over the large one. CaptureThumbnail opens a
// device scene only when none is usable and ends only the one it opened.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPointFilter = 1;
constexpr int kAspectEntry = 52;

// The part of the back buffer that shows the game: all of it at 16:9, the upper three quarters at 4:3.
bool SourceRect(int32_t aspect, int width, int height, D3DRectF* rect) {
    // The inner cast drops the fraction, so the rectangle ends on a whole pixel: a height of 960
    // gives 720, and 598 gives 448 rather than 448.5. For other aspect values rect stays unwritten
    // and the caller writes no file.
    switch (aspect) {
    case 0:
        *rect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        return true;
    case 1:
        *rect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(static_cast<int>(height * 0.75))};
        return true;
    default:
        return false;
    }
}

} // namespace

bool CGameMainScene::CaptureThumbnail(const std::string& path) {
    CApp* app = GetOwner();
    CD3DDevice* device = app->GetDrawFrame().GetDevice();
    if (device == nullptr) {
        return false;
    }
    bool lost = false;
    bool inScene = false;
    {
        // Both flags are read under one hold of the device's section so that they describe the
        // same moment. The lock ends with this block, before BeginScene is called.
        Thread::CCriticalLock lock(device->GetSection());
        lost = device->IsDeviceLost();
        inScene = device->IsInScene();
    }
    // A lost device counts as having no open scene, whatever its in-scene flag says.
    const bool ownScene = lost || !inScene;
    if (ownScene) {
        device->BeginScene();
    }
    CD3DSurface target;
    // The back buffer stands in when the render target's surface cannot be attached.
    if (!target.Attach(device->GetRenderTargetSurface())) {
        target.Attach(device->GetBackBuffer());
    }
    int width = 0;
    int height = 0;
    device->GetBackBufferSize(&width, &height);
    CD3DTexture* frame = device->CreatePoolTexture(kBackBufferFormat, true, width, height);

    bool written = false;
    // Without the texture or the target nothing is drawn or saved, but the release and EndScene
    // below still run.
    if (frame != nullptr && target.IsCreated()) {
        app->GetDrawFrame().Clear(kBlack);
        m_SceneTaskControl.Draw2();
        frame->CopyFromSurface(&target, 0, 0, 0, 0, width, height);

        const AppFrame::CInitializerScript& ini =
            AppFrame::CAppInitializer::GetInstance()->GetInitializerScript();
        const int thumbWidth = ini.GetInt("SaveSmallImageSizeW");
        const int thumbHeight = ini.GetInt("SaveSmallImageSizeH");
        D3DRectF source;
        if (SourceRect(app->GetConfigData().GetConfigData(kAspectEntry), width, height, &source)) {
            device->SetTextureFilter(0, kPointFilter, kPointFilter);
            const D3DRectF destination = {0.0f, 0.0f, static_cast<float>(thumbWidth),
                                          static_cast<float>(thumbHeight)};
            frame->DrawStretch(destination, source, kWhite);
            CD3DSurface thumbnail;
            // The order matters: the surface must exist before the copy and be filled before the
            // save, and the first failure leaves written false. It takes the target's format so
            // that both sides of the copy match.
            written = thumbnail.Create(target.GetFormat(), thumbWidth, thumbHeight) &&
                      CopySurfaceRect(&thumbnail, &target, 0, 0, 0, 0, thumbWidth, thumbHeight) &&
                      Graphics::Graphics2D::SaveSurfaceToBMP(&thumbnail, path);
        }
    }
    if (frame != nullptr) {
        device->ReleasePoolTexture(frame);
    }
    if (ownScene) {
        device->EndScene();
    }
    return written;
}
