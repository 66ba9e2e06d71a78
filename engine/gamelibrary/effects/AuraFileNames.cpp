// The aura's file names from its picture's.
#include "engine/gamelibrary/effects/AuraFileNames.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/auxiliary/StringHelpers.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// The picture's folder with its separator (none for a bare name, which would otherwise name the root) and
// its stem; the extension when asked.
std::string FolderAndStem(const std::string& picture, std::string* extension) {
    std::string folder, name, stem;
    Base::Auxiliary::SplitDirectory(picture, &folder, &name);
    Base::Auxiliary::SplitFileName(name, &stem, extension);
    return folder.empty() ? stem : folder + "\\" + stem;
}

} // namespace

std::string GetAuraSideFileName(const std::string& pictureFileName) {
    std::string extension;
    return Base::Auxiliary::CollapseBackslashes(FolderAndStem(pictureFileName, &extension) + ".txt");
}

std::string GetAuraOutlineFileName(const std::string& pictureFileName) {
    std::string extension;
    const std::string stem = FolderAndStem(pictureFileName, &extension);
    return Base::Auxiliary::CollapseBackslashes(stem + "_ol." + extension);
}

} // namespace QuonGameSDK4th::GameLibrary
