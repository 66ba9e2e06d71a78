// Case-insensitive lookup of names in host folders, over a cache of folder listings.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace Platform::Fs {

// The entry of hostFolder whose name equals name when ASCII letters are compared without case; an entry
// spelt exactly as asked wins over the others, then the first in byte order. False when the folder cannot
// be read or holds no such entry. A listing is read again whenever the folder has changed since.
bool FindEntryName(const std::string& hostFolder, std::string_view name, std::string* actual);

// FindEntryName for a caller that has just taken the folder's lstat: a folder that is no link needs no
// second look at the disk.
bool FindEntryName(const std::string& hostFolder, const struct stat& folderLstat, std::string_view name,
                   std::string* actual);

// The names of a folder's entries as they are on disk, in byte order, without "." and "..".
bool ListFolder(const std::string& hostFolder, std::vector<std::string>* names);

// Drops the cached listing of the folder that holds hostPath, so that an entry this process has just
// made, removed or renamed there is seen by the next lookup.
void ForgetFolderOf(const std::string& hostPath);

// While one lives, path lookups on its thread take a folder, once seen in the scope, as it was then: a name
// its listing lacks is missing without a look at the disk (a listing read within a tick of the folder's last
// change is still read again before a miss is believed). For many lookups in one folder at one moment, such
// as the side files of a page of pictures; an entry this process makes there meanwhile is seen.
class CFolderSnapshotScope {
public:
    CFolderSnapshotScope();
    CFolderSnapshotScope(const CFolderSnapshotScope&) = delete;
    CFolderSnapshotScope& operator=(const CFolderSnapshotScope&) = delete;
    ~CFolderSnapshotScope();

    // The innermost scope of this thread, or null.
    static CFolderSnapshotScope* Current();
    // The folder's lstat as first seen in the scope; null for a folder not seen yet.
    const struct stat* Find(const std::string& hostFolder) const;
    // Kept only for a folder that is no link.
    void Keep(const std::string& hostFolder, const struct stat& folderLstat);
    // Every scope of this thread forgets its folders: this process changed one of them.
    static void ForgetAll();

private:
    CFolderSnapshotScope* m_Outer;
    std::unordered_map<std::string, struct stat> m_Folders;
};

// ASCII letters folded to lower case; every other byte as it is.
std::string FoldCase(std::string_view name);

} // namespace Platform::Fs
