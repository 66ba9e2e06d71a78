// The fade.
#include "engine/gamebase/FadeMotionTexture.h"

#include "engine/gamebase/TextureFilter.h"

namespace QuonGameSDK4th::GameBase {

// Fades a picture by running one counter over 0 to 256 and drawing the placed image with the
// opacity _Faded takes from it.
CFadeMotionTexture::CFadeMotionTexture() : CCounterMotionTexture({{0, 256}}) {}

void CFadeMotionTexture::DrawShowing(const Matrix* matrix) {
    if (m_pTexture == nullptr) {
        return;
    }
    const Matrix world = _Placed(matrix);
    GameLibrary::SetLinearTextureFilter();
    _DrawImage(&world, _Faded(0));
}

} // namespace QuonGameSDK4th::GameBase
