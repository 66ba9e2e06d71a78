// The save container.
#include "engine/base/file/Archive.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/File.h"
#include "engine/base/file/NormalFile.h"
#include "engine/base/file/TemporaryFile.h"
#include "engine/base/file/Zip.h"

#include <bit>
#include <cstring>

namespace QuonGameSDK4th::Base::File {

// The stream is the values' memory bytes; the format is little-endian and its widths are fixed.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(__int128) == 16 && sizeof(double) == 8 && sizeof(long) == 8 && sizeof(long long) == 8);
static_assert(sizeof(wchar_t) == 4 && sizeof(char32_t) == 4 && sizeof(short) == 2 && sizeof(int) == 4);

CArchive::CArchive(bool storing) {
    Clear();
    SetStoring(storing);
}

void CArchive::Clear() {
    m_Buffer.clear();
    m_Position = 0;
    m_Storing = true;
}

bool CArchive::Load(const std::string& path) {
    const bool storing = m_Storing;
    Clear();
    CNormalFile file;
    if (file.Load(path) != 1) {
        return false;
    }
    CZip zip;
    const bool loaded = zip.UnpackFile(file);
    if (loaded) {
        m_Buffer.assign(zip.GetUnpacked(), zip.GetUnpacked() + zip.GetUnpackedSize());
    }
    SetStoring(storing);
    return loaded;
}

bool CArchive::Save(const std::string& path) {
    std::string folder, name;
    Auxiliary::SplitDirectory(path, &folder, &name);
    if (!folder.empty()) {
        Auxiliary::CreateDirectoryTree(folder);
    }
    CZip zip;
    if (!m_Buffer.empty()) {
        if (m_Buffer.size() > kMaxWholeSize) {
            return false;
        }
        zip.SetSource(m_Buffer.data(), static_cast<uint32_t>(m_Buffer.size()));
        if (!zip.Pack()) {
            return false;
        }
    }
    // Every save fills a temporary of its own, so two savers of one path never write into one file and the
    // last rename wins.
    return WriteThroughTemporary(path, [&](const std::string& temporary) {
        CFileWin32 file;
        return file.Open(temporary, true) &&
               (m_Buffer.empty() || file.WriteAll(zip.GetPacked(), zip.GetPackedSize()));
    });
}

void CArchive::SetStoring(bool storing) {
    m_Storing = storing;
    m_Position = storing ? static_cast<uint32_t>(m_Buffer.size()) : 0;
}

uint32_t CArchive::_Remaining() const {
    return m_Position < m_Buffer.size() ? static_cast<uint32_t>(m_Buffer.size() - m_Position) : 0;
}

void CArchive::SerializeBytes(void* buffer, uint32_t length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (m_Storing) {
        m_Buffer.insert(m_Buffer.end(), bytes, bytes + length);
        m_Position = static_cast<uint32_t>(m_Buffer.size());
        return;
    }
    if (length > _Remaining()) {
        std::memset(buffer, 0, length);
        return;
    }
    std::memcpy(buffer, m_Buffer.data() + m_Position, length);
    m_Position += length;
}

IArchive& CArchive::Serialize(bool& value) {
    // Stored as one byte 0 or 1; any non-zero byte reads as true.
    unsigned char byte = value ? 1 : 0;
    SerializeBytes(&byte, 1);
    value = byte != 0;
    return *this;
}

IArchive& CArchive::Serialize(std::string& value) {
    uint32_t length = static_cast<uint32_t>(value.size());
    Serialize(length);
    if (m_Storing) {
        SerializeBytes(value.data(), length);
        return *this;
    }
    value.clear();
    if (length == 0 || length > _Remaining()) {
        return *this;
    }
    const auto* text = reinterpret_cast<const char*>(m_Buffer.data() + m_Position);
    value.assign(text, ::strnlen(text, length)); // cut at an embedded zero
    m_Position += length;
    return *this;
}

IArchive& CArchive::Serialize(ISerialize& record) {
    record.Serialize(*this);
    return *this;
}

IArchive& CArchive::Serialize(IArchive& nested) {
    if (m_Storing) {
        std::vector<unsigned char> bytes = nested.GetBuffer(); // a copy: nested may be this archive
        unsigned int length = static_cast<unsigned int>(bytes.size());
        Serialize(length);
        SerializeBytes(bytes.data(), length);
        return *this;
    }
    const bool nestedStoring = nested.IsStoring();
    nested.Clear();
    unsigned int length = 0;
    Serialize(length);
    if (length <= _Remaining()) {
        nested.GetBuffer().assign(m_Buffer.begin() + m_Position, m_Buffer.begin() + m_Position + length);
        m_Position += length;
    }
    nested.SetStoring(nestedStoring);
    return *this;
}

void CArchive::CopyFrom(IArchive& other) {
    Clear();
    m_Buffer = other.GetBuffer();
    m_Storing = other.IsStoring();
    m_Position = other.GetPosition();
}

} // namespace QuonGameSDK4th::Base::File
