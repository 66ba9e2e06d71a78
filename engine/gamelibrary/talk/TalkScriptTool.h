// What the talk engine tells an outside script tool: the script it starts and the command it runs.
#pragma once

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Both write only while the tool's link is active.
void SetScriptToolScriptName(const std::string& name);
void SetScriptToolCommandKey(uint32_t key);

} // namespace QuonGameSDK4th::GameLibrary
