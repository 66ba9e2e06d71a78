// The rule picture's name per screen width.
#include "engine/gamelibrary/talk/TalkRulePicture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

std::string TalkRulePictureName(const std::string& name, int screenWidth) {
    const char* mark = screenWidth == 1024 ? "_b" : screenWidth == 800 ? "_c" : nullptr;
    if (mark == nullptr) {
        return name;
    }
    std::string result = name;
    result.insert(std::min<size_t>(15, result.size()), mark);
    return result;
}

} // namespace QuonGameSDK4th::GameLibrary
