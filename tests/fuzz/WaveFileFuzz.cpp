// The input is a byte of control and a WAVE file, read through the RIFF WAVE reader.
#include "tests/fuzz/AudioFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CorvelFuzz::FuzzAudioFile("snd.wav", data, size);
    return 0;
}
