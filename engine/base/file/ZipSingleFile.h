// The single-file pak: one packed file beside where it would lie, under a name made from the file's name.
#pragma once

#include "engine/base/file/CompressFile.h"

#include <string>

namespace QuonGameSDK4th::Base::File {

class CZipSingleFile : public CCompressFileBase {
protected:
    // 1 loaded; 0 when there is no such pak, it is damaged, it holds another file, or its entry does not
    // unpack.
    int32_t _Load(const std::string& path) override;
};

// The pak that stands for path: its folder, its stem, each byte of its extension as a signed decimal number,
// and ".pak" (C:\g\a.bmp gives C:\g\a98109112.pak; readme gives readme.pak).
std::string SingleFilePakName(const std::string& path);

// True when the single-file pak of path exists, is intact, and holds that file (names compared without case).
bool IsSingleFilePak(const std::string& path);

} // namespace QuonGameSDK4th::Base::File
