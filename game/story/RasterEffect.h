// A picture rippling like a heat haze: drawn in strips two pixels high, each shifted sideways by a sine of
// its row and a running phase, with a fade-in that calms the ripple and a fade-out that stirs it.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <string>
#include <vector>

// The members are the owner's to set: it starts the fade-in by writing kFadingIn after Init, and may keep the
// picture hidden by clearing the wobble flag with the alpha counter at 0.
class CRasterEffect {
public:
    enum State : int32_t { kSteady = -1, kFadingIn = 0, kShown = 1, kFadingOut = 2, kGone = 3 };
    static constexpr int32_t kPhaseSteps = 512;

    CRasterEffect() = default;
    CRasterEffect(const CRasterEffect&) = delete;
    CRasterEffect& operator=(const CRasterEffect&) = delete;
    virtual ~CRasterEffect() = default;

    // The picture (as A8R8G8B8) in place of the old one, and the steady ripple; the wobble flag stays as it
    // is. A missing file leaves the picture empty, and nothing is drawn.
    void Init(const std::string& picture);
    // The phase moves on; a fade moves its counters, or, once both are at their end, passes to the next state
    // and stops the ripple.
    void Update();
    // The picture at (0, 0) under the matrix: whole without the wobble, else in strips, drawn together. The
    // strips that fall wholly inside hidden (screen pixels), which something drawn next covers, are left out.
    void Draw(const Platform::Gpu::Matrix& matrix,
              const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden = nullptr);
    void FadeOut();
    // The screen pixels the picture covers under the matrix (scaled and moved, not turned) wherever its
    // strips swing, when it is drawn opaque: what lies under them need not be drawn first. False when it
    // covers none.
    bool OpaqueCover(const Platform::Gpu::Matrix& matrix,
                     QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* covered);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Texture;
    int32_t m_Speed = 1;
    int32_t m_RowFactor = 6;
    int32_t m_Amplitude = 20;
    // 0 to 512.
    int32_t m_Phase = 0;
    uint8_t m_Wobble = 1;
    QuonGameSDK4th::Base::Math::CLinearCounter m_AlphaCounter;
    QuonGameSDK4th::Base::Math::CLinearCounter m_AmplitudeCounter;
    int32_t m_State = kSteady;

private:
    // How many of the picture's top rows are opaque, worked out once it is loaded.
    int m_OpaqueRows = 0;
    // The strips' places on the screen and in the picture, kept from frame to frame.
    std::vector<QuonGameSDK4th::Base::Graphics::Graphics3D::D3DRectF> m_StripPlaces;
    std::vector<QuonGameSDK4th::Base::Graphics::Graphics3D::D3DRectF> m_StripSources;
};
