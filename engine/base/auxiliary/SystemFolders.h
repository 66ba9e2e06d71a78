// Where the program lives and where the user's data goes, as Windows paths on the host drive.
#pragma once

#include <string>

namespace QuonGameSDK4th::Base::Auxiliary {

// The executable's full path; empty when it cannot be read or does not fit 260 bytes.
std::string GetModulePath();
// Drive and folder of GetModulePath without a trailing '\' (a program in a drive's root gives "Z:").
std::string GetModuleFolder();
// The user's Application Data folder ("Z:\home\u\.local\share"); empty when it cannot be determined.
std::string GetAppDataFolder();

} // namespace QuonGameSDK4th::Base::Auxiliary
