// The weather layers' spawn rule, speeds, fixed-point step and field exit.
#include "engine/gamelibrary/effects/TalkCgImageWeather.h"

#include "engine/base/math/SinTable.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

using Base::Math::CSinTable;

// Runs a field of falling records. Each update appends a batch from the layer's _Spawn, passes
// every record to its _Step, then removes those marked dead; _Speed, _Move and _Judge are the
// helpers for those two hooks.
void CTalkCgImageWeather::Update() {
    if (!m_bLoaded) {
        return;
    }
    const auto count = static_cast<int64_t>(m_Records.size());
    if (count <= m_MaxCount) {
        // A sparse field draws from a smaller range than a fuller one, and at least 5 records come
        // either way. With a maximum of 3000 the range is 23 below 1000 records and 125 from there
        // on. The limit is checked before the batch, so the list can end above it.
        const auto range = static_cast<uint32_t>(count < m_MaxCount / 3 ? m_MaxCount / 128 : m_MaxCount / 24);
        const uint32_t spawned = std::max(m_Random.GetRand(range), 5u);
        for (uint32_t i = 0; i < spawned; ++i) {
            m_Records.push_back(_Spawn());
        }
    }
    for (Record& record : m_Records) {
        _Step(&record);
    }
    m_Records.remove_if([](const Record& record) { return !record.alive; });
}

int32_t CTalkCgImageWeather::_Speed(int32_t kind) {
    const int64_t p = m_SpeedBase;
    int64_t speed = 0;
    switch (kind) {
    case 0:
        // With a base of 160, kind 0 adds a random part of range 80 to 120, kind 1 one of range 40
        // to 60, and the others one of range 40 to 33.
        speed = m_Random.GetRand(static_cast<uint32_t>(p / 2)) + p - p / 4;
        break;
    case 1:
        speed = m_Random.GetRand(static_cast<uint32_t>(p / 4)) + p / 2 - p / 8;
        break;
    default:
        speed = m_Random.GetRand(static_cast<uint32_t>(p / 4)) + p / 3 - p / 8;
        break;
    }
    return static_cast<int32_t>(speed);
}

void CTalkCgImageWeather::_Move(Record* record) {
    const int64_t speed = record->speed;
    // The mask wraps the shifted angle into 0..511, and the shift takes the sine's 16 fraction
    // bits out of the 64-bit product.
    const int64_t down = CSinTable::Get(static_cast<uint32_t>(record->direction + 256) & 511) * speed >> 16;
    const int64_t left = CSinTable::Get(static_cast<uint32_t>(record->direction + 384) & 511) * speed >> 16;
    record->y = static_cast<int32_t>(record->y + down);
    record->x = static_cast<int32_t>(record->x - left);
    // Division rounds toward zero, so -15..15 all give pixel 0; the fraction stays in x and y.
    record->screenX = record->x / 16;
    record->screenY = record->y / 16;
}

void CTalkCgImageWeather::_Judge(Record* record, int32_t margin, int32_t width, int32_t height) {
    // A record that doesn't move would never leave the field.
    if (record->speed == 0) {
        record->alive = false;
        return;
    }
    const int64_t x = record->screenX, y = record->screenY;
    const int64_t left = -static_cast<int64_t>(margin), top = left;
    const int64_t right = static_cast<int64_t>(margin) + width,
                  bottom = static_cast<int64_t>(margin) + height;
    bool gone = false;
    // Only the two sides of the quarter it heads for count, so a record may start beyond the
    // opposite sides and drift in. With margin 20 and width 800, directions 0..127 die past x 820
    // or above y -20.
    switch (record->direction / 128) {
    case 0:
        gone = x > right || y < top;
        break;
    case 1:
        gone = x < left || y < top;
        break;
    case 2:
        gone = x < left || y > bottom;
        break;
    default:
        gone = x > right || y > bottom;
        break;
    }
    if (gone) {
        record->alive = false;
    }
}

void CTalkCgImageWeather::_WarmUp() {
    // Must come first, because Update does nothing while the layer is not loaded.
    m_bLoaded = true;
    for (int i = 0; i < kWarmUpUpdates; ++i) {
        Update();
    }
}

bool CTalkCgImageWeather::DrawSmall() {
    Draw();
    return true;
}

void CTalkCgImageWeather::SetPos(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
}

CTalkCgImageWeather::POINT CTalkCgImageWeather::GetPos(POINT* pos) {
    *pos = {m_X, m_Y};
    return *pos;
}

void CTalkCgImageWeather::SetShakeOffset(int32_t x, int32_t y) {
    m_ShakeX = x;
    m_ShakeY = y;
}

CTalkCgImageWeather::POINT CTalkCgImageWeather::GetShakeOffset(POINT* offset) {
    *offset = {m_ShakeX, m_ShakeY};
    return *offset;
}

} // namespace QuonGameSDK4th::GameLibrary
