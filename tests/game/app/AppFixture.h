// The application object on the headless device, in a game folder and a user data folder of its own, with a
// window whose state the test decides and an application base that runs the frame loop for a number of
// frames.
#pragma once

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/appframe/Window.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "game/app/App.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/testsound/TestSound.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CorvelTest {

namespace Win = Platform::Window;
using QuonGameSDK4th::Base::HWND;

// A window in memory: its activity, size, place and display mode are the test's.
class FakeWindow : public QuonGameSDK4th::Base::AppFrame::CWindow {
public:
    HWND GetHWnd() override { return m_Handle; }
    bool IsActive() override { return m_Active; }
    bool IsIconic() override { return m_Iconic; }
    void GetClientSize(int* width, int* height) override {
        *width = m_Width;
        *height = m_Height;
    }
    bool SetClientSize(int width, int height) override {
        m_Width = width;
        m_Height = height;
        m_Resizes.emplace_back(width, height);
        return true;
    }
    bool SetPosition(int x, int y) override {
        m_Moves.emplace_back(x, y);
        return true;
    }
    bool SetFullScreen(int bits) override {
        m_Bits = bits;
        m_Switches.push_back(bits);
        return true;
    }
    bool CanFullScreen(int bits) override { return bits == 16 || bits == 32; }
    bool Hide() override {
        m_Hidden = true;
        return true;
    }
    bool Show() override {
        m_Hidden = false;
        return true;
    }
    // Active, windowed, 800 x 600, nothing recorded; the handle stays.
    void Reset() {
        m_Active = true;
        m_Iconic = false;
        m_Width = 800;
        m_Height = 600;
        m_Bits = 0;
        m_Hidden = false;
        m_Resizes.clear();
        m_Moves.clear();
        m_Switches.clear();
    }
    bool IsFullScreen() override { return m_Bits != 0; }
    int GetFullScreenBits() override { return m_Bits; }

    HWND m_Handle = nullptr;
    bool m_Active = true;
    bool m_Iconic = false;
    int m_Width = 800;
    int m_Height = 600;
    int m_Bits = 0;
    bool m_Hidden = false;
    std::vector<std::pair<int, int>> m_Resizes;
    std::vector<std::pair<int, int>> m_Moves;
    std::vector<int> m_Switches;
};

// Runs the loop for m_Frames frames, calling m_OnFrame(n) before frame n; a forced close ends it too.
class LoopAppBase : public QuonGameSDK4th::Base::AppFrame::IAppBase {
public:
    explicit LoopAppBase(QuonGameSDK4th::Base::AppFrame::IWindow* window) : m_Window(window) {}
    void MainLoop() override {}
    bool Run() override { return true; }
    void Close() override {
        if (OnClose()) {
            m_Stopped = true;
        }
    }
    void ForceClose() override {
        ++m_ForceCloses;
        m_Stopped = true;
    }
    bool IsRunning() override {
        if (m_Stopped || m_Index >= m_Frames) {
            return false;
        }
        if (m_OnFrame) {
            m_OnFrame(m_Index);
        }
        ++m_Index;
        return true;
    }
    void RequestStop() override { m_Stopped = true; }
    QuonGameSDK4th::Base::AppFrame::IWindow* GetWindow() override { return m_Window; }
    HWND GetHWnd() override { return m_Window->GetHWnd(); }
    QuonGameSDK4th::Base::Timer::CIntervalTimer* GetIntervalTimer() override { return nullptr; }
    void SetPostQuit(bool) override {}
    bool IsPostQuit() override { return false; }
    void OnBeginThread() override {}
    void OnWindowInfo(QuonGameSDK4th::Base::AppFrame::CWindowInfo&) override {}
    void OnExtraHook() override {}
    void OnEndMainLoop() override {}
    bool OnClose() override {
        ++m_CloseQuestions;
        return true;
    }
    bool PumpMessages() override { return false; }
    QuonGameSDK4th::Base::AppFrame::IWindow* CreateWindowObject() override { return m_Window; }
    void DestroyWindowObject() override {}

    int m_Frames = 0;
    int m_Index = 0;
    bool m_Stopped = false;
    int m_ForceCloses = 0;
    int m_CloseQuestions = 0;
    std::function<void(int)> m_OnFrame;

private:
    QuonGameSDK4th::Base::AppFrame::IWindow* m_Window;
};

// A task put straight into the top-level scene list, counting what the loop does to it.
class ProbeTask : public QuonGameSDK4th::GameBase::ITask {
public:
    void Init() override {}
    void Update() override { ++m_Updates; }
    void Draw() override { ++m_Draws; }
    void Refresh() override { ++m_Refreshes; }
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    int m_Updates = 0;
    int m_Draws = 0;
    int m_Refreshes = 0;
};

class AppTest : public QuonGameSDK4th::Base::Graphics::Graphics3D::D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        m_DataHome.Set(m_Data.Host().c_str());
        m_Here.emplace(m_Folder.Host());
        Win::CreateParams params;
        params.className = "STATIC";
        params.width = 800;
        params.height = 600;
        m_Window.m_Handle = Win::CreateWindow(params);
        QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->SetAppBase(&m_Base);
        StartProgram("corvel");
    }
    void TearDown() override {
        m_App.reset();
        QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->ClearAppBase(&m_Base);
        Win::DestroyWindow(m_Window.m_Handle);
        StartProgram("corvel");
        m_Initializer.reset();
        m_Here.reset();
        D3DTest::TearDown();
    }

    // The program as started with this command line over an init.ini of these lines.
    void StartProgram(const std::string& commandLine, const std::vector<std::string>& initLines = {}) {
        std::string text;
        for (const std::string& line : initLines) {
            text += line + "\r\n";
        }
        m_Folder.Write("cfg/init.ini", text);
        CurrentFolder stay(m_Folder.Host());
        m_Initializer.reset();
        m_Initializer = std::make_unique<QuonGameSDK4th::Base::AppFrame::CAppInitializer>(commandLine);
        QuonGameSDK4th::Base::Auxiliary::CScriptToolHelper::GetInstance()->CheckCommandLine();
    }
    CApp& MakeApp(const std::vector<std::string>& initLines = {}) {
        if (!initLines.empty()) {
            StartProgram("corvel", initLines);
        }
        m_App = std::make_unique<CApp>();
        return *m_App;
    }
    // Runs Run for that many frames.
    void RunFrames(int frames, std::function<void(int)> onFrame = {}) {
        m_Base.m_Frames = frames;
        m_Base.m_Index = 0;
        m_Base.m_Stopped = false;
        // What the test did before took time on the clock: the pacing starts with the loop.
        m_Base.m_OnFrame = [this, onFrame = std::move(onFrame)](int n) {
            if (n == 0) {
                m_App->GetFPSTimer().Reset();
            }
            if (onFrame) {
                onFrame(n);
            }
        };
        m_App->Start();
    }
    // The colour at (x, y) of the application's render target, opaque.
    uint32_t TargetPixelOfApp(int x, int y) {
        using namespace QuonGameSDK4th::Base::Graphics;
        Graphics3D::CD3DSurface target;
        target.Attach(m_App->GetDrawFrame().GetDevice()->GetRenderTargetSurface());
        // The one pixel alone: tests read hundreds, and a copy of the whole target each is slow under the
        // sanitizers.
        Graphics3D::CD3DSurface copy;
        EXPECT_TRUE(copy.Create(target.GetFormat(), 1, 1));
        EXPECT_TRUE(Graphics3D::CopySurfaceRect(&copy, &target, 0, 0, x, y, 1, 1));
        return copy.GetPixel(0, 0) | 0xFF000000u;
    }
    // A short tone as "name" in the game folder.
    void WriteSound(const std::string& name) {
        m_Folder.Write(name, EncodeOgg(Tone(4410, 1, 44100, 440.0), 1, 44100));
    }
    // The settings as the next start finds them.
    void SaveSettings(const std::function<void(QuonGameSDK4th::GameLibrary::CConfigData&)>& change) {
        QuonGameSDK4th::GameLibrary::CConfigData config;
        config.Load();
        change(config);
        ASSERT_TRUE(config.Save());
    }

    TempFolder m_Folder;
    TempFolder m_Data;
    ScopedVariable m_DataHome{"XDG_DATA_HOME"};
    std::optional<CurrentFolder> m_Here;
    std::unique_ptr<QuonGameSDK4th::Base::AppFrame::CAppInitializer> m_Initializer;
    FakeWindow m_Window;
    LoopAppBase m_Base{&m_Window};
    std::unique_ptr<CApp> m_App;
};

} // namespace CorvelTest
