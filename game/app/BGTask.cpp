// The room background's stages and draw.
#include "game/app/BGTask.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;

namespace {

constexpr int kFlickerEntry = 55;
constexpr int32_t kStageFrames = 30;
constexpr uint32_t kWhite = 0xFFFFFFu;

// Puts the alpha above a white colour: 128 gives 0x80FFFFFF. The mask keeps the low eight bits, so
// 256 would wrap to 0; callers stay within 0 to 255.
uint32_t WithAlpha(int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | kWhite;
}

} // namespace

// Needs the owner, since both the patterns and the flicker switch are read through it. The timer
// set here is what Update counts down in kFirstWait.
void CBGTask::Init() {
    _LoadLightInfo();
    m_Stage = kFirstWait;
    m_Flicker.Reset(_IsFlickerOn() ? 128 : 255);
    m_Flicker.GetTimer().Set(0, 1, kStageFrames);
    m_Flicker.GetLamp().SetStep(0);
}

void CBGTask::Load() {
    // m_Unlit stands for all four pictures. Release frees them together, so the next Load passes
    // this test and makes the whole set again.
    if (m_Unlit.IsCreated()) {
        return;
    }
    LoadScreenPicture(&m_Base, "obj\\b000_000.bmp");
    LoadScreenPicture(&m_Unlit, "bg\\bg_001_000_000_000_001.bmp");
    LoadScreenPicture(&m_Lit, "bg\\bg_001_000_000_000_000.bmp");
    LoadScreenPicture(&m_Frame, "obj\\d000_000.bmp");
    // Worked out once all pictures are loaded, because each answer compares two of them; Draw uses
    // the results to leave out covered layers.
    m_UnlitHidesBase = HidesPicture(m_Unlit, m_Base);
    m_LitHidesRoom = HidesPicture(m_Lit, m_Unlit) && HidesPicture(m_Lit, m_Base);
}

void CBGTask::Release() {
    for (G3D::CTextureMulti* picture : {&m_Base, &m_Unlit, &m_Lit, &m_Frame}) {
        picture->Release();
    }
    m_UnlitHidesBase = false;
    m_LitHidesRoom = false;
}

// The stages only move forward: 30 frames of waiting, a lamp fade from 0 to 255 over 30 frames,
// then the patterns. The flicker switch is read each frame in the last stage, so a changed setting
// takes effect at once.
void CBGTask::Update() {
    switch (m_Stage) {
    case kFirstWait:
        m_Flicker.GetTimer().Next();
        if (m_Flicker.GetTimer().IsEnd()) {
            m_Flicker.GetLamp().Set(0, 255, kStageFrames);
            m_Stage = kFadeIn;
        }
        break;
    case kFadeIn:
        m_Flicker.GetLamp().Next();
        if (m_Flicker.GetLamp().IsEnd()) {
            m_Stage = kFlicker;
        }
        break;
    default:
        // Switched off, the lamp stays full and the patterns wait where they are.
        if (!_IsFlickerOn()) {
            m_Flicker.GetLamp().Set(255, 255, 0);
            break;
        }
        m_Flicker.Update(&GetOwner()->GetSoundEffect());
        break;
    }
}

void CBGTask::Draw() {
    if (!m_Unlit.IsCreated()) {
        return;
    }
    // The pictures are laid out for a width of 1280, and the width alone sets both scales: a
    // screen 640 wide gives 0.5 across and down.
    const float s = static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
    Platform::Gpu::Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    const int32_t lamp = m_Flicker.GetLamp().GetValue();
    const uint32_t unlit = WithAlpha(m_Stage == kFlicker ? 255 : lamp);
    // The division is on integers and comes first, so during the fade a lamp of 200 gives 0 and
    // the lit room stays invisible; only at 255 does it take the lamp level.
    const uint32_t lit = WithAlpha(m_Stage == kFlicker ? lamp : lamp / 255 * m_Flicker.GetLampLevel());
    // A layer an opaque room at full alpha covers is not drawn: nothing of it would show.
    const bool roomHidden = m_LitHidesRoom && lit >> 24 == 255;
    // The base is skipped when the lit room hides everything, or when the unlit room alone covers
    // it at full alpha. During the fade the unlit alpha is below 255, so the base shows through.
    if (!roomHidden && !(m_UnlitHidesBase && unlit >> 24 == 255)) {
        m_Base.DrawMatrix(&screen, 0.0f, 0.0f, WithAlpha(255));
    }
    if (!roomHidden) {
        m_Unlit.DrawMatrix(&screen, 0.0f, 0.0f, unlit);
    }
    m_Lit.DrawMatrix(&screen, 0.0f, 0.0f, lit);
    m_Frame.DrawMatrix(&screen, 0.0f, 0.0f, WithAlpha(255));
}

void CBGTask::_LoadLightInfo() {
    LoadLightInfo(&m_Flicker.GetPatterns(), GetOwner()->GetConfigData(), &GetOwner()->GetSoundEffect());
}

bool CBGTask::_IsFlickerOn() {
    return GetOwner()->GetConfigData().GetConfigData(kFlickerEntry) != 0;
}
