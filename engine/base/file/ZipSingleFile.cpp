// Reading the single-file pak.
#include "engine/base/file/ZipSingleFile.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/FindFile.h"
#include "engine/base/file/PackFormat.h"

#include <cstring>

namespace QuonGameSDK4th::Base::File {
namespace {

// Opens the pak of path and reads where its payload lies; false when it is missing or damaged or holds
// another file.
bool OpenPak(const std::string& path, CNormalFile* pak, uint32_t* offset, uint32_t* size) {
    if (pak->Load(SingleFilePakName(path)) != 1) {
        return false;
    }
    unsigned char header[kPakHeaderSize];
    if (pak->Read(header, sizeof(header), 1) != 1 ||
        std::memcmp(header, kSingleFilePakMagic.data(), kPakMagicSize) != 0) {
        return false;
    }
    const uint32_t nameLength = ReadLittleEndian32(header + kPakMagicSize);
    if (nameLength == 0 || nameLength > kMaxSingleFileName) {
        return false;
    }
    unsigned char rest[kMaxSingleFileName + 8];
    if (pak->Read(rest, nameLength + 8, 1) != 1) {
        return false;
    }
    const PakEntryRecord entry = DecodePakEntry(rest, nameLength);
    *offset = entry.offset;
    *size = entry.size;

    std::string folder, fileName;
    Auxiliary::SplitDirectory(Auxiliary::MakeFullPath(path), &folder, &fileName);
    return Auxiliary::ToLower(entry.storedName) == Auxiliary::ToLower(fileName);
}

} // namespace

std::string SingleFilePakName(const std::string& path) {
    const std::string full = Auxiliary::MakeFullPath(path);
    std::string folder, name, stem, extension;
    Auxiliary::SplitDirectory(full, &folder, &name);
    Auxiliary::SplitFileName(full, &stem, &extension);
    std::string codes;
    for (const char c : extension) {
        codes += Auxiliary::IntToString(static_cast<signed char>(c));
    }
    return Auxiliary::CollapseBackslashes(folder + "\\" + stem + codes + ".pak");
}

bool IsSingleFilePak(const std::string& path) {
    CFindFile find;
    if (!find.Find(SingleFilePakName(path))) {
        return false;
    }
    CNormalFile pak;
    uint32_t offset = 0, size = 0;
    return OpenPak(path, &pak, &offset, &size);
}

int32_t CZipSingleFile::_Load(const std::string& path) {
    CNormalFile pak;
    uint32_t offset = 0, size = 0;
    if (!OpenPak(path, &pak, &offset, &size) ||
        !_UnpackPayload(pak, offset, size, path,
                        "CZipSingleFile::_Load() メモリ割り当てに失敗！[%s][src_size:%dbyte]")) {
        Close();
        return 0;
    }
    return 1;
}

} // namespace QuonGameSDK4th::Base::File
