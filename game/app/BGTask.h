// The flickering room behind the title and the system screens: an unlit room fades in over the base, then a
// lit room drawn over it follows the lamp's light patterns.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/template/Mediator.h"
#include "game/app/LightPattern.h"

#include <cstdint>

class CApp;

// Not a task: the owning screen calls Init and Load at its own Init, then Update and Draw each frame, and
// Load again after a window change.
class CBGTask : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    enum Stage : int32_t { kFirstWait = 0, kFadeIn = 1, kFlicker = 2 };

    CBGTask() = default;
    CBGTask(const CBGTask&) = delete;
    CBGTask& operator=(const CBGTask&) = delete;
    ~CBGTask() override = default;

    // Reads the patterns and starts the 30-frame wait; the owner is set first.
    void Init();
    // The four pictures, unless the unlit room is loaded already.
    void Load();
    // Before a window change: the four pictures go, so that Load makes them again.
    void Release();
    void Update();
    // Nothing until the unlit room is loaded.
    void Draw();

    int32_t GetStage() const { return m_Stage; }
    // A screen opened from another shows the room at once, without its opening fade.
    void SetStage(int32_t stage) { m_Stage = stage; }
    CLightFlicker& GetFlicker() { return m_Flicker; }

private:
    void _LoadLightInfo();
    // Configuration value 55.
    bool _IsFlickerOn();

    CLightFlicker m_Flicker;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Base;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Unlit;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Lit;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Frame;
    int32_t m_Stage = kFirstWait;
    // Whether the unlit room covers the base, and the lit room both, when drawn at full alpha.
    bool m_UnlitHidesBase = false;
    bool m_LitHidesRoom = false;
};
