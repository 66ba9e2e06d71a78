// The table of motion kinds.
#include "engine/gamebase/MotionTextureFactory.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/MoveMotionTexture.h"
#include "engine/gamebase/RotateMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"
#include "engine/gamebase/ZyamizyamiMotionTexture.h"

#include <iterator>
#include <new>

namespace QuonGameSDK4th::GameBase {

namespace {

using Creator = CMotionTextureBase* (*)();

template <typename Kind>
CMotionTextureBase* Make() {
    return new (std::nothrow) Kind();
}

// Indexed by kind; entry 0 stands for every kind outside the table.
// clang-format off
const Creator kKinds[] = {
    Make<CNullMotionTexture>,
    Make<CFadeMotionTexture>,
    Make<CZoom1MotionTexture>,       Make<CZoomFade1MotionTexture>,
    Make<CZoom2MotionTexture>,       Make<CZoomFade2MotionTexture>,
    Make<CZoom3MotionTexture>,       Make<CZoomFade3MotionTexture>,
    Make<CZoom4MotionTexture>,       Make<CZoomFade4MotionTexture>,
    Make<CZoom5MotionTexture>,       Make<CZoomFade5MotionTexture>,
    Make<CZoom6MotionTexture>,       Make<CZoomFade6MotionTexture>,
    Make<CZoom7MotionTexture>,       Make<CZoomFade7MotionTexture>,
    Make<CZoom8MotionTexture>,       Make<CZoomFade8MotionTexture>,
    Make<CZoom9MotionTexture>,       Make<CZoomFade9MotionTexture>,
    Make<CZoom10MotionTexture>,      Make<CZoomFade10MotionTexture>,
    Make<CZoom11MotionTexture>,      Make<CZoomFade11MotionTexture>,
    Make<CZoom12MotionTexture>,      Make<CZoomFade12MotionTexture>,
    Make<CMove1MotionTexture>,       Make<CMoveFade1MotionTexture>,
    Make<CMove2MotionTexture>,       Make<CMoveFade2MotionTexture>,
    Make<CMove3MotionTexture>,       Make<CMoveFade3MotionTexture>,
    Make<CMove4MotionTexture>,       Make<CMoveFade4MotionTexture>,
    Make<CMove5MotionTexture>,       Make<CMoveFade5MotionTexture>,
    Make<CMove6MotionTexture>,       Make<CMoveFade6MotionTexture>,
    Make<CRotate1MotionTexture>,     Make<CRotateFade1MotionTexture>,
    Make<CRotate2MotionTexture>,     Make<CRotateFade2MotionTexture>,
    Make<CZyamizyami1MotionTexture>, Make<CZyamizyami2MotionTexture>,
};
// clang-format on

} // namespace

CMotionTextureBase* CMotionTextureFactory::Create(int kind) {
    const bool inTable = kind > 0 && kind < static_cast<int>(std::size(kKinds));
    return kKinds[inTable ? kind : 0]();
}

void CMotionTextureFactory::Release(CMotionTextureBase* texture) {
    delete texture;
}

} // namespace QuonGameSDK4th::GameBase
