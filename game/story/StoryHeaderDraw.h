#pragma once
// The digits of the story screens' header, laid out once for every screen that shows them.
#include <cstdint>

#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

// The clock: the day, the hour's two digits and the minutes' two zeros.
void DrawStoryClock(QuonGameSDK4th::GameBase::CDivideTexture& digits, const Platform::Gpu::Matrix& screen,
                    int32_t day, int32_t hour);
// The hours left, the tens only from ten up.
void DrawHoursLeft(QuonGameSDK4th::GameBase::CDivideTexture& digits, const Platform::Gpu::Matrix& screen,
                   int32_t remaining);
// The case's number and its two-digit figure.
void DrawCaseNumber(QuonGameSDK4th::GameBase::CDivideTexture& digits, const Platform::Gpu::Matrix& screen,
                    int32_t number, int32_t figure);
