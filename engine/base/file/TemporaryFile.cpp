// Files written anew through a temporary.
#include "engine/base/file/TemporaryFile.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/NormalFile.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/Find.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace QuonGameSDK4th::Base::File {
namespace {

constexpr const char* kTemporary = ".tmp";
constexpr size_t kUniqueLetters = 6;

// The names of the temporaries this process is filling: a search for leftovers must not take them for the
// remains of a dead write.
std::mutex g_Lock;
std::set<std::string> g_Filling;

std::string NameOf(const std::string& path) {
    std::string folder, name;
    Auxiliary::SplitDirectory(path, &folder, &name);
    return name;
}

bool MakeTemporary(const std::string& path, std::string* temporary) {
    std::lock_guard lock(g_Lock);
    CFileWin32 file;
    if (!file.CreateUnique(path + kTemporary, temporary)) {
        return false;
    }
    g_Filling.insert(NameOf(*temporary));
    return true;
}

void DropTemporary(const std::string& temporary, bool renamed) {
    std::lock_guard lock(g_Lock);
    if (!renamed) {
        Platform::Fs::DeleteFile(temporary);
    }
    g_Filling.erase(NameOf(temporary));
}

bool PutOnDisk(const std::string& temporary) {
    CFileWin32 file;
    return file.Open(temporary, false) && file.Flush();
}

} // namespace

bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const std::string& temporary)>& write) {
    std::string temporary;
    if (!MakeTemporary(path, &temporary)) {
        return false;
    }
    const bool renamed = write(temporary) && PutOnDisk(temporary) &&
                         Platform::Fs::MoveFile(temporary, path, Platform::Fs::kMoveReplaceExisting);
    DropTemporary(temporary, renamed);
    if (!renamed || !Platform::Fs::FlushFolderOf(path)) {
        return false;
    }
    RemoveLeftovers(path);
    return true;
}

void RemoveLeftovers(const std::string& path) {
    RemoveLeftovers(std::vector<std::string>{path});
}

void RemoveLeftovers(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    std::string folder, name;
    Auxiliary::SplitDirectory(paths.front(), &folder, &name);
    const std::string unique(kUniqueLetters, '?');
    // A leftover of one of the paths matches its search, and has as many bytes as the search has characters.
    std::vector<std::string> searches;
    for (const std::string& path : paths) {
        searches.push_back(NameOf(path) + kTemporary + unique);
    }
    const std::string spelledFolder = paths.front().substr(0, paths.front().size() - name.size());
    std::lock_guard lock(g_Lock);
    Platform::Fs::CFindHandle search;
    Platform::Fs::FindData found;
    for (bool more = search.First(spelledFolder + "*" + kTemporary + unique, &found); more;
         more = search.Next(&found)) {
        const auto isLeftover = [&found](const std::string& leftover) {
            return found.name.size() == leftover.size() && Platform::Fs::MatchesPattern(found.name, leftover);
        };
        if (!found.isDirectory && !g_Filling.contains(found.name) &&
            std::any_of(searches.begin(), searches.end(), isLeftover)) {
            Platform::Fs::DeleteFile(folder.empty() ? found.name : folder + "\\" + found.name);
        }
    }
}

} // namespace QuonGameSDK4th::Base::File
