// Movies written by the test movie maker at test time, and waiting for what a decoding thread does.
#pragma once

#include "tests/support/TempFolder.h"
#include "tools/testmovie/TestMovie.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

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

// Polls until the condition holds or five seconds pass; the condition's last value.
inline bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace CorvelTest
