// One second of output from 32 playing 44.1 kHz 16-bit stereo buffers, each at its own volume: our mixer,
// against SDL_MixAudioFormat adding the same buffers one after another.
#include "platform/audio/Output.h"
#include "platform/audio/SoundDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform::Audio {
namespace {

constexpr int kBuffers = 32;
constexpr uint32_t kFrames = 44100;
constexpr uint32_t kBytes = kFrames * 4;

std::vector<int16_t> Noise(uint32_t seed) {
    std::vector<int16_t> samples(kFrames * 2);
    for (int16_t& sample : samples) {
        seed = seed * 1664525 + 1013904223;
        sample = static_cast<int16_t>(seed >> 20) - 2048;
    }
    return samples;
}

void OurMixer(benchmark::State& state) {
    SelectOutput(OutputKind::Null);
    CSoundDevice* device = nullptr;
    CreateSoundDevice(&device);
    device->Initialize(nullptr);
    device->SetCooperativeLevel(nullptr, CooperativeLevel::Priority);
    WaveFormat format;
    format.wFormatTag = kFormatPcm;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = kBytes;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    std::vector<CSoundBuffer*> buffers;
    for (int i = 0; i < kBuffers; ++i) {
        BufferDesc desc;
        desc.dwSize = kBufferDescSize;
        desc.dwFlags = BufferFlags::CtrlVolume | BufferFlags::CtrlPan;
        desc.dwBufferBytes = kBytes;
        desc.lpwfxFormat = &format;
        CSoundBuffer* buffer = nullptr;
        device->CreateSoundBuffer(&desc, &buffer);
        void* region = nullptr;
        uint32_t size = 0;
        buffer->Lock(0, kBytes, &region, &size, nullptr, nullptr, 0);
        const std::vector<int16_t> noise = Noise(static_cast<uint32_t>(i));
        std::memcpy(region, noise.data(), size);
        buffer->Unlock(region, size, nullptr, 0);
        buffer->SetVolume(-i * 100);
        buffer->Play(0, 0, kPlayLooping);
        buffers.push_back(buffer);
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        MixNullOutput(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    for (CSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    device->Release();
    SelectOutput(OutputKind::Sdl);
}
BENCHMARK(OurMixer)->Unit(benchmark::kMillisecond);

void SdlMixAudioFormat(benchmark::State& state) {
    std::vector<std::vector<int16_t>> sources;
    for (int i = 0; i < kBuffers; ++i) {
        sources.push_back(Noise(static_cast<uint32_t>(i)));
    }
    std::vector<Uint8> out(kBytes);
    for (auto _ : state) {
        std::memset(out.data(), 0, out.size());
        for (int i = 0; i < kBuffers; ++i) {
            SDL_MixAudioFormat(out.data(),
                               reinterpret_cast<const Uint8*>(sources[static_cast<size_t>(i)].data()),
                               AUDIO_S16SYS, kBytes, SDL_MIX_MAXVOLUME - i * 2);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(SdlMixAudioFormat)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Platform::Audio
