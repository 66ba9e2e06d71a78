// The rule picture's name per screen width.
#include "engine/gamelibrary/talk/TalkRulePicture.h"

namespace QuonGameSDK4th::GameLibrary {

// A name of exactly 15 characters gets the mark at its end; a 20-character name at width 1024
// keeps its last five characters behind "_b".
std::string TalkRulePictureName(const std::string& name, int screenWidth) {
    const char* mark = screenWidth == 1024 ? "_b" : screenWidth == 800 ? "_c" : nullptr;
    constexpr size_t kInsertAt = 15;
    if (mark == nullptr || name.size() < kInsertAt) {
        return name;
    }
    std::string result = name;
    result.insert(kInsertAt, mark);
    return result;
}

} // namespace QuonGameSDK4th::GameLibrary
