// Decoding 60 seconds of Ogg Vorbis through the Ogg reader and the file layer, against vorbisfile decoding
// the same bytes from memory; both in the stream's one-second steps.
#include "engine/base/sound/AudioFile.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kStep = 176400;

const std::string& Sixty() {
    static const std::string ogg =
        CorvelTest::EncodeOgg(CorvelTest::Tone(44100 * 60, 2, 44100, 440), 2, 44100);
    return ogg;
}

void OggReaderThroughTheFileLayer(benchmark::State& state) {
    CorvelTest::TempFolder folder;
    folder.Write("sixty.ogg", Sixty());
    const std::string path = folder.Windows("sixty.ogg");
    std::vector<char> buffer(kStep);
    for (auto _ : state) {
        QuonGameSDK4th::Base::Sound::CAudioFile file;
        file.Open(path);
        int32_t ended = 0;
        while (ended == 0) {
            file.Read(buffer.data(), kStep, false, &ended);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 44100 * 60 * 4);
}
BENCHMARK(OggReaderThroughTheFileLayer)->Unit(benchmark::kMillisecond);

struct Memory {
    const std::string* bytes;
    size_t position;
};

void VorbisfileFromMemory(benchmark::State& state) {
    const ov_callbacks callbacks{
        [](void* out, size_t size, size_t count, void* source) -> size_t {
            auto* memory = static_cast<Memory*>(source);
            const size_t items = std::min(count, (memory->bytes->size() - memory->position) / size);
            std::memcpy(out, memory->bytes->data() + memory->position, items * size);
            memory->position += items * size;
            return items;
        },
        [](void* source, ogg_int64_t offset, int whence) -> int {
            auto* memory = static_cast<Memory*>(source);
            const int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<int64_t>(memory->position)
                                                      : static_cast<int64_t>(memory->bytes->size());
            if (base + offset < 0 || base + offset > static_cast<int64_t>(memory->bytes->size())) {
                return -1;
            }
            memory->position = static_cast<size_t>(base + offset);
            return 0;
        },
        nullptr,
        [](void* source) -> long { return static_cast<long>(static_cast<Memory*>(source)->position); }};
    std::vector<char> buffer(kStep);
    for (auto _ : state) {
        Memory memory{&Sixty(), 0};
        OggVorbis_File file;
        ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
        for (;;) {
            uint32_t delivered = 0;
            long got = 0;
            while (delivered < kStep &&
                   (got = ov_read(&file, buffer.data() + delivered, static_cast<int>(kStep - delivered), 0, 2,
                                  1, nullptr)) > 0) {
                delivered += static_cast<uint32_t>(got);
            }
            if (got <= 0) {
                break;
            }
        }
        ov_clear(&file);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 44100 * 60 * 4);
}
BENCHMARK(VorbisfileFromMemory)->Unit(benchmark::kMillisecond);

} // namespace
