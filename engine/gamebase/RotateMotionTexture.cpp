// The rotations.
#include "engine/gamebase/RotateMotionTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/MotionSine.h"
#include "engine/gamebase/TextureFilter.h"

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::CSinTable;
using Base::Math::FixedCos;

// Spins a picture about its centre while it grows or shrinks into place, with an optional fade.
// The constructor sets up the base class's counters, and DrawShowing turns their values into one
// matrix and one opacity: the angle comes from counter 0, the scale from counter 1, the opacity
// from counter 2. That third counter is set up for fading motions only, so m_Fade has to be
// checked before it is read.
CRotateMotionTexture::CRotateMotionTexture(int rotation, bool fade)
    : CCounterMotionTexture(fade ? std::initializer_list<CounterRange>{{0, 1024}, {0, 1024}, {0, 256}}
                                 : std::initializer_list<CounterRange>{{0, 1024}, {0, 1024}}),
      m_Rotation(rotation), m_Fade(fade) {}

void CRotateMotionTexture::DrawShowing(const Matrix* matrix) {
    if (m_pTexture == nullptr) {
        return;
    }
    // A quarter turn of the table's index eases the angle up to two full turns.
    const int theta = (CSinTable::Get(static_cast<uint32_t>(_Value(0) / 8) & 511) * 1024) >> 16;
    // Halfway, at counter value 512, the index is 64 and the sine about 0.707, so theta is about
    // 724 of 1024: some 1.4 of the two turns are already done.
    const float cosine = FixedCos(static_cast<uint32_t>(theta));
    const float sine = Sin512(theta);
    const Matrix rotation(cosine, sine, 0, 0, -sine, cosine, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const float scale = _Scale();
    const float cx = static_cast<float>(_Width()) * 0.5f;
    const float cy = static_cast<float>(_Height()) * 0.5f;
    // T(-c) x R x [S x T(c)] x M, then the position.
    Matrix to, scaling, from, scaledFrom, turned, local, under;
    // With the centre moved to the origin first, neither the turn nor the scale shifts it.
    G3D::MatrixTranslation(&to, -cx, -cy, 0.0f);
    G3D::MatrixScaling(&scaling, scale, scale, 1.0f);
    G3D::MatrixTranslation(&from, cx, cy, 0.0f);
    Base::Math::MatrixMultiply(&scaledFrom, &scaling, &from);
    Base::Math::MatrixMultiply(&turned, &to, &rotation);
    Base::Math::MatrixMultiply(&local, &turned, &scaledFrom);
    Base::Math::MatrixMultiply(&under, &local, matrix);
    const Matrix world = _Placed(&under);
    GameLibrary::SetCurrentTextureFilter(2, 2);
    _DrawImage(&world, m_Fade ? _Faded(2) : m_Alpha);
    GameLibrary::SetCurrentTextureFilter(1, 1);
}

float CRotateMotionTexture::_Scale() {
    const int b = _Value(1);
    if (m_Rotation == 1) {
        return static_cast<float>(b) / 1024.0f;
    }
    // Without the fade, b = 0 gives 2.0, b = 512 gives 1.5 and b = 1024 the picture's own size.
    return m_Fade ? 1.0f : 1.0f + static_cast<float>(1024 - b) / 1024.0f;
}

} // namespace QuonGameSDK4th::GameBase
