// The day change: over the bulb-lit room and a rippling picture of the day, the new day's picture drops from
// five times its size onto the old day's, which shatters with a crash; then the story goes on at the new
// day's chapter.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "game/app/GameMainTask.h"
#include "game/story/BulbBGControl.h"
#include "game/story/RasterEffect.h"
#include "game/story/StoryBulbOwner.h"
#include "game/story/TriangleBreak.h"

#include <cstdint>

class CApp;

// Sub-scene kind 7 of the story scene. It reads and writes the first game data's scenario values 2000 (the
// day, raised at Init), 2001 (the hour), 2002, 105 (SubStep) and 2040 (SEN_PLAYVIEW) and the chapter, and
// hands back to the story's step machine; until the story replaces it, every frame that finds it finished
// ends it again. Game thread only.
class CElapsedDayScene : public IGameMainTask {
public:
    enum Step : int32_t { kFadeIn = 0, kDrop = 1, kWait = 2, kFinished = 3 };
    static constexpr int kDay = 2000;
    static constexpr int kHour = 2001;
    static constexpr int kDayValue = 2002;
    static constexpr int kDays = 5;

    CElapsedDayScene() = default;
    CElapsedDayScene(const CElapsedDayScene&) = delete;
    CElapsedDayScene& operator=(const CElapsedDayScene&) = delete;
    ~CElapsedDayScene() override = default;

    // A day outside 0 to 4 loads no day pictures, leaves 2001 and 2002 and ends at chapter 0.
    void Init() override;
    // Nothing while the story runs a transition or has one waiting. OK or NO ends the scene at once.
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // Nothing goes into a save thumbnail.
    void Draw2() override {}

    int32_t GetDay() const { return m_Day; }
    int32_t GetStep() const { return m_Step; }
    float GetDropScale() const { return m_DropScale; }
    bool IsFinished() const { return m_Finished != 0; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetFadeCounter() { return m_FadeCounter; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWaitCounter() { return m_WaitCounter; }
    CRasterEffect& GetRaster() { return m_Raster; }
    CTriangleBreak& GetBreak() { return m_Break; }
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& GetOldDayPicture() { return m_OldDay; }
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti& GetNewDayPicture() { return m_NewDay; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSound() { return m_Sound; }

private:
    CApp& _App();
    float _Scale();
    void _LoadSound(const char* name);
    void _Drop();
    // The shatter at its end and stopped, the chapter of the day, and the story's machine on.
    void _End();

    CStoryBulbOwner m_BulbOwner{this};
    CBulbBGControl m_Bulb;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    CRasterEffect m_Raster;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_LowerPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_UpperPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_OldDay;
    CTriangleBreak m_Break;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_NewDay;
    QuonGameSDK4th::Base::Math::CLinearCounter m_FadeCounter;
    QuonGameSDK4th::Base::Math::CLinearCounter m_WaitCounter;
    int32_t m_Day = 0;
    int32_t m_Step = kFadeIn;
    float m_DropScale = 5.0f;
    uint8_t m_Finished = 0;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Sound;
};
