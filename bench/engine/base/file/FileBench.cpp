// Opening and reading small files from a directory pak against the same files on disk, and unpacking a
// payload against zlib's own uncompress of the same data.
#include "engine/base/file/File.h"
#include "engine/base/file/PakBuilder.h"
#include "engine/base/file/Zip.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>
#include <zlib.h>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr int kFileCount = 1000;

// Text-like bytes: words from a small vocabulary, so they pack about as well as the game's data files.
std::string TextLike(size_t size, uint32_t seed) {
    static const char* const words[] = {"MsgWinPosX",
                                        "120",
                                        "cg\\chara\\a01.bmp",
                                        "//",
                                        "0,0,1280,720",
                                        "\x83\x5C\x83\x74\x83\x67",
                                        "SelectButton1PosY",
                                        "255",
                                        "\r\n"};
    std::mt19937 generator(seed);
    std::string text;
    while (text.size() < size) {
        text += words[generator() % std::size(words)];
        text += ' ';
    }
    text.resize(size);
    return text;
}

// 1000 files of 200 to 4000 bytes, loose in "loose\" and packed as "packed.pak".
class SmallFiles {
public:
    SmallFiles() {
        std::vector<PakSourceFile> files;
        std::mt19937 sizes(1);
        for (int i = 0; i < kFileCount; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            const std::string data = TextLike(200 + sizes() % 3800, static_cast<uint32_t>(i));
            m_Folder.Write("loose/" + name, data);
            files.push_back({name, data});
            m_Names.push_back(name);
        }
        std::string pak;
        BuildDirectoryPak(files, &pak);
        m_Folder.Write("packed.pak", pak);
    }

    // Opens, measures, reads and closes every file below folder; returns the bytes read.
    size_t ReadAll(const std::string& folder) const {
        size_t total = 0;
        std::vector<char> buffer(4096);
        for (const std::string& name : m_Names) {
            CFile file;
            if (file.Load(m_Folder.Windows(folder + "\\" + name)) != 1) {
                return 0;
            }
            total += file.Read(buffer.data(), 1, file.GetSize());
        }
        return total;
    }

private:
    CorvelTest::TempFolder m_Folder;
    std::vector<std::string> m_Names;
};

const SmallFiles& Files() {
    static const SmallFiles files;
    return files;
}

void BM_ReadSmallFilesFromDisk(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Files().ReadAll("loose"));
    }
    state.SetItemsProcessed(state.iterations() * kFileCount);
}
BENCHMARK(BM_ReadSmallFilesFromDisk)->Unit(benchmark::kMillisecond);

void BM_ReadSmallFilesFromDirectoryPak(benchmark::State& state) {
    if (Files().ReadAll("packed") == 0) {
        state.SkipWithError("the pak did not read");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Files().ReadAll("packed"));
    }
    state.SetItemsProcessed(state.iterations() * kFileCount);
}
BENCHMARK(BM_ReadSmallFilesFromDirectoryPak)->Unit(benchmark::kMillisecond);

// Both unpackers get a fresh copy of their input each time, since the payload is unscrambled in place.
void BM_UnpackPayload(benchmark::State& state) {
    const std::string data = TextLike(static_cast<size_t>(state.range(0)), 9);
    std::string payload;
    BuildPayload(data, &payload);
    std::string work;
    for (auto _ : state) {
        work = payload;
        CZip zip;
        zip.SetPacked(work.data(), static_cast<uint32_t>(work.size()));
        benchmark::DoNotOptimize(zip.Unpack());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnpackPayload)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

void BM_ZlibUncompress(benchmark::State& state) {
    const std::string data = TextLike(static_cast<size_t>(state.range(0)), 9);
    std::vector<Bytef> packed(::compressBound(data.size()));
    uLongf packedSize = packed.size();
    ::compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
    packed.resize(packedSize);
    std::vector<Bytef> work;
    std::vector<Bytef> output(data.size() + 1);
    for (auto _ : state) {
        work = packed;
        uLongf length = data.size();
        benchmark::DoNotOptimize(::uncompress(output.data(), &length, work.data(), work.size()));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZlibUncompress)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

} // namespace
} // namespace QuonGameSDK4th::Base::File
