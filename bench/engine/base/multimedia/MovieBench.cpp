// The movie frame copy of a 1280x720 RGB24 sample into a locked X8R8G8B8 texture, beside libswscale turning
// the same frame into 32-bit pixels; and decoding the test movie at 1280x720.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/multimedia/MovieTexture.h"
#include "platform/movie/Demuxer.h"
#include "tools/testmovie/TestMovie.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace QuonGameSDK4th::Base::Multimedia {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPitch = kWidth * 3;

std::vector<uint8_t> Frame() {
    std::vector<uint8_t> rows(static_cast<size_t>(kPitch) * kHeight);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    }
    return rows;
}

void BM_FrameCopyIntoTexture(benchmark::State& state) {
    Graphics::Graphics3D::CDeviceWindow window(800, 600);
    Graphics::Graphics3D::CD3DTexture texture;
    if (!texture.Create(kWidth, kHeight, 22, Graphics::Graphics3D::kPoolManaged, false)) {
        state.SkipWithError("no texture");
        return;
    }
    const std::vector<uint8_t> frame = Frame();
    for (auto _ : state) {
        texture.Lock();
        CopyFrameToX8R8G8B8(frame.data(), kPitch, kWidth, kHeight, texture.GetBits(), texture.GetPitch(),
                            kWidth, kHeight);
        texture.Unlock();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_FrameCopyIntoTexture)->Unit(benchmark::kMicrosecond);

// The yardstick: libswscale's converter of the same bottom-up frame to 32-bit pixels, upright.
void BM_SwscaleSameFrame(benchmark::State& state) {
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight, AV_PIX_FMT_BGRA,
                                        SWS_POINT, nullptr, nullptr, nullptr);
    const std::vector<uint8_t> frame = Frame();
    std::vector<uint8_t> target(static_cast<size_t>(kWidth) * 4 * kHeight);
    const uint8_t* source[1] = {frame.data() + static_cast<size_t>(kPitch) * (kHeight - 1)};
    const int sourceStride[1] = {-kPitch};
    uint8_t* out[1] = {target.data()};
    const int outStride[1] = {kWidth * 4};
    for (auto _ : state) {
        sws_scale(scaler, source, sourceStride, 0, kHeight, out, outStride);
        benchmark::ClobberMemory();
    }
    sws_freeContext(scaler);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_SwscaleSameFrame)->Unit(benchmark::kMicrosecond);

// Every frame of a two-second 1280x720 test movie in the game's codecs, read, decoded and turned to rows.
void BM_DecodeTestMovie1280x720(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("corvel-bench-movie-" + std::to_string(::getpid()) + ".wmv");
    Tools::TestMovie::MovieSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.framesPerSecond = 25;
    spec.frames = 50;
    if (!Tools::TestMovie::WriteMovie(path.string(), spec)) {
        state.SkipWithError("no movie");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        Platform::Movie::HResult result = 0;
        auto demuxer = Platform::Movie::CDemuxer::Open(path.string(), &result);
        demuxer->Enable(true, true);
        std::deque<Platform::Movie::DecodedPicture> pictures;
        std::vector<int16_t> sound;
        while (demuxer->Step(&pictures, &sound, 0.0)) {
            frames += static_cast<int64_t>(pictures.size());
            pictures.clear();
            sound.clear();
        }
        frames += static_cast<int64_t>(pictures.size());
    }
    std::filesystem::remove(path);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTestMovie1280x720)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::Base::Multimedia
