// The common base of the pak readers: a whole entry unpacked into memory and read from there.
#pragma once

#include "engine/base/file/File.h"
#include "engine/base/file/NormalFile.h"
#include "engine/base/file/Zip.h"

namespace QuonGameSDK4th::Base::File {

class CCompressFileBase : public IFile {
public:
    CCompressFileBase() = default;
    CCompressFileBase(const CCompressFileBase&) = delete;
    CCompressFileBase& operator=(const CCompressFileBase&) = delete;
    ~CCompressFileBase() override;

    // Paks are read-only: logged, false.
    bool Create(const std::string& path, bool truncate) override;
    // 1 loaded; 0 or -1 not loaded (see the readers' _Load).
    int32_t Load(const std::string& path) override;
    void Close() override;
    // Copies out of the unpacked entry; at or past its end nothing is read.
    uint32_t Read(void* buffer, uint32_t size, uint32_t count) override;
    // Paks are read-only: logged, 0.
    uint32_t Write(const void* buffer, uint32_t size, uint32_t count) override;
    uint32_t GetSize() override { return m_Size; }
    // A position past the end is allowed; one before the start fails and changes nothing.
    bool Seek(int32_t offset, int32_t origin) override;
    uint32_t GetPosition() override { return m_Position; }
    void Rewind() override;
    bool IsOpen() override { return m_Data != nullptr; }

protected:
    virtual int32_t _Load(const std::string& path) = 0;
    virtual void _Release();

    // Reads the payload at offset from the open pak and unpacks it as this file's contents. False when it
    // does not lie inside the pak or does not unpack; a failed allocation is logged with the reader's
    // message.
    bool _UnpackPayload(CNormalFile& pak, uint32_t offset, uint32_t size, const std::string& path,
                        const char* allocationMessage);

private:
    unsigned char* m_Data = nullptr; // owned by m_Zip
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    CZip m_Zip;
};

} // namespace QuonGameSDK4th::Base::File
