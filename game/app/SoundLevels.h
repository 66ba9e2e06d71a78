// The volume levels of the application's channels from the settings.
#pragma once

#include "engine/gamelibrary/talk/ConfigData.h"

#include <cstdint>

// Single precision, left to right: the sound-effect level of the system sounds and the effect channel.
int32_t SoundEffectLevel(const QuonGameSDK4th::GameLibrary::CConfigData& config);
// The same with the music entries and half the scale.
int32_t BgmLevel(const QuonGameSDK4th::GameLibrary::CConfigData& config);
// The same with the voice entries, before a heroine's own voice switch.
int32_t VoiceLevel(const QuonGameSDK4th::GameLibrary::CConfigData& config);
