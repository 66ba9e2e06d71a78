// The layout scale of the talk message parts: authored for a screen 1280 pixels wide, drawn at the current
// width.
#pragma once

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

inline float GetTalkLayoutScale(const CConfigData& config) {
    return static_cast<float>(config.GetScreenWidth()) / 1280.0f;
}

// A value authored at 1280 wide, truncated toward zero.
inline int ScaleTalkValue(double value, float scale) {
    return static_cast<int>(value * static_cast<double>(scale));
}

// Scaling by the layout scale, then a move by (x, y) in screen pixels.
inline Platform::Gpu::Matrix TalkScaleMatrix(float scale, float x = 0.0f, float y = 0.0f) {
    Platform::Gpu::Matrix scaling, move, out;
    Base::Graphics::Graphics3D::MatrixScaling(&scaling, scale, scale, 1.0f);
    Base::Graphics::Graphics3D::MatrixTranslation(&move, x, y, 0.0f);
    Base::Math::MatrixMultiply(&out, &scaling, &move);
    return out;
}

// White at the alpha, clamped into 0..255.
inline uint32_t TalkAlphaColor(int64_t alpha) {
    const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    return (a << 24) | 0x00FFFFFFu;
}

} // namespace QuonGameSDK4th::GameLibrary
