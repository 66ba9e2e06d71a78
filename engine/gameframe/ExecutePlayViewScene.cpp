// The scene-replay gallery of the script frame.
#include "engine/gameframe/ExecutePlayViewScene.h"

#include "engine/gameframe/GameFrameWithScript.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Supplies the gallery with replay entries out of the frame's settings data: their count for a
// category, and for each entry its two picture names and whether it was viewed.
int CExecutePlayViewScene::_EntryCount(int category) const {
    return GetOwner()->GetConfigData().GetPlayViewEntryCount(category);
}

bool CExecutePlayViewScene::_GetEntry(int category, int n, Entry* entry) const {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    const GameLibrary::CConfigData::PlayViewEntry* found = config.GetPlayViewEntry(category, n);
    if (found == nullptr) {
        // An entry that is not found leaves *entry untouched.
        return false;
    }
    entry->thumbnail = found->texts[0];
    entry->hover = found->texts[1];
    // Looked up by the entry's own number, not by its position n.
    entry->unlocked = config.IsPlayViewed(found->number);
    return true;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
