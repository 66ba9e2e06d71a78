// The replay gallery's list of replayable story scenes, by category, and the read test that unlocks them.
#pragma once

#include "engine/gamelibrary/talk/ScriptReadChecker.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayViewEntry {
    std::string thumbnail;
    // Read and kept; the gallery does not use it.
    std::string name;
    // The story step the replay starts at.
    int32_t step = 0;
    std::string scripts[3];
};

class CPlayViewList {
public:
    static constexpr int kCategoryCount = 8;

    // The list file the pack flags choose: the first pack alone, both, the second alone, neither.
    static const char* FileName(int32_t packFlags);

    // Clears, then reads the file in file order. A line whose first field is empty adds nothing, and neither
    // does one whose category lies outside 0..7. A missing file leaves every list empty.
    bool Load(const std::string& path);

    int GetEntryCount(int category) const;
    // Null outside the category's list.
    const PlayViewEntry* GetEntry(int category, int n) const;

    // One of the entry's scripts has played to its end; an empty name never counts.
    static bool IsUnlocked(const PlayViewEntry& entry,
                           const QuonGameSDK4th::GameLibrary::CScriptReadChecker& marks);

private:
    std::vector<PlayViewEntry> m_Lists[kCategoryCount];
};
