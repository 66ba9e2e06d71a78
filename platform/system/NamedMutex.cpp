// Named mutexes as per-user lock files under the runtime folder, held with flock.
#include "platform/system/NamedMutex.h"

#include "platform/system/Clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::System {
namespace {

// A folder we made ourselves or that belongs to us alone; anything else could be another user's trap.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::string FileNameOf(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (plain && !(c == '.' && out.empty())) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            out += escaped;
        }
    }
    if (out.size() > 200) {
        // Long names (full program paths) keep a readable head and a hash of the whole.
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : name) {
            hash = (hash ^ c) * 1099511628211ull;
        }
        char tail[24];
        std::snprintf(tail, sizeof(tail), "~%016llx", static_cast<unsigned long long>(hash));
        out = out.substr(0, 160) + tail;
    }
    return out + ".lock";
}

} // namespace

std::string GetLockDirectory() {
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && IsPrivateFolder(runtime)) {
        base = std::string(runtime) + "/corvel-locks";
    } else {
        base = "/tmp/corvel-locks-" + std::to_string(::getuid());
    }
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    return IsPrivateFolder(base) ? base : std::string();
}

CNamedMutex::~CNamedMutex() {
    Close();
}

CNamedMutex::CreateResult CNamedMutex::Create(const std::string& name) {
    Close();
    const std::string folder = GetLockDirectory();
    if (folder.empty()) {
        return CreateResult::Failed;
    }
    const std::string path = folder + "/" + FileNameOf(name);
    m_Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_Fd < 0) {
        return CreateResult::Failed;
    }
    if (::flock(m_Fd, LOCK_EX | LOCK_NB) == 0) {
        m_Owned = true;
        return CreateResult::Created;
    }
    return CreateResult::AlreadyExists;
}

bool CNamedMutex::Wait(uint32_t milliseconds) {
    if (m_Fd < 0) {
        return false;
    }
    if (m_Owned) {
        return true;
    }
    if (milliseconds == kInfinite) {
        while (::flock(m_Fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                return false;
            }
        }
        m_Owned = true;
        return true;
    }
    const uint32_t start = TimeGetTime();
    for (;;) {
        if (::flock(m_Fd, LOCK_EX | LOCK_NB) == 0) {
            m_Owned = true;
            return true;
        }
        if (TimeGetTime() - start >= milliseconds) {
            return false;
        }
        Sleep(1);
    }
}

void CNamedMutex::Close() {
    if (m_Fd >= 0) {
        if (m_Owned) {
            ::flock(m_Fd, LOCK_UN);
        }
        ::close(m_Fd);
    }
    m_Fd = -1;
    m_Owned = false;
}

} // namespace Platform::System
