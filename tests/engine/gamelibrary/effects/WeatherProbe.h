// A weather layer opened up for tests: its records, spawns and steps, armed without the warm-up of a load,
// and a count of the records it spawned.
#pragma once

#include "engine/gamelibrary/effects/TalkCgImageWeather.h"

#include <list>

namespace QuonGameSDK4th::GameLibrary {

template <typename Layer>
class CWeatherProbe : public Layer {
public:
    using Record = CTalkCgImageWeather::Record;

    Record Spawn() { return this->_Spawn(); }
    void Step(Record* record) { this->_Step(record); }
    // Loaded with the speed base and largest count, and nothing spawned yet.
    void Arm(int32_t speedBase, int32_t maxCount) {
        this->m_SpeedBase = speedBase;
        this->m_MaxCount = maxCount;
        this->m_bLoaded = true;
    }
    std::list<Record>& Records() { return this->m_Records; }

    int m_Spawned = 0;

protected:
    Record _Spawn() override {
        ++m_Spawned;
        return Layer::_Spawn();
    }
};

} // namespace QuonGameSDK4th::GameLibrary
