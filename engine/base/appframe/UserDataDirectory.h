// The user data folder: below the Application Data folder, named by the start-up settings.
#pragma once

#include <string>

namespace QuonGameSDK4th::Base::AppFrame {

// The Application Data folder plus "UserDataDirectory" of "cfg\init.ini" (several levels allowed), or plus
// "Corvel" when the key is empty or there are no settings yet. Computed on every call, never created here.
std::string GetUserDataDirectory();

} // namespace QuonGameSDK4th::Base::AppFrame
