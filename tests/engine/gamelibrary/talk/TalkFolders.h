// A game folder made the current one and an Application Data folder of its own, for the talk data tests.
#pragma once

#include "platform/window/MessageBox.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace CorvelTest {

class TalkFolders {
public:
    TalkFolders() : m_Current((m_Root.Write("game/.keep", ""), m_Root.Host() / "game")) {
        m_Root.Write("data/.keep", "");
        m_DataHome.Set((m_Root.Host() / "data").c_str());
    }
    ~TalkFolders() { Platform::Window::SetMessageBoxHandler({}); }
    TalkFolders(const TalkFolders&) = delete;
    TalkFolders& operator=(const TalkFolders&) = delete;

    // Host paths below the game folder and below the user data folder ("Corvel" without start-up settings).
    void WriteGame(const std::string& relative, const std::string& bytes) const {
        m_Root.Write("game/" + relative, bytes);
    }
    void WriteData(const std::string& relative, const std::string& bytes) const {
        m_Root.Write("data/" + relative, bytes);
    }
    std::string ReadData(const std::string& relative) const { return m_Root.Read("data/" + relative); }
    bool DataExists(const std::string& relative) const {
        return std::filesystem::exists(m_Root.Host() / "data" / relative);
    }
    std::filesystem::path DataHost(const std::string& relative) const {
        return m_Root.Host() / "data" / relative;
    }
    // The user's save folder as the engine names it.
    std::string SaveFolder() const { return m_Root.Windows("data\\Corvel\\save"); }

private:
    TempFolder m_Root;
    CurrentFolder m_Current;
    ScopedVariable m_DataHome{"XDG_DATA_HOME"};
};

} // namespace CorvelTest
