// The game's application on a headless window, in a game folder and a user data folder of its own, for the
// benchmarks of whole screens; and the yardstick they are measured against, one full-screen alpha-blended
// picture.
#pragma once

#include "bench/engine/base/graphics3d/BenchApplication.h"
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "game/app/App.h"
#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace CorvelBench {

// The game folder is filled through Folder() before Start(); what a benchmark builds on the application is
// declared after this object so that it is let go first.
class BenchGameApp {
public:
    BenchGameApp() : m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~BenchGameApp() {
        m_App.reset();
        m_Initializer.reset();
        if (m_Base) {
            QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->ClearAppBase(m_Base.get());
            Platform::Window::DestroyWindow(m_Window);
        }
    }
    BenchGameApp(const BenchGameApp&) = delete;
    BenchGameApp& operator=(const BenchGameApp&) = delete;

    const CorvelTest::TempFolder& Folder() const { return m_Folder; }

    // Writes an empty "cfg/init.ini" unless the folder has one.
    CApp& Start(int width, int height) {
        using namespace QuonGameSDK4th::Base;
        if (!std::filesystem::exists(m_Folder.Host() / "cfg/init.ini")) {
            m_Folder.Write("cfg/init.ini", "");
        }
        Platform::Window::CreateParams params;
        params.className = "STATIC";
        params.width = width;
        params.height = height;
        m_Window = Platform::Window::CreateWindow(params);
        m_Base = std::make_unique<Graphics::Graphics3D::CBenchAppBase>(m_Window);
        AppFrame::CAppManager::GetInstance()->SetAppBase(m_Base.get());
        {
            // The initializer moves to the program's folder; the game's files are found from the game folder.
            CorvelTest::CurrentFolder stay(m_Folder.Host());
            m_Initializer = std::make_unique<AppFrame::CAppInitializer>("corvel");
        }
        m_Here.emplace(m_Folder.Host());
        m_App = std::make_unique<CApp>();
        m_App->GetConfigData().SetScreenSize(width, height);
        return *m_App;
    }

    CApp& App() { return *m_App; }
    // Null when the device could not be made.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* Device() {
        return m_App->GetDrawFrame().GetDevice();
    }

private:
    CorvelTest::TempFolder m_Folder;
    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome;
    std::optional<CorvelTest::CurrentFolder> m_Here;
    QuonGameSDK4th::Base::HWND m_Window = nullptr;
    std::unique_ptr<QuonGameSDK4th::Base::Graphics::Graphics3D::CBenchAppBase> m_Base;
    std::unique_ptr<QuonGameSDK4th::Base::AppFrame::CAppInitializer> m_Initializer;
    std::unique_ptr<CApp> m_App;
};

// A ramp picture of that size in the folder, for a benchmark that measures drawing, not what is drawn.
inline void WriteRampPicture(const CorvelTest::TempFolder& folder, const std::string& name, int width,
                             int height) {
    folder.Write(name, CorvelTest::MakeRampBmp24(width, height));
}

// One picture of the screen's size drawn half transparent over the frame.
class FullScreenYardstick {
public:
    static constexpr const char* kName = "yardstick.bmp";

    static void Write(const CorvelTest::TempFolder& folder, int width, int height) {
        WriteRampPicture(folder, kName, width, height);
    }
    // After the application has started.
    void Load() {
        constexpr int32_t kFormatA8R8G8B8 = 21;
        m_Picture.LoadFile(kName, kFormatA8R8G8B8, QuonGameSDK4th::Base::Graphics::Graphics3D::kPoolManaged,
                           false);
    }
    void Frame(QuonGameSDK4th::Base::Graphics::Graphics3D::CD3DDevice* device) {
        device->BeginScene();
        m_Picture.Draw(0.0f, 0.0f, 0x80FFFFFFu);
        device->EndScene();
    }

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
};

// One step a round; false, with the benchmark skipped, where the headless device could not be made.
template <class Bench, class Step>
bool RunOnDevice(benchmark::State& state, Bench& bench, Step step) {
    if (bench.Device() == nullptr) {
        state.SkipWithError("no device");
        return false;
    }
    for (auto _ : state) {
        step();
    }
    return true;
}

// The bench's yardstick a round.
template <class Bench>
void RunYardstick(benchmark::State& state) {
    Bench bench;
    RunOnDevice(state, bench, [&] { bench.Yardstick(); });
}

} // namespace CorvelBench
