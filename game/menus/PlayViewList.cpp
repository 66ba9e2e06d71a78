// The replay list file and the unlock test.
#include "game/menus/PlayViewList.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/gamelibrary/talk/PackFlags.h"

using QuonGameSDK4th::GameLibrary::CScriptReadChecker;

namespace {

// Fields requested per line; Load uses the first seven, 0 to 6.
constexpr int kFieldCount = 10;

} // namespace

// With both flags set the second pack's folder wins, under the plain file name; the second flag
// alone selects the _2 variant there.
const char* CPlayViewList::FileName(int32_t packFlags) {
    const bool first = (packFlags & QuonGameSDK4th::GameLibrary::kPackSys1) != 0;
    const bool second = (packFlags & QuonGameSDK4th::GameLibrary::kPackSys2) != 0;
    if (first) {
        return second ? "sys_2\\cfg\\play_view2.ini" : "sys_1\\cfg\\play_view2.ini";
    }
    return second ? "sys_2\\cfg\\play_view2_2.ini" : "cfg\\play_view2.ini";
}

// The lists are emptied before the file is opened, so a failed load leaves no entries. Reloading
// also invalidates pointers handed out by GetEntry.
bool CPlayViewList::Load(const std::string& path) {
    for (std::vector<PlayViewEntry>& list : m_Lists) {
        list.clear();
    }
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[kFieldCount];
    while (reader.ReadLine(fields, kFieldCount)) {
        if (fields[0].empty()) {
            continue;
        }
        const int32_t category = QuonGameSDK4th::Base::Auxiliary::StringToInt(fields[0]);
        // The category indexes m_Lists directly, so a line outside the range is dropped without
        // ending the load.
        if (category < 0 || category >= kCategoryCount) {
            continue;
        }
        PlayViewEntry& entry = m_Lists[category].emplace_back();
        entry.thumbnail = fields[1];
        entry.name = fields[2];
        entry.step = QuonGameSDK4th::Base::Auxiliary::StringToInt(fields[3]);
        for (int i = 0; i < 3; ++i) {
            entry.scripts[i] = fields[4 + i];
        }
    }
    return true;
}

int CPlayViewList::GetEntryCount(int category) const {
    return category >= 0 && category < kCategoryCount ? static_cast<int>(m_Lists[category].size()) : 0;
}

// An unknown category counts zero entries, so this one test covers both arguments before the
// indexing.
const PlayViewEntry* CPlayViewList::GetEntry(int category, int n) const {
    if (n < 0 || n >= GetEntryCount(category)) {
        return nullptr;
    }
    return &m_Lists[category][static_cast<size_t>(n)];
}

// One script marked under the end key is enough. Empty slots are skipped, so an entry naming no
// scripts stays locked.
bool CPlayViewList::IsUnlocked(const PlayViewEntry& entry, const CScriptReadChecker& marks) {
    for (const std::string& script : entry.scripts) {
        if (!script.empty() && marks.IsRead(CScriptReadChecker::kEndKey, script)) {
            return true;
        }
    }
    return false;
}
