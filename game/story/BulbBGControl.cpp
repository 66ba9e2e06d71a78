// The bulb background's machine and draws.
#include "game/story/BulbBGControl.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/ScreenDraw.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;

namespace {

constexpr int kFlickerEntry = 55;
constexpr int32_t kFirstOpacity = 128;

} // namespace

// The owner has to be set first, as the patterns are read with its settings and sound channel.
void CBulbBGControl::Load() {
    IBulbBGOwner* owner = GetOwner();
    LoadLightInfo(&m_Flicker.GetPatterns(), owner->GetConfigData(), &owner->GetSoundEffect());
    LoadScreenPicture(&m_Base, "bg\\bg_005_000_000_000_001.bmp");
    LoadScreenPicture(&m_Overlay, "bg\\bg_005_000_000_000_000.bmp");
    // Worked out once, after both pictures are loaded; _DrawPictures uses it to skip the base.
    m_OverlayHidesBase = HidesPicture(m_Overlay, m_Base);
    m_Flicker.Reset(kFirstOpacity);
    m_Flicker.GetTimer().Set(0, 1, 120);
    m_Flicker.GetLamp().SetStep(0);
}

void CBulbBGControl::Update() {
    if (!_IsFlickerOn()) {
        // Pinning the lamp at 255 lets Draw use its value without asking about the switch.
        m_Flicker.GetLamp().Set(255, 255, 0);
        return;
    }
    m_Flicker.Update(&GetOwner()->GetSoundEffect());
}

void CBulbBGControl::Draw() {
    _DrawPictures(255, m_Flicker.GetLamp().GetValue());
}

void CBulbBGControl::DrawFade(int32_t a) {
    const bool on = _IsFlickerOn();
    int32_t overlay = 0;
    // During a fade the lamp's value is ignored and the overlay holds half the base's alpha: a =
    // 100 gives base 100 and overlay 50, or 100 for both with the flicker off. The lamp takes over
    // again at 255.
    if (a >= 255) {
        overlay = on ? m_Flicker.GetLamp().GetValue() : 255;
    } else {
        overlay = on ? a / 2 : a;
    }
    _DrawPictures(static_cast<uint32_t>(std::clamp(a, 0, 255)), overlay);
}

// Read from the settings on every call, so a change of the switch takes effect at the next update
// or draw.
bool CBulbBGControl::_IsFlickerOn() {
    return GetOwner()->GetConfigData().GetConfigData(kFlickerEntry) != 0;
}

void CBulbBGControl::_DrawPictures(uint32_t baseAlpha, int32_t overlayAlpha) {
    const float s = static_cast<float>(GetOwner()->GetWindowWidth()) / 1280.0f;
    Platform::Gpu::Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    const uint32_t overlay = (static_cast<uint32_t>(overlayAlpha) & 0xFFu) << 24 | 0xFFFFFFu;
    // Under an opaque overlay at full alpha nothing of the base would show.
    if (!(m_OverlayHidesBase && overlay >> 24 == 255)) {
        m_Base.DrawMatrix(&screen, 0.0f, 0.0f, (baseAlpha & 0xFFu) << 24 | 0xFFFFFFu);
    }
    m_Overlay.DrawMatrix(&screen, 0.0f, 0.0f, overlay);
}
