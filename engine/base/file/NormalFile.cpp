// Plain disk files.
#include "engine/base/file/NormalFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr int kTransferAttempts = 10;
constexpr uint32_t kInvalidSize = 0xFFFFFFFFu;

} // namespace

bool CFileWin32::Open(const std::string& path, bool truncate) {
    if (!m_Handle.Open(path, truncate ? Platform::Fs::OpenMode::kReadWriteTruncate
                                      : Platform::Fs::OpenMode::kReadWriteAlways)) {
        return false;
    }
    return truncate || Seek(0, Platform::Fs::SeekOrigin::kEnd);
}

bool CFileWin32::CreateUnique(const std::string& path, std::string* created) {
    return m_Handle.CreateUnique(path, created);
}

bool CFileWin32::OpenForReading(const std::string& path) {
    return m_Handle.Open(path, Platform::Fs::OpenMode::kReadExisting);
}

Platform::Fs::FoundOpen CFileWin32::OpenForReadingIfFound(const std::string& path) {
    return m_Handle.OpenIfFound(path);
}

void CFileWin32::Close() {
    m_Handle.Close();
}

bool CFileWin32::ReadAll(void* buffer, uint32_t n) {
    if (!IsOpen()) {
        return false;
    }
    // Reads move the position by what they give, so a failed transfer steps back by what it got; asking
    // for the position first would cost every read a call.
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (int attempt = 0; attempt < kTransferAttempts; ++attempt) {
        uint32_t got = 0;
        uint32_t done = 0;
        while (got < n && m_Handle.Read(bytes + got, n - got, &done)) {
            if (done == 0) {
                // The end of the file came first.
                Seek(-int64_t{got}, Platform::Fs::SeekOrigin::kCurrent);
                return false;
            }
            got += done;
        }
        if (got == n) {
            return true;
        }
        Seek(-int64_t{got}, Platform::Fs::SeekOrigin::kCurrent);
    }
    return false;
}

bool CFileWin32::WriteAll(const void* buffer, uint32_t n) {
    if (!IsOpen()) {
        return false;
    }
    const uint32_t start = GetPosition();
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (int attempt = 0; attempt < kTransferAttempts; ++attempt) {
        uint32_t put = 0;
        uint32_t done = 0;
        while (put < n && m_Handle.Write(bytes + put, n - put, &done) && done > 0) {
            put += done;
        }
        if (put == n) {
            return true;
        }
        Seek(start, Platform::Fs::SeekOrigin::kBegin);
    }
    return false;
}

bool CFileWin32::Seek(int64_t offset, Platform::Fs::SeekOrigin origin) {
    uint64_t position = 0;
    return m_Handle.Seek(offset, origin, &position);
}

uint32_t CFileWin32::GetSize() const {
    uint64_t size = 0;
    if (!m_Handle.GetSize(&size) || size >= kInvalidSize) {
        return kInvalidSize;
    }
    return static_cast<uint32_t>(size);
}

uint32_t CFileWin32::GetPosition() {
    uint64_t position = 0;
    if (!m_Handle.Seek(0, Platform::Fs::SeekOrigin::kCurrent, &position)) {
        return 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(position, std::numeric_limits<uint32_t>::max()));
}

bool CFileWin32::Flush() {
    return m_Handle.Flush();
}

bool CNormalFile::Create(const std::string& path, bool truncate) {
    return m_File.Open(path, truncate);
}

int32_t CNormalFile::Load(const std::string& path) {
    m_File.Close();
    return m_File.OpenForReading(path) ? 1 : 0;
}

Platform::Fs::FoundOpen CNormalFile::LoadIfFound(const std::string& path) {
    m_File.Close();
    return m_File.OpenForReadingIfFound(path);
}

void CNormalFile::Close() {
    m_File.Close();
}

uint32_t CNormalFile::Read(void* buffer, uint32_t size, uint32_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    const uint64_t total = static_cast<uint64_t>(size) * count;
    if (total <= std::numeric_limits<uint32_t>::max() &&
        m_File.ReadAll(buffer, static_cast<uint32_t>(total))) {
        return count;
    }
    const uint64_t position = m_File.GetPosition();
    const uint32_t fileSize = m_File.GetSize();
    if (fileSize == kInvalidSize || position >= fileSize || position + total <= fileSize) {
        return 0;
    }
    const auto remaining = static_cast<uint32_t>(fileSize - position);
    return m_File.ReadAll(buffer, remaining) ? remaining / size : 0;
}

uint32_t CNormalFile::Write(const void* buffer, uint32_t size, uint32_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    const uint64_t total = static_cast<uint64_t>(size) * count;
    if (total > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    return m_File.WriteAll(buffer, static_cast<uint32_t>(total)) ? count : 0;
}

uint32_t CNormalFile::GetSize() {
    return m_File.GetSize();
}

bool CNormalFile::Seek(int32_t offset, int32_t origin) {
    if (origin < 0 || origin > 2) {
        return false;
    }
    return m_File.Seek(offset, static_cast<Platform::Fs::SeekOrigin>(origin));
}

uint32_t CNormalFile::GetPosition() {
    return m_File.GetPosition();
}

void CNormalFile::Rewind() {
    if (m_File.IsOpen()) {
        m_File.Seek(0, Platform::Fs::SeekOrigin::kBegin);
    }
}

bool CNormalFile::IsOpen() {
    return m_File.IsOpen();
}

bool CNormalFile::Flush() {
    return m_File.Flush();
}

} // namespace QuonGameSDK4th::Base::File
