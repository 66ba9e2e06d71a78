// Windows paths of the engine to and from host paths.
#include "platform/fs/PathMapping.h"

#include "platform/fs/NameLookup.h"
#include "platform/text/ShiftJis.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Fs {
namespace {

using Text::IsLeadByte;

constexpr size_t kMaxPath = 260;

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && !IsLeadByte(static_cast<unsigned char>(path[0]));
}

// Splits at single-byte separators, never inside a double-byte character.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
        } else if (c == '\\' || c == '/') {
            if (i > start) {
                parts.emplace_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    if (path.size() > start) {
        parts.emplace_back(path.substr(start));
    }
    return parts;
}

bool EndsWithSeparator(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    const char last = path.back();
    if (last != '\\' && last != '/') {
        return false;
    }
    // The byte may be the trail of a double-byte character.
    size_t i = 0;
    while (i + 1 < path.size()) {
        i += IsLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1;
    }
    return i == path.size() - 1;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The first count names joined with '/'.
std::string JoinNames(const std::vector<std::string>& names, size_t count) {
    std::string joined;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            joined.push_back('/');
        }
        joined += names[i];
    }
    return joined;
}

} // namespace

bool ResolveHostPath(std::string_view windowsPath, std::string* host) {
    std::optional<struct stat> unused;
    return ResolveHostPath(windowsPath, host, &unused);
}

namespace {

// The host path as the caller spelt it: "/" or nothing for its root, rootLength long, then the names in
// UTF-8 joined with '/'. False for another drive.
bool SpellHostPath(std::string_view windowsPath, std::string* host, size_t* rootLength) {
    host->clear();
    std::string_view rest = windowsPath;
    if (HasDrive(rest)) {
        const char drive = static_cast<char>(rest[0] & ~0x20);
        if (drive != kHostDrive) {
            return false;
        }
        rest.remove_prefix(2);
        host->push_back('/');
    } else if (!rest.empty() && IsSeparator(rest[0])) {
        host->push_back('/');
    }
    *rootLength = host->size();
    // Plain ASCII, nearly every path, is its own spelling and has no double-byte character to split in.
    host->reserve(host->size() + rest.size());
    bool separated = false;
    bool plain = true;
    for (const char c : rest) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            plain = false;
            break;
        }
        if (IsSeparator(c)) {
            separated = host->size() > *rootLength;
        } else {
            if (separated) {
                host->push_back('/');
                separated = false;
            }
            host->push_back(c);
        }
    }
    if (plain) {
        return true;
    }
    host->resize(*rootLength);
    for (const std::string& part : SplitComponents(rest)) {
        if (host->size() > *rootLength) {
            host->push_back('/');
        }
        *host += Text::ShiftJisToUtf8(part);
    }
    return true;
}

// The names of a spelt host path, after its root; a converted name never holds '/'.
std::vector<std::string> HostNames(const std::string& host, size_t rootLength) {
    std::vector<std::string> names;
    size_t start = rootLength;
    while (start < host.size()) {
        const size_t slash = std::min(host.find('/', start), host.size());
        names.push_back(host.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

// Where the last name of a spelt host path starts, and whether it is a name of its own ("." and ".." are
// not).
struct LastName {
    size_t start = 0;
    bool plain = false;
};

LastName FindLastName(const std::string& host, size_t rootLength) {
    const size_t slash = host.rfind('/');
    LastName last;
    last.start = slash == std::string::npos ? 0 : std::max(slash + 1, rootLength);
    const std::string_view name = std::string_view(host).substr(last.start);
    last.plain = !name.empty() && name != "." && name != "..";
    return last;
}

// Whether the name's folder, as this thread's snapshot scope saw it, does not hold the name: then it is
// missing as spelt and in any other case. With look, a folder not seen yet in the scope is looked at now
// (its lstat given back in folderLstat, when found): lookups in a scope are nearly all misses, which the
// folder's listing settles with one look at the disk instead of two.
bool SnapshotLacks(const std::string& host, size_t rootLength, const LastName& last, bool look = false,
                   std::optional<struct stat>* folderLstat = nullptr) {
    CFolderSnapshotScope* snapshot = CFolderSnapshotScope::Current();
    if (snapshot == nullptr || last.start <= rootLength || !last.plain) {
        return false;
    }
    const std::string folder = host.substr(0, last.start - 1);
    const struct stat* seen = snapshot->Find(folder);
    if (seen == nullptr && look) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) == 0) {
            *folderLstat = info;
            snapshot->Keep(folder, info);
            seen = snapshot->Find(folder);
        }
    }
    std::string actual;
    return seen != nullptr &&
           !FindEntryName(folder, *seen, std::string_view(host).substr(last.start), &actual);
}

} // namespace

std::string SpelledHostPath(std::string_view windowsPath) {
    std::string host;
    size_t rootLength = 0;
    return SpellHostPath(windowsPath, &host, &rootLength) ? host : std::string();
}

bool SpellUnlessMissing(std::string_view windowsPath, std::string* host) {
    size_t rootLength = 0;
    return SpellHostPath(windowsPath, host, &rootLength) && !host->empty() &&
           !SnapshotLacks(*host, rootLength, FindLastName(*host, rootLength));
}

namespace {

// ResolveHostPath; spelledMissing when an open of the path as spelt has just found nothing there, so that the
// whole path is not looked at again.
bool Resolve(std::string_view windowsPath, std::string* host, std::optional<struct stat>* hostLstat,
             bool spelledMissing) {
    hostLstat->reset();
    size_t rootLength = 0;
    if (!SpellHostPath(windowsPath, host, &rootLength)) {
        return false;
    }
    if (host->empty()) {
        *host = windowsPath.empty() ? "" : ".";
        return !windowsPath.empty();
    }
    const LastName last = FindLastName(*host, rootLength);
    std::optional<struct stat> folderLstat;
    if (SnapshotLacks(*host, rootLength, last, true, &folderLstat)) {
        return false;
    }
    struct stat info {};
    if (!spelledMissing && ::lstat(host->c_str(), &info) == 0) {
        *hostLstat = info;
        return true;
    }
    const std::string rooted = host->substr(0, rootLength);
    std::vector<std::string> names = HostNames(*host, rootLength);
    // Data written on Windows names its files in any case: below the deepest folder spelt as on disk,
    // each component is matched against the entries of its folder.
    size_t matched = names.size() - 1;
    bool matchedFound = folderLstat.has_value();
    if (matchedFound) {
        info = *folderLstat;
    }
    while (!matchedFound && matched > 0 &&
           !(matchedFound = ::lstat((rooted + JoinNames(names, matched)).c_str(), &info) == 0)) {
        --matched;
    }
    CFolderSnapshotScope* snapshot = CFolderSnapshotScope::Current();
    if (snapshot != nullptr && matchedFound && matched == names.size() - 1 && last.plain) {
        snapshot->Keep(rooted + JoinNames(names, matched), info);
    }
    bool complete = true;
    for (size_t i = matched; i < names.size(); ++i) {
        if (names[i] == "." || names[i] == "..") {
            continue;
        }
        const std::string folder =
            i == 0 ? (rooted.empty() ? std::string(".") : rooted) : rooted + JoinNames(names, i);
        std::string actual;
        // The deepest folder found as spelt was just looked at; the listing cache takes that look.
        const bool found = i == matched && matchedFound ? FindEntryName(folder, info, names[i], &actual)
                                                        : FindEntryName(folder, names[i], &actual);
        if (!found) {
            complete = false;
            break;
        }
        names[i] = std::move(actual);
    }
    *host = rooted + JoinNames(names, names.size());
    return complete;
}

} // namespace

bool ResolveHostPath(std::string_view windowsPath, std::string* host, std::optional<struct stat>* hostLstat) {
    return Resolve(windowsPath, host, hostLstat, false);
}

bool ResolveMissingSpelling(std::string_view windowsPath, std::string* host) {
    std::optional<struct stat> unused;
    return Resolve(windowsPath, host, &unused, true);
}

std::string ToHostPath(std::string_view windowsPath) {
    std::string host;
    ResolveHostPath(windowsPath, &host);
    return host;
}

std::string FromHostPath(std::string_view hostPath) {
    std::string windows;
    if (!hostPath.empty() && hostPath[0] == '/') {
        windows = std::string(1, kHostDrive) + ":";
    }
    std::string sjis = Text::Utf8ToShiftJis(hostPath);
    for (char& c : sjis) {
        // Shift-JIS from the converter never has '/' as a trail byte, so every '/' is a separator.
        if (c == '/') {
            c = '\\';
        }
    }
    windows += sjis;
    if (windows.size() == 2) {
        windows.push_back('\\');
    }
    return windows;
}

std::string GetCurrentDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof(buffer)) == nullptr) {
        return {};
    }
    return FromHostPath(buffer);
}

bool SetCurrentDirectory(std::string_view windowsPath) {
    const std::string host = ToHostPath(windowsPath);
    return !host.empty() && ::chdir(host.c_str()) == 0;
}

std::string GetFullPathName(std::string_view windowsPath) {
    if (windowsPath.empty()) {
        return {};
    }
    std::string base;
    std::string_view rest = windowsPath;
    if (HasDrive(rest)) {
        base = std::string(rest.substr(0, 2));
        rest.remove_prefix(2);
        if (rest.empty() || !IsSeparator(rest[0])) {
            // Drive-relative: relative to that drive's current folder, which is ours on the host drive.
            const std::string current = GetCurrentDirectory();
            if ((base[0] & ~0x20) == kHostDrive && current.size() >= 2) {
                base = current;
            }
        }
    } else if (IsSeparator(rest[0])) {
        const std::string current = GetCurrentDirectory();
        base = current.size() >= 2 ? current.substr(0, 2) : std::string(1, kHostDrive) + ":";
    } else {
        base = GetCurrentDirectory();
        if (base.empty()) {
            return {};
        }
    }

    std::vector<std::string> parts = SplitComponents(base.substr(2));
    for (std::string& part : SplitComponents(rest)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string full = base.substr(0, 2);
    for (const std::string& part : parts) {
        full += "\\" + part;
    }
    if (parts.empty() || EndsWithSeparator(windowsPath)) {
        full.push_back('\\');
    }
    return full.size() < kMaxPath ? full : std::string();
}

bool CreateDirectory(std::string_view windowsPath, bool* alreadyExists) {
    *alreadyExists = false;
    const std::string host = ToHostPath(windowsPath);
    if (host.empty()) {
        return false;
    }
    if (::mkdir(host.c_str(), 0755) == 0) {
        ForgetFolderOf(host);
        return true;
    }
    *alreadyExists = (errno == EEXIST);
    return false;
}

} // namespace Platform::Fs
