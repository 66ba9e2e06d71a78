// Splitting the command line into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QuonGameSDK4th::Base::AppFrame {

// Blanks (spaces only) separate arguments; two blanks in a row give an empty one. An argument that opens
// with a double quote runs to a quote followed by a blank or the end; without one it is the rest of the
// text with its opening quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace QuonGameSDK4th::Base::AppFrame
