// Mixing in chunks into a float accumulator, with a direct path for 44.1 kHz 16-bit stereo voices.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace Platform::Audio {
namespace {

constexpr uint32_t kChunkFrames = 256;
constexpr uint64_t kOneFrame = 1ull << 32;

template <int Bits, int Channels>
inline void Fetch(const uint8_t* data, uint32_t frame, float* left, float* right) {
    if constexpr (Bits == 16) {
        int16_t samples[Channels];
        std::memcpy(samples, data + static_cast<size_t>(frame) * Channels * 2, sizeof(samples));
        *left = samples[0];
        *right = samples[Channels - 1];
    } else {
        const uint8_t* bytes = data + static_cast<size_t>(frame) * Channels;
        *left = static_cast<float>((bytes[0] - 128) * 256);
        *right = static_cast<float>((bytes[Channels - 1] - 128) * 256);
    }
}

void StopAtEnd(Voice& voice) {
    voice.playing = false;
    voice.position = 0;
}

// A position past the end wraps round when the voice loops; otherwise the voice stops (false).
bool WrapOrStop(Voice& voice, uint64_t* position, uint64_t end) {
    if (!voice.looping) {
        StopAtEnd(voice);
        return false;
    }
    *position %= end;
    return true;
}

// Moves a voice on without reading it (a silent voice still plays on).
void Advance(Voice& voice, uint32_t frames, uint64_t step) {
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    uint64_t position = voice.position + step * frames;
    if (position >= end && !WrapOrStop(voice, &position, end)) {
        return;
    }
    voice.position = position;
}

// Linear interpolation between neighbouring frames; the frame after the last is the first when looping.
template <int Bits, int Channels>
void MixResampled(Voice& voice, float* acc, uint32_t frames, uint64_t step) {
    const uint8_t* data = voice.data.data();
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    const float gainLeft = voice.gainLeft;
    const float gainRight = voice.gainRight;
    uint64_t position = voice.position;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto index = static_cast<uint32_t>(position >> 32);
        uint32_t next = index + 1;
        if (next >= voice.frames) {
            next = voice.looping ? 0 : index;
        }
        const float t = static_cast<float>(static_cast<uint32_t>(position)) * (1.0f / 4294967296.0f);
        float left0, right0, left1, right1;
        Fetch<Bits, Channels>(data, index, &left0, &right0);
        Fetch<Bits, Channels>(data, next, &left1, &right1);
        acc[2 * i] += (left0 + (left1 - left0) * t) * gainLeft;
        acc[2 * i + 1] += (right0 + (right1 - right0) * t) * gainRight;
        position += step;
        if (position >= end && !WrapOrStop(voice, &position, end)) {
            return;
        }
    }
    voice.position = position;
}

void AddStereo16(const uint8_t* source, float* acc, uint32_t frames, float gainLeft, float gainRight) {
    const __m128 gain = _mm_setr_ps(gainLeft, gainRight, gainLeft, gainRight);
    uint32_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(samples, samples), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(samples, samples), 16);
        float* target = acc + i * 2;
        _mm_storeu_ps(target, _mm_add_ps(_mm_loadu_ps(target), _mm_mul_ps(_mm_cvtepi32_ps(low), gain)));
        _mm_storeu_ps(target + 4,
                      _mm_add_ps(_mm_loadu_ps(target + 4), _mm_mul_ps(_mm_cvtepi32_ps(high), gain)));
    }
    for (; i < frames; ++i) {
        float left, right;
        Fetch<16, 2>(source, i, &left, &right);
        acc[2 * i] += left * gainLeft;
        acc[2 * i + 1] += right * gainRight;
    }
}

// The common case: no resampling, so whole runs up to the buffer's end are added at once.
void MixStereo16Direct(Voice& voice, float* acc, uint32_t frames) {
    auto index = static_cast<uint32_t>(voice.position >> 32);
    uint32_t done = 0;
    while (done < frames) {
        const uint32_t run = std::min(frames - done, voice.frames - index);
        AddStereo16(voice.data.data() + static_cast<size_t>(index) * 4, acc + 2 * done, run, voice.gainLeft,
                    voice.gainRight);
        done += run;
        index += run;
        if (index >= voice.frames) {
            if (!voice.looping) {
                StopAtEnd(voice);
                return;
            }
            index = 0;
        }
    }
    voice.position = static_cast<uint64_t>(index) << 32;
}

void MixVoice(Voice& voice, float* acc, uint32_t frames) {
    if (voice.frames == 0) {
        if (!voice.looping) {
            StopAtEnd(voice);
        }
        return;
    }
    const uint64_t step = (static_cast<uint64_t>(voice.frequency) << 32) / kOutputRate;
    if (voice.gainLeft == 0.0f && voice.gainRight == 0.0f) {
        Advance(voice, frames, step);
        return;
    }
    const bool sixteen = voice.format.wBitsPerSample == 16;
    const bool stereo = voice.format.nChannels == 2;
    if (step == kOneFrame && static_cast<uint32_t>(voice.position) == 0 && sixteen && stereo) {
        MixStereo16Direct(voice, acc, frames);
    } else if (sixteen) {
        stereo ? MixResampled<16, 2>(voice, acc, frames, step)
               : MixResampled<16, 1>(voice, acc, frames, step);
    } else {
        stereo ? MixResampled<8, 2>(voice, acc, frames, step) : MixResampled<8, 1>(voice, acc, frames, step);
    }
}

void StoreClipped(const float* acc, int16_t* out, uint32_t samples) {
    const __m128 high = _mm_set1_ps(32767.0f);
    const __m128 low = _mm_set1_ps(-32768.0f);
    uint32_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        const __m128i a = _mm_cvtps_epi32(_mm_max_ps(_mm_min_ps(_mm_loadu_ps(acc + i), high), low));
        const __m128i b = _mm_cvtps_epi32(_mm_max_ps(_mm_min_ps(_mm_loadu_ps(acc + i + 4), high), low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(a, b));
    }
    for (; i < samples; ++i) {
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(acc[i], -32768.0f, 32767.0f)));
    }
}

} // namespace

float GainOf(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kVolumeMin) {
        return 0.0f;
    }
    return std::pow(10.0f, static_cast<float>(hundredthsOfDecibel) / 2000.0f);
}

CMixer& CMixer::Instance() {
    // Never destroyed: an output's thread may still mix while the process exits.
    static CMixer* mixer = new CMixer;
    return *mixer;
}

void CMixer::Add(Voice* voice) {
    m_Voices.push_back(voice);
}

void CMixer::Remove(Voice* voice) {
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
}

void CMixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard hold(m_Lock);
    while (frames > 0) {
        const uint32_t chunk = std::min(frames, kChunkFrames);
        _MixChunk(out, chunk);
        out += chunk * kOutputChannels;
        frames -= chunk;
    }
}

void CMixer::_MixChunk(int16_t* out, uint32_t frames) {
    alignas(16) float acc[kChunkFrames * kOutputChannels] = {};
    for (Voice* voice : m_Voices) {
        if (voice->playing) {
            MixVoice(*voice, acc, frames);
        }
    }
    StoreClipped(acc, out, frames * kOutputChannels);
}

void CMixer::SetLatency(uint32_t frames) {
    std::lock_guard hold(m_Lock);
    m_Latency = frames;
}

uint32_t CMixer::LeadBytes(const Voice& voice) const {
    if (!voice.playing || voice.frames == 0) {
        return 0;
    }
    const uint64_t lead =
        (static_cast<uint64_t>(m_Latency) * voice.frequency + kOutputRate - 1) / kOutputRate;
    const auto frames = static_cast<uint32_t>(std::min<uint64_t>(lead, voice.frames - 1));
    return frames * voice.format.nBlockAlign;
}

} // namespace Platform::Audio
