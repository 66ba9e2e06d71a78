// A picture repeated side by side and scrolled endlessly along x at a constant speed, turned, shaken,
// faded and blended; the y form is CTalkCgImageScrollY.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CTalkCgImageScrollX : public ITalkCgImageTaskBase {
public:
    CTalkCgImageScrollX() : CTalkCgImageScrollX(false) {}
    ~CTalkCgImageScrollX() override { m_Texture.Release(); }

    // The offset on the class's axis advances by the speed and wraps by one picture size.
    void Update() override;
    // Four copies, from one picture before the offset to two after it.
    void Draw() override;
    void Draw2() override { Draw(); }
    bool DrawSmall() override;
    void OnSuspend() override { m_Texture.Invalidate(); }
    void OnResume() override { m_Texture.Revalidate(); }

    int32_t GetType() override { return 9; }
    void SetPos(int32_t x, int32_t y) override;
    POINT GetPos(POINT* pos) override;
    void SetRotate(int32_t angle, int32_t cx, int32_t cy) override;
    void GetRotate(int32_t* angle, POINT* centre) override;
    void SetAlpha(int32_t alpha) override { m_Alpha = alpha; }
    int32_t GetAlpha() override { return m_Alpha; }
    void SetBlendMode(int32_t mode) override { m_BlendMode = mode; }
    int32_t GetBlendMode() override { return m_BlendMode; }
    void SetShakeOffset(int32_t x, int32_t y) override;
    POINT GetShakeOffset(POINT* offset) override;
    SIZE GetSize(SIZE* size) override;

    // Placement back to the corner, unturned and opaque; speed in pixels per frame (negative scrolls the
    // other way). False when the picture cannot be loaded.
    virtual bool Load(const std::string& fileName, float speed);

protected:
    explicit CTalkCgImageScrollX(bool alongY) : m_bAlongY(alongY) {}

private:
    Base::Graphics::Graphics3D::CTextureMulti m_Texture;
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    int32_t m_Alpha = 255;
    float m_Speed = 0.0f;
    int32_t m_Angle = 0;
    int32_t m_CentreX = 0;
    int32_t m_CentreY = 0;
    int32_t m_BlendMode = 0;
    // The y form scrolls along y in window pixels; the x form in authored pixels at the window's scale.
    bool m_bAlongY;
};

} // namespace QuonGameSDK4th::GameLibrary
