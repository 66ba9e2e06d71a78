// Whole-file operations on Windows paths: existence, removal, renaming.
#pragma once

#include <string_view>

namespace Platform::Fs {

// True when the path names a file or a folder; isDirectory (may be null) tells which.
bool PathExists(std::string_view windowsPath, bool* isDirectory);

// Removes a file; a folder or a missing file fails.
bool DeleteFile(std::string_view windowsPath);

enum MoveFlags : unsigned {
    kMoveReplaceExisting = 1, // a file at the target is replaced, in one step
    kMoveWriteThrough = 2,    // the new name is on the disk before the call returns
};

// Renames a file or folder. Without kMoveReplaceExisting an existing target fails and stays as it was.
bool MoveFile(std::string_view fromWindowsPath, std::string_view toWindowsPath, unsigned flags);

} // namespace Platform::Fs
