// Reading an unpacked pak entry from memory.
#include "engine/base/file/CompressFile.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/auxiliary/DebugPrint.h"

namespace QuonGameSDK4th::Base::File {

CCompressFileBase::~CCompressFileBase() {
    m_Zip.Reset();
}

bool CCompressFileBase::Create(const std::string&, bool) {
    Close();
    Auxiliary::ErrorPrint("CCompressFileBase::Create() 圧縮ファイルの作成には対応していません。");
    return false;
}

int32_t CCompressFileBase::Load(const std::string& path) {
    Close();
    const int32_t result = _Load(path);
    Rewind();
    return result;
}

void CCompressFileBase::Close() {
    _Release();
    m_Data = nullptr;
    m_Size = 0;
    m_Position = 0;
}

uint32_t CCompressFileBase::Read(void* buffer, uint32_t size, uint32_t count) {
    if (size == 0 || count == 0 || m_Position >= m_Size) {
        return 0;
    }
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    const uint32_t remaining = m_Size - m_Position;
    if (wanted > remaining) {
        Allocator::FastMemCopy(buffer, m_Data + m_Position, remaining);
        m_Position += remaining;
        return remaining / size;
    }
    Allocator::FastMemCopy(buffer, m_Data + m_Position, static_cast<size_t>(wanted));
    m_Position += static_cast<uint32_t>(wanted);
    return count;
}

uint32_t CCompressFileBase::Write(const void*, uint32_t, uint32_t) {
    Auxiliary::ErrorPrint("CCompressFileBase::Write() 圧縮ファイル書き出しには対応していません。");
    return 0;
}

bool CCompressFileBase::Seek(int32_t offset, int32_t origin) {
    int64_t base;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = m_Position;
        break;
    case 2:
        base = m_Size;
        break;
    default:
        return false;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > 0xFFFFFFFFll) {
        return false;
    }
    m_Position = static_cast<uint32_t>(target);
    return true;
}

void CCompressFileBase::Rewind() {
    m_Position = 0;
}

void CCompressFileBase::_Release() {
    m_Zip.Reset();
}

bool CCompressFileBase::_UnpackPayload(CNormalFile& pak, uint32_t offset, uint32_t size,
                                       const std::string& path, const char* allocationMessage) {
    const uint32_t pakSize = pak.GetSize();
    if (pakSize == 0xFFFFFFFFu || static_cast<uint64_t>(offset) + size > pakSize || size > kMaxWholeSize ||
        !pak.Seek(static_cast<int32_t>(offset), 0)) {
        return false;
    }
    void* payload = Allocator::MemAlloc(static_cast<size_t>(size) + 8);
    if (payload == nullptr) {
        Auxiliary::ErrorPrint(allocationMessage, path.c_str(), static_cast<int>(size));
        return false;
    }
    const bool unpacked =
        (size == 0 || pak.Read(payload, 1, size) == size) && m_Zip.SetPacked(payload, size) && m_Zip.Unpack();
    Allocator::MemFree(payload);
    if (!unpacked) {
        return false;
    }
    m_Data = m_Zip.GetUnpacked();
    m_Size = m_Zip.GetUnpackedSize();
    m_Position = 0;
    return true;
}

} // namespace QuonGameSDK4th::Base::File
