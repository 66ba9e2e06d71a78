// A three-line message of 60 Japanese characters: laying it out with a warm text-texture pool beside the 60
// pool lookups alone, and one shown frame (Update and Draw) beside drawing its 60 textures directly.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "engine/gamebase/StringTexture.h"
#include "platform/text/ShiftJis.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

using namespace Base::Graphics::Graphics3D;

const std::string kMessage = Platform::Text::Utf8ToShiftJis(
    u8"朝から雨が降っていたので、傘を持って駅まで歩いた。"
    u8"電車の中は人が多くて少し疲れたけれど、窓の外を"
    u8"流れる景色を眺めているうちに気分が晴れてきた。");

void LayOut(CStringTexture& text) {
    text.GetFontInfo().m_Height = 24;
    text.SetText(kMessage);
}

void LayOutMessage(benchmark::State& state) {
    CDeviceWindow window(1280, 720);
    CStringTexture text;
    LayOut(text);
    if (text.GetLineCount() != 3) {
        state.SkipWithError("the message was not laid out on three lines");
        return;
    }
    for (auto _ : state) {
        text.SetText(kMessage);
    }
    text.Clear();
    CTextureTextPool::GetInstance()->Clear();
}

// The yardstick: the pool lookups the layout makes, with the same parameters.
void PoolLookups(benchmark::State& state) {
    CDeviceWindow window(1280, 720);
    CStringTexture text;
    LayOut(text);
    const std::vector<STRING_CHAR_INFO> chars = text.GetCharInfo();
    CTextureTextPool* pool = CTextureTextPool::GetInstance();
    Base::Graphics::Graphics2D::CFont font = text.GetFontInfo();
    for (auto _ : state) {
        for (const STRING_CHAR_INFO& c : chars) {
            CTextureText* texture = pool->Get(c.text, font, 2, 2, font.m_TextColor, 0xFF000000, 255, 2, 2);
            benchmark::DoNotOptimize(texture);
            pool->Release(texture);
        }
    }
    text.Clear();
    pool->Clear();
}

void ShownFrame(benchmark::State& state) {
    CDeviceWindow window(1280, 720);
    CStringTexture text;
    LayOut(text);
    text.SetPos(100, 500);
    text.ShowNow();
    CD3DDevice* device = window.Device();
    for (auto _ : state) {
        device->BeginScene();
        text.Update();
        text.Draw();
        device->EndScene();
    }
    text.Clear();
    CTextureTextPool::GetInstance()->Clear();
}

// The yardstick: the same 60 textures drawn where the layout put them.
void DirectDraws(benchmark::State& state) {
    CDeviceWindow window(1280, 720);
    CStringTexture text;
    LayOut(text);
    text.SetPos(100, 500);
    CD3DDevice* device = window.Device();
    for (auto _ : state) {
        device->BeginScene();
        for (const STRING_CHAR_INFO& c : text.GetCharInfo()) {
            const float x = static_cast<float>(100 + c.x);
            const float y = static_cast<float>(500 + c.y);
            const float w = static_cast<float>(c.size.cx);
            const float h = static_cast<float>(c.size.cy);
            c.texture->DrawStretch({x, y, x + w, y + h}, {0, 0, w, h}, 0xFFFFFFFF);
        }
        device->EndScene();
    }
    text.Clear();
    CTextureTextPool::GetInstance()->Clear();
}

BENCHMARK(LayOutMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShownFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectDraws)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QuonGameSDK4th::GameBase
