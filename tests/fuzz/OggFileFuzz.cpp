// The input is a byte of control and an Ogg Vorbis file, decoded through the Ogg reader.
#include "tests/fuzz/AudioFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CorvelFuzz::FuzzAudioFile("snd.ogg", data, size);
    return 0;
}
