// The directory pak: a folder's files packed into one file beside it, found from the path of any of them.
#pragma once

#include "engine/base/file/CompressFile.h"

#include <string>

namespace QuonGameSDK4th::Base::File {

class CZipArchiveFile : public CCompressFileBase {
protected:
    // 1 loaded; 0 when no directory pak applies or it is unusable (missing, wrong magic, directory out of
    // bounds); -1 when the pak was found but the entry is missing, damaged or does not unpack.
    int32_t _Load(const std::string& path) override;
};

// Walks up from path to the first folder F for which "F.pak" exists (the deepest one); the entry name is
// the rest of the full path after F and its separator. False when the top is reached without one.
bool FindDirectoryPak(const std::string& path, std::string* pakPath, std::string* entryName);

} // namespace QuonGameSDK4th::Base::File
