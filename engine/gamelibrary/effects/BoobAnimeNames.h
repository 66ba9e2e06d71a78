// The file names of the body animation: its frame pictures and its key in the control file, rewritten
// from the picture's name at fixed byte positions (names are Shift-JIS bytes).
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// The shortest picture name the rewriting takes.
inline constexpr size_t kBoobAnimeNameLength = 27;

// The name of frame 0 and the control-file key of the picture; false, with nothing written, for a name
// shorter than kBoobAnimeNameLength.
bool MakeBoobAnimeNames(const std::string& pictureName, std::string* baseName, std::string* key);
// Frame n (0..999) of the base name: its bytes 24..26 as three decimal digits.
std::string BoobAnimeFrameName(const std::string& baseName, int32_t frame);

} // namespace QuonGameSDK4th::GameLibrary
