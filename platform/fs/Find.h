// Listing the entries of a folder that match a name pattern, as the system's directory search does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Fs {

struct FindData {
    std::string name; // Shift-JIS, as on disk (not the pattern's spelling)
    bool isDirectory = false;
    uint64_t size = 0;
};

// The last component of a pattern may hold '*' (any run of characters) and '?' (one character); letters
// match without regard to case and "*.*" matches every name. A pattern ending in a separator finds nothing.
class CFindHandle {
public:
    // Starts a new search; false when nothing matches.
    bool First(std::string_view windowsPattern, FindData* found);
    // The next match, in byte order of the names; false after the last.
    bool Next(FindData* found);
    void Close();
    bool IsOpen() const { return m_Open; }

private:
    std::string m_HostFolder;
    std::vector<std::string> m_Matches;
    size_t m_Next = 0;
    bool m_Open = false;
};

// Whether a search for the pattern looks for one name: it has a last component, and that holds no wildcard.
bool SearchesOneName(std::string_view windowsPattern);

// Whether a name matches a pattern's last component, by the rules above.
bool MatchesPattern(std::string_view shiftJisName, std::string_view shiftJisPattern);

} // namespace Platform::Fs
