// The hover and help pictures' motion table.
#include "engine/gamebase/HoverMotion.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/RotateMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"

namespace QuonGameSDK4th::GameBase {

// Turns a hover motion number into a newly made motion that the caller owns. The numbers do not
// follow the class numbers: 2 makes CZoomFade10MotionTexture and 3 makes CZoomFade9MotionTexture.
// An unknown number gives null, so check the result before using it.
std::unique_ptr<CMotionTextureBase> CreateHoverMotion(int kind) {
    switch (kind) {
    case 0:
        return std::make_unique<CNullMotionTexture>();
    case 1:
        return std::make_unique<CFadeMotionTexture>();
    case 2:
        return std::make_unique<CZoomFade10MotionTexture>();
    case 3:
        return std::make_unique<CZoomFade9MotionTexture>();
    case 4:
        return std::make_unique<CZoomFade12MotionTexture>();
    case 5:
        return std::make_unique<CZoomFade11MotionTexture>();
    case 6:
        return std::make_unique<CRotateFade2MotionTexture>();
    default:
        return nullptr;
    }
}

} // namespace QuonGameSDK4th::GameBase
