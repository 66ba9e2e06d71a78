// A line of 40 Japanese characters at 24 pixels into a text surface: each quality level in the plain style,
// and the edge style at level 2.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/TextSurface.h"
#include "platform/text/ShiftJis.h"

#include <benchmark/benchmark.h>

#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {
namespace {

const std::string kLine = Platform::Text::Utf8ToShiftJis(
    u8"朝から雨が降っていたので、傘を持って駅まで歩いた。電車の中は人が多くて少し疲れた");

void TextToSurface(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    CTextSurface surface;
    surface.GetFont().m_Height = 24;
    for (auto _ : state) {
        if (!surface.Create(kLine, style, level, FORMAT_X8R8G8B8, false)) {
            state.SkipWithError("the text could not be rendered");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(TextToSurface)
    ->ArgNames({"style", "level"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
