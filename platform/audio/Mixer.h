// The mixer every output plays: each playing voice resampled to 44.1 kHz stereo, scaled, summed and clipped.
#pragma once

#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform::Audio {

// One secondary buffer as the mixer sees it. Every field but the sample bytes is guarded by the mixer's
// lock; the bytes are written by their owner outside it, ahead of the write cursor.
struct Voice {
    std::vector<uint8_t> data;
    WaveFormat format;
    uint32_t frames = 0;    // whole blocks in the buffer
    uint32_t frequency = 0; // Hz
    uint64_t position = 0;  // frames in 32.32 fixed point
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool playing = false;
    bool looping = false;
};

// The linear gain of an attenuation in hundredths of a decibel; -10000 and below are silence.
float GainOf(int32_t hundredthsOfDecibel);

class CMixer {
public:
    static CMixer& Instance();

    // Held by every call that reads or changes voice state; never while a caller holds a locked region.
    std::mutex& Lock() { return m_Lock; }

    // Both under Lock().
    void Add(Voice* voice);
    void Remove(Voice* voice);

    // Mixes frames of output (interleaved stereo) and moves every playing voice on; takes Lock().
    void Mix(int16_t* out, uint32_t frames);

    // How far the write cursor leads the play cursor, in output frames (the open output's period).
    void SetLatency(uint32_t frames);
    // Under Lock(): the lead in bytes of a voice, whole blocks, below its size.
    uint32_t LeadBytes(const Voice& voice) const;

private:
    void _MixChunk(int16_t* out, uint32_t frames);

    std::mutex m_Lock;
    std::vector<Voice*> m_Voices;
    uint32_t m_Latency = 441;
};

} // namespace Platform::Audio
