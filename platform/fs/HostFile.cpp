// Disk files over POSIX descriptors.
#include "platform/fs/HostFile.h"

#include "platform/fs/DiskSteps.h"
#include "platform/fs/Find.h"
#include "platform/fs/NameLookup.h"
#include "platform/fs/PathMapping.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Fs {

CHostFile::~CHostFile() {
    Close();
}

namespace {

int OpenRetrying(const std::string& host, int flags) {
    int descriptor;
    do {
        descriptor = ::open(host.c_str(), flags, 0644);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// The descriptor when it is a regular file, with its size in *size, else -1 with the descriptor closed.
int KeepRegular(int descriptor, uint64_t* size) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return descriptor;
}

} // namespace

bool CHostFile::Open(std::string_view windowsPath, OpenMode mode) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::kReadExisting:
        flags |= O_RDONLY;
        break;
    case OpenMode::kReadWriteAlways:
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::kReadWriteTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // A file read by its own spelling opens at once; only a miss looks for the spelling on disk. Writers
    // always resolve first, so that they never make a second file beside one spelt in another case.
    std::string host;
    int descriptor = -1;
    if (mode == OpenMode::kReadExisting) {
        host = SpelledHostPath(windowsPath);
        descriptor = host.empty() ? -1 : OpenRetrying(host, flags);
    }
    if (descriptor < 0 && (host.empty() || errno == ENOENT || errno == ENOTDIR)) {
        host = ToHostPath(windowsPath);
        if (host.empty()) {
            return false;
        }
        descriptor = OpenRetrying(host, flags);
    }
    uint64_t size = 0;
    if (descriptor < 0 || (descriptor = KeepRegular(descriptor, &size)) < 0) {
        return false;
    }
    if (mode == OpenMode::kReadExisting) {
        m_ReadSize = size;
    } else {
        ForgetFolderOf(host);
    }
    m_Descriptor = descriptor;
    return true;
}

FoundOpen CHostFile::OpenIfFound(std::string_view windowsPath) {
    Close();
    if (!SearchesOneName(windowsPath)) {
        return FoundOpen::kUnsure;
    }
    // The same tries as Open(kReadExisting): as spelt, then as resolved on a miss. A search for one name
    // finds what the resolution finds, and takes the snapshot scope's word for a miss as the resolution does.
    std::string host;
    if (!SpellUnlessMissing(windowsPath, &host)) {
        return FoundOpen::kAbsent;
    }
    constexpr int kFlags = O_CLOEXEC | O_RDONLY;
    int descriptor = OpenRetrying(host, kFlags);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            return FoundOpen::kUnsure;
        }
        if (!ResolveMissingSpelling(windowsPath, &host)) {
            return FoundOpen::kAbsent;
        }
        descriptor = OpenRetrying(host, kFlags);
        if (descriptor < 0) {
            return FoundOpen::kUnsure;
        }
    }
    uint64_t size = 0;
    if ((descriptor = KeepRegular(descriptor, &size)) < 0) {
        return FoundOpen::kUnsure;
    }
    m_ReadSize = size;
    m_Descriptor = descriptor;
    return FoundOpen::kOpened;
}

bool CHostFile::CreateUnique(std::string_view windowsPath, std::string* createdWindowsPath) {
    Close();
    constexpr size_t kSuffix = 6;
    std::string host = ToHostPath(windowsPath);
    if (host.empty()) {
        return false;
    }
    host.append(kSuffix, 'X');
    if (!MayTakeStep(DiskStep::kCreate)) {
        return false;
    }
    int descriptor;
    do {
        descriptor = ::mkostemp(host.data(), O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return false;
    }
    ::fchmod(descriptor, 0644);
    ForgetFolderOf(host);
    m_Descriptor = descriptor;
    // The suffix is plain ASCII, the same in both path forms.
    *createdWindowsPath = std::string(windowsPath) + host.substr(host.size() - kSuffix);
    return true;
}

void CHostFile::Close() {
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    m_ReadSize.reset();
}

bool CHostFile::Read(void* buffer, uint32_t size, uint32_t* done) {
    *done = 0;
    if (!IsOpen()) {
        return false;
    }
    ssize_t got;
    do {
        got = ::read(m_Descriptor, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return false;
    }
    *done = static_cast<uint32_t>(got);
    return true;
}

bool CHostFile::Write(const void* buffer, uint32_t size, uint32_t* done) {
    *done = 0;
    if (!IsOpen() || !MayTakeStep(DiskStep::kWrite)) {
        return false;
    }
    ssize_t put;
    do {
        put = ::write(m_Descriptor, buffer, size);
    } while (put < 0 && errno == EINTR);
    if (put < 0) {
        return false;
    }
    *done = static_cast<uint32_t>(put);
    return true;
}

bool CHostFile::Seek(int64_t offset, SeekOrigin origin, uint64_t* position) {
    if (!IsOpen()) {
        return false;
    }
    const int whence = origin == SeekOrigin::kBegin     ? SEEK_SET
                       : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                        : SEEK_END;
    const off_t result = ::lseek(m_Descriptor, static_cast<off_t>(offset), whence);
    if (result < 0) {
        return false;
    }
    *position = static_cast<uint64_t>(result);
    return true;
}

bool CHostFile::GetSize(uint64_t* size) const {
    if (m_ReadSize) {
        *size = *m_ReadSize;
        return true;
    }
    struct stat info {};
    if (!IsOpen() || ::fstat(m_Descriptor, &info) != 0) {
        return false;
    }
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool CHostFile::Flush() {
    return IsOpen() && MayTakeStep(DiskStep::kFlush) && ::fsync(m_Descriptor) == 0;
}

} // namespace Platform::Fs
