// The story's application seen from a sub-scene.
#include "game/story/StoryBulbOwner.h"

#include "game/app/App.h"
#include "game/app/GameMainScene.h"

QuonGameSDK4th::GameLibrary::CConfigData& CStoryBulbOwner::GetConfigData() {
    // The scene's owner and that owner's own owner are followed on each call with no null check,
    // so both links must already be set.
    return m_Scene->GetOwner()->GetOwner()->GetConfigData();
}

int CStoryBulbOwner::GetWindowWidth() {
    return GetConfigData().GetScreenWidth();
}

QuonGameSDK4th::Base::Sound::CSoundEx& CStoryBulbOwner::GetSoundEffect() {
    return m_Scene->GetOwner()->GetOwner()->GetSoundEffect();
}
