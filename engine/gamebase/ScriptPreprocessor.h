// The preprocessor of the script screens' Squirrel sources: "#include" and comments, nothing else.
#pragma once

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// Appends the expanded text of the file to out. A file whose resolved path is already in included adds
// nothing. The scan knows no string literals: "//", "/*" and "#" act inside them too. False, logged, when
// the file or an include is missing, or an "#include" has no name or no closing character.
bool PreprocessScript(const std::string& fileName, std::vector<std::string>& included, std::string& out);

} // namespace QuonGameSDK4th::GameBase
