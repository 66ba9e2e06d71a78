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

} // namespace

bool FindDirectoryPak(const std::string& path, std::string* pakPath, std::string* entryName) {
    const std::string full = Auxiliary::MakeFullPath(path);
    std::string current = full;
    for (;;) {
        const std::string folder = Auxiliary::GetParentDirectory(current);
        if (folder == current) {
            return false;
        }
        CFindFile find;
        if (find.Find(folder + ".pak")) {
            *pakPath = folder + ".pak";
            *entryName = full.size() > folder.size() ? full.substr(folder.size() + 1) : std::string();
            return true;
        }
        current = folder;
    }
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
