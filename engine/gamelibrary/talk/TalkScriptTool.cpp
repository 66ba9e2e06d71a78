// The talk engine's side of the script-tool link.
#include "engine/gamelibrary/talk/TalkScriptTool.h"

#include "engine/base/auxiliary/ScriptToolHelper.h"

namespace QuonGameSDK4th::GameLibrary {

void SetScriptToolScriptName(const std::string& name) {
    Base::Auxiliary::CScriptToolHelper::GetInstance()->WriteScriptName(name);
}

void SetScriptToolCommandKey(uint32_t key) {
    Base::Auxiliary::CScriptToolHelper::GetInstance()->WriteCommandKey(static_cast<int32_t>(key));
}

} // namespace QuonGameSDK4th::GameLibrary
