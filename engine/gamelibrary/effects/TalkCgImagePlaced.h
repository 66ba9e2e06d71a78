// The placement properties of a layer drawn without depth, kept as the talk engine sets them.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// Position, scale and rotation about their centres, the extra matrix, alpha, blur, blend mode and shake
// offset; the kind draws with them as it places its picture.
class CTalkCgImagePlaced : public ITalkCgImageTaskBase {
public:
    void SetPos(int32_t x, int32_t y) override;
    void SetScale(float sx, float sy, int32_t cx, int32_t cy) override;
    void SetRotate(int32_t angle, int32_t cx, int32_t cy) override;
    void SetMatrix(const Matrix& matrix) override { m_Matrix = matrix; }
    // Clamped into 0..255, as is the blur.
    void SetAlpha(int32_t alpha) override;
    void SetBlur(int32_t blur) override;
    void SetBlendMode(int32_t mode) override { m_BlendMode = mode; }
    POINT GetPos(POINT* pos) override;
    void GetScale(float* sx, float* sy, POINT* centre) override;
    void GetRotate(int32_t* angle, POINT* centre) override;
    Matrix GetMatrix(Matrix* matrix) override;
    int32_t GetAlpha() override { return m_Alpha; }
    int32_t GetBlur() override { return m_Blur; }
    int32_t GetBlendMode() override { return m_BlendMode; }
    void SetShakeOffset(int32_t x, int32_t y) override;
    POINT GetShakeOffset(POINT* offset) override;

protected:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_ShakeX = 0;
    int32_t m_ShakeY = 0;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    int32_t m_ScaleCentreX = 0;
    int32_t m_ScaleCentreY = 0;
    int32_t m_Angle = 0;
    int32_t m_RotateCentreX = 0;
    int32_t m_RotateCentreY = 0;
    Matrix m_Matrix;
    int32_t m_Alpha = 255;
    int32_t m_Blur = 0;
    int32_t m_BlendMode = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
