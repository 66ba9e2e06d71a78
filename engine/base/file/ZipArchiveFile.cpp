// Reading an entry of a directory pak.
#include "engine/base/file/ZipArchiveFile.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/FindFile.h"
#include "engine/base/file/PackFormat.h"

#include <cstring>
#include <vector>

namespace QuonGameSDK4th::Base::File {
namespace {

// Whether ToLower(stored) == lowered, without making the lowered copy: this runs for every entry passed.
bool MatchesLowered(std::string_view stored, std::string_view lowered) {
    if (stored.size() != lowered.size()) {
        return false;
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto c = static_cast<unsigned char>(stored[i]);
        if (Auxiliary::IsSJISLeadByte(c) && i + 1 < stored.size()) {
            if (stored[i] != lowered[i] || stored[i + 1] != lowered[i + 1]) {
                return false;
            }
            ++i;
        } else if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != static_cast<unsigned char>(lowered[i])) {
            return false;
        }
    }
    return true;
}

constexpr int32_t kPakUnusable = 0;
constexpr int32_t kEntryMissing = -1;

// The deepest folder, from folder up, that has a pak beside it; empty when there is none.
std::string WalkToPak(const std::string& folder) {
    std::string current = folder;
    for (;;) {
        CFindFile find;
        if (find.Find(current + ".pak")) {
            return current;
        }
        const std::string parent = Auxiliary::GetParentDirectory(current);
        if (parent == current) {
            return {};
        }
        current = parent;
    }
}

thread_local CDirectoryPakWalkScope* t_WalkScope = nullptr;

} // namespace

CDirectoryPakWalkScope::CDirectoryPakWalkScope() : m_Outer(t_WalkScope) {
    t_WalkScope = this;
}

CDirectoryPakWalkScope::~CDirectoryPakWalkScope() {
    t_WalkScope = m_Outer;
}

const std::string& CDirectoryPakWalkScope::PakFolder(const std::string& folder) {
    const auto found = m_Walked.find(folder);
    if (found != m_Walked.end()) {
        return found->second;
    }
    return m_Walked.emplace(folder, WalkToPak(folder)).first->second;
}

bool FindDirectoryPak(const std::string& path, std::string* pakPath, std::string* entryName) {
    const std::string full = Auxiliary::MakeFullPath(path);
    const std::string folder = Auxiliary::GetParentDirectory(full);
    if (folder == full) {
        return false;
    }
    const std::string pakFolder = t_WalkScope != nullptr ? t_WalkScope->PakFolder(folder) : WalkToPak(folder);
    if (pakFolder.empty()) {
        return false;
    }
    *pakPath = pakFolder + ".pak";
    *entryName = full.size() > pakFolder.size() ? full.substr(pakFolder.size() + 1) : std::string();
    return true;
}

int32_t CZipArchiveFile::_Load(const std::string& path) {
    std::string pakPath, entryName;
    CNormalFile pak;
    if (!FindDirectoryPak(path, &pakPath, &entryName) || pak.Load(pakPath) != 1) {
        return kPakUnusable;
    }
    const std::string withBackslashes =
        Auxiliary::ToLower(Auxiliary::CollapseBackslashes(Auxiliary::SlashToBackslash(entryName)));
    const std::string withSlashes = Auxiliary::BackslashToSlash(withBackslashes);

    unsigned char header[kPakHeaderSize];
    if (pak.Read(header, sizeof(header), 1) != 1 ||
        std::memcmp(header, kDirectoryPakMagic.data(), kPakMagicSize) != 0) {
        return kPakUnusable;
    }
    const uint32_t directorySize = ReadLittleEndian32(header + kPakMagicSize);
    const uint32_t pakSize = pak.GetSize();
    if (pakSize == 0xFFFFFFFFu || directorySize > pakSize - kPakHeaderSize) {
        return kPakUnusable;
    }
    std::vector<unsigned char> directory(directorySize);
    if (directorySize > 0 && pak.Read(directory.data(), directorySize, 1) != 1) {
        return kPakUnusable;
    }

    PakEntryRecord found;
    const DirectoryWalk walk =
        WalkPakDirectory(directory.data(), directorySize, [&](const PakEntryRecord& record) {
            if (!MatchesLowered(record.storedName, withBackslashes) &&
                !MatchesLowered(record.storedName, withSlashes)) {
                return false;
            }
            found = record;
            return true;
        });
    if (walk != DirectoryWalk::kStopped ||
        !_UnpackPayload(pak, found.offset, found.size, path,
                        "CZipArchiveFile::_Load() メモリ割り当てに失敗！[%s][src_size:%dbyte]")) {
        Close();
        return kEntryMissing;
    }
    return 1;
}

} // namespace QuonGameSDK4th::Base::File
