// The outputs of the mixer: SDL audio, the silent real-time stand-in, and the null output of tests.
#include "platform/audio/Output.h"

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Mixer.h"

#include <SDL.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Platform::Audio {
namespace {

constexpr uint32_t kNullLatencyFrames = 441;
constexpr uint32_t kSdlPeriodFrames = 1024;
constexpr uint32_t kSilentPeriodMs = 10;

class IOutput {
public:
    virtual ~IOutput() = default;
};

class CSdlOutput : public IOutput {
public:
    // Null, with SDL's reason, when SDL has no usable device.
    static std::unique_ptr<CSdlOutput> Open(std::string* why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *why = SDL_GetError();
            return nullptr;
        }
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_S16SYS;
        want.channels = kOutputChannels;
        want.samples = kSdlPeriodFrames;
        want.callback = &CSdlOutput::_Callback;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            *why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        CMixer::Instance().SetLatency(have.samples);
        SDL_PauseAudioDevice(device, 0);
        return std::unique_ptr<CSdlOutput>(new CSdlOutput(device));
    }

    ~CSdlOutput() override {
        SDL_CloseAudioDevice(m_Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    explicit CSdlOutput(SDL_AudioDeviceID device) : m_Device(device) {}

    static void _Callback(void*, Uint8* stream, int length) {
        CMixer::Instance().Mix(reinterpret_cast<int16_t*>(stream),
                               static_cast<uint32_t>(length) / (kOutputChannels * sizeof(int16_t)));
    }

    SDL_AudioDeviceID m_Device;
};

// Mixes what the clock says has played and drops it, so cursors move and one-shot sounds end.
class CSilentOutput : public IOutput {
public:
    CSilentOutput() {
        CMixer::Instance().SetLatency(kOutputRate * kSilentPeriodMs / 1000);
        m_Thread = std::thread(&CSilentOutput::_Run, this);
    }
    ~CSilentOutput() override {
        {
            std::lock_guard hold(m_Lock);
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

private:
    void _Run() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        uint64_t mixed = 0;
        std::vector<int16_t> scratch;
        std::unique_lock hold(m_Lock);
        while (
            !m_Wake.wait_for(hold, std::chrono::milliseconds(kSilentPeriodMs), [this] { return m_Stop; })) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            const uint64_t due = static_cast<uint64_t>(elapsed) * kOutputRate / 1000000;
            const auto frames = static_cast<uint32_t>(due - mixed);
            scratch.resize(static_cast<size_t>(frames) * kOutputChannels);
            CMixer::Instance().Mix(scratch.data(), frames);
            mixed = due;
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

class CNullOutput : public IOutput {
public:
    CNullOutput() { CMixer::Instance().SetLatency(kNullLatencyFrames); }
};

struct OutputState {
    std::mutex lock;
    std::condition_variable opened;
    int users = 0;
    OutputKind selected = OutputKind::Sdl;
    OutputKind open = OutputKind::None;
    bool opening = false;
    std::unique_ptr<IOutput> output;
    bool toldSilent = false;
    // Probing SDL's drivers takes long on a machine without sound (a fraction of a second), so the device
    // opens on a thread of its own while the game starts; voices simply do not advance until it is open.
    std::thread opener;
    // Serialises the first acquire and the last release, which start and join the opener.
    std::mutex usersLock;
};

OutputState& State() {
    static OutputState* state = new OutputState;
    return *state;
}

// On the opener thread.
void OpenSdlOrSilent(OutputState& state) {
    std::string why;
    std::unique_ptr<IOutput> output = CSdlOutput::Open(&why);
    OutputKind kind = OutputKind::Sdl;
    if (!output) {
        std::lock_guard hold(state.lock);
        if (!state.toldSilent) {
            state.toldSilent = true;
            std::fprintf(stderr, "audio: no sound device (%s); sounds play silently\n", why.c_str());
        }
        output = std::make_unique<CSilentOutput>();
        kind = OutputKind::Silent;
    }
    std::lock_guard hold(state.lock);
    state.output = std::move(output);
    state.open = kind;
    state.opening = false;
    state.opened.notify_all();
}

void Open(OutputState& state) {
    std::lock_guard hold(state.lock);
    if (state.selected == OutputKind::Null) {
        state.output = std::make_unique<CNullOutput>();
        state.open = OutputKind::Null;
        return;
    }
    state.opening = true;
    state.opener = std::thread(&OpenSdlOrSilent, std::ref(state));
}

} // namespace

void SelectOutput(OutputKind kind) {
    OutputState& state = State();
    std::lock_guard hold(state.lock);
    state.selected = kind == OutputKind::Null ? OutputKind::Null : OutputKind::Sdl;
}

OutputKind GetOpenOutput() {
    OutputState& state = State();
    std::unique_lock hold(state.lock);
    state.opened.wait(hold, [&state] { return !state.opening; });
    return state.open;
}

std::vector<int16_t> MixNullOutput(uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * kOutputChannels);
    MixNullOutput(out.data(), frames);
    return out;
}

void MixNullOutput(int16_t* out, uint32_t frames) {
    CMixer::Instance().Mix(out, frames);
}

void AcquireOutput() {
    OutputState& state = State();
    std::lock_guard users(state.usersLock);
    if (state.users++ == 0) {
        Open(state);
    }
}

void ReleaseOutput() {
    OutputState& state = State();
    std::lock_guard users(state.usersLock);
    if (state.users == 0 || --state.users > 0) {
        return;
    }
    if (state.opener.joinable()) {
        state.opener.join();
    }
    std::unique_ptr<IOutput> closing;
    {
        std::lock_guard hold(state.lock);
        closing = std::move(state.output);
        state.open = OutputKind::None;
    }
}

} // namespace Platform::Audio
