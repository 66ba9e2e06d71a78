// The bulb background's view of a story sub-scene: the story's application gives the settings, the screen
// width and the sound-effect channel.
#pragma once

#include "game/app/GameMainTask.h"
#include "game/story/BulbBGControl.h"

// A member of the sub-scene it names; the sub-scene's owner must be set before the bulb is used.
class CStoryBulbOwner : public IBulbBGOwner {
public:
    explicit CStoryBulbOwner(IGameMainTask* scene) : m_Scene(scene) {}

    QuonGameSDK4th::GameLibrary::CConfigData& GetConfigData() override;
    int GetWindowWidth() override;
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSoundEffect() override;

private:
    IGameMainTask* m_Scene;
};
