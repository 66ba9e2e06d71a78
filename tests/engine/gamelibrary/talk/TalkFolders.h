// A game folder made the current one and an Application Data folder of its own, for the talk data tests.
#pragma once

#include "platform/window/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace CorvelTest {

class TalkFolders {
public:
    TalkFolders() : m_Current((m_Root.Write("game/.keep", ""), m_Root.Host() / "game")) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            m_OldDataHome = old;
        }
        m_Root.Write("data/.keep", "");
        ::setenv("XDG_DATA_HOME", (m_Root.Host() / "data").c_str(), 1);
    }
    ~TalkFolders() {
        Platform::Window::SetMessageBoxHandler({});
        m_OldDataHome ? ::setenv("XDG_DATA_HOME", m_OldDataHome->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    }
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
    std::optional<std::string> m_OldDataHome;
};

} // namespace CorvelTest
