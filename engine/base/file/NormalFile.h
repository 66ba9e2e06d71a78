// Plain disk files: the handle wrapper with its retrying whole-block transfers, and the reader over it.
#pragma once

#include "engine/base/file/File.h"
#include "platform/fs/HostFile.h"

namespace QuonGameSDK4th::Base::File {

class CFileWin32 {
public:
    CFileWin32() = default;
    CFileWin32(const CFileWin32&) = delete;
    CFileWin32& operator=(const CFileWin32&) = delete;
    virtual ~CFileWin32() = default;

    // Read and write, unshared; truncate empties the file, otherwise the position is put at the end so that
    // writes append.
    bool Open(const std::string& path, bool truncate);
    // Read and write, a file that did not exist: path followed by six random letters and digits, given back
    // in created.
    bool CreateUnique(const std::string& path, std::string* created);
    // Read only, for reading a file that must exist.
    bool OpenForReading(const std::string& path);
    // OpenForReading that, when nothing opens, tells whether a directory search would find anything there.
    Platform::Fs::FoundOpen OpenForReadingIfFound(const std::string& path);
    void Close();
    bool IsOpen() const { return m_Handle.IsOpen(); }

    // All n bytes or false; on false the position is back where the transfer began.
    bool ReadAll(void* buffer, uint32_t n);
    bool WriteAll(const void* buffer, uint32_t n);

    bool Seek(int64_t offset, Platform::Fs::SeekOrigin origin);
    // 0xFFFFFFFF when closed or when the size does not fit.
    uint32_t GetSize() const;
    // 0 when closed.
    uint32_t GetPosition();
    bool Flush();

private:
    Platform::Fs::CHostFile m_Handle;
};

class CNormalFile : public IFile {
public:
    // Opens through CFileWin32::Open; true when a handle was obtained.
    bool Create(const std::string& path, bool truncate) override;
    // 1 when the file exists and opens for reading, 0 otherwise.
    int32_t Load(const std::string& path) override;
    // Load for the data lookup, which asks the disk first: when nothing opens, whether a directory search for
    // the path would find anything there.
    Platform::Fs::FoundOpen LoadIfFound(const std::string& path);
    void Close() override;
    // A read that runs past the end places the remaining bytes and returns the whole items among them; at or
    // past the end it returns 0. size x count is not limited to 32 bits.
    uint32_t Read(void* buffer, uint32_t size, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t size, uint32_t count) override;
    // 0xFFFFFFFF when no file is open.
    uint32_t GetSize() override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t GetPosition() override;
    void Rewind() override;
    bool IsOpen() override;
    // Puts what was written on the disk; false when closed.
    bool Flush();

private:
    CFileWin32 m_File;
};

} // namespace QuonGameSDK4th::Base::File
