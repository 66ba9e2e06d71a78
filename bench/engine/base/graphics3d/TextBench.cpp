// A line of 40 Japanese characters at 24 pixels and quality level 2, from the string to a text texture:
// plain, and with the four-sided edge.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureText.h"
#include "platform/text/ShiftJis.h"

#include <benchmark/benchmark.h>

#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

const std::string kLine = Platform::Text::Utf8ToShiftJis(
    u8"朝から雨が降っていたので、傘を持って駅まで歩いた。電車の中は人が多くて少し疲れた");

void TextToTexture(benchmark::State& state, int style) {
    CDeviceWindow window(64, 64);
    CTextureText texture;
    texture.GetFont().m_Height = 24;
    for (auto _ : state) {
        if (!texture.Create(kLine, style, 2, 21, kPoolManaged)) {
            state.SkipWithError("the text could not be rendered");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(TextToTexture, Style0Quality2, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToTexture, EdgeStyle2Quality2, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
