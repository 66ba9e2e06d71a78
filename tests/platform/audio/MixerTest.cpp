// What the mixer makes of playing buffers: gains of volume and pan, resampling, clipping, and calls from
// several threads while it mixes.
#include "tests/platform/audio/AudioFixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace Platform::Audio;
using CorvelTest::AudioTest;
using CorvelTest::Pcm;

namespace {

TEST_F(AudioTest, VolumeAndPanScaleEachSide) {
    CSoundBuffer* buffer = MakeConstant(10000, 10000, 441);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    struct Case {
        int32_t volume;
        int32_t pan;
        int16_t left;
        int16_t right;
    };
    // Gain 10^(hundredths / 2000); positive pans attenuate the left side, negative ones the right.
    for (const Case& c : {Case{0, 0, 10000, 10000}, Case{-600, 0, 5012, 5012}, Case{0, 600, 5012, 10000},
                          Case{0, -600, 10000, 5012}, Case{-1000, 1000, 1000, 3162},
                          Case{-300, -10000, 7079, 0}, Case{0, 10000, 0, 10000}, Case{-10000, 0, 0, 0}}) {
        ASSERT_EQ(buffer->SetVolume(c.volume), Result::Ok);
        ASSERT_EQ(buffer->SetPan(c.pan), Result::Ok);
        // Heard from the next mixed frame on.
        const std::vector<int16_t> mix = MixNullOutput(2);
        EXPECT_EQ(mix[0], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(mix[1], c.right) << c.volume << " " << c.pan;
    }
    buffer->Release();
}

TEST_F(AudioTest, SumsAndClips) {
    CSoundBuffer* first = MakeConstant(30000, -30000, 16);
    CSoundBuffer* second = MakeConstant(30000, -30000, 16);
    CSoundBuffer* third = MakeConstant(-1000, 1000, 16);
    for (CSoundBuffer* buffer : {first, second, third}) {
        ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    }
    std::vector<int16_t> mix = MixNullOutput(1);
    EXPECT_EQ(mix[0], 32767);
    EXPECT_EQ(mix[1], -32768);
    second->Stop();
    mix = MixNullOutput(1);
    EXPECT_EQ(mix[0], 29000);
    EXPECT_EQ(mix[1], -29000);
    for (CSoundBuffer* buffer : {first, second, third}) {
        buffer->Release();
    }
}

TEST_F(AudioTest, ResamplesEightBitMonoLinearly) {
    CSoundBuffer* buffer = MakeBuffer(Pcm(1, 8, 22050), 4);
    const uint8_t samples[] = {128, 138, 108, 228};
    Fill(buffer, 0, samples, 4);
    ASSERT_EQ(buffer->Play(0, 0, 0), Result::Ok);
    const std::vector<int16_t> mix = MixNullOutput(10);
    // Each source frame spans two output frames; the second is halfway to the next frame, and the last
    // frame holds its value.
    const int16_t expected[] = {0, 1280, 2560, -1280, -5120, 10240, 25600, 25600, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(mix[2 * i], expected[i]) << i;
        EXPECT_EQ(mix[2 * i + 1], expected[i]) << i;
    }
    uint32_t status = 1;
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, 0u);
    buffer->Release();
}

TEST_F(AudioTest, FrequencyChangesThePitchOfALoop) {
    // A 16-bit stereo ramp at 44.1 kHz played at 88.2 kHz skips every other frame.
    CSoundBuffer* buffer = MakeBuffer(Pcm(2, 16, 44100), 8 * 4);
    int16_t ramp[16];
    for (int i = 0; i < 8; ++i) {
        ramp[2 * i] = static_cast<int16_t>(i * 100);
        ramp[2 * i + 1] = static_cast<int16_t>(-i * 100);
    }
    Fill(buffer, 0, ramp, sizeof(ramp));
    ASSERT_EQ(buffer->SetFrequency(88200), Result::Ok);
    ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
    const std::vector<int16_t> mix = MixNullOutput(6);
    const int16_t expected[] = {0, 200, 400, 600, 0, 200};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mix[2 * i], expected[i]) << i;
        EXPECT_EQ(mix[2 * i + 1], -expected[i]) << i;
    }
    buffer->Release();
}

TEST_F(AudioTest, SilentBuffersStillPlayOn) {
    CSoundBuffer* buffer = MakeConstant(1000, 1000, 100);
    ASSERT_EQ(buffer->SetVolume(-10000), Result::Ok);
    ASSERT_EQ(buffer->Play(0, 0, 0), Result::Ok);
    MixNullOutput(99);
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, Status::Playing);
    MixNullOutput(1);
    EXPECT_EQ(buffer->GetStatus(&status), Result::Ok);
    EXPECT_EQ(status, 0u);
    buffer->Release();
}

// The game, timer and stream threads call buffers while the output mixes; each writes only ahead of its
// write cursor, as streams do.
TEST_F(AudioTest, CallsFromSeveralThreadsWhileMixing) {
    std::atomic<bool> done{false};
    // About real time, as an output would mix, so that "ahead of the write cursor" means what it says.
    std::thread mixer([&] {
        while (!done.load()) {
            MixNullOutput(256);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                CSoundBuffer* buffer = MakeBuffer(Pcm(1 + t % 2, 16, 22050 + t * 11025), 65536);
                ASSERT_NE(buffer, nullptr);
                ASSERT_EQ(buffer->Play(0, 0, kPlayLooping), Result::Ok);
                for (int step = 0; step < 20; ++step) {
                    uint32_t play = 0;
                    uint32_t write = 0;
                    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), Result::Ok);
                    void* first = nullptr;
                    void* second = nullptr;
                    uint32_t firstSize = 0;
                    uint32_t secondSize = 0;
                    ASSERT_EQ(buffer->Lock((write + 16384) % 65536, 4096, &first, &firstSize, &second,
                                           &secondSize, 0),
                              Result::Ok);
                    std::memset(first, step, firstSize);
                    if (secondSize > 0) {
                        std::memset(second, step, secondSize);
                    }
                    ASSERT_EQ(buffer->Unlock(first, firstSize, second, secondSize), Result::Ok);
                    buffer->SetVolume(-step * 100);
                    buffer->SetPan(step * 100 - 1000);
                    buffer->SetFrequency(11025 + step * 1000);
                }
                buffer->Stop();
                buffer->Release();
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    done = true;
    mixer.join();
}

} // namespace
