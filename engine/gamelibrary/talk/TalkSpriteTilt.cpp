// The sprite tilt matrix.
#include "engine/gamelibrary/talk/TalkSpriteTilt.h"

#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Builds a sprite's tilt matrix from two whole-number angles. _Turn looks up sine and cosine in
// the fixed-point table, and TalkSpriteTilt puts them into two rotations and multiplies these.
struct Turn {
    float cosine;
    float sine;
};

Turn _Turn(int32_t angle) {
    // The mask wraps an angle into one turn, negative ones too (-1 becomes 511), and needs kSteps
    // to be a power of two.
    const uint32_t step = static_cast<uint32_t>(angle) & (Base::Math::CSinTable::kSteps - 1);
    // Cosine is sine a quarter turn ahead, so the index can reach 639, past one full turn.
    return {static_cast<float>(Base::Math::CSinTable::Get(step + Base::Math::CSinTable::kSteps / 4)) /
                65536.0f,
            static_cast<float>(Base::Math::CSinTable::Get(step)) / 65536.0f};
}

} // namespace

Platform::Gpu::Matrix TalkSpriteTilt(int32_t aboutX, int32_t aboutY) {
    const Turn x = _Turn(aboutX);
    const Turn y = _Turn(aboutY);
    const Platform::Gpu::Matrix rotateX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, x.cosine, x.sine, 0.0f, 0.0f, -x.sine,
                                        x.cosine, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const Platform::Gpu::Matrix rotateY(y.cosine, 0.0f, -y.sine, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, y.sine, 0.0f,
                                        y.cosine, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Platform::Gpu::Matrix tilt;
    Base::Math::MatrixMultiply(&tilt, &rotateX, &rotateY);
    return tilt;
}

} // namespace QuonGameSDK4th::GameLibrary
