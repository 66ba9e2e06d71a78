// Windows paths of the engine to and from host paths.
#include "platform/fs/PathMapping.h"

#include "platform/fs/NameLookup.h"
#include "platform/text/ShiftJis.h"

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

// The host path as the caller spelt it: "/" or "" in rooted, the UTF-8 names, and them joined in host.
// False for another drive.
bool SpellHostPath(std::string_view windowsPath, std::string* host, std::string* rooted,
                   std::vector<std::string>* names) {
    host->clear();
    rooted->clear();
    names->clear();
    std::string_view rest = windowsPath;
    if (HasDrive(rest)) {
        const char drive = static_cast<char>(rest[0] & ~0x20);
        if (drive != kHostDrive) {
            return false;
        }
        rest.remove_prefix(2);
        *rooted = "/";
    } else if (!rest.empty() && IsSeparator(rest[0])) {
        *rooted = "/";
    }
    for (const std::string& part : SplitComponents(rest)) {
        names->push_back(Text::ShiftJisToUtf8(part));
    }
    *host = *rooted + JoinNames(*names, names->size());
    return true;
}

} // namespace

std::string SpelledHostPath(std::string_view windowsPath) {
    std::string host, rooted;
    std::vector<std::string> names;
    return SpellHostPath(windowsPath, &host, &rooted, &names) ? host : std::string();
}

bool ResolveHostPath(std::string_view windowsPath, std::string* host, std::optional<struct stat>* hostLstat) {
    hostLstat->reset();
    std::string rooted;
    std::vector<std::string> names;
    if (!SpellHostPath(windowsPath, host, &rooted, &names)) {
        return false;
    }
    if (host->empty()) {
        *host = windowsPath.empty() ? "" : ".";
        return !windowsPath.empty();
    }
    CFolderSnapshotScope* snapshot = CFolderSnapshotScope::Current();
    const bool plainName = !names.empty() && names.back() != "." && names.back() != "..";
    if (snapshot != nullptr && names.size() > 1 && plainName) {
        // A name its folder, as seen in the scope, does not hold is missing as spelt and in any other case.
        const std::string folder = rooted + JoinNames(names, names.size() - 1);
        std::string actual;
        if (const struct stat* seen = snapshot->Find(folder);
            seen != nullptr && !FindEntryName(folder, *seen, names.back(), &actual)) {
            return false;
        }
    }
    struct stat info {};
    if (::lstat(host->c_str(), &info) == 0) {
        *hostLstat = info;
        return true;
    }
    // Data written on Windows names its files in any case: below the deepest folder spelt as on disk,
    // each component is matched against the entries of its folder.
    size_t matched = names.size() - 1;
    bool matchedFound = false;
    while (matched > 0 &&
           !(matchedFound = ::lstat((rooted + JoinNames(names, matched)).c_str(), &info) == 0)) {
        --matched;
    }
    if (snapshot != nullptr && matchedFound && matched == names.size() - 1 && plainName) {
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
