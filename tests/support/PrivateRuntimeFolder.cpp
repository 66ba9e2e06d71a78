// Every test program runs with a runtime folder of its own: the named mutexes and shared blocks that the code
// under test makes live there, so test processes running side by side never share one.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Names the folder to the program's own children. A death test's child is this program started again, and
// ends without destructors: it keeps its parent's folder, which the parent removes.
constexpr const char* kFolderVariable = "CORVEL_TEST_RUNTIME_DIR";

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() : m_Owner(::getpid()) {
        const char* inherited = std::getenv(kFolderVariable);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (inherited != nullptr && runtime != nullptr && std::string(inherited) == runtime) {
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "corvel-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_Path = pattern;
            ::setenv("XDG_RUNTIME_DIR", m_Path.c_str(), 1);
            ::setenv(kFolderVariable, m_Path.c_str(), 1);
        }
    }
    // A forked child that ends normally leaves the folder to the process that made it.
    ~PrivateRuntimeFolder() {
        if (!m_Path.empty() && ::getpid() == m_Owner) {
            std::error_code ignored;
            std::filesystem::remove_all(m_Path, ignored);
        }
    }

private:
    const pid_t m_Owner;
    std::string m_Path;
};

const PrivateRuntimeFolder g_RuntimeFolder;

} // namespace
