// What the fuzz targets share: the input as a file in a folder of their own, reading a file to its end, the
// input read front to back as values, and the check that stops a run.
#pragma once

#include "engine/base/file/File.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CorvelFuzz {

inline const CorvelTest::TempFolder& Folder() {
    static const CorvelTest::TempFolder folder;
    return folder;
}

// Removes the files in a folder, making the folder the first time. A target keeps the folders it writes into
// from run to run: a folder made anew is a new entry in the file layer's cache of folder listings, which the
// fuzzer takes for a leak, running the input again and scanning the whole heap.
inline void EmptyFolder(const std::filesystem::path& host) {
    std::filesystem::create_directories(host);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(host)) {
        if (!entry.is_directory()) {
            std::filesystem::remove(entry.path());
        }
    }
}

// Stops the run where an invariant fails, so the fuzzer keeps the input.
inline void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// Reads the input front to back; zeros and empty texts past the end.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    int32_t Int() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(Byte()) << (8 * i);
        }
        return static_cast<int32_t>(value);
    }
    std::string Text(size_t most) {
        const size_t length = std::min(most, m_Size - std::min(m_At, m_Size));
        std::string text(reinterpret_cast<const char*>(m_Data + m_At), length);
        m_At += length;
        return text;
    }
    // A text of 0 to 8 bytes, its length from the input.
    std::string ShortText() { return Text(Byte() % 9); }
    bool AtEnd() const { return m_At >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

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
