// The zoom table and its draw.
#include "engine/gamebase/ZoomMotionTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/MotionSine.h"
#include "engine/gamebase/TextureFilter.h"

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::FixedCos;

namespace {

struct Scale {
    float x;
    float y;
};

// The fixed point of the scaling, on the picture's w x h box.
enum class Pivot { Centre, Top, Bottom, Left, Right };

struct ZoomRow {
    CCounterMotionTexture::CounterRange range;
    Scale (*scale)(int a);
    Pivot pivot;
};

const ZoomRow kZoomRows[] = {
    {{0, 1024},
     [](int a) {
         return Scale{a / 1024.0f, a / 1024.0f};
     },
     Pivot::Centre},
    {{0, 1024},
     [](int a) {
         return Scale{1 + (1024 - a) / 1024.0f, 1 + (1024 - a) / 1024.0f};
     },
     Pivot::Centre},
    {{0, 384},
     [](int a) {
         return Scale{1 + 0.7f * FixedCos(a), 1 + 0.7f * FixedCos(a)};
     },
     Pivot::Centre},
    {{256, 640},
     [](int a) {
         return Scale{1 + 0.7f * FixedCos(a), 1 + 0.7f * FixedCos(a)};
     },
     Pivot::Centre},
    {{0, 512},
     [](int a) {
         return Scale{1 + 0.6f * Sin512(a), 1 + 0.6f * Sin512(a + 256)};
     },
     Pivot::Centre},
    {{0, 512},
     [](int a) {
         return Scale{1 + 0.6f * Sin512(a + 256), 1 + 0.6f * Sin512(a)};
     },
     Pivot::Centre},
    {{0, 128},
     [](int a) {
         return Scale{1 + FixedCos(a), 1 + FixedCos(a + 256)};
     },
     Pivot::Centre},
    {{0, 128},
     [](int a) {
         return Scale{1 + FixedCos(a + 256), 1 + FixedCos(a)};
     },
     Pivot::Centre},
    {{0, 128},
     [](int a) {
         return Scale{1, Sin512(a)};
     },
     Pivot::Top},
    {{0, 128},
     [](int a) {
         return Scale{1, Sin512(a)};
     },
     Pivot::Bottom},
    {{0, 128},
     [](int a) {
         return Scale{Sin512(a), 1};
     },
     Pivot::Left},
    {{0, 128},
     [](int a) {
         return Scale{Sin512(a), 1};
     },
     Pivot::Right},
};

const CCounterMotionTexture::CounterRange kOpacity{0, 256};

} // namespace

CZoomMotionTexture::CZoomMotionTexture(int row, bool fade)
    : CCounterMotionTexture(fade ? std::initializer_list<CounterRange>{kZoomRows[row - 1].range, kOpacity}
                                 : std::initializer_list<CounterRange>{kZoomRows[row - 1].range}),
      m_Row(row), m_Fade(fade) {}

void CZoomMotionTexture::DrawShowing(const Matrix* matrix) {
    if (m_pTexture == nullptr) {
        return;
    }
    const ZoomRow& row = kZoomRows[m_Row - 1];
    const Scale scale = row.scale(_Value(0));
    const float w = static_cast<float>(_Width());
    const float h = static_cast<float>(_Height());
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    float px = cx, py = cy;
    switch (row.pivot) {
    case Pivot::Top:
        py = 0.0f;
        break;
    case Pivot::Bottom:
        py = h;
        break;
    case Pivot::Left:
        px = 0.0f;
        break;
    case Pivot::Right:
        px = w;
        break;
    case Pivot::Centre:
        break;
    }
    // T(-p) x [S x T(p)] x M, then the position.
    Matrix to, scaling, from, scaledFrom, local, under;
    G3D::MatrixTranslation(&to, -px, -py, 0.0f);
    G3D::MatrixScaling(&scaling, scale.x, scale.y, 1.0f);
    G3D::MatrixTranslation(&from, px, py, 0.0f);
    Base::Math::MatrixMultiply(&scaledFrom, &scaling, &from);
    Base::Math::MatrixMultiply(&local, &to, &scaledFrom);
    Base::Math::MatrixMultiply(&under, &local, matrix);
    const Matrix world = _Placed(&under);
    GameLibrary::SetCurrentTextureFilter(2, 2);
    _DrawImage(&world, m_Fade ? _Faded(1) : m_Alpha);
    GameLibrary::SetCurrentTextureFilter(1, 1);
}

} // namespace QuonGameSDK4th::GameBase
