// The particle set-up a particle command builds from its arguments, shared with the look-ahead.
#pragma once

#include "engine/gamelibrary/talk/ScriptCommand.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"

namespace QuonGameSDK4th::GameLibrary {

// Textures args[0..4]; ints[2] and ints[7] in thousandths; ints[8], ints[9] and ints[3] as they are;
// ints[4] and ints[5] as floats.
ParticleInitializeInfo MakeTalkParticleSetup(const ScriptCommand& command);

} // namespace QuonGameSDK4th::GameLibrary
