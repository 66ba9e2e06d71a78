// The file interface every reader uses, and the facade that finds a file on disk or in a pak.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::File {

// The largest file or payload the engine takes into memory in one piece; anything bigger is damage.
constexpr uint32_t kMaxWholeSize = 1u << 30;

class IFile {
public:
    virtual bool Create(const std::string& path, bool truncate) = 0;
    // 1 when the file is open for reading; any other value means it is not.
    virtual int32_t Load(const std::string& path) = 0;
    virtual void Close() = 0;
    // Whole items read; a last, incomplete item is placed in the buffer but not counted.
    virtual uint32_t Read(void* buffer, uint32_t size, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t size, uint32_t count) = 0;
    virtual uint32_t GetSize() = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end; any other fails.
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t GetPosition() = 0;
    virtual void Rewind() = 0;
    virtual bool IsOpen() = 0;
    virtual ~IFile() = default;
};

// One open file: a disk file, or an entry unpacked from a single-file or directory pak.
class CFileImpl : public IFile {
public:
    CFileImpl() = default;
    CFileImpl(const CFileImpl&) = delete;
    CFileImpl& operator=(const CFileImpl&) = delete;
    ~CFileImpl() override;

    // Always a disk file, at the full path; a failure is logged with the path as given.
    bool Create(const std::string& path, bool truncate) override;
    // The data lookup: the disk, then the single-file pak, then the directory pak of an enclosing folder.
    // 1 on success, 0 otherwise (also for an empty path); a missing file is not logged.
    int32_t Load(const std::string& path) override;
    void Close() override;
    uint32_t Read(void* buffer, uint32_t size, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t size, uint32_t count) override;
    uint32_t GetSize() override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t GetPosition() override;
    void Rewind() override;
    bool IsOpen() override;

private:
    // The reader for a path that nothing on disk answered for certain.
    void _ChooseReader(const std::string& fullPath);
    // The reader for a path with nothing on disk: the single-file pak, else the directory pak.
    void _ChoosePak(const std::string& fullPath);

    std::unique_ptr<IFile> m_Reader;
};

// Made on the stack: open, read or write, close. Closed, it reads and writes nothing and its size is 0.
class CFile : public IFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    bool Create(const std::string& path, bool truncate) override;
    int32_t Load(const std::string& path) override;
    void Close() override;
    uint32_t Read(void* buffer, uint32_t size, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t size, uint32_t count) override;
    uint32_t GetSize() override;
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t GetPosition() override;
    void Rewind() override;
    bool IsOpen() override;

private:
    std::unique_ptr<CFileImpl> m_Implementation;
};

} // namespace QuonGameSDK4th::Base::File
