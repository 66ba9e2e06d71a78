// The part of a slot file a save screen shows, read without building the game data.
#include "engine/gamelibrary/talk/GameData.h"

#include "engine/base/file/NormalFile.h"
#include "engine/base/file/Zip.h"

#include <algorithm>
#include <cstring>

namespace QuonGameSDK4th::GameLibrary {
namespace {

// The archive's loading rules over an unpacked stream, keeping nothing: a value that runs past the end
// reads as zeros and leaves the position where it is; a string whose bytes run past the end reads as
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

    // Once fewer than four bytes are left no length reads and the position stays, so the rest are empty.
    void SkipStrings(int count) {
        constexpr uint32_t kRun = 8 * sizeof(uint32_t);
        while (count > 0 && m_Size - m_Position >= sizeof(uint32_t)) {
            // Empty strings, the usual case, go eight at a time.
            uint64_t run[4];
            if (count >= 8 && m_Size - m_Position >= kRun) {
                std::memcpy(run, m_Data + m_Position, kRun);
                if ((run[0] | run[1] | run[2] | run[3]) == 0) {
                    m_Position += kRun;
                    count -= 8;
                    continue;
                }
            }
            uint32_t length;
            std::memcpy(&length, m_Data + m_Position, sizeof(length));
            m_Position += sizeof(length);
            if (length <= m_Size - m_Position) {
                m_Position += length;
            }
            --count;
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
    walk.SkipStrings(1 + kLocalSenarioStringCount + kLocalSystemStringCount); // the comment and two blocks
    for (int i = 0; i < wanted; ++i) {
        walk.Read(&values[i], sizeof(int32_t));
    }
    return true;
}

} // namespace QuonGameSDK4th::GameLibrary
