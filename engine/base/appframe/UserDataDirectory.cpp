// The user data folder.
#include "engine/base/appframe/UserDataDirectory.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/auxiliary/SystemFolders.h"

namespace QuonGameSDK4th::Base::AppFrame {

std::string GetUserDataDirectory() {
    std::string name;
    if (const CAppInitializer* initializer = CAppInitializer::GetInstance()) {
        name = initializer->GetInitializerScript().GetString("UserDataDirectory");
    }
    if (name.empty()) {
        name = "Corvel";
    }
    return Auxiliary::CollapseBackslashes(Auxiliary::GetAppDataFolder() + "\\" + name);
}

} // namespace QuonGameSDK4th::Base::AppFrame
