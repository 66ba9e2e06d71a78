// Comment lines: making one from a 20-character line at 40 pixels against rendering the same text into a
// text texture alone (the yardstick of the copy), and a 1280x720 frame of 30 lines updated and drawn against
// 30 plain draws of the same textures at the same places (the yardstick of the frame).
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/gamelibrary/effects/CommentTexture.h"
#include "platform/text/ShiftJis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace QuonGameSDK4th::GameLibrary {
namespace {

namespace G3D = Base::Graphics::Graphics3D;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kLines = 30;
constexpr int kFontHeight = 40;
constexpr uint32_t kTextColor = 0xFFFFFFFF;
constexpr uint32_t kShadowColor = 0xFF000000;

const std::string kLine = Platform::Text::Utf8ToShiftJis(u8"今日の配信も最高でした！また明日も見ます");

void RenderOnly(benchmark::State& state) {
    G3D::CDeviceWindow window(64, 64);
    G3D::CTextureText texture;
    texture.GetFont().SetFontType(1);
    texture.GetFont().m_Height = kFontHeight;
    texture.SetTextColor(kTextColor);
    texture.SetEdgeColor(kShadowColor);
    for (auto _ : state) {
        if (!texture.Create(kLine, 1, 2, 21, G3D::kPoolManaged)) {
            state.SkipWithError("the text could not be rendered");
            return;
        }
    }
}
BENCHMARK(RenderOnly)->Unit(benchmark::kMillisecond);

void CreateLine(benchmark::State& state) {
    G3D::CDeviceWindow window(64, 64);
    CCommentTexture line;
    for (auto _ : state) {
        if (!line.Create(kLine, kTextColor, kShadowColor, 0, kFontHeight)) {
            state.SkipWithError("the line could not be made");
            return;
        }
    }
}
BENCHMARK(CreateLine)->Unit(benchmark::kMillisecond);

// Thirty lines in rows 24 pixels apart, each staggered to the right of the one above.
class CLineScreen {
public:
    CLineScreen() : m_Window(kWidth, kHeight) {
        m_Ready = m_Window.Device() != nullptr;
        for (int i = 0; i < kLines && m_Ready; ++i) {
            m_Ready = m_Lines[static_cast<size_t>(i)].Create(kLine, kTextColor, kShadowColor, 0, kFontHeight);
        }
    }

    bool IsReady() const { return m_Ready; }
    G3D::CD3DDevice* Device() { return m_Window.Device(); }
    CCommentTexture& Line(int i) { return m_Lines[static_cast<size_t>(i)]; }
    static int X(int i) { return i * 16; }
    static int Y(int i) { return i * 24; }

private:
    G3D::CDeviceWindow m_Window;
    std::array<CCommentTexture, kLines> m_Lines;
    bool m_Ready = false;
};

void PlainDraws(benchmark::State& state) {
    CLineScreen screen;
    if (!screen.IsReady()) {
        state.SkipWithError("no device or line");
        return;
    }
    for (auto _ : state) {
        screen.Device()->BeginScene();
        for (int i = 0; i < kLines; ++i) {
            screen.Line(i).GetTexture().Draw(static_cast<float>(CLineScreen::X(i)),
                                             static_cast<float>(CLineScreen::Y(i)), 0xFFFFFFFF);
        }
        screen.Device()->EndScene();
    }
}
BENCHMARK(PlainDraws)->Unit(benchmark::kMillisecond);

void UpdateAndDraw(benchmark::State& state) {
    CLineScreen screen;
    if (!screen.IsReady()) {
        state.SkipWithError("no device or line");
        return;
    }
    for (auto _ : state) {
        screen.Device()->BeginScene();
        for (int i = 0; i < kLines; ++i) {
            CCommentTexture& line = screen.Line(i);
            line.Update();
            // The start moves with the scroll, so every draw covers what the plain draw covers.
            line.SetPos(CLineScreen::X(i) + line.GetScroll(), CLineScreen::Y(i));
            line.Draw(1.0f);
        }
        screen.Device()->EndScene();
    }
}
BENCHMARK(UpdateAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
