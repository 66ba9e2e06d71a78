// An hour of the story passing: over the bulb-lit room and a rippling picture of the hours left, the count
// of remaining hours rolls down by one on a drum with a clock's tick, then the story goes on.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/GameMainTask.h"
#include "game/story/BulbBGControl.h"
#include "game/story/RasterEffect.h"
#include "game/story/StoryBulbOwner.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <vector>

class CApp;

// Sub-scene kind 8 of the story scene. It reads the first game data's scenario values 2002 (the hours left)
// and 2003 (the level), and on finishing counts 2002 down and 2001 (the hour) up, writes SubStep 105 and, for
// a chapter, 2040 ("SEN_PLAYVIEW") and the chapter, and runs the story's step machine. Game thread only.
class CElapsedTimeScene : public IGameMainTask {
public:
    enum SceneState : int32_t { kStart = 0, kRolling = 1, kPausing = 2, kDone = 3 };
    // 0 idle, 1 to 4 the swings of the roll, 5 at rest.
    enum RollState : int32_t { kRollIdle = 0, kRollSettled = 5 };
    static constexpr int kHour = 2001;
    static constexpr int kHoursLeft = 2002;
    static constexpr int kLevel = 2003;
    static constexpr float kDigitY = 283.0f;

    // One digit of the drum: its value, its left edge in layout units, whether it belongs to the new count,
    // and whether it turns (the still tens digit shared by both counts does not).
    struct RollDigit {
        int32_t digit;
        float x;
        bool isNew;
        bool turning;
        bool operator==(const RollDigit&) const = default;
    };

    CElapsedTimeScene() = default;
    CElapsedTimeScene(const CElapsedTimeScene&) = delete;
    CElapsedTimeScene& operator=(const CElapsedTimeScene&) = delete;
    ~CElapsedTimeScene() override = default;

    void Init() override;
    // Nothing while the story runs a transition or has one waiting. OK or NO finishes at once.
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // Nothing goes into a save thumbnail.
    void Draw2() override {}

    // The digits the drum shows while the old count rolls to the new one; a negative count has none.
    static std::vector<RollDigit> RollDigits(int32_t oldValue, int32_t newValue);
    // A cell h high turned by the angle (degrees) about the x axis through (0, h/2, h/2), placed at (x, y)
    // in layout units and scaled by s: a face of a drum of radius h/2.
    static Platform::Gpu::Matrix DrumMatrix(float angle, float x, float y, int cellHeight, float s);
    // The rippling picture for that many hours left.
    static const char* RasterPicture(int32_t hoursLeft);

    int32_t GetOldValue() const { return m_OldValue; }
    int32_t GetNewValue() const { return m_NewValue; }
    int32_t GetSceneState() const { return m_SceneState; }
    bool IsDone() const { return m_Done; }
    int32_t GetRollState() const { return m_RollState; }
    float GetRollAngle() const { return m_RollAngle; }
    float GetNewDigitAngle() const { return m_NewDigitAngle; }
    bool IsRollFinished() const { return m_RollFinished; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetRollCounter() { return m_RollCounter; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWaitCounter() { return m_WaitCounter; }
    CRasterEffect& GetRaster() { return m_Raster; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSound() { return m_Sound; }

private:
    CApp& _App();
    // The writes to the game data are made by the first finish only; every finish runs the story's step.
    void _Finish();
    void _ResetRoll();
    void _StepRoll();
    // Under the screen scale s.
    void _DrawRoll(float s);

    CStoryBulbOwner m_BulbOwner{this};
    CBulbBGControl m_Bulb;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    CRasterEffect m_Raster;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ClockFace;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Caption;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_LevelPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_LevelCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_DigitCells;
    QuonGameSDK4th::Base::Math::CLinearCounter m_WaitCounter;
    int32_t m_OldValue = 0;
    int32_t m_NewValue = 0;
    int32_t m_SceneState = kStart;
    bool m_Done = false;
    int32_t m_RollState = kRollIdle;
    float m_RollAngle = 0.0f;
    float m_NewDigitAngle = -90.0f;
    bool m_RollFinished = false;
    QuonGameSDK4th::Base::Math::CQuadraticCounter m_RollCounter;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Sound;
    bool m_Written = false;
};
