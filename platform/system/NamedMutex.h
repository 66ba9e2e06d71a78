// Named mutexes shared between processes of one user, as lock files held with flock.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::System {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// One handle on a named mutex. The lock is released by Close, by destruction and by the end of the
// process (also a crash), so a dead owner never blocks the name.
class CNamedMutex {
public:
    enum class CreateResult { Failed, Created, AlreadyExists };

    CNamedMutex() = default;
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;
    ~CNamedMutex();

    // Opens the name and takes ownership when nobody holds it (Created); AlreadyExists leaves the handle
    // open without ownership; Failed when the lock file cannot be opened.
    CreateResult Create(const std::string& name);
    // Waits until owned or the time-out ends; true when owned.
    bool Wait(uint32_t milliseconds);
    // Releases ownership and the handle.
    void Close();

    bool IsOwned() const { return m_Owned; }

private:
    int m_Fd = -1;
    bool m_Owned = false;
};

// The per-user folder of the lock files (created with mode 0700); empty when it cannot be made safely.
std::string GetLockDirectory();

} // namespace Platform::System
