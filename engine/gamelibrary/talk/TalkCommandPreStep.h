// What every talk command does before its own work: the script tool learns the command, the command is
// marked read and, at a wait or a message, the files of the script up to its next stop are loaded ahead.
#pragma once

#include "engine/gamelibrary/talk/ScriptCommand.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;

// The look-ahead needs more than this much texture memory.
inline constexpr uint32_t kTalkLookAheadTextureMemory = 0x5000000;

// Nothing for a null command. "DebugMode" of init.ini, read once per process, turns the look-ahead off.
void TalkCommandPreStep(const ScriptCommand* command, CTalkManager* owner);
// The look-ahead alone, from the command after start up to and including the next wait or message.
void TalkLookAhead(const ScriptCommand& start, CTalkManager& owner);
// Makes the next pre-step read "DebugMode" again.
void ForgetTalkDebugMode();

} // namespace QuonGameSDK4th::GameLibrary
