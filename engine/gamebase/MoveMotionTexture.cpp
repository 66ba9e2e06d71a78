// The slide table and its draw.
#include "engine/gamebase/MoveMotionTexture.h"

#include "engine/base/math/SinTable.h"

namespace QuonGameSDK4th::GameBase {

namespace {

struct MoveRow {
    CCounterMotionTexture::CounterRange range;
    // The sine table's index for the value of counter A.
    int (*index)(int a);
    // -1: the offset's first swing is upwards.
    int sign;
};

const MoveRow kMoveRows[] = {
    {{0, 1024}, [](int a) { return (a >> 2) & 511; }, -1},
    {{0, 1024}, [](int a) { return (a >> 2) & 511; }, 1},
    {{0, 1024}, [](int a) { return (a >> 1) & 511; }, -1},
    {{0, 1024}, [](int a) { return (a >> 1) & 511; }, 1},
    {{0, 128}, [](int a) { return (a + 128) & 511; }, 1},
    {{0, 128}, [](int a) { return (a + 384) & 511; }, 1},
};

const CCounterMotionTexture::CounterRange kOpacity{0, 256};

} // namespace

CMoveMotionTexture::CMoveMotionTexture(int row, bool fade)
    : CCounterMotionTexture(fade ? std::initializer_list<CounterRange>{kMoveRows[row - 1].range, kOpacity}
                                 : std::initializer_list<CounterRange>{kMoveRows[row - 1].range}),
      m_Row(row), m_Fade(fade) {}

void CMoveMotionTexture::DrawShowing(const Matrix* matrix) {
    if (m_pTexture == nullptr) {
        return;
    }
    const MoveRow& row = kMoveRows[m_Row - 1];
    const int32_t k = Base::Math::CSinTable::Get(static_cast<uint32_t>(row.index(_Value(0))));
    const int32_t half = _Height() / 2;
    // Arithmetic shift: negative offsets round towards minus infinity.
    const int32_t offset = (row.sign * half * k) >> 16;
    const Matrix world = _Placed(matrix, static_cast<float>(offset));
    _DrawImage(&world, m_Fade ? _Faded(1) : m_Alpha);
}

} // namespace QuonGameSDK4th::GameBase
