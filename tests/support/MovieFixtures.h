// Movies written by the test movie maker at test time, and waiting for what a decoding thread does.
#pragma once

#include "tests/support/TempFolder.h"
#include "tools/testmovie/TestMovie.h"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace CorvelTest {

using Tools::TestMovie::Codec;
using Tools::TestMovie::MovieSpec;

// A lossless movie of exact pixels: 38x20 (a width not a multiple of four), 10 frames a second, no sound.
inline MovieSpec LosslessSpec(int frames = 12) {
    MovieSpec spec;
    spec.codec = Codec::Lossless;
    spec.width = 38;
    spec.height = 20;
    spec.frames = frames;
    spec.sound = false;
    return spec;
}

// The movie written into the folder; its engine path.
inline std::string WriteMovie(const TempFolder& folder, const std::string& name, const MovieSpec& spec) {
    EXPECT_TRUE(Tools::TestMovie::WriteMovie((folder.Host() / name).string(), spec));
    return folder.Windows(name);
}

// Real time, whatever clock the test installed (Shift-JIS tests cannot include <chrono>).
inline void SleepMs(int milliseconds) {
    ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

// Polls until the condition holds or ten seconds pass; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition) {
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (!condition()) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec > 10) {
            return false;
        }
        SleepMs(1);
    }
    return true;
}

} // namespace CorvelTest
