// The drum of the hours left: its swings to rest, the digits it shows and how each is turned.
#include "game/story/ElapsedTimeScene.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/app/SoundLevels.h"

#include <numbers>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr float kTensX = 486.0f;
constexpr float kUnitsX = 599.0f;
constexpr float kSingleX = 540.0f;

// A count's digits: one in the middle below 10, else tens and units.
void AddDigits(std::vector<CElapsedTimeScene::RollDigit>* out, int32_t value, bool isNew) {
    if (value < 0) {
        return;
    }
    if (value < 10) {
        out->push_back({value, kSingleX, isNew, true});
        return;
    }
    out->push_back({value / 10 % 10, kTensX, isNew, true});
    out->push_back({value % 10, kUnitsX, isNew, true});
}

} // namespace

std::vector<CElapsedTimeScene::RollDigit> CElapsedTimeScene::RollDigits(int32_t oldValue, int32_t newValue) {
    std::vector<RollDigit> digits;
    // Counts of 10 or more that share their tens digit keep it still and roll the units only.
    if (oldValue >= 10 && newValue >= 10 && oldValue / 10 == newValue / 10) {
        digits.push_back({oldValue / 10 % 10, kTensX, false, false});
        digits.push_back({oldValue % 10, kUnitsX, false, true});
        digits.push_back({newValue % 10, kUnitsX, true, true});
        return digits;
    }
    AddDigits(&digits, oldValue, false);
    AddDigits(&digits, newValue, true);
    return digits;
}

Matrix CElapsedTimeScene::DrumMatrix(float angle, float x, float y, int cellHeight, float s) {
    const float half = static_cast<float>(cellHeight) / 2.0f;
    Matrix turn, out;
    G3D::MatrixRotationAt3(&turn, angle * std::numbers::pi_v<float> / 180.0f, 0.0f, 0.0f, 0.0f, half, half);
    const Matrix placed = MatrixAt(ScreenScaling(s), x, y);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &turn, &placed);
    return out;
}

void CElapsedTimeScene::_ResetRoll() {
    m_RollAngle = 0.0f;
    m_NewDigitAngle = -90.0f;
    m_RollState = kRollIdle;
    m_RollFinished = false;
    m_Sound.Load("se\\se_clock.ogg");
    m_Sound.SetVolumeLevel(SoundEffectLevel(_App().GetConfigData()));
}

void CElapsedTimeScene::_StepRoll() {
    // From where each swing ended: back to 85 degrees, on to 92, then held at 90.
    struct Swing {
        int32_t end;
        int32_t steps;
    };
    constexpr Swing kSwings[] = {{8500, 5}, {9200, 3}};
    switch (m_RollState) {
    case 1:
    case 2:
    case 3:
        if (!m_RollCounter.IsEnd()) {
            m_RollCounter.Next();
        } else if (m_RollState == 3) {
            m_RollCounter.Set(9000, 9000, 90);
            m_RollState = 4;
        } else {
            const Swing& next = kSwings[m_RollState - 1];
            m_RollCounter.Set(m_RollCounter.GetEnd(), next.end, next.steps);
            ++m_RollState;
        }
        break;
    case 4:
        // The hold at 9000 is never waited for.
        m_RollFinished = true;
        m_RollState = kRollSettled;
        break;
    default:
        break;
    }
}

void CElapsedTimeScene::_DrawRoll(float s) {
    m_RollAngle = static_cast<float>(m_RollCounter.GetValue()) / 100.0f;
    m_NewDigitAngle = m_RollAngle - 90.0f;
    int w = 0;
    int h = 0;
    m_DigitCells.GetCellSize(&w, &h);
    for (const RollDigit& digit : RollDigits(m_OldValue, m_NewValue)) {
        const float angle = !digit.turning ? 0.0f : digit.isNew ? m_NewDigitAngle : m_RollAngle;
        const Matrix placed = DrumMatrix(angle, digit.x, kDigitY, h, s);
        m_DigitCells.DrawMatrix(&placed, 0.0f, 0.0f, 0xFFFFFFFFu, digit.digit, 0);
    }
}
