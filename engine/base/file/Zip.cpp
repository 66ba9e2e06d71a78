// Packing and unpacking with zlib's one-call functions.
#include "engine/base/file/Zip.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/file/File.h"
#include "engine/base/file/PackFormat.h"

#include <zlib.h>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr uint32_t kSizeFieldBytes = 4;
constexpr int kPackLevel = 9;
constexpr uint64_t kMostDeflateRatio = 1032;

} // namespace

CZip::~CZip() {
    _ReleasePacked();
    Reset();
}

void CZip::SetSource(const void* data, uint32_t size) {
    _ReleasePacked();
    m_Source = static_cast<const unsigned char*>(data);
    m_SourceSize = size;
}

bool CZip::Pack() {
    _ReleasePacked();
    if (m_Source == nullptr || m_SourceSize == 0 || m_SourceSize > kMaxWholeSize) {
        return false;
    }
    const uLong bound = ::compressBound(m_SourceSize);
    m_Packed = static_cast<unsigned char*>(Allocator::MemAlloc(bound + kSizeFieldBytes));
    if (m_Packed == nullptr) {
        return false;
    }
    uLongf streamLength = bound;
    if (::compress2(m_Packed, &streamLength, m_Source, m_SourceSize, kPackLevel) != Z_OK) {
        _ReleasePacked();
        return false;
    }
    WriteLittleEndian32(m_Packed + streamLength, m_SourceSize);
    m_PackedSize = static_cast<uint32_t>(streamLength) + kSizeFieldBytes;
    ScramblePayload(m_Packed, m_PackedSize);
    return true;
}

bool CZip::SetPacked(void* blob, uint32_t size) {
    Reset();
    m_Blob = static_cast<unsigned char*>(blob);
    m_BlobSize = size;
    return true;
}

bool CZip::Unpack() {
    Allocator::MemFree(m_Unpacked);
    m_Unpacked = nullptr;
    m_UnpackedSize = 0;
    unsigned char* blob = m_Blob;
    const uint32_t blobSize = m_BlobSize;
    m_Blob = nullptr;
    m_BlobSize = 0;
    if (blob == nullptr || blobSize < kSizeFieldBytes) {
        return false;
    }
    ScramblePayload(blob, blobSize);
    const uint32_t stored = ReadLittleEndian32(blob + blobSize - kSizeFieldBytes);
    // Deflate packs at most 1032 bytes into one, so a larger claim is damage; refusing it here spares the
    // allocation of a block that could never be filled.
    const uint64_t mostPossible = static_cast<uint64_t>(blobSize - kSizeFieldBytes) * kMostDeflateRatio;
    if (stored > kMaxWholeSize || stored > mostPossible) {
        return false;
    }
    m_Unpacked = static_cast<unsigned char*>(Allocator::MemAlloc(static_cast<size_t>(stored) + 1));
    if (m_Unpacked == nullptr) {
        return false;
    }
    uLongf length = stored;
    if (::uncompress(m_Unpacked, &length, blob, blobSize - kSizeFieldBytes) != Z_OK || length != stored) {
        Allocator::MemFree(m_Unpacked);
        m_Unpacked = nullptr;
        return false;
    }
    m_UnpackedSize = stored;
    return true;
}

bool CZip::UnpackFile(IFile& file) {
    const uint32_t size = file.GetSize();
    if (size == 0 || size > kMaxWholeSize) {
        Reset();
        return false;
    }
    void* payload = Allocator::MemAlloc(size);
    const bool unpacked =
        payload != nullptr && file.Read(payload, size, 1) == 1 && SetPacked(payload, size) && Unpack();
    Allocator::MemFree(payload);
    if (!unpacked) {
        Reset();
    }
    return unpacked;
}

void CZip::Reset() {
    Allocator::MemFree(m_Unpacked);
    m_Unpacked = nullptr;
    m_UnpackedSize = 0;
    m_Blob = nullptr;
    m_BlobSize = 0;
}

void CZip::_ReleasePacked() {
    Allocator::MemFree(m_Packed);
    m_Packed = nullptr;
    m_PackedSize = 0;
}

} // namespace QuonGameSDK4th::Base::File
