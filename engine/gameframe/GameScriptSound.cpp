// The script sound.
#include "engine/gameframe/GameScriptSound.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Keeps the script level unscaled, so that a new configured volume can be applied to it again
// without adding up rounding.
bool CGameScript_SoundTask::SetLevel(int32_t level) {
    m_Level = level;
    return m_Sound.SetVolumeLevel(GetAppliedLevel(level));
}

void CGameScript_SoundTask::SetConfigVolume(int32_t volume) {
    m_ConfigVolume = volume;
    SetLevel(m_Level);
}

} // namespace QuonGameSDK4th::GameFrameWithScript
