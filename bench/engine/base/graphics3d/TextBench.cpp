// A line of 40 Japanese characters at 24 pixels and quality level 2, from the string to a text texture:
// plain, and with the four-sided edge.
#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "engine/base/graphics3d/TextureText.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

const std::string kLine = Platform::Text::Utf8ToShiftJis(
    u8"朝から雨が降っていたので、傘を持って駅まで歩いた。電車の中は人が多くて少し疲れた");

// A window with its device for the calling thread.
class CDeviceWindow {
public:
    CDeviceWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Platform::Window::CreateParams params;
        params.className = "STATIC";
        params.width = 64;
        params.height = 64;
        m_Window = Platform::Window::CreateWindow(params);
        m_App = std::make_unique<CBenchAppBase>(m_Window);
        AppFrame::CAppManager::GetInstance()->SetAppBase(m_App.get());
        CDirect3D8Manager::GetInstance()->Initialize(m_Window);
    }
    ~CDeviceWindow() {
        CDirect3D8Manager::GetInstance()->Finalize(m_Window);
        AppFrame::CAppManager::GetInstance()->ClearAppBase(m_App.get());
        Platform::Window::DestroyWindow(m_Window);
    }

private:
    HWND m_Window = nullptr;
    std::unique_ptr<CBenchAppBase> m_App;
};

void TextToTexture(benchmark::State& state, int style) {
    CDeviceWindow window;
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
