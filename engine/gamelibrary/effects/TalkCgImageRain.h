// Streaks of rain crossing a 1280 x 720 field, the whole field turned about (400, 300) by the wind's angle.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamelibrary/effects/TalkCgImageWeather.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageRain : public CTalkCgImageWeather {
public:
    ~CTalkCgImageRain() override;

    // Each streak half-transparent grey, turned to its direction; nothing with screen effects off.
    void Draw() override;
    // The streak pictures again once loaded (a device reset may have taken them).
    void Refresh() override;

    int32_t GetType() override { return 7; }

    // The streak pictures, then 1000 updates. Never fails.
    virtual bool Load(int32_t speedBase, int32_t fieldAngle, int32_t maxCount);

protected:
    Record _Spawn() override;
    void _Step(Record* record) override;

    // Drawing textures of the kinds, then their source pictures.
    Base::Graphics::Graphics3D::CTextureMulti m_Textures[6];

private:
    void _BuildPictures();
};

} // namespace QuonGameSDK4th::GameLibrary
