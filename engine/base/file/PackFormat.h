// Constants of the packed payload and of both pak layouts, shared by the engine and tools/pakmaker.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace QuonGameSDK4th::Base::File {

// The leading bytes of every payload are XOR-ed with a key that starts at
// ((payload length >> kScrambleLengthShift) + kScrambleKeyAddend) mod 256 and is shifted left by
// kScrambleKeyShift after each byte, for the first kScrambleByteCount bytes.
constexpr uint32_t kScrambleLengthShift = 3;
constexpr uint32_t kScrambleKeyAddend = 0xA7;
constexpr uint32_t kScrambleKeyShift = 1;
constexpr uint32_t kScrambleByteCount = 8;

// Applies the scramble to a payload, or takes it off again: the operation is its own inverse.
void ScramblePayload(unsigned char* payload, uint32_t length);

constexpr std::string_view kDirectoryPakMagic = "QUONPACK4A";
constexpr std::string_view kSingleFilePakMagic = "QUONPACK4S";
constexpr uint32_t kPakMagicSize = 10;
constexpr uint32_t kPakHeaderSize = kPakMagicSize + 4;

// Longest stored name, with its terminating zero: in a directory pak, and in a single-file pak (whose
// name and the two coded numbers after it fit in 256 bytes).
constexpr uint32_t kMaxDirectoryEntryName = 252;
constexpr uint32_t kMaxSingleFileName = 256 - 8;

// The key XOR-ed onto an entry's offset and size: the sum of the stored name's bytes up to its first zero,
// each taken as a signed byte.
uint32_t PakNameKey(std::string_view storedName);

// One entry as a pak stores it: the name up to its zero (a view into the pak's bytes), the payload's place
// with the name key taken off.
struct PakEntryRecord {
    std::string_view storedName;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Decodes a stored name of nameLength bytes (its zero included) and the two coded numbers after it.
PakEntryRecord DecodePakEntry(const unsigned char* nameAndNumbers, uint32_t nameLength);

enum class DirectoryWalk {
    kStopped, // visit asked to stop
    kEnded,   // the terminating zero length was reached
    kDamaged, // the block ended without it, or a name was too long for the block or for the layout
};

// Walks the D bytes of a directory pak's directory, never reading outside them; visit returns true to stop.
DirectoryWalk WalkPakDirectory(const unsigned char* directory, uint32_t directorySize,
                               const std::function<bool(const PakEntryRecord&)>& visit);

// Every number of both layouts is 32-bit little-endian.
inline uint32_t ReadLittleEndian32(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
inline void WriteLittleEndian32(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

} // namespace QuonGameSDK4th::Base::File
