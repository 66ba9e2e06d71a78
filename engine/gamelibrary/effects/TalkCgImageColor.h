// The plain colour layer: a rectangle of one ARGB colour in window pixels.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// Answers position, depth (kept, not drawn) and size; every other property takes the neutral form.
class CTalkCgImageColor : public ITalkCgImageTaskBase {
public:
    void Update() override {}
    // Fills (x, y, x + width, y + height) of the window unscaled, blended by the colour's alpha, whether
    // created or not.
    void Draw() override;

    int32_t GetType() override { return 3; }
    void SetPos(int32_t x, int32_t y) override;
    void SetPosZ(int32_t z) override { m_Z = z; }
    POINT GetPos(POINT* pos) override;
    int32_t GetPosZ() override { return m_Z; }
    SIZE GetSize(SIZE* size) override;

    // Always true: position and depth back to 0.
    virtual bool Create(int32_t width, int32_t height, uint32_t color);
    virtual void Release() { m_bCreated = false; }
    virtual bool IsCreated() { return m_bCreated; }

private:
    int32_t m_Z = 0;
    uint32_t m_Color = 0;
    bool m_bCreated = false;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
