// What the sound file fuzz targets share: the input after a control byte becomes a sound file, which is
// opened through the file layer, read once and looping in uneven steps, and sought about.
#pragma once

#include "engine/base/sound/AudioFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <limits>
#include <memory>

namespace CorvelFuzz {

// Byte 0: bit 0 reads looping first, bits 1-7 scale the read steps.
inline void FuzzAudioFile(const char* name, const uint8_t* data, size_t size) {
    using QuonGameSDK4th::Base::Sound::CAudioFile;
    if (size < 1) {
        return;
    }
    const uint8_t control = data[0];
    Folder().Write(name, AsString(data + 1, size - 1));
    CAudioFile file;
    if (!file.Open(Folder().Windows(name))) {
        if (file.GetType() != 0 || file.GetFormat() != nullptr) {
            __builtin_trap();
        }
        return;
    }
    const double length = file.GetLength();
    if (!(length >= 0.0) || std::isinf(length)) {
        __builtin_trap();
    }
    const uint32_t step = 1 + (control >> 1) * 37u;
    bool loop = (control & 1) != 0;
    for (int pass = 0; pass < 2; ++pass, loop = !loop) {
        for (int i = 0; i < 6; ++i) {
            const uint32_t bytes = step * (i + 1);
            // Exactly the size asked, so a write past it is caught.
            auto buffer = std::make_unique<char[]>(bytes);
            int32_t ended = -1;
            const uint32_t got = file.Read(buffer.get(), bytes, loop, &ended);
            if (got > bytes || (ended != 0 && ended != 1) || (loop && ended != 0) ||
                (got < bytes && !loop && ended != 1 && file.IsOpen())) {
                __builtin_trap();
            }
        }
    }
    for (double seconds : {length / 2, length + 1.0, -1.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        file.Seek(seconds);
        const double position = file.GetPosition();
        if (!(position >= 0.0) || std::isinf(position)) {
            __builtin_trap();
        }
        char bytes[64];
        file.Read(bytes, sizeof(bytes), true, nullptr);
    }
}

} // namespace CorvelFuzz
