// One speech bubble of the vote screen: a frame with a tail towards its speaker, the words inside it and the
// voice that says them. It fades or pops in, waits for its voice, leaves and lets go of what it loaded.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/math/Random.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <string>

// Coordinates are for a 1280-wide screen; the owner gives the screen scale to Draw.
class CSVTexture {
public:
    enum Style : int32_t { kFade = 0, kPop = 1 };

    // The shake generator is seeded from the clock here.
    CSVTexture();
    CSVTexture(const CSVTexture&) = delete;
    CSVTexture& operator=(const CSVTexture&) = delete;
    virtual ~CSVTexture() = default;

    // Always true; a missing frame picture leaves the bubble inert, its voice never played.
    bool Load(bool variant, int32_t style, int32_t tag, const std::string& words, const std::string& voice,
              int32_t frameSize, int32_t direction, int32_t offsetX, int32_t offsetY);
    // Places the bubble by its tail direction from the speaker's anchor point; called every frame.
    void SetPos(int32_t ax, int32_t ay);
    void Update();
    void Draw(const Platform::Gpu::Matrix* matrix, float s);
    void Release();

    bool IsEmpty() { return !m_Frame.IsCreated(); }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetStep() const { return m_Step; }
    float GetScale() const { return m_Scale; }
    int32_t GetAlpha() { return m_Alpha.GetValue(); }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetVoice() { return m_Voice; }
    QuonGameSDK4th::Base::Math::CRandom& GetRandom() { return m_Random; }

    // Kept for the owner, which starts shakes on the bubbles of its current tag.
    int32_t m_Tag = 0;
    // Written by the owner: a shake of up to range - 1 pixels for that many updates.
    uint8_t m_Shake = 0;
    int32_t m_ShakeRange = 0;
    int32_t m_ShakeFrames = 0;
    // Set before Load: the voice's volume level is factor x 1000.
    float m_VoiceVolume = 1.0f;

private:
    // Holds at least 120 updates and until the voice ends; true once both are over.
    bool _Hold();
    void _ClearShake();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Frame;
    QuonGameSDK4th::GameBase::CDivideTexture m_FrameCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Words;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Voice;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Alpha;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Hold;
    QuonGameSDK4th::Base::Math::CRandom m_Random;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Step = 0;
    int32_t m_Style = kFade;
    int32_t m_FrameSize = 0;
    int32_t m_Direction = 0;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    float m_Scale = 1.0f;
};
