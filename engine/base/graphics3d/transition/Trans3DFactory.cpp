// The number table of the transition factory.
#include "engine/base/graphics3d/transition/Trans3DFactory.h"

#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/graphics3d/transition/Trans3DBit.h"
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/base/graphics3d/transition/Trans3DBlind.h"
#include "engine/base/graphics3d/transition/Trans3DBlur.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Trans3DMosaic.h"
#include "engine/base/graphics3d/transition/Trans3DTriangleBreak.h"
#include "engine/base/graphics3d/transition/Trans3DWave.h"
#include "engine/base/graphics3d/transition/Trans3DZoom.h"
#include "engine/base/graphics3d/transition/Trans3DZyamiZyami.h"
#include "platform/gpu/Caps.h"

#include <new>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace {

enum class Need { Nothing, TextureMemory, TextureMemoryOrHwTnL };

using MakeTrans = ITrans3DBase* (*)();

template <class T>
ITrans3DBase* Make() {
    return new (std::nothrow) T();
}

struct TransEntry {
    MakeTrans make;
    Need need;
};

// Indexed by number + 1.
constexpr TransEntry kTable[] = {
    {&Make<CTrans3DFlush>, Need::Nothing},                    // -1 flash
    {&Make<CTrans3DNone>, Need::Nothing},                     // 0 none
    {&Make<CTrans3DFade>, Need::Nothing},                     // 1 fade
    {&Make<CTrans3DBitmapFade>, Need::TextureMemory},         // 2 rule-image fade
    {&Make<CTrans3DBit1>, Need::Nothing},                     // 3 dissolve 1
    {&Make<CTrans3DBit2>, Need::Nothing},                     // 4 dissolve 2
    {&Make<CTrans3DBit3>, Need::Nothing},                     // 5 dissolve 3
    {&Make<CTrans3DMosaic1>, Need::TextureMemoryOrHwTnL},     // 6 mosaic 1
    {&Make<CTrans3DMosaicFade1>, Need::TextureMemoryOrHwTnL}, // 7 mosaic fade 1
    {&Make<CTrans3DMosaic2>, Need::TextureMemoryOrHwTnL},     // 8 mosaic 2
    {&Make<CTrans3DMosaicFade2>, Need::TextureMemoryOrHwTnL}, // 9 mosaic fade 2
    {&Make<CTrans3DMosaic3>, Need::TextureMemoryOrHwTnL},     // 10 mosaic 3
    {&Make<CTrans3DMosaicFade3>, Need::TextureMemoryOrHwTnL}, // 11 mosaic fade 3
    {&Make<CTrans3DWave1>, Need::Nothing},                    // 12 wave 1
    {&Make<CTrans3DWave2>, Need::Nothing},                    // 13 wave 2
    {&Make<CTrans3DWave3>, Need::Nothing},                    // 14 wave 3
    {&Make<CTrans3DWave4>, Need::Nothing},                    // 15 wave 4
    {&Make<CTrans3DWave5>, Need::Nothing},                    // 16 wave 5
    {&Make<CTrans3DWave6>, Need::Nothing},                    // 17 wave 6
    {&Make<CTrans3DZoom1>, Need::Nothing},                    // 18 zoom 1
    {&Make<CTrans3DZoomFade1>, Need::Nothing},                // 19 zoom fade 1
    {&Make<CTrans3DZoom2>, Need::Nothing},                    // 20 zoom 2
    {&Make<CTrans3DZoomFade2>, Need::Nothing},                // 21 zoom fade 2
    {&Make<CTrans3DRotateZoom1>, Need::Nothing},              // 22 rotate-zoom 1
    {&Make<CTrans3DRotateZoomFade1>, Need::Nothing},          // 23 rotate-zoom fade 1
    {&Make<CTrans3DRotateZoom2>, Need::Nothing},              // 24 rotate-zoom 2
    {&Make<CTrans3DRotateZoomFade2>, Need::Nothing},          // 25 rotate-zoom fade 2
    {&Make<CTrans3DRotateZoom3>, Need::Nothing},              // 26 rotate-zoom 3
    {&Make<CTrans3DRotateZoomFade3>, Need::Nothing},          // 27 rotate-zoom fade 3
    {&Make<CTrans3DRotateZoom4>, Need::Nothing},              // 28 rotate-zoom 4
    {&Make<CTrans3DRotateZoomFade4>, Need::Nothing},          // 29 rotate-zoom fade 4
    {&Make<CTrans3DTriangleBreak1>, Need::Nothing},           // 30 triangle break 1
    {&Make<CTrans3DTriangleBreakFade1>, Need::Nothing},       // 31 triangle break fade 1
    {&Make<CTrans3DTriangleBreak2>, Need::Nothing},           // 32 triangle break 2
    {&Make<CTrans3DTriangleBreakFade2>, Need::Nothing},       // 33 triangle break fade 2
    {&Make<CTrans3DTriangleBreak3>, Need::Nothing},           // 34 triangle break 3
    {&Make<CTrans3DTriangleBreakFade3>, Need::Nothing},       // 35 triangle break fade 3
    {&Make<CTrans3DTriangleBreak4>, Need::Nothing},           // 36 triangle break 4
    {&Make<CTrans3DTriangleBreakFade4>, Need::Nothing},       // 37 triangle break fade 4
    {&Make<CTrans3DBlur1>, Need::TextureMemoryOrHwTnL},       // 38 blur 1
    {&Make<CTrans3DBlur2>, Need::TextureMemoryOrHwTnL},       // 39 blur 2
    {&Make<CTrans3DBlur3>, Need::TextureMemoryOrHwTnL},       // 40 blur 3
    {&Make<CTrans3DBlind1>, Need::Nothing},                   // 41 blind 1
    {&Make<CTrans3DBlindFade1>, Need::Nothing},               // 42 blind fade 1
    {&Make<CTrans3DBlind2>, Need::Nothing},                   // 43 blind 2
    {&Make<CTrans3DBlindFade2>, Need::Nothing},               // 44 blind fade 2
    {&Make<CTrans3DBlind3>, Need::Nothing},                   // 45 blind 3
    {&Make<CTrans3DBlindFade3>, Need::Nothing},               // 46 blind fade 3
    {&Make<CTrans3DBlind4>, Need::Nothing},                   // 47 blind 4
    {&Make<CTrans3DBlindFade4>, Need::Nothing},               // 48 blind fade 4
    {&Make<CTrans3DBlind5>, Need::Nothing},                   // 49 blind 5
    {&Make<CTrans3DBlindFade5>, Need::Nothing},               // 50 blind fade 5
    {&Make<CTrans3DBlind6>, Need::Nothing},                   // 51 blind 6
    {&Make<CTrans3DBlindFade6>, Need::Nothing},               // 52 blind fade 6
    {&Make<CTrans3DZoom3>, Need::Nothing},                    // 53 zoom 3
    {&Make<CTrans3DZyamiZyami1>, Need::TextureMemory},        // 54 static noise 1
    {&Make<CTrans3DZyamiZyami2>, Need::TextureMemory},        // 55 static noise 2
    {&Make<CTrans3DFlushFade>, Need::Nothing},                // 56 fading flash
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == kTrans3DLastNumber - kTrans3DFirstNumber + 1);

bool IsInTable(int32_t number) {
    return number >= kTrans3DFirstNumber && number <= kTrans3DLastNumber;
}

} // namespace

bool IsTrans3DSupported(int32_t number, const CD3DDeviceCaps* caps) {
    const Need need = IsInTable(number) ? kTable[number - kTrans3DFirstNumber].need : Need::Nothing;
    if (need == Need::Nothing) {
        return true;
    }
    if (caps == nullptr) {
        return false;
    }
    const bool memory = caps->GetTotalTextureMemory() > kTrans3DTextureMemory;
    const bool hardwareTnL = (caps->GetCaps().DevCaps & Platform::Gpu::CapBits::DevHwTransformAndLight) != 0;
    return need == Need::TextureMemory ? memory : memory || hardwareTnL;
}

ITrans3DBase* CTrans3DFactory::Create(int32_t number) {
    if (!IsInTable(number)) {
        return Make<CTrans3DNone>();
    }
    if (!IsTrans3DSupported(number, CD3DDeviceReference::GetDeviceCaps())) {
        return Make<CTrans3DFade>();
    }
    return kTable[number - kTrans3DFirstNumber].make();
}

void CTrans3DFactory::Release(ITrans3DBase* effect) {
    delete effect;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
