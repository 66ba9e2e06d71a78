// Windows path names: absolute test, full path, parent folder, splitting, creation of a folder chain.
#pragma once

#include <string>
#include <string_view>

namespace QuonGameSDK4th::Base::Auxiliary {

// False below 2 bytes; true for a leading "\\" or any single-byte ':' (a drive).
bool IsAbsolutePath(std::string_view path);

// Empty stays empty; an absolute path is normalised; a relative one is resolved against the current
// folder (empty when the result does not fit 260 bytes).
std::string MakeFullPath(std::string_view path);

// Cuts the last component; a path without a separator after its first character (C:, \\host) is returned
// unchanged, which ends upward walks.
std::string GetParentDirectory(std::string_view path);

// folder: drive and directory without the trailing '\'; name: file name with its extension.
void SplitDirectory(std::string_view path, std::string* folder, std::string* name);
// stem: file name without extension; extension: without its dot, empty when there is none.
void SplitFileName(std::string_view path, std::string* stem, std::string* extension);

// True when the folder was made or already existed; false for an empty path.
bool CreateFolder(std::string_view path);
// Creates every missing folder from the top down; the result is that of the path itself.
bool CreateDirectoryTree(std::string_view path);

} // namespace QuonGameSDK4th::Base::Auxiliary
