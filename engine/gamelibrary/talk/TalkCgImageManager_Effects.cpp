// The scene-wide effects of the picture-layer manager: the screen shake and the motion blur.
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

using Base::Math::CSinTable;
using Base::Thread::CCriticalLock;

namespace {

// Supplies the amplitude when none is stored. A type outside 0 to 8 yields 0, so the table is
// never read out of range.
int32_t DefaultAmplitude(int32_t type) {
    static constexpr int32_t kDefaults[9] = {2, 2, 32, 32, 30, 30, 3, 30, 30};
    return type >= 0 && type < 9 ? kDefaults[type] : 0;
}

// The product is formed in 64 bits so a large amplitude cannot overflow before the shift. Dropping
// 16 bits treats the table value as a fraction of 65536: a table value of 32768 halves the
// amplitude.
int32_t SinProduct(int32_t amplitude, uint32_t angle) {
    return static_cast<int32_t>((static_cast<int64_t>(amplitude) * CSinTable::Get(angle)) >> 16);
}

} // namespace

// The request is recorded before the screen-effect setting is consulted, so the mirror holds it
// even when the blur is not started. That case still returns true.
bool CTalkCgImageManager::BeginMotionBlur(int32_t level) {
    CCriticalLock lock(&m_Section);
    RecordBeginMotionBlur(level);
    if (!_IsScreenEffect()) {
        return true;
    }
    return m_TaskList.BeginMotionBlur(level);
}

// The frame count matters only to the task list; the record just notes that the blur is off.
void CTalkCgImageManager::EndMotionBlur(int32_t frames) {
    CCriticalLock lock(&m_Section);
    RecordEndMotionBlur(frames);
    m_TaskList.EndMotionBlur(frames);
}

void CTalkCgImageManager::ReleaseMotionBlur() {
    CCriticalLock lock(&m_Section);
    RecordReleaseMotionBlur();
    m_TaskList.ReleaseMotionBlur();
}

bool CTalkCgImageManager::IsMotionBlur() {
    return m_TaskList.IsMotionBlur();
}

// An amplitude of 0 selects the type's default later, in _UpdateShake. The lock is taken again by
// the overload called below, so m_Section has to allow nested entry by one thread.
bool CTalkCgImageManager::BeginShake(int32_t type, int32_t amplitude) {
    CCriticalLock lock(&m_Section);
    m_Data.m_ShakeAmplitude = amplitude;
    return BeginShake(type);
}

bool CTalkCgImageManager::BeginShake(int32_t type) {
    CCriticalLock lock(&m_Section);
    m_Data.m_Shake = true;
    m_Data.m_ShakeKind = type;
    // Must precede the two assignments below, because it clears the running flag and the type
    // along with the step and any pending soft stop.
    _StopShake();
    m_ShakeRunning = true;
    m_ShakeType = type;
    return true;
}

// The record is cleared at once in both modes, but a soft end lets the motion run on until its
// step is back at 0. Type 2 moves 32 of 512 per update, so a request made at step 32 is taken
// after 15 more updates.
void CTalkCgImageManager::EndShake(bool soft) {
    CCriticalLock lock(&m_Section);
    m_Data.m_Shake = false;
    m_Data.m_ShakeKind = 0;
    m_Data.m_ShakeAmplitude = 0;
    if (soft) {
        m_ShakeStopRequest = true;
    } else {
        _StopShake();
    }
}

// Stays true after a soft end until _UpdateShake has taken the request.
bool CTalkCgImageManager::IsShake() {
    return m_ShakeRunning;
}

void CTalkCgImageManager::_StopShake() {
    m_ShakeRunning = false;
    m_ShakeStopRequest = false;
    m_ShakeType = 0;
    m_ShakeStep = 0;
}

void CTalkCgImageManager::_EndDecayingShake() {
    // Its step counter never comes back to 0, so the stop it requests is taken at once.
    EndShake(true);
    _StopShake();
}

void CTalkCgImageManager::_UpdateShake() {
    POINT offset;
    // Tested before the step moves, so a soft stop falls on the start of a cycle and not in the
    // middle of a swing.
    if (m_ShakeRunning && m_ShakeStopRequest && m_ShakeStep == 0) {
        _StopShake();
    }
    if (m_ShakeRunning) {
        const int32_t a =
            m_Data.m_ShakeAmplitude != 0 ? m_Data.m_ShakeAmplitude : DefaultAmplitude(m_ShakeType);
        int32_t& step = m_ShakeStep;
        auto rand = [this](int32_t n) {
            return static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(n)));
        };
        switch (m_ShakeType) {
        case 0:
        case 1: {
            const int32_t value = step % 2 == 0 ? a : -a;
            offset = m_ShakeType == 0 ? POINT{value, 0} : POINT{0, value};
            step = (step + 1) % 2;
            break;
        }
        case 2:
        case 3: {
            const int32_t value = SinProduct(a, static_cast<uint32_t>(step));
            offset = m_ShakeType == 2 ? POINT{value, 0} : POINT{0, value};
            step = (step + 32) % 512;
            break;
        }
        case 4:
        case 5: {
            // The amplitude shrinks by 3 per update. With the default of 30 it runs 29, 27, 24 and
            // so on down to 3 at step 9, and step 10 gives 0 and ends the shake.
            const int32_t r = std::max(0, a - std::max(1, 3 * step));
            if (r == 0) {
                _EndDecayingShake();
            } else {
                // The angle advances a quarter of the 512-step cycle each time: 128, 256, 384, 0.
                const int32_t value = SinProduct(r, static_cast<uint32_t>(((step + 1) * 128) % 512));
                offset = m_ShakeType == 4 ? POINT{value, 0} : POINT{0, value};
            }
            // Ending the decay has cleared m_ShakeRunning, so the counter stays at 0 instead of
            // moving to 1.
            step = m_ShakeRunning ? step + 1 : 0;
            break;
        }
        case 6:
        case 7: {
            // Types 6 and 7 share this branch and differ only in default amplitude, 3 against 30.
            // Subtracting a shifts the draw to both sides of zero.
            const int32_t x = rand(2 * a) - a;
            offset = {x, rand(2 * a) - a};
            step = 0;
            break;
        }
        case 8: {
            // f is the width of the random draw and g is half of it, which keeps the draw centred
            // while it narrows. With the default of 30, f goes 60, 56, 52 and reaches 0 at step
            // 60, after 15 offsets.
            const int32_t f = std::max(0, 2 * a - step);
            const int32_t g = std::max(0, a - step / 2);
            if (f == 0) {
                _EndDecayingShake();
            } else {
                const int32_t x = rand(f) - g;
                offset = {x, rand(f) - g};
            }
            step = m_ShakeRunning ? step + 4 : 0;
            break;
        }
        default:
            break;
        }
    }
    // The walk goes by index and not by layer number, so layers that DeleteCg has renumbered to
    // odd ids receive the offset too.
    const int count = m_TaskList.GetTaskCount();
    for (int index = 0; index < count; ++index) {
        auto* layer =
            static_cast<ITalkCgImageTaskBase*>(m_TaskList.GetTask(m_TaskList.GetTaskIdByIndex(index)));
        if (layer != nullptr) {
            layer->SetShakeOffset(offset.x, offset.y);
        }
    }
}

} // namespace QuonGameSDK4th::GameLibrary
