// The debug window and the log: every diagnostic line goes through its writer to the list box (while shown)
// and to "log.txt" in the user data folder (while file logging is on).
#pragma once

#include "engine/base/appframe/AppBase.h"
#include "engine/base/file/File.h"
#include "engine/base/thread/CriticalSection.h"

#include <atomic>
#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

class CDebugWindow : public AppFrame::CAppBase {
public:
    // Built on first use (at the latest when the application initializer is built), with OnExit among the
    // exit callbacks.
    static CDebugWindow* GetInstance();
    // False once the process-wide window has gone at exit.
    static bool IsAlive();

    // Logs into "log.txt" below userDataFolder. Closing the window stops only this window's thread.
    explicit CDebugWindow(const std::string& userDataFolder);
    // Writes the footer when the log is open, then ends the window's thread.
    ~CDebugWindow() override;

    // Shows the lines in the list box from now on; makes the window the first time.
    void Show();
    bool IsShown() const { return m_Shown.load(); }
    // Empties the list box when it is shown.
    void ClearLog();
    // Switches writing to "log.txt" on; OpenLogFile then opens it and adds the run's header.
    void SetFileLogging(bool on) { m_FileLogging = on; }
    // Opens "log.txt" for appending when file logging is on and it is not open, cutting it back to the last
    // 10 runs first; file logging goes off for the rest of the run when it cannot be opened.
    void OpenLogFile();
    // The single writer; the text is written as it stands.
    void WriteLogLine(const std::string& text);
    // The exit callback: closes the window and ends its thread.
    void OnExit();

    void OnWindowInfo(AppFrame::CWindowInfo& info) override;

private:
    void _WriteLogFile(const std::string& text);
    std::string _Stamp(const char* format);

    Thread::CCriticalSection m_WriterLock;
    File::CFile m_LogFile;
    std::atomic<bool> m_Shown{false};
    bool m_FileLogging = false;
    bool m_WindowBuilt = false;
    std::string m_LogPath;
    std::string m_UserDataFolder;
};

} // namespace QuonGameSDK4th::Base::Auxiliary
