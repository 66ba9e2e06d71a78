// The static-noise overlay: a half-size window of a noise picture, at a random place that changes every few
// frames, stretched over the layer's size from the screen's top-left corner.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CTextureMulti;
}

namespace QuonGameSDK4th::GameLibrary {

// Every property takes the neutral form; the size is only reported.
class CTalkCgImageNoise : public ITalkCgImageTaskBase {
public:
    CTalkCgImageNoise() : CTalkCgImageNoise(4) {}
    // Gives the picture back to the pool.
    ~CTalkCgImageNoise() override;

    void Update() override;
    // Nothing with screen effects off or without a picture.
    void Draw() override;
    void Draw2() override { Draw(); }
    bool DrawSmall() override;

    int32_t GetType() override { return 5; }
    SIZE GetSize(SIZE* size) override;

    // "sys\noise2_small.bmp" from the manager's pool; false, with nothing held, when the pool gives none.
    virtual bool Load(int32_t width, int32_t height);

protected:
    // A new window every `period` updates.
    explicit CTalkCgImageNoise(int32_t period) : m_Period(period) {}
    bool _Load(const std::string& fileName, int32_t width, int32_t height);

    Base::Graphics::Graphics3D::CTextureMulti* m_pTexture = nullptr;
    Base::Math::CRandom m_Random;
    int32_t m_FrameCount = 0;
    int32_t m_SourceX = 0;
    int32_t m_SourceY = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Period;

private:
    void _Release();
};

} // namespace QuonGameSDK4th::GameLibrary
