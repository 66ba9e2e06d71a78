/*
 * Draws the header's figures by passing each number or digit to DrawGridCellAt as a cell of the
 * digit sheet, at fixed places in opaque white under the caller's matrix. No state is kept between
 * calls.
 */
#include "game/story/StoryHeaderDraw.h"

#include "game/app/ScreenDraw.h"

using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameBase::CDivideTexture;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

} // namespace

void DrawStoryClock(CDivideTexture& digits, const Matrix& screen, int32_t day, int32_t hour) {
    DrawGridCellAt(digits, screen, 14.0f, 24.0f, day, kWhite);
    // Hour 17 gives cells 1 and 7; the tens are drawn even when 0, so hour 8 shows as 08.
    DrawGridCellAt(digits, screen, 104.0f, 24.0f, hour / 10 % 10, kWhite);
    DrawGridCellAt(digits, screen, 136.0f, 24.0f, hour % 10, kWhite);
    DrawGridCellAt(digits, screen, 185.0f, 24.0f, 0, kWhite);
    DrawGridCellAt(digits, screen, 217.0f, 24.0f, 0, kWhite);
}

void DrawHoursLeft(CDivideTexture& digits, const Matrix& screen, int32_t remaining) {
    // 7 draws one digit at the units' place; 12 adds a 1 before it.
    if (remaining >= 10) {
        DrawGridCellAt(digits, screen, 297.0f, 7.0f, remaining / 10 % 10, kWhite);
    }
    DrawGridCellAt(digits, screen, 329.0f, 7.0f, remaining % 10, kWhite);
}

void DrawCaseNumber(CDivideTexture& digits, const Matrix& screen, int32_t number, int32_t figure) {
    DrawGridCellAt(digits, screen, 350.0f, 48.0f, number, kWhite);
    DrawGridCellAt(digits, screen, 396.0f, 48.0f, figure / 10 % 10, kWhite);
    DrawGridCellAt(digits, screen, 415.0f, 48.0f, figure % 10, kWhite);
}
