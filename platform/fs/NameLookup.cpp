// Folder listings cached by folder identity and checked against the folder's change time on every use.
#include "platform/fs/NameLookup.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unordered_map>
#include <utility>

namespace Platform::Fs {
namespace {

// A listing read less than this long after the folder last changed may miss an entry made within the
// same tick of the file system's clock; a miss in it reads the folder again. File systems known to take
// their times from the kernel's coarse clock to the nanosecond need only wait for that clock's next tick.
constexpr int64_t kRacyNanoseconds = 1'000'000'000;
// More folders than this and the cache starts over.
constexpr size_t kMaxFolders = 4096;

struct FolderKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderKey&) const = default;
};

struct FolderKeyHash {
    size_t operator()(const FolderKey& key) const {
        return std::hash<uint64_t>()(static_cast<uint64_t>(key.inode) * 31 +
                                     static_cast<uint64_t>(key.device));
    }
};

struct Listing {
    int64_t changed = 0; // the folder's modification time when it was read, in ns
    bool racy = false;   // a change made after the read may have left that time as it was
    std::vector<std::pair<std::string, std::string>> entries; // {folded name, name}, sorted
};

int64_t ToNanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

int64_t Now(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return ToNanoseconds(now);
}

// Whether the folder's times are the kernel's coarse clock, kept to the nanosecond: a change made once that
// clock is past the folder's time then gives the folder a later time. Whole seconds are taken for a file
// system that keeps no more (the ext2 family shares its magic number with ext4).
bool StampsEveryTick(DIR* folder, int64_t changed) {
    struct statfs system {};
    if (changed % 1'000'000'000 == 0 || ::fstatfs(::dirfd(folder), &system) != 0) {
        return false;
    }
    switch (system.f_type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool ReadListing(const std::string& hostFolder, int64_t changed, Listing* listing) {
    DIR* folder = ::opendir(hostFolder.c_str());
    if (folder == nullptr) {
        return false;
    }
    // The clock is read before the first entry: a change this read misses comes after it.
    listing->changed = changed;
    listing->racy = StampsEveryTick(folder, changed) ? Now(CLOCK_REALTIME_COARSE) <= changed
                                                     : Now(CLOCK_REALTIME) - changed < kRacyNanoseconds;
    listing->entries.clear();
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        listing->entries.emplace_back(FoldCase(name), std::string(name));
    }
    ::closedir(folder);
    std::sort(listing->entries.begin(), listing->entries.end());
    return true;
}

class CListingCache {
public:
    // Runs use on the folder's current listing under the cache's lock; false when the folder cannot be read
    // or use is not satisfied. A cached listing that may have missed an entry is read again before a miss
    // is believed, or before it is used at all when every name counts.
    template <class Use>
    bool With(const std::string& hostFolder, bool everyNameCounts, Use use) {
        struct stat info {};
        if (::stat(hostFolder.c_str(), &info) != 0) {
            return false;
        }
        return WithInfo(hostFolder, info, everyNameCounts, use);
    }

    // With over the folder's stat already taken.
    template <class Use>
    bool WithInfo(const std::string& hostFolder, const struct stat& info, bool everyNameCounts, Use use) {
        if (!S_ISDIR(info.st_mode)) {
            return false;
        }
        const FolderKey key{info.st_dev, info.st_ino};
        const int64_t changed = ToNanoseconds(info.st_mtim);
        std::lock_guard<std::mutex> hold(m_Lock);
        auto found = m_Folders.find(key);
        // A listing read in this call is as fresh as a second read would be.
        bool readNow = true;
        if (found == m_Folders.end() || found->second.changed != changed) {
            if (m_Folders.size() >= kMaxFolders) {
                m_Folders.clear();
            }
            Listing fresh;
            if (!ReadListing(hostFolder, changed, &fresh)) {
                return false;
            }
            found = m_Folders.insert_or_assign(key, std::move(fresh)).first;
        } else if (everyNameCounts && found->second.racy) {
            if (!ReadListing(hostFolder, changed, &found->second)) {
                m_Folders.erase(found);
                return false;
            }
        } else {
            readNow = false;
        }
        if (use(found->second)) {
            return true;
        }
        if (readNow || !found->second.racy) {
            return false;
        }
        if (!ReadListing(hostFolder, changed, &found->second)) {
            m_Folders.erase(found);
            return false;
        }
        return use(found->second);
    }

    void Forget(const std::string& hostFolder) {
        struct stat info {};
        if (::stat(hostFolder.c_str(), &info) != 0) {
            return;
        }
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Folders.erase(FolderKey{info.st_dev, info.st_ino});
    }

private:
    std::mutex m_Lock;
    std::unordered_map<FolderKey, Listing, FolderKeyHash> m_Folders;
};

CListingCache& Cache() {
    static CListingCache cache;
    return cache;
}

} // namespace

std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

namespace {

// The cache's use for a case-insensitive lookup of name.
auto EntryLookup(const std::string& folded, std::string_view name, std::string* actual) {
    return [&folded, name, actual](const Listing& listing) {
        const auto first = std::lower_bound(listing.entries.begin(), listing.entries.end(),
                                            std::make_pair(folded, std::string()));
        if (first == listing.entries.end() || first->first != folded) {
            return false;
        }
        auto chosen = first;
        for (auto it = first; it != listing.entries.end() && it->first == folded; ++it) {
            if (it->second == name) {
                chosen = it;
                break;
            }
        }
        *actual = chosen->second;
        return true;
    };
}

} // namespace

bool FindEntryName(const std::string& hostFolder, std::string_view name, std::string* actual) {
    const std::string folded = FoldCase(name);
    return Cache().With(hostFolder, false, EntryLookup(folded, name, actual));
}

bool FindEntryName(const std::string& hostFolder, const struct stat& folderLstat, std::string_view name,
                   std::string* actual) {
    if (S_ISLNK(folderLstat.st_mode)) {
        return FindEntryName(hostFolder, name, actual);
    }
    const std::string folded = FoldCase(name);
    return Cache().WithInfo(hostFolder, folderLstat, false, EntryLookup(folded, name, actual));
}

bool ListFolder(const std::string& hostFolder, std::vector<std::string>* names) {
    names->clear();
    return Cache().With(hostFolder, true, [&](const Listing& listing) {
        for (const auto& entry : listing.entries) {
            names->push_back(entry.second);
        }
        std::sort(names->begin(), names->end());
        return true;
    });
}

namespace {

thread_local CFolderSnapshotScope* t_Snapshot = nullptr;

} // namespace

CFolderSnapshotScope::CFolderSnapshotScope() : m_Outer(t_Snapshot) {
    t_Snapshot = this;
}

CFolderSnapshotScope::~CFolderSnapshotScope() {
    t_Snapshot = m_Outer;
}

CFolderSnapshotScope* CFolderSnapshotScope::Current() {
    return t_Snapshot;
}

const struct stat* CFolderSnapshotScope::Find(const std::string& hostFolder) const {
    const auto found = m_Folders.find(hostFolder);
    return found != m_Folders.end() ? &found->second : nullptr;
}

void CFolderSnapshotScope::Keep(const std::string& hostFolder, const struct stat& folderLstat) {
    if (S_ISDIR(folderLstat.st_mode)) {
        m_Folders.emplace(hostFolder, folderLstat);
    }
}

void CFolderSnapshotScope::ForgetAll() {
    for (CFolderSnapshotScope* scope = t_Snapshot; scope != nullptr; scope = scope->m_Outer) {
        scope->m_Folders.clear();
    }
}

void ForgetFolderOf(const std::string& hostPath) {
    // The folder may be kept under another spelling.
    CFolderSnapshotScope::ForgetAll();
    std::string_view path = hostPath;
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        Cache().Forget(".");
    } else {
        Cache().Forget(slash == 0 ? std::string("/") : std::string(path.substr(0, slash)));
    }
}

} // namespace Platform::Fs
