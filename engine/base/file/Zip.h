// The packed payload of pak entries and save files: zlib data, the unpacked size, a scramble of the first
// bytes.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::File {

class IFile;

class CZip {
public:
    CZip() = default;
    CZip(const CZip&) = delete;
    CZip& operator=(const CZip&) = delete;
    virtual ~CZip();

    // The bytes to pack (not copied, not owned); the previous packed output is released.
    void SetSource(const void* data, uint32_t size);
    // False without a source, for an empty one, for one above kMaxWholeSize (which no reader would take),
    // and when zlib or the allocation fails; the output is then released.
    bool Pack();
    const unsigned char* GetPacked() const { return m_Packed; }
    uint32_t GetPackedSize() const { return m_PackedSize; }

    // Resets the unpack side and sets the payload to unpack (not owned); always true.
    bool SetPacked(void* blob, uint32_t size);
    // Takes the scramble off the payload in place, then unpacks it; the payload is used up and forgotten
    // either way. False, with no output, for a payload shorter than its 4-byte size field, a stored size
    // above kMaxWholeSize or above what its zlib data could hold, damaged zlib data, or a result whose length
    // differs from the stored size.
    bool Unpack();
    // The whole of a file just opened, as the payload, unpacked as above; also false for an empty file, one
    // above kMaxWholeSize, or a short read.
    bool UnpackFile(IFile& file);
    unsigned char* GetUnpacked() { return m_Unpacked; }
    uint32_t GetUnpackedSize() const { return m_UnpackedSize; }

    // Releases the unpacked output and forgets the payload.
    void Reset();

private:
    void _ReleasePacked();

    const unsigned char* m_Source = nullptr;
    unsigned char* m_Blob = nullptr;
    uint32_t m_SourceSize = 0;
    uint32_t m_BlobSize = 0;
    unsigned char* m_Packed = nullptr;
    unsigned char* m_Unpacked = nullptr;
    uint32_t m_PackedSize = 0;
    uint32_t m_UnpackedSize = 0;
};

} // namespace QuonGameSDK4th::Base::File
