// A sound channel for the control tests that only records what it is asked to do.
#pragma once

#include "engine/base/sound/SoundEx.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace CorvelTest {

class CountingSound : public QuonGameSDK4th::Base::Sound::CSoundEx {
public:
    bool Play(bool loop, double start) override {
        m_Plays.emplace_back(loop, start);
        return true;
    }
    bool SetVolumeLevel(int32_t level) override {
        m_Levels.push_back(level);
        return true;
    }

    // (loop, start) of each Play.
    std::vector<std::pair<bool, double>> m_Plays;
    std::vector<int32_t> m_Levels;
};

} // namespace CorvelTest
