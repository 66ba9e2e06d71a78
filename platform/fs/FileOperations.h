// Whole-file operations on Windows paths: existence, removal, renaming, copying.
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

// Puts on the disk the entries of the folder that holds the path: the names made, renamed and removed there.
bool FlushFolderOf(std::string_view windowsPath);

// Copies a file's bytes over the target, replacing it: the copy goes to a temporary file beside the target
// (named as the target, ".tmp" and six letters or digits) and is renamed over it only once complete, so a
// failure (a missing source, a folder, a short write) leaves the target as it was.
bool CopyFile(std::string_view fromWindowsPath, std::string_view toWindowsPath);

} // namespace Platform::Fs
