// The room lit by a flickering bulb behind the vote, the passing hours and the day change: an overlay over a
// base picture whose opacity follows the light patterns.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/app/LightPattern.h"

#include <cstdint>

// What the bulb needs of the story scene that owns it: the application's settings, window width and
// sound-effect channel.
class IBulbBGOwner {
public:
    virtual QuonGameSDK4th::GameLibrary::CConfigData& GetConfigData() = 0;
    virtual int GetWindowWidth() = 0;
    virtual QuonGameSDK4th::Base::Sound::CSoundEx& GetSoundEffect() = 0;
    virtual ~IBulbBGOwner() = default;
};

// A member of its screen, which sets the owner, calls Load in its Init, then Update and Draw or DrawFade
// every frame.
class CBulbBGControl : public QuonGameSDK4th::Base::Template::mediator<IBulbBGOwner> {
public:
    CBulbBGControl() = default;
    CBulbBGControl(const CBulbBGControl&) = delete;
    CBulbBGControl& operator=(const CBulbBGControl&) = delete;
    ~CBulbBGControl() override = default;

    // The patterns, both pictures, and the machine from its start: the first pattern is chosen by the next
    // Update, and the overlay is clear until a light step moves it.
    void Load();
    // With the flicker switched off (configuration entry 55 at 0) the overlay is pinned fully opaque and the
    // machine waits where it is.
    void Update();
    void Draw();
    // The whole background at alpha a (0..255).
    void DrawFade(int32_t a);

    CLightFlicker& GetFlicker() { return m_Flicker; }

private:
    bool _IsFlickerOn();
    void _DrawPictures(uint32_t baseAlpha, int32_t overlayAlpha);

    CLightFlicker m_Flicker;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Base;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Overlay;
    bool m_OverlayHidesBase = false;
};
