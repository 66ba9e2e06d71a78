// Shared blocks as files mapped from the named mutexes' folder, each with a holder lock file: a block is shared
// by the processes that share that folder (a user's session, as the mutexes guarding it are), and goes with it.
#include "platform/system/SharedMemory.h"

#include "platform/system/NamedMutex.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::System {
namespace {

// The block's file name without its ending: one path component, which also carries the user.
std::string FileStem(const std::string& name) {
    std::string out = "corvel-" + std::to_string(::getuid()) + "-";
    for (char c : name) {
        out.push_back((c == '/' || c == '\\') ? '_' : c);
    }
    return out.substr(0, 240);
}

} // namespace

CSharedMemory::~CSharedMemory() {
    Close();
}

bool CSharedMemory::Create(const std::string& name, size_t size) {
    Close();
    const std::string folder = GetLockDirectory();
    if (folder.empty() || size == 0) {
        return false;
    }
    const std::string stem = folder + "/" + FileStem(name);
    const std::string holderPath = stem + ".holder";
    m_HolderFd = ::open(holderPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_HolderFd < 0) {
        return false;
    }
    // Alone with the block: whatever it holds was left by a process that did not close it.
    const bool alone = ::flock(m_HolderFd, LOCK_EX | LOCK_NB) == 0;
    m_Fd = ::open((stem + ".block").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat info {};
    if (m_Fd < 0 || ::fstat(m_Fd, &info) != 0 || info.st_uid != ::getuid()) {
        Close();
        return false;
    }
    if (static_cast<size_t>(info.st_size) != size && ::ftruncate(m_Fd, static_cast<off_t>(size)) != 0) {
        Close();
        return false;
    }
    m_Size = size;
    if (alone) {
        if (void* view = Map()) {
            std::memset(view, 0, size);
            Unmap();
        }
    }
    ::flock(m_HolderFd, LOCK_SH);
    return true;
}

void* CSharedMemory::Map() {
    if (m_View) {
        return m_View;
    }
    if (m_Fd < 0) {
        return nullptr;
    }
    void* view = ::mmap(nullptr, m_Size, PROT_READ | PROT_WRITE, MAP_SHARED, m_Fd, 0);
    m_View = view == MAP_FAILED ? nullptr : view;
    return m_View;
}

void CSharedMemory::Unmap() {
    if (m_View) {
        ::munmap(m_View, m_Size);
        m_View = nullptr;
    }
}

void CSharedMemory::Close() {
    Unmap();
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    if (m_HolderFd >= 0) {
        ::close(m_HolderFd);
        m_HolderFd = -1;
    }
    m_Size = 0;
}

} // namespace Platform::System
