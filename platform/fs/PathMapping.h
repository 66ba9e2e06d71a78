// Windows paths of the engine (Shift-JIS, '\', drive Z: as the host root) to and from host paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace Platform::Fs {

// The drive letter under which the host's root appears.
constexpr char kHostDrive = 'Z';

// "Z:\home\u\a.bmp" to "/home/u/a.bmp": separators become '/', names UTF-8, and each component takes the
// spelling of the entry on disk that matches it without regard to case (the components from the first one
// that matches nothing keep the caller's spelling, so a path to be created comes out as written). A relative
// path stays relative to the process's current folder; a rooted path without a drive is on Z:. Empty for
// another drive.
std::string ToHostPath(std::string_view windowsPath);

// ToHostPath that also tells whether every component matched an entry on disk.
bool ResolveHostPath(std::string_view windowsPath, std::string* host);

// ResolveHostPath that also hands back the lstat it took of the whole path when that found it as spelt,
// so that the caller need not look again; left empty otherwise.
bool ResolveHostPath(std::string_view windowsPath, std::string* host, std::optional<struct stat>* hostLstat);

// ResolveHostPath for a reader whose open of the path as spelt has just found nothing there.
bool ResolveMissingSpelling(std::string_view windowsPath, std::string* host);

// The host path as spelt, without looking at the disk: for a first try that the disk then confirms (a
// path that exists as spelt is what ToHostPath gives). Empty for another drive or an empty path.
std::string SpelledHostPath(std::string_view windowsPath);

// SpelledHostPath, unless ResolveHostPath would find nothing there without a look at the disk: for another
// drive, an empty path, or a name whose folder this thread's snapshot scope has seen without it.
bool SpellUnlessMissing(std::string_view windowsPath, std::string* host);

// "/home/u" to "Z:\home\u"; a relative host path keeps its form with '\' separators.
std::string FromHostPath(std::string_view hostPath);

// The current folder as a Windows path ("Z:\home\u"); empty when it cannot be read.
std::string GetCurrentDirectory();
bool SetCurrentDirectory(std::string_view windowsPath);

// Resolves a path against the current folder, removing "." and ".." and repeated separators, as the
// system's full-path query does; empty when the result would not fit its 260-byte buffer.
std::string GetFullPathName(std::string_view windowsPath);

// Creates one folder; false when it fails, with alreadyExists telling whether it was there before.
bool CreateDirectory(std::string_view windowsPath, bool* alreadyExists);

} // namespace Platform::Fs
