// Packing with zlib's one-call function, unpacking with one call of its inflate.
#include "engine/base/file/Zip.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/file/Adler32.h"
#include "engine/base/file/File.h"
#include "engine/base/file/PackFormat.h"

#include <zlib.h>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr uint32_t kSizeFieldBytes = 4;
constexpr int kPackLevel = 9;
constexpr uint64_t kMostDeflateRatio = 1032;
constexpr uint32_t kChecksumBytes = 4;

// Unpacks a whole zlib stream of exactly size bytes, with uncompress's verdict on every stream; its
// checksum is tested by our own sum rather than zlib's, which adds one byte after another.
bool InflateWhole(unsigned char* out, uint32_t size, unsigned char* stream, uint32_t streamSize) {
    z_stream inflater{};
    if (::inflateInit(&inflater) != Z_OK) {
        return false;
    }
    ::inflateValidate(&inflater, 0);
    inflater.next_in = stream;
    inflater.avail_in = streamSize;
    inflater.next_out = out;
    inflater.avail_out = size;
    // Z_FINISH: the stream ends in this one call or not at all, and zlib keeps no window.
    const int result = ::inflate(&inflater, Z_FINISH);
    const bool whole = result == Z_STREAM_END && inflater.total_out == size;
    const unsigned char* end = inflater.next_in;
    ::inflateEnd(&inflater);
    if (!whole) {
        return false;
    }
    // An ended stream was read up to and with its big-endian checksum.
    const unsigned char* checksum = end - kChecksumBytes;
    return (uint32_t{checksum[0]} << 24 | uint32_t{checksum[1]} << 16 | uint32_t{checksum[2]} << 8 |
            checksum[3]) == Adler32(out, size);
}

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
    if (!InflateWhole(m_Unpacked, stored, blob, blobSize - kSizeFieldBytes)) {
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
