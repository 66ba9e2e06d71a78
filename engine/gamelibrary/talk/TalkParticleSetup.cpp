// The particle set-up of a particle command.
#include "engine/gamelibrary/talk/TalkParticleSetup.h"

namespace QuonGameSDK4th::GameLibrary {

// Turns a particle command's arguments into a set-up record, dividing two of the numbers by 1000,
// so 1500 becomes 1.5. It reads up to args[4] and ints[9] without checking, so the command must
// hold at least that many.
ParticleInitializeInfo MakeTalkParticleSetup(const ScriptCommand& command) {
    ParticleInitializeInfo info;
    for (int i = 0; i < 5; ++i) {
        info.m_TextureFileName[i] = command.args[static_cast<size_t>(i)];
    }
    info.m_Scaled[0] = static_cast<float>(command.ints[2]) / 1000.0f;
    info.m_Scaled[1] = static_cast<float>(command.ints[7]) / 1000.0f;
    info.m_Values[0] = command.ints[8];
    info.m_Values[1] = command.ints[9];
    info.m_Values[2] = command.ints[3];
    info.m_Floats[0] = static_cast<float>(command.ints[4]);
    info.m_Floats[1] = static_cast<float>(command.ints[5]);
    return info;
}

} // namespace QuonGameSDK4th::GameLibrary
