// The directory pak: a folder's files packed into one file beside it, found from the path of any of them.
#pragma once

#include "engine/base/file/CompressFile.h"

#include <string>
#include <unordered_map>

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

// While one lives, FindDirectoryPak on its thread walks up from each folder once and gives later paths in
// that folder the same pak: for many files of one folder read at one moment, such as a page of pictures.
class CDirectoryPakWalkScope {
public:
    CDirectoryPakWalkScope();
    CDirectoryPakWalkScope(const CDirectoryPakWalkScope&) = delete;
    CDirectoryPakWalkScope& operator=(const CDirectoryPakWalkScope&) = delete;
    ~CDirectoryPakWalkScope();

    // The folder whose pak serves files directly in folder (empty for none), walked once per scope.
    const std::string& PakFolder(const std::string& folder);

private:
    CDirectoryPakWalkScope* m_Outer;
    std::unordered_map<std::string, std::string> m_Walked;
};

} // namespace QuonGameSDK4th::Base::File
