// The talk engine's side of the script-tool link.
#include "engine/gamelibrary/talk/TalkScriptTool.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Only a run started by the tool can have the link; any other leaves the tool's shared block alone rather
// than make it just to find the link inactive.
bool _MayHaveLink() {
    const Base::AppFrame::CAppInitializer* initializer = Base::AppFrame::CAppInitializer::GetInstance();
    return initializer != nullptr && initializer->GetArgument(1) == "SCRIPT_TOOL_EXECUTE";
}

} // namespace

void SetScriptToolScriptName(const std::string& name) {
    if (_MayHaveLink()) {
        Base::Auxiliary::CScriptToolHelper::GetInstance()->WriteScriptName(name);
    }
}

void SetScriptToolCommandKey(uint32_t key) {
    if (_MayHaveLink()) {
        Base::Auxiliary::CScriptToolHelper::GetInstance()->WriteCommandKey(static_cast<int32_t>(key));
    }
}

} // namespace QuonGameSDK4th::GameLibrary
