// The names of an aura picture's side file and outline picture.
#pragma once

#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Folder + "\" + stem + ".txt" with doubled backslashes collapsed; a picture without a folder gives the
// name in the current folder.
std::string GetAuraSideFileName(const std::string& pictureFileName);
// Folder + "\" + stem + "_ol." + extension, collapsed in the same way.
std::string GetAuraOutlineFileName(const std::string& pictureFileName);

} // namespace QuonGameSDK4th::GameLibrary
