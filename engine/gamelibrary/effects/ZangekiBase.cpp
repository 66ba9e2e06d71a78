// The slash effects' frame update, shake, sounds and screen fill.
#include "engine/gamelibrary/effects/ZangekiBase.h"

#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::CSinTable;

namespace {

// Index of the sound-effect volume in the configuration; PlaySe reads it at each call, so a
// changed setting counts from the next sound.
constexpr int kEffectVolumeSetting = 22;
constexpr int32_t kDecayStart = 30;
constexpr int32_t kSteadyAmplitude = 20;

} // namespace

CZangekiBase::CZangekiBase(CConfigData* config) : m_pConfigData(config) {}

void CZangekiBase::Update() {
    UpdatePictures();
    // A delay of 2 holds the timeline for two updates and the third runs Step; pictures, flash and
    // shake go on meanwhile.
    if (m_Delay > 0) {
        --m_Delay;
    } else {
        Step();
    }
    // The count drops in the same update that sets it, so a flash of 3 set by Step leaves white at
    // counts 2 and 1 only.
    if (m_Flash > 0) {
        --m_Flash;
    }
    _ShakeStep();
}

void CZangekiBase::Draw() {
    if (m_Flash > 0) {
        FillScreen(0xFFFFFFFFu);
    } else {
        DrawPictures();
    }
}

void CZangekiBase::StartShake(int32_t mode) {
    m_ShakeMode = mode;
    m_ShakeX = m_ShakeY = 0;
    m_ShakeCounter = 0;
    _ShakeStep();
}

void CZangekiBase::StopShake() {
    m_ShakeMode = 0;
    m_ShakeX = m_ShakeY = 0;
    m_ShakeCounter = 0;
}

void CZangekiBase::_ShakeStep() {
    const int32_t n = m_ShakeCounter;
    switch (m_ShakeMode) {
    case 1: {
        // Steps 0 and 1 both use 29, then the amplitude falls by one a step and stays 0 from step
        // 30. The index moves by 64 and wraps at 512, so the wave repeats every 8 steps.
        const int32_t amplitude = std::max(kDecayStart - std::max(n, 1), 0);
        m_ShakeX = amplitude * CSinTable::Get(static_cast<uint32_t>((n + 3) * 64) & 511) >> 16;
        break;
    }
    case 2:
        m_ShakeX = CSinTable::Get(static_cast<uint32_t>((n + 2) * 64) & 511) * kSteadyAmplitude >> 16;
        break;
    default:
        return;
    }
    m_ShakeY = 0;
    m_ShakeCounter = n + 1;
}

void CZangekiBase::PlaySe(int32_t slot, int32_t percent) {
    if (slot < 0 || slot >= kSoundCount) {
        return;
    }
    const int32_t volume = m_pConfigData != nullptr ? m_pConfigData->GetConfigData(kEffectVolumeSetting) : 0;
    Base::Sound::CSoundEx& sound = m_Sounds[slot];
    // The integer division comes before the factor 10, so levels move in tens: 80 percent of a
    // setting of 60 gives 4800 / 100 * 10 = 480.
    sound.SetVolumeLevel(percent * volume / 100 * 10);
    sound.SetPan(0);
    sound.Play(false, 0.0);
}

void CZangekiBase::FillScreen(uint32_t color) {
    G3D::DrawFillRect(G3D::CD3DDeviceReference::GetDevice(), color, 0.0f, 0.0f, static_cast<float>(kWidth),
                      static_cast<float>(kHeight));
}

void CZangekiBase::_LoadSound(int32_t slot, const char* fileName) {
    m_Sounds[slot].Load(fileName);
}

} // namespace QuonGameSDK4th::GameLibrary
