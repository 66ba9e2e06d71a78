// The texture memory query.
#include "engine/base/graphics3d/TextureVideoMemory.h"

#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics2d/DirectDraw.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

bool GetTextureVideoMemory(uint32_t* total, uint32_t* free) {
    const HWND hWnd = AppFrame::CAppManager::GetHWnd();
    Graphics2D::CDirectDraw* directDraw = Graphics2D::CDirectDrawManager::GetInstance()->GetDirectDraw(hWnd);
    Graphics2D::CDirectDraw ownDirectDraw(hWnd);
    if (directDraw == nullptr) {
        directDraw = &ownDirectDraw;
    }
    if (!directDraw->GetAvailableVidMem(total, free)) {
        *total = 0;
        *free = 0;
        return false;
    }
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
