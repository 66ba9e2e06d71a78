// The staff roll: the staff list shown as a forum thread whose posts appear at the bottom of a frame and
// scroll upwards, eleven rippling pictures fading in and out beside it, the music, and a fade to black at the
// end.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "game/app/GameMainTask.h"
#include "game/story/BBSThreadTexture.h"
#include "game/story/RasterEffect.h"

#include <cstdint>
#include <vector>

class CApp;

// Sub-scene kind 10 of the story scene. The staff file is chosen by the first game data's scenario value 5000
// (the ending route the story's machine stores before the roll): 0 to 3, any other gives an empty roll that
// still ends. Global integer 50 records that a roll has ended; from then on OK cuts any roll short. Once
// faded out, every frame runs the story's step machine until the story replaces the scene. Game thread only.
class CStaffRollScene : public IGameMainTask {
public:
    static constexpr int kPictures = 11;
    static constexpr int kSlots = 15;
    static constexpr int kFramePictures = 4;
    static constexpr int kRollEndedGlobal = 50;
    enum Phase : int32_t {
        kShortWait = 0,
        kFirstPost = 1,
        kFilling = 2,
        kFull = 3,
        kLastWait = 10,
        kDone = 11,
    };
    enum PicturePhase : int32_t { kFadeIn = 0, kWaitShown = 1, kHold = 2, kFadeOut = 3, kNoMore = 4 };

    CStaffRollScene() = default;
    CStaffRollScene(const CStaffRollScene&) = delete;
    CStaffRollScene& operator=(const CStaffRollScene&) = delete;
    ~CStaffRollScene() override = default;

    void Init() override;
    // Nothing while the story runs a transition or has one waiting.
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // Nothing goes into a save thumbnail.
    void Draw2() override {}

    const std::vector<BBSPost>& GetPosts() const { return m_Posts; }
    CBBSThreadTexture& GetSlot(int n) { return m_Slots[n]; }
    CRasterEffect& GetPicture(int n) { return m_Pictures[n]; }
    int32_t GetPhase() const { return m_Phase; }
    int32_t GetPicturePhase() const { return m_PicturePhase; }
    int32_t GetCurrentPicture() const { return m_CurrentPicture; }
    int32_t GetHoldLength() const { return m_HoldLength; }
    float GetNextY() const { return m_NextY; }
    int32_t GetNextPost() const { return m_NextPost; }
    int32_t GetNextSlot() const { return m_NextSlot; }
    int32_t GetPostsOnScreen() const { return m_PostsOnScreen; }
    int32_t GetAppendLimit() const { return m_AppendLimit; }
    int32_t GetScrollStep() const { return m_ScrollStep; }
    bool IsDone() const { return m_Done != 0; }
    bool IsEnding() const { return m_Ending != 0; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetStepTimer() { return m_StepTimer; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetHoldTimer() { return m_HoldTimer; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetFadeCounter() { return m_FadeCounter; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetMusic() { return m_Music; }

private:
    CApp& _App();
    void _LoadStaff();
    // True when no post was left to show or the one appended was the last: the timeline is then in its last
    // wait of that many frames, and the step that asked ends.
    bool _Append(int32_t lastWait);
    void _LastWait(int32_t frames);
    void _StartScroll();
    void _UpdatePictures();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Frame[kFramePictures];
    CRasterEffect m_Pictures[kPictures];
    QuonGameSDK4th::Base::Math::CLinearCounter m_HoldTimer;
    int32_t m_PicturePhase = kFadeIn;
    int32_t m_CurrentPicture = 0;
    int32_t m_HoldLength = 0;
    QuonGameSDK4th::Base::Math::CLinearCounter m_StepTimer;
    std::vector<BBSPost> m_Posts;
    CBBSThreadTexture m_Slots[kSlots];
    float m_PostX = 106.0f;
    float m_NextY = 100.0f;
    int32_t m_Phase = kShortWait;
    int32_t m_PostCount = 0;
    int32_t m_NextPost = 0;
    int32_t m_NextSlot = 0;
    uint8_t m_Done = 0;
    QuonGameSDK4th::Base::Math::CLinearCounter m_FadeCounter;
    uint8_t m_Ending = 0;
    int32_t m_PostsOnScreen = 0;
    int32_t m_AppendLimit = 0;
    int32_t m_ScrollStep = 0;
    uint8_t m_Scrolled = 0;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Music;
};
