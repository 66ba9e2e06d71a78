// What the fuzz targets share: the input as a file in a folder of their own, and reading a file to its end.
#pragma once

#include "engine/base/file/File.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CorvelFuzz {

inline const CorvelTest::TempFolder& Folder() {
    static const CorvelTest::TempFolder folder;
    return folder;
}

inline std::string AsString(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads an open file in uneven steps, then seeks about and reads again; every answer must stay in bounds.
inline void ReadToTheEnd(QuonGameSDK4th::Base::File::IFile& file) {
    const uint32_t size = file.GetSize();
    std::vector<char> buffer(64 * 7);
    uint32_t total = 0;
    while (uint32_t items = file.Read(buffer.data(), 7, 64)) {
        if (items > 64) {
            __builtin_trap();
        }
        total += items * 7;
    }
    if (total > size || file.GetPosition() != size) {
        __builtin_trap();
    }
    for (const auto& [offset, origin] : {std::pair{-5, 2}, {3, 0}, {-2, 1}, {1, 2}, {-1, 0}}) {
        file.Seek(offset, origin);
        file.Read(buffer.data(), 1, 16);
    }
}

} // namespace CorvelFuzz
