// Short-lived additive flashes of one of two spark pictures, drawn as a task.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Task.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// The pictures are "zanobj\zan006-000.bmp" and "zanobj\zan006-001.bmp" below the current folder, loaded at
// construction; a spark of a picture that did not load draws nothing. Each spark fades out over its first 30
// draws (the addition weakening with the square of the fade) and is gone 35 updates after it was added. The
// owner may write the offsets directly.
class CSparkTexture : public GameBase::ITask {
public:
    CSparkTexture();

    void Init() override {}
    void Update() override;
    // Steps each spark's fade, then draws it additively in list order.
    void Draw() override;
    // The pictures restore themselves after a device loss.
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // A spark of one of the two pictures, chosen by a generator seeded from the clock, centred on (x, y).
    void AddSpark(int x, int y);
    size_t GetSparkCount() const { return m_Sparks.size(); }

    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;

private:
    struct Spark {
        int32_t x = 0;
        int32_t y = 0;
        bool alive = true;
        bool firstImage = true;
        Base::Graphics::Graphics2D::RECT dstRect;
        Base::Graphics::Graphics2D::RECT srcRect;
        Base::Math::CLinearCounter fade;
        Base::Math::CLinearCounter life;
    };

    void _LoadImages();

    std::vector<Spark> m_Sparks;
    Base::Graphics::Graphics3D::CD3DTexture m_FirstImage;
    Base::Graphics::Graphics3D::CD3DTexture m_SecondImage;
};

} // namespace QuonGameSDK4th::GameLibrary
