// The part of a slot file a save screen shows, read without building the game data.
#include "engine/gamelibrary/talk/GameData.h"

#include "engine/base/file/NormalFile.h"
#include "engine/base/file/Zip.h"

#include <algorithm>
#include <cstring>

namespace QuonGameSDK4th::GameLibrary {
namespace {

// The archive's loading rules over an unpacked stream, keeping nothing: a value that runs past the end
// reads as zeros and leaves the position where it is; a string whose bytes run past the end is skipped as
// empty, after its length.
class CStreamWalk {
public:
    CStreamWalk(const unsigned char* data, uint32_t size) : m_Data(data), m_Size(size) {}

    void Read(void* value, uint32_t length) {
        if (length > m_Size - m_Position) {
            std::memset(value, 0, length);
            return;
        }
        std::memcpy(value, m_Data + m_Position, length);
        m_Position += length;
    }

    void SkipString() {
        uint32_t length = 0;
        Read(&length, sizeof(length));
        if (length <= m_Size - m_Position) {
            m_Position += length;
        }
    }

private:
    const unsigned char* m_Data;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

} // namespace

bool CGameData::PeekSaved(const std::string& file, int32_t* values, int count) {
    const int wanted = std::clamp(count, 0, kLocalSystemDataCount);
    std::fill(values, values + std::max(count, 0), 0);
    Base::File::CNormalFile disk;
    Base::File::CZip zip;
    if (disk.Load(file) != 1 || !zip.UnpackFile(disk)) {
        return false;
    }
    CStreamWalk walk(zip.GetUnpacked(), zip.GetUnpackedSize());
    unsigned char saved = 0;
    walk.Read(&saved, sizeof(saved));
    if (saved == 0) {
        return false;
    }
    // The comment, then the scenario and system string blocks.
    for (int i = 0; i < 1 + kLocalSenarioStringCount + kLocalSystemStringCount; ++i) {
        walk.SkipString();
    }
    for (int i = 0; i < wanted; ++i) {
        walk.Read(&values[i], sizeof(int32_t));
    }
    return true;
}

} // namespace QuonGameSDK4th::GameLibrary
