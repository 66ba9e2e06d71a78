// The devil page: the application object holds the settings, game data and sound device the control reads,
// and its own window's draw frame.
#include "tools/layerview/DevilPage.h"

#include "engine/base/timer/FPSTimer.h"
#include "game/app/App.h"
#include "game/story/DevilScControl.h"
#include "tools/layerview/LayerViewApp.h"

#include <iostream>
#include <optional>

namespace Tools::LayerView {

namespace {

constexpr int kStageEntry = 2070;
constexpr const char* kHeroineNames[kDevilScHeroines] = {"Kelune", "Tovala", "Pesri"};

class CDevilPage {
public:
    explicit CDevilPage(CApp* app) : m_App(app) {}

    // A control of its own for each picture and each break: the game's scenes hold one for one break, and
    // a control keeps its earlier break's fragments.
    bool Show(int heroine) {
        m_Heroine = heroine;
        m_Control.reset();
        m_Control.emplace();
        m_Control->SetOwner(m_App);
        m_Control->Show(heroine);
        std::cout << "devil: " << kHeroineNames[heroine] << " at stage " << m_Control->GetNowScNum()
                  << std::endl;
        auto* back = m_Control->GetBackCells().m_pTexture;
        return back != nullptr && back->IsCreated();
    }

    bool OnKey(int code) {
        if (code >= kDevilHeroineKeys && code < kDevilHeroineKeys + kDevilScHeroines) {
            return Show(code - kDevilHeroineKeys);
        }
        if (code == kDevilBreakKey && !m_Control->IsBreakActive()) {
            const bool shown = Show(m_Heroine);
            m_Control->SetBreakAllowed(true);
            m_Control->SetBreakActive(true);
            return shown;
        }
        return true;
    }

    // The stage a break reaches is kept in the game data, as the rank-up screen keeps it.
    void Update() {
        m_Control->Update();
        if (m_Control->IsBreakDone()) {
            m_Control->SetBreakDone(false);
            m_App->GetGameData().SetLocalSenarioData(kStageEntry + m_Heroine, m_Control->GetNowScNum());
            std::cout << "devil: " << kHeroineNames[m_Heroine] << " broken to stage "
                      << m_Control->GetNowScNum() << std::endl;
        }
    }

    void Draw() { m_Control->Draw(); }

private:
    CApp* m_App;
    int m_Heroine = 0;
    std::optional<CDevilScControl> m_Control;
};

} // namespace

int RunDevilPage(const Options& options) {
    CApp app;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CDirect3DDrawFrame& drawFrame = app.GetDrawFrame();
    if (drawFrame.GetDevice() == nullptr) {
        std::cerr << "layerview: no Direct3D device\n";
        return 1;
    }
    // The screen size only: the settings the application saves as it ends stay as they were read.
    int width = 0, height = 0;
    GetWindowSize(options.windowType, &width, &height);
    app.GetConfigData().SetScreenSize(width, height);
    app.GetGameData().SetLocalSenarioData(kStageEntry + options.devilHeroine, options.devilStage);

    CDevilPage page(&app);
    if (!page.Show(options.devilHeroine)) {
        std::cerr << "layerview: no devil picture here (run in a game folder made by tools/demodata)\n";
        return 1;
    }
    QuonGameSDK4th::Base::Timer::CFPSTimer pacer;
    int frames = 0;
    bool shotWritten = options.shotFile.empty();
    bool loaded = true;
    while (app.IsRunning()) {
        pacer.Start();
        if (drawFrame.IsDeviceLost()) {
            drawFrame.RestoreDevice();
        }
        app.GetKeyboard().Update();
        for (int code = kDevilHeroineKeys; code < kDevilHeroineKeys + kDevilScHeroines; ++code) {
            if (app.GetKeyboard().IsPush(code)) {
                loaded = page.OnKey(code) && loaded;
            }
        }
        if (app.GetKeyboard().IsPush(kDevilBreakKey)) {
            loaded = page.OnKey(kDevilBreakKey) && loaded;
        }
        for (const KeyPress& press : options.presses) {
            if (press.frame == frames + 1) {
                loaded = page.OnKey(press.code) && loaded;
            }
        }
        page.Update();
        if (!drawFrame.IsDeviceLost() && drawFrame.BeginScene()) {
            drawFrame.Clear(0xFF000000u);
            page.Draw();
            drawFrame.EndScene();
            ++frames;
            if (!shotWritten && frames >= options.shotFrames) {
                shotWritten = WriteShot(options.shotFile);
                if (!shotWritten) {
                    std::cerr << "layerview: cannot write " << options.shotFile << "\n";
                }
                break;
            }
            drawFrame.Present();
        }
        pacer.GetElapsed();
        pacer.Wait();
    }
    return shotWritten && loaded ? 0 : 1;
}

} // namespace Tools::LayerView
