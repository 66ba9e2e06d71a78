// The real game on SDL's dummy video driver, with a hook before every frame.
#include "bench/app/GameScreenRun.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/app/WindowTypes.h"

namespace CorvelBench {
namespace {

constexpr int kSizeByTypeEntry = 30;
constexpr int32_t kWideWindowType = 0;

// The game's own application base, whose loop asks the hook before each frame.
class CHookedAppBase : public CMyAppBase {
public:
    explicit CHookedAppBase(const CGameScreenRun::FrameHook& hook) : m_Hook(hook) {}

    void MainLoop() override {
        CApp app;
        m_App = &app;
        app.Start();
        m_App = nullptr;
    }
    bool IsRunning() override {
        PumpMessages();
        return m_App != nullptr && m_Hook(*m_App, m_Frame++);
    }

private:
    const CGameScreenRun::FrameHook& m_Hook;
    CApp* m_App = nullptr;
    int m_Frame = 0;
};

} // namespace

CGameScreenRun::CGameScreenRun(const std::filesystem::path& game)
    : m_Game(game), m_DataHome("XDG_DATA_HOME", m_Data.Host().c_str()) {}

CGameScreenRun::~CGameScreenRun() = default;

bool CGameScreenRun::Run(const FrameHook& hook) {
    using namespace QuonGameSDK4th::Base;
    // The initializer reads the game's settings, then moves to the program's folder; the game's files are
    // found from the game folder.
    CorvelTest::CurrentFolder inGame(m_Game);
    AppFrame::CAppInitializer initializer("corvel");
    CorvelTest::CurrentFolder backInGame(m_Game);
    QuonGameSDK4th::GameLibrary::CConfigData config;
    config.Load();
    config.SetGlobalData(kWindowTypeChosenGlobal, 1);
    config.SetConfigData(kWindowTypeEntry, kWideWindowType);
    config.SetConfigData(kSizeByTypeEntry, 1);
    if (!config.Save()) {
        return false;
    }
    CFrameClock clock;
    CHookedAppBase base(hook);
    base.ThreadProc();
    return base.GetWindow() != nullptr;
}

} // namespace CorvelBench
