// The application initializer and the first-instance test.
#include "engine/base/appframe/AppInitializer.h"

#include "engine/base/appframe/CallbackLists.h"
#include "engine/base/appframe/CommandLine.h"
#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/auxiliary/SystemFolders.h"
#include "engine/base/thread/ThreadManager.h"
#include "platform/fs/PathMapping.h"

#include <atomic>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

std::atomic<CAppInitializer*> g_Instance{nullptr};

} // namespace

CAppInitializer* CAppInitializer::GetInstance() {
    return g_Instance.load();
}

CAppInitializer::CAppInitializer(const std::string& commandLine) : m_CommandLine(commandLine) {
    m_Arguments = SplitCommandLine(m_CommandLine);
    g_Instance.store(this);
    AppCallbackLists::GetInstance()->RunStartupCallbacks();
    Auxiliary::CDebugWindow::GetInstance()->ClearLog();
    Platform::Fs::SetCurrentDirectory(Auxiliary::GetModuleFolder());
}

CAppInitializer::~CAppInitializer() {
    Thread::CThreadManager::GetInstance()->StopAll();
    AppCallbackLists::GetInstance()->RunExitCallbacks();
    g_Instance.store(nullptr);
}

std::string CAppInitializer::GetArgument(size_t n) const {
    return n < m_Arguments.size() ? m_Arguments[n] : std::string();
}

bool CSingleApp::Check() {
    m_Mutex.Close();
    const std::string name = Auxiliary::ToUpper(Auxiliary::BackslashToSlash(Auxiliary::GetModulePath()));
    m_FirstInstance = m_Mutex.Create(name) != Platform::System::CNamedMutex::CreateResult::AlreadyExists;
    return m_FirstInstance;
}

} // namespace QuonGameSDK4th::Base::AppFrame
