// Where the mix goes: SDL audio, a silent stand-in that consumes in real time when SDL has no usable device,
// or, for tests, a null output that mixes only when asked. Opened with the first initialised sound device and
// closed with the last; one output serves the devices of every window. SDL's device opens on a thread of its
// own, so initialising a device does not wait for it; until it is open, playing voices stay where they are.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Audio {

enum class OutputKind {
    None,   // nothing open
    Sdl,    // SDL audio at 44.1 kHz, 16-bit, stereo
    Silent, // no usable SDL device: mixed in real time and dropped
    Null    // mixed only by MixNullOutput
};

// Sdl (the default; Silent when SDL has no device) or Null, for the next time the output opens.
void SelectOutput(OutputKind kind);
// What is open now, once an output still opening is open.
OutputKind GetOpenOutput();

// Mixes frames on the test's thread and hands them back, interleaved stereo.
std::vector<int16_t> MixNullOutput(uint32_t frames);
void MixNullOutput(int16_t* out, uint32_t frames);

// Held by each initialised device.
void AcquireOutput();
void ReleaseOutput();

} // namespace Platform::Audio
