// The body animation's name rewriting.
#include "engine/gamelibrary/effects/BoobAnimeNames.h"

#include <cstdio>

namespace QuonGameSDK4th::GameLibrary {

// Turns a picture name into the frame 0 path and the control-file key, then makes the other
// frames' paths by overwriting three digits.
bool MakeBoobAnimeNames(const std::string& pictureName, std::string* baseName, std::string* key) {
    if (pictureName.size() < kBoobAnimeNameLength) {
        return false;
    }
    // The equal-length edits come first because the "t" shortens the name by four: bytes 20..22
    // move to 16..18, and the eight-byte folder insert takes them to 24..26.
    std::string middle = pictureName;
    middle[12] = '0';
    middle.replace(20, 3, "000");
    middle.replace(6, 5, "t");
    const std::string folder = middle.substr(8, 7);
    *baseName = middle;
    baseName->insert(6, folder + "\\");
    *key = "#" + middle.substr(6);
    return true;
}

std::string BoobAnimeFrameName(const std::string& baseName, int32_t frame) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%03d", frame);
    std::string name = baseName;
    name.replace(24, 3, std::string(digits, 3));
    return name;
}

} // namespace QuonGameSDK4th::GameLibrary
