// The program's run: start-up checks, the log, the game thread, and the orderly end.
#include "game/app/ProgramEntry.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "engine/base/sound/DirectSoundBuffer.h"
#include "engine/base/thread/Mutex.h"
#include "engine/base/thread/ThreadManager.h"
#include "game/app/DesktopDepth.h"
#include "platform/gdi/Font.h"
#include "platform/system/Process.h"
#include "platform/system/Signals.h"
#include "platform/window/BoxProcess.h"

#include <malloc.h>

#include <thread>

using namespace QuonGameSDK4th::Base;

namespace {

// A signal to end closes the window as the system's request, so the run ends in order without a question; a
// question already open is ended by the signal, and none is left when the run ends.
class CCloseSignals {
public:
    CCloseSignals() { Platform::System::InstallCloseSignals(&Platform::Window::EndBoxProcesses); }
    ~CCloseSignals() {
        Platform::Window::EndBoxProcesses();
        Platform::System::UninstallCloseSignals();
    }
    CCloseSignals(const CCloseSignals&) = delete;
    CCloseSignals& operator=(const CCloseSignals&) = delete;
};

} // namespace

int RunProgram(const std::function<std::unique_ptr<AppFrame::CGameAppBase>()>& makeApp) {
    // Pictures are read and converted through blocks of some megabytes given back at once. Kept in the heap
    // instead of mapped and unmapped each time, the next picture reuses their pages instead of faulting in
    // fresh ones, which costs far more than the reading on some virtual machines.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    const CCloseSignals closeSignals;
    // The font configuration is read while the settings load and the window opens.
    std::jthread fonts(&Platform::Gdi::PrepareFonts);
    AppFrame::CAppInitializer initializer(Platform::System::GetCommandLine());
    Auxiliary::CScriptToolHelper::GetInstance()->CheckCommandLine();

    AppFrame::CSingleApp singleApp;
    if (!singleApp.Check()) {
        Thread::CThreadManager::GetInstance()->StopAll();
        return 0;
    }
    Sound::CDirectSoundConfig::_GetInnerConfig()->globalFocus = true;
    Thread::CMutex appNameMutex;
    if (appNameMutex.Create(initializer.GetInitializerScript().GetString("AppName")) != 1) {
        return 0;
    }
    if (RefuseDesktopDepth()) {
        return 1; // a refusal to start, not a normal end
    }

    Auxiliary::CDebugWindow* debugWindow = Auxiliary::CDebugWindow::GetInstance();
    debugWindow->SetFileLogging(true);
    debugWindow->OpenLogFile();
    if (initializer.GetInitializerScript().GetInt("DebugMode") != 0) {
        debugWindow->Show();
    }

    // The system report's clock measurement sleeps: it runs while the window opens.
    Auxiliary::CCPUID::StartClockMeasurement();
    const std::unique_ptr<AppFrame::CGameAppBase> app = makeApp();
    if (!app->Run()) {
        // The failure is logged by the application base; the threads still running would be waited on for
        // ever.
        Thread::CThreadManager::GetInstance()->StopAll();
        return 1;
    }
    Thread::CThreadManager::GetInstance()->WaitAll();
    return 0;
}
