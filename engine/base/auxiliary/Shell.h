// Opening a web address in the user's browser.
#pragma once

#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

// operation is "open" (or empty); file is an http:// or https:// address in Shift-JIS. True once the browser
// has been asked to open it; any other operation or address is refused. No message.
bool ShellOpen(const std::string& operation, const std::string& file);

} // namespace QuonGameSDK4th::Base::Auxiliary
