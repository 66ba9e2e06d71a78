// Directory search over the cached folder listings.
#include "platform/fs/Find.h"

#include "platform/fs/NameLookup.h"
#include "platform/fs/PathMapping.h"
#include "platform/text/ShiftJis.h"

#include <optional>
#include <sys/stat.h>

namespace Platform::Fs {
namespace {

using Text::IsLeadByte;

// Characters of a Shift-JIS text, a lead byte with the byte after it as one; ASCII letters folded.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte with nothing after it stands as a character of its own.
        const size_t length = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        characters.push_back(FoldCase(text.substr(i, length)));
        // The loop adds the other one, so a pair moves on by two bytes.
        i += length - 1;
    }
    return characters;
}

// Where the last component starts; npos when the pattern ends in a separator.
size_t LastComponentStart(std::string_view pattern) {
    size_t start = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        // The second byte of a pair can be 0x5C, the code of the backslash, so it is skipped and
        // not taken for a separator. "C:\a\*.txt" gives 5.
        if (IsLeadByte(c)) {
            ++i;
        } else if (c == '\\' || c == '/') {
            start = i + 1;
        }
    }
    // An empty pattern gives npos as well.
    return start < pattern.size() ? start : std::string_view::npos;
}

bool HasWildcard(std::string_view component) {
    for (size_t i = 0; i < component.size(); ++i) {
        const auto c = static_cast<unsigned char>(component[i]);
        if (IsLeadByte(c)) {
            ++i;
        } else if (c == '*' || c == '?') {
            return true;
        }
    }
    return false;
}

// An lstat of a path that is no link is its stat.
bool Describe(const std::string& hostPath, FindData* found, const std::optional<struct stat>& known = {}) {
    struct stat info {};
    // For a link the lstat tells about the link, so stat is still needed for the size and type of
    // what it points to. That fails when the target is missing, and found is then unchanged.
    if (known.has_value() && !S_ISLNK(known->st_mode)) {
        info = *known;
    } else if (::stat(hostPath.c_str(), &info) != 0) {
        return false;
    }
    const size_t slash = hostPath.rfind('/');
    found->name = Text::Utf8ToShiftJis(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1));
    found->isDirectory = S_ISDIR(info.st_mode);
    found->size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    return true;
}

std::string Child(const std::string& hostFolder, const std::string& name) {
    return hostFolder == "/" ? "/" + name : hostFolder + "/" + name;
}

} // namespace

// Tests the same two conditions by which First chooses its lookup without a listing.
bool SearchesOneName(std::string_view windowsPattern) {
    const size_t start = LastComponentStart(windowsPattern);
    return start != std::string_view::npos && !HasWildcard(windowsPattern.substr(start));
}

bool MatchesPattern(std::string_view shiftJisName, std::string_view shiftJisPattern) {
    // Taken apart from the rest because the matcher below would demand a dot, while "*.*" has to
    // match names without one too.
    if (shiftJisPattern == "*.*") {
        return true;
    }
    const std::vector<std::string> name = Characters(shiftJisName);
    const std::vector<std::string> pattern = Characters(shiftJisPattern);
    // Greedy match with one step of backtracking to the last '*', which is enough for '*' and '?'.
    size_t n = 0, p = 0, starPattern = std::string::npos, starName = 0;
    // On a mismatch the last '*' takes one more character and matching resumes just after it. With
    // "*b" and "abcb", the 'b' at 1 matches but the pattern ends too early, so the star grows past
    // 'c' and the 'b' at 3 ends both.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == "*") {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a"; a '?' left over still needs a character,
    // so "a?" refuses it.
    while (p < pattern.size() && pattern[p] == "*") {
        ++p;
    }
    return p == pattern.size();
}

// Drops any earlier search first, so a handle can be reused, and a false leaves it closed. A plain
// name is looked up directly; a wildcard filters the folder's listing once, and Next then walks
// the matches.
bool CFindHandle::First(std::string_view windowsPattern, FindData* found) {
    Close();
    const size_t start = LastComponentStart(windowsPattern);
    if (start == std::string_view::npos) {
        return false;
    }
    const std::string_view component = windowsPattern.substr(start);
    if (!HasWildcard(component)) {
        std::string host;
        std::optional<struct stat> hostLstat;
        if (!ResolveHostPath(windowsPattern, &host, &hostLstat) || !Describe(host, found, hostLstat)) {
            return false;
        }
        m_Open = true;
        // Close has emptied the matches, so the next call to Next finds nothing: a plain name
        // gives one result.
        m_Next = m_Matches.size();
        return true;
    }
    // The folder part keeps its separator; a pattern without one searches the current folder.
    m_HostFolder = start == 0 ? std::string(".") : ToHostPath(windowsPattern.substr(0, start));
    std::vector<std::string> names;
    if (m_HostFolder.empty() || !ListFolder(m_HostFolder, &names)) {
        return false;
    }
    for (std::string& name : names) {
        // Converted only for the comparison; the host's spelling is what gets stored, since Child
        // builds paths from it.
        if (MatchesPattern(Text::Utf8ToShiftJis(name), component)) {
            m_Matches.push_back(std::move(name));
        }
    }
    // Must come before the call below, because Next gives nothing on a closed handle.
    m_Open = true;
    if (Next(found)) {
        return true;
    }
    Close();
    return false;
}

// Reaching the end does not close the handle; further calls keep returning false until First
// starts another search.
bool CFindHandle::Next(FindData* found) {
    while (m_Open && m_Next < m_Matches.size()) {
        // An entry removed since the listing is passed over.
        if (Describe(Child(m_HostFolder, m_Matches[m_Next++]), found)) {
            return true;
        }
    }
    return false;
}

void CFindHandle::Close() {
    m_HostFolder.clear();
    m_Matches.clear();
    m_Next = 0;
    m_Open = false;
}

} // namespace Platform::Fs
