// Whole-file operations over POSIX calls.
#include "platform/fs/FileOperations.h"

#include "platform/fs/DiskSteps.h"
#include "platform/fs/NameLookup.h"
#include "platform/fs/PathMapping.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Fs {
namespace {

// Works on the text alone: "/a/b" gives "/a", "/b" gives "/" instead of an empty string, and a
// bare "b" gives ".", so SyncFolder gets a folder name it can open.
std::string HostFolderOf(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

// A write may take fewer bytes than asked, so this advances by what was taken until nothing is
// left. The hook is asked before each call, a retry after EINTR included, so a copy can fail
// halfway; on false, part of the bytes may already be in the file.
bool WriteAll(int descriptor, const char* bytes, size_t size) {
    while (size > 0) {
        if (!MayTakeStep(DiskStep::kWrite)) {
            return false;
        }
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, since looping on it might never make progress.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the whole of one open file into another.
bool CopyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        // Zero from read is the end of the file, so an empty source succeeds without a single
        // write.
        if (got == 0) {
            return true;
        }
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) {
            return false;
        }
    }
}

// Syncing a file does not by itself put its name on the disk; the folder holding the entry has to
// be opened and synced as well.
bool SyncFolder(const std::string& hostFolder) {
    if (!MayTakeStep(DiskStep::kFlush)) {
        return false;
    }
    const int descriptor = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

// Follows links, so a link whose target is gone does not exist here, though DeleteFile can still
// remove it. On false, isDirectory is left unwritten.
bool PathExists(std::string_view windowsPath, bool* isDirectory) {
    const std::string host = ToHostPath(windowsPath);
    struct stat info {};
    if (host.empty() || ::stat(host.c_str(), &info) != 0) {
        return false;
    }
    if (isDirectory != nullptr) {
        *isDirectory = S_ISDIR(info.st_mode);
    }
    return true;
}

bool DeleteFile(std::string_view windowsPath) {
    const std::string host = ToHostPath(windowsPath);
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder counts as a file and can go. The hook
    // comes last, asked only when there is something to remove.
    if (host.empty() || ::lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
        !MayTakeStep(DiskStep::kDelete)) {
        return false;
    }
    if (::unlink(host.c_str()) != 0) {
        return false;
    }
    ForgetFolderOf(host);
    return true;
}

bool MoveFile(std::string_view fromWindowsPath, std::string_view toWindowsPath, unsigned flags) {
    const std::string from = ToHostPath(fromWindowsPath);
    const std::string to = ToHostPath(toWindowsPath);
    if (from.empty() || to.empty() || !MayTakeStep(DiskStep::kRename)) {
        return false;
    }
    int result;
    if ((flags & kMoveReplaceExisting) != 0) {
        result = ::rename(from.c_str(), to.c_str());
    } else {
        // The test for an existing target and the rename are one step in the kernel, so a file
        // appearing in between is not overwritten.
        result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the atomic form: test, then rename.
            struct stat info {};
            if (::lstat(to.c_str(), &info) == 0) {
                return false;
            }
            result = ::rename(from.c_str(), to.c_str());
        }
    }
    if (result != 0) {
        return false;
    }
    ForgetFolderOf(from);
    ForgetFolderOf(to);
    // With kMoveWriteThrough, false can also mean that the rename was done and only the sync
    // failed.
    return (flags & kMoveWriteThrough) == 0 || SyncFolder(HostFolderOf(to));
}

bool FlushFolderOf(std::string_view windowsPath) {
    const std::string host = ToHostPath(windowsPath);
    return !host.empty() && SyncFolder(HostFolderOf(host));
}

bool CopyFile(std::string_view fromWindowsPath, std::string_view toWindowsPath) {
    const std::string from = ToHostPath(fromWindowsPath);
    const std::string to = ToHostPath(toWindowsPath);
    if (from.empty() || to.empty()) {
        return false;
    }
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    struct stat info {};
    // Kept in the target's folder because rename cannot cross file systems.
    std::string temporary = to + ".tmpXXXXXX";
    int target = -1;
    // Opening a folder for reading succeeds, so the type is tested here, on the open descriptor
    // rather than on the path.
    if (::fstat(source, &info) == 0 && S_ISREG(info.st_mode) && MayTakeStep(DiskStep::kCreate)) {
        target = ::mkostemp(temporary.data(), O_CLOEXEC);
    }
    bool copied = false;
    if (target >= 0) {
        // mkostemp makes the file readable by its owner only, so the source's permission bits are
        // put on it. The bytes are synced before the rename, so the target's name does not come to
        // stand for data still unwritten.
        copied = CopyBytes(source, target) && ::fchmod(target, info.st_mode & 0777) == 0 &&
                 MayTakeStep(DiskStep::kFlush) && ::fsync(target) == 0;
        // close stands first so that it runs even when the copy has failed.
        copied = ::close(target) == 0 && copied;
        copied = copied && MayTakeStep(DiskStep::kRename) && ::rename(temporary.c_str(), to.c_str()) == 0;
        if (!copied) {
            ::unlink(temporary.c_str());
        }
    }
    ::close(source);
    if (copied) {
        ForgetFolderOf(to);
        // The result is ignored: the target is already replaced, and the copy counts as done.
        SyncFolder(HostFolderOf(to));
    }
    return copied;
}

} // namespace Platform::Fs
