// Grains of three kinds blowing across an 800 x 600 field, the drawn field turned by the wind's angle.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamelibrary/effects/TalkCgImageWeather.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageSand : public CTalkCgImageWeather {
public:
    // Frees the grains and the pictures.
    ~CTalkCgImageSand() override;

    // Each grain scaled about its centre; nothing with screen effects off.
    void Draw() override;
    void OnSuspend() override;
    void OnResume() override;

    int32_t GetType() override { return 11; }

    // The three grain pictures (a missing one draws nothing), then 1000 updates. Never fails.
    virtual bool Load(int32_t speedBase, int32_t fieldAngle, int32_t maxCount);

protected:
    Record _Spawn() override;
    void _Step(Record* record) override;

    Base::Graphics::Graphics3D::CTextureMulti m_Textures[3];
};

} // namespace QuonGameSDK4th::GameLibrary
