// The debug window and the log file.
#include "engine/base/auxiliary/DebugWindow.h"

#include "engine/base/appframe/CallbackLists.h"
#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/NormalFile.h"
#include "engine/base/file/ScriptReader.h"
#include "platform/fs/FileOperations.h"
#include "platform/window/WindowSystem.h"

namespace QuonGameSDK4th::Base::Auxiliary {

namespace Win = Platform::Window;
using Thread::CCriticalLock;

namespace {

constexpr int kKeptRuns = 10;
constexpr const char* kHeaderFormat = "### --------------%04d/%02d/%02d %02d:%02d:%02d-------------- ###";
constexpr const char* kFooterFormat = " ---------end of process %04d/%02d/%02d %02d:%02d:%02d--------- ";

std::atomic<CDebugWindow*> g_Instance{nullptr};
std::atomic<bool> g_InstanceGone{false};

} // namespace

CDebugWindow* CDebugWindow::GetInstance() {
    static CDebugWindow* instance = [] {
        static CDebugWindow window(AppFrame::GetUserDataDirectory());
        g_Instance.store(&window);
        AppFrame::AppCallbackLists::GetInstance()->AddExitCallback(
            new Template::function_callback_vm0<CDebugWindow>(&window, &CDebugWindow::OnExit));
        return &window;
    }();
    return instance;
}

bool CDebugWindow::IsAlive() {
    return !g_InstanceGone.load();
}

CDebugWindow::CDebugWindow(const std::string& userDataFolder)
    : m_LogPath(CollapseBackslashes(userDataFolder + "\\" + "log.txt")), m_UserDataFolder(userDataFolder) {
    SetPostQuit(false);
}

CDebugWindow::~CDebugWindow() {
    if (g_Instance.load() == this) {
        g_InstanceGone = true;
    }
    {
        CCriticalLock lock(&m_WriterLock);
        if (m_LogFile.IsOpen()) {
            _WriteLogFile(_Stamp(kFooterFormat));
            _WriteLogFile("");
            m_LogFile.Close();
        }
    }
    CThread::RequestStop();
    Stop();
}

std::string CDebugWindow::_Stamp(const char* format) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
    return FormatString(format, year, month, day, hour, minute, second);
}

void CDebugWindow::OnWindowInfo(AppFrame::CWindowInfo& info) {
    info.m_Class.className = "LISTBOX";
    info.m_Title = "デバッグ表示";
    info.m_Width = 300;
    info.m_Height = 150;
    info.m_Centre = false;
    info.m_X = 0;
    info.m_Y = 0;
    info.m_Style = Win::WS_VISIBLE | Win::WS_OVERLAPPEDWINDOW | Win::WS_VSCROLL | Win::LBS_NOINTEGRALHEIGHT;
    info.m_ExStyle = 0;
}

void CDebugWindow::Show() {
    m_Shown = true;
    if (!GetWindow() && !m_WindowBuilt) {
        m_WindowBuilt = true;
        Run();
    }
}

void CDebugWindow::ClearLog() {
    CCriticalLock lock(&m_WriterLock);
    if (!m_Shown) {
        return;
    }
    if (!GetWindow() && !m_WindowBuilt) {
        m_WindowBuilt = true;
        Run();
    }
    if (HWND window = GetHWnd()) {
        Win::SendMessage(window, Win::LB_RESETCONTENT, 0, 0);
    }
}

void CDebugWindow::WriteLogLine(const std::string& text) {
    CCriticalLock lock(&m_WriterLock);
    if (m_Shown) {
        // Once closed, the window is not made again in this run.
        if (!GetWindow() && !m_WindowBuilt) {
            m_WindowBuilt = true;
            Run();
        }
        if (HWND window = GetHWnd()) {
            Win::SendMessage(window, Win::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            const LRESULT count = Win::SendMessage(window, Win::LB_GETCOUNT, 0, 0);
            if (count != Win::LB_ERR) {
                Win::SendMessage(window, Win::LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
            }
        }
    }
    if (m_FileLogging) {
        OpenLogFile();
        _WriteLogFile(text);
    }
}

void CDebugWindow::_WriteLogFile(const std::string& text) {
    if (!m_LogFile.IsOpen()) {
        return;
    }
    const std::string line = text + "\r\n";
    m_LogFile.Write(line.data(), 1, static_cast<uint32_t>(line.size()));
    // Closed and opened again so that every line is on disk before the next.
    m_LogFile.Close();
    CreateDirectoryTree(m_UserDataFolder);
    m_LogFile.Create(m_LogPath, false);
}

void CDebugWindow::OpenLogFile() {
    CCriticalLock lock(&m_WriterLock);
    if (!m_FileLogging || m_LogFile.IsOpen()) {
        return;
    }
    // Lines raised while opening must not come back here.
    m_FileLogging = false;
    const std::string backupPath = CollapseBackslashes(m_UserDataFolder + "\\" + "backup_log.txt");
    // A cut-back that a crash stopped leaves its copy: it is the log when the log is gone, else it goes.
    if (Platform::Fs::PathExists(backupPath, nullptr) && !Platform::Fs::MoveFile(backupPath, m_LogPath, 0)) {
        Platform::Fs::DeleteFile(backupPath);
    }
    File::CScriptReader reader;
    if (!reader.Load(m_LogPath)) {
        CreateDirectoryTree(m_UserDataFolder);
        if (!m_LogFile.Create(m_LogPath, true)) {
            return;
        }
    } else {
        int runs = 0;
        std::string field;
        while (reader.ReadLine(&field, 1)) {
            runs += field == "###" ? 1 : 0;
        }
        if (runs > kKeptRuns) {
            reader.Rewind();
            File::CNormalFile backup;
            if (backup.Create(backupPath, true)) {
                int remaining = runs + 1;
                std::string line;
                while (reader.ReadRawLine(&line)) {
                    if (line.size() > 5 && line.compare(0, 4, "### ") == 0) {
                        --remaining;
                    }
                    if (remaining <= kKeptRuns) {
                        const std::string out = line + "\r\n";
                        backup.Write(out.data(), 1, static_cast<uint32_t>(out.size()));
                    }
                }
                const bool whole = backup.Flush();
                backup.Close();
                // One rename puts the cut log in place, so that a crash leaves a whole log, cut or not.
                if (!whole || !Platform::Fs::MoveFile(backupPath, m_LogPath,
                                                      Platform::Fs::kMoveReplaceExisting |
                                                          Platform::Fs::kMoveWriteThrough)) {
                    Platform::Fs::DeleteFile(backupPath);
                }
            }
        }
        if (!m_LogFile.Create(m_LogPath, false)) {
            return;
        }
    }
    m_FileLogging = true;
    _WriteLogFile(_Stamp(kHeaderFormat));
}

void CDebugWindow::OnExit() {
    ForceClose();
    RequestStop();
}

} // namespace QuonGameSDK4th::Base::Auxiliary
