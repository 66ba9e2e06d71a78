// Lists in the talk save streams.
#include "engine/gamelibrary/talk/SaveList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

namespace {

constexpr uint32_t kListFloor = 1000;
constexpr size_t kLengthBytes = sizeof(uint32_t);
constexpr size_t kEmptyRunMost = 256;

// How many texts from the first, at most kEmptyRunMost, are empty (storing), or read as empty from zero
// lengths or from past the stream's end (loading).
size_t EmptyRun(Base::File::IArchive& archive, const std::string* texts, size_t count) {
    const size_t most = std::min(count, kEmptyRunMost);
    size_t run = 0;
    if (archive.IsStoring()) {
        while (run < most && texts[run].empty()) {
            ++run;
        }
        return run;
    }
    const std::vector<unsigned char>& buffer = archive.GetBuffer();
    const size_t position = archive.GetPosition();
    const size_t remaining = position < buffer.size() ? buffer.size() - position : 0;
    // Past the end every length reads as zero and the position stays.
    if (remaining < kLengthBytes) {
        return most;
    }
    while (run < most && (run + 1) * kLengthBytes <= remaining) {
        uint32_t length = 0;
        std::memcpy(&length, buffer.data() + position + run * kLengthBytes, kLengthBytes);
        if (length != 0) {
            break;
        }
        ++run;
    }
    return run;
}

} // namespace

uint32_t LimitListCount(Base::File::IArchive& archive, int32_t count, uint32_t minimumBytes) {
    if (count <= 0) {
        return 0;
    }
    const size_t size = archive.GetBuffer().size();
    const uint32_t position = archive.GetPosition();
    const size_t remaining = position < size ? size - position : 0;
    const size_t limit = std::max<size_t>(remaining / std::max<uint32_t>(minimumBytes, 1), kListFloor);
    return static_cast<uint32_t>(std::min<size_t>(static_cast<uint32_t>(count), limit));
}

void SerializeTexts(Base::File::IArchive& archive, std::string* texts, size_t count) {
    uint32_t lengths[kEmptyRunMost] = {};
    size_t at = 0;
    while (at < count) {
        const size_t run = EmptyRun(archive, texts + at, count - at);
        if (run == 0) {
            archive.Serialize(texts[at]);
            ++at;
            continue;
        }
        archive.SerializeBytes(lengths, static_cast<uint32_t>(run * kLengthBytes));
        if (archive.IsLoading()) {
            std::for_each(texts + at, texts + at + run, [](std::string& text) { text.clear(); });
        }
        at += run;
    }
}

} // namespace QuonGameSDK4th::GameLibrary
