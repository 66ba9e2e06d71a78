// The window-change snapshot.
#include "game/app/TemporaryData.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "game/app/App.h"
#include "platform/fs/FileOperations.h"

#include <string>

using namespace QuonGameSDK4th::Base;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

// Writes up to two save files before a window change and reads them back afterwards. Both
// directions build the same two paths, so the files written are the ones read and then deleted.
// The story pointer decides whether the running game takes part, so both calls need the same
// answer to whether a story is current.
struct SnapshotFiles {
    std::string running;
    std::string selection;
};

SnapshotFiles SnapshotFileNames() {
    const std::string folder = Auxiliary::CollapseBackslashes(AppFrame::GetUserDataDirectory() + "\\save");
    return {Auxiliary::FormatString("%s\\save00.sav", folder.c_str()),
            Auxiliary::FormatString("%s\\save00s.sav", folder.c_str())};
}

void SaveLogged(CGameData& data, const std::string& file) {
    if (!data.Save(file, true)) {
        Auxiliary::ErrorPrint("window change: could not write %s", file.c_str());
    }
}

// A failed load would leave the game empty: the data in memory stays instead.
void LoadInto(CGameData& target, const std::string& file) {
    CGameData loaded;
    if (loaded.Load(file)) {
        target = loaded;
    } else {
        Auxiliary::ErrorPrint("window change: could not read %s; the game in memory is kept", file.c_str());
    }
}

} // namespace

void SaveTemporaryData(CApp& app, IStorySnapshot* story) {
    const SnapshotFiles files = SnapshotFileNames();
    if (story != nullptr) {
        // The talk state must be in the game data before SaveLogged writes it, or the file would
        // hold an older position.
        story->CopyTalkState();
        app.GetGameData().SetComment("");
        SaveLogged(app.GetGameData(), files.running);
    }
    SaveLogged(app.GetSelectionGameData(), files.selection);
}

void LoadTemporaryData(CApp& app, IStorySnapshot* story) {
    const SnapshotFiles files = SnapshotFileNames();
    // Without a story the running game was not written, and its absence is no failure.
    if (story != nullptr) {
        LoadInto(app.GetGameData(), files.running);
    }
    LoadInto(app.GetSelectionGameData(), files.selection);
    // The files go even when a load failed, so a snapshot is read at most once.
    Platform::Fs::DeleteFile(files.running);
    Platform::Fs::DeleteFile(files.selection);
    if (story != nullptr) {
        // This comes last because the story resumes from the position that LoadInto has just put
        // into the first game data.
        story->ResumeSavedPosition();
    }
}
