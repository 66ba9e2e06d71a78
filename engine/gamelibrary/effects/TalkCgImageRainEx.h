// Deep rain: streaks that fly outward in every direction from one point and fade in as they go, as rain
// seen head-on.
#pragma once

#include "engine/base/graphics3d/TextureSingle.h"
#include "engine/gamelibrary/effects/TalkCgImageWeather.h"

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageRainEx : public CTalkCgImageWeather {
public:
    ~CTalkCgImageRainEx() override;

    // Each streak as two pre-transformed triangles, its tail and head faded by their own alphas; nothing
    // with screen effects off.
    void Draw() override;
    void Refresh() override;

    int32_t GetType() override { return 8; }

    // The emitter point is authored for a 1280-wide window. The streak pictures, then 1000 updates. Never
    // fails.
    virtual bool Load(int32_t speedBase, int32_t maxCount, int32_t centreX, int32_t centreY);

protected:
    Record _Spawn() override;
    void _Step(Record* record) override;

    // Drawing textures of the kinds, then their source pictures.
    Base::Graphics::Graphics3D::CTextureSingle m_Textures[6];
    int32_t m_CentreX = 0;
    int32_t m_CentreY = 0;

private:
    void _BuildPictures();
};

} // namespace QuonGameSDK4th::GameLibrary
