// The rule picture of the screen-update command at the current screen width.
#pragma once

#include <string>

namespace QuonGameSDK4th::GameLibrary {

// "_b" inserted at character 15 on a 1024-wide screen, "_c" on an 800-wide one, the name as it is on any
// other; a name shorter than 15 characters stays as it is.
std::string TalkRulePictureName(const std::string& name, int screenWidth);

} // namespace QuonGameSDK4th::GameLibrary
