// The first object of the program: the command line, the start-up settings, the start-up callbacks and the
// current folder; its destruction is the orderly end of the process.
#pragma once

#include "engine/base/appframe/InitializerScript.h"
#include "engine/base/auxiliary/PerformanceCounter.h"
#include "platform/system/NamedMutex.h"

#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::AppFrame {

class CAppInitializer {
public:
    // Null before the constructor has set it and after the destructor.
    static CAppInitializer* GetInstance();

    // Reads "cfg\init.ini" from the folder the program was started in, then makes the program's own folder
    // the current one.
    explicit CAppInitializer(const std::string& commandLine);
    CAppInitializer(const CAppInitializer&) = delete;
    CAppInitializer& operator=(const CAppInitializer&) = delete;
    // Stops every thread, then runs the exit callbacks.
    virtual ~CAppInitializer();

    // Argument 0 is the program as the command line names it; empty past the last one.
    std::string GetArgument(size_t n) const;
    size_t GetArgumentCount() const { return m_Arguments.size(); }
    const CInitializerScript& GetInitializerScript() const { return m_InitializerScript; }

private:
    std::string m_CommandLine;
    CInitializerScript m_InitializerScript;
    Auxiliary::CPerformanceCounter m_PerformanceCounter;
    std::vector<std::string> m_Arguments;
};

// The first-instance test: a named mutex built from the program file's path.
class CSingleApp {
public:
    CSingleApp() = default;
    CSingleApp(const CSingleApp&) = delete;
    CSingleApp& operator=(const CSingleApp&) = delete;
    virtual ~CSingleApp() = default;

    // False when another copy of the same program file holds the name; a failed creation counts as first.
    bool Check();
    bool IsFirstInstance() const { return m_FirstInstance; }

private:
    Platform::System::CNamedMutex m_Mutex;
    bool m_FirstInstance = true;
};

} // namespace QuonGameSDK4th::Base::AppFrame
