// An open disk file named by a Windows path, with the results the system's file calls give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Fs {

enum class OpenMode {
    kReadExisting,      // read only; fails when the file is missing
    kReadWriteAlways,   // read and write; made when missing, contents kept, position 0
    kReadWriteTruncate, // read and write; made when missing, emptied otherwise
};

enum class SeekOrigin { kBegin = 0, kCurrent = 1, kEnd = 2 };

// How an open of a file that a directory search would find ended.
enum class FoundOpen {
    kOpened, // open for reading, as Open(kReadExisting) opens it
    kAbsent, // not opened: a search for the path finds nothing
    kUnsure, // not opened: only a search can tell whether something is there
};

class CHostFile {
public:
    CHostFile() = default;
    CHostFile(const CHostFile&) = delete;
    CHostFile& operator=(const CHostFile&) = delete;
    ~CHostFile();

    // Closes first. A folder never opens as a file.
    bool Open(std::string_view windowsPath, OpenMode mode);
    // Open(kReadExisting) for a reader that needs to know, when nothing opens, whether a directory search
    // for the path would find anything (a folder, a file it cannot open): a file lying as named opens at
    // once, and a missing one is told from what the name's resolution found. kUnsure for a pattern, a path
    // ending in a separator, or something there that does not open as a file.
    FoundOpen OpenIfFound(std::string_view windowsPath);
    // Closes first, then makes and opens (read and write) a file that did not exist, named windowsPath
    // followed by six random letters and digits, and gives back its Windows path. False when none can be
    // made.
    bool CreateUnique(std::string_view windowsPath, std::string* createdWindowsPath);
    void Close();
    bool IsOpen() const { return m_Descriptor >= 0; }

    // False only on an error; at the end of the file it succeeds with 0 bytes.
    bool Read(void* buffer, uint32_t size, uint32_t* done);
    bool Write(const void* buffer, uint32_t size, uint32_t* done);
    // A position before the start fails and leaves the position as it was; one past the end is allowed.
    bool Seek(int64_t offset, SeekOrigin origin, uint64_t* position);
    // A file opened only for reading gives the size it had when opened: readers ask for it right after the
    // open, whose own look at the file already told it.
    bool GetSize(uint64_t* size) const;
    // Puts what was written on the disk.
    bool Flush();

private:
    int m_Descriptor = -1;
    std::optional<uint64_t> m_ReadSize;
};

} // namespace Platform::Fs
