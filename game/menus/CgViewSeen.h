// Whether a gallery picture has been shown in the story.
#pragma once

#include "engine/gamelibrary/talk/ConfigData.h"

// A flag number outside the seen flags counts as not seen.
inline bool IsCgPictureSeen(const QuonGameSDK4th::GameLibrary::CConfigData& config,
                            const QuonGameSDK4th::GameLibrary::CConfigData::CgViewPicture& picture) {
    return picture.number >= 0 && picture.number < QuonGameSDK4th::GameLibrary::CConfigData::kCgFlagCount &&
           config.IsCgViewed(picture.number);
}
