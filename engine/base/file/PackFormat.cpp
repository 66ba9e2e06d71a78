// The scramble of payloads and the name key of pak entries.
#include "engine/base/file/PackFormat.h"

#include <cstring>

namespace QuonGameSDK4th::Base::File {

void ScramblePayload(unsigned char* payload, uint32_t length) {
    auto key = static_cast<unsigned char>((length >> kScrambleLengthShift) + kScrambleKeyAddend);
    for (uint32_t i = 0; i < length && i < kScrambleByteCount; ++i) {
        payload[i] ^= key;
        key = static_cast<unsigned char>(key << kScrambleKeyShift);
    }
}

uint32_t PakNameKey(std::string_view storedName) {
    uint32_t key = 0;
    for (const char c : storedName) {
        if (c == '\0') {
            break;
        }
        key += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return key;
}

PakEntryRecord DecodePakEntry(const unsigned char* nameAndNumbers, uint32_t nameLength) {
    PakEntryRecord record;
    const auto* name = reinterpret_cast<const char*>(nameAndNumbers);
    record.storedName = std::string_view(name, ::strnlen(name, nameLength));
    const uint32_t key = PakNameKey(record.storedName);
    record.offset = ReadLittleEndian32(nameAndNumbers + nameLength) ^ key;
    record.size = ReadLittleEndian32(nameAndNumbers + nameLength + 4) ^ key;
    return record;
}

DirectoryWalk WalkPakDirectory(const unsigned char* directory, uint32_t directorySize,
                               const std::function<bool(const PakEntryRecord&)>& visit) {
    uint32_t position = 0;
    for (;;) {
        if (directorySize - position < 4) {
            return DirectoryWalk::kDamaged;
        }
        const uint32_t nameLength = ReadLittleEndian32(directory + position);
        position += 4;
        if (nameLength == 0) {
            return DirectoryWalk::kEnded;
        }
        if (nameLength > kMaxDirectoryEntryName || directorySize - position < nameLength + 8) {
            return DirectoryWalk::kDamaged;
        }
        if (visit(DecodePakEntry(directory + position, nameLength))) {
            return DirectoryWalk::kStopped;
        }
        position += nameLength + 8;
    }
}

} // namespace QuonGameSDK4th::Base::File
