// The program's folder and the user's data folder.
#include "engine/base/auxiliary/SystemFolders.h"

#include "engine/base/auxiliary/PathHelpers.h"
#include "platform/fs/PathMapping.h"
#include "platform/system/Shell.h"

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

constexpr size_t kMaxPath = 260;

} // namespace

std::string GetModulePath() {
    const std::string host = Platform::System::GetExecutablePath();
    if (host.empty()) {
        return {};
    }
    const std::string path = MakeFullPath(Platform::Fs::FromHostPath(host));
    return path.size() < kMaxPath ? path : std::string();
}

std::string GetModuleFolder() {
    const std::string path = GetModulePath();
    return path.empty() ? path : GetParentDirectory(path);
}

std::string GetAppDataFolder() {
    const std::string host = Platform::System::GetUserDataHome();
    return host.empty() ? host : Platform::Fs::FromHostPath(host);
}

} // namespace QuonGameSDK4th::Base::Auxiliary
