// A button whose picture cross-fades through the columns of its sheet, one column per animation frame.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"

#include <cstdint>

namespace QuonGameSDK4th::GameBase {

// Rows are the five states. Frame B (column 1 at first) fades in over frame A (column 0) in 8 updates, the
// next update turns to fading A out in 8 more, and the one after moves both frames on a column, wrapping at
// the column count: one step of the animation takes 18 updates. Disabled buttons do not animate.
class CFadeAnimeButton : public CButtonBase {
public:
    void UpdateAutoPushUp() override;
    // Both frames in the state's row, each with the alpha of its counter; the colour is not used.
    void DrawWithMatrix(uint32_t color, Matrix matrix) override;
    // Creates with kind 0, whatever the first kind was.
    void Recreate() override;

    // False for a null picture; counts below 1 are taken as 1. Kind 0, 1 or 2 is the column frame A takes
    // at the first move; other kinds keep the one the button had.
    virtual bool Create(ITexture* image, int cols, int rows, int kind);

    // Reads frame A's texel with the offsets from the position multiplied by the ratio.
    bool _HitTestAlpha(int x, int y) override;

    // Written by the owner.
    float m_Ratio = 1.0f;

private:
    Cell m_CellsA[kButtonStateCount];
    Cell m_CellsB[kButtonStateCount];
    int32_t m_NextColumnA = 0;
    int32_t m_ColumnCount = 0;
    Base::Math::CLinearCounter m_FadeIn;
    Base::Math::CLinearCounter m_FadeOut;
    int32_t m_NextColumnB = 1;
    int32_t m_FadePhase = 0;
};

} // namespace QuonGameSDK4th::GameBase
