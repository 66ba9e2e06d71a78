// The day's vote: the heroines revealed column by column, the rules announced, the live vote against the
// clock with the viewers' comments, the elected heroine with her voice, and the player's forecast compared
// with her to choose the next chapter.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/GameMainTask.h"
#include "game/app/ScriptData.h"
#include "game/story/BulbBGControl.h"
#include "game/story/HeroineNumbers.h"
#include "game/story/StoryBulbOwner.h"
#include "game/story/VoteCommentManager.h"
#include "game/story/VoteSystem.h"
#include "platform/gpu/Matrix.h"

#include <array>
#include <cstdint>
#include <string>

class CApp;

// Heroines are in the vote's order (VoteHeroine) throughout. Coordinates are for a 1280-wide screen, scaled
// by r = window width / 1280. Game thread only.
class CVoteScene : public IGameMainTask {
public:
    static constexpr int kHeroines = 3;
    static constexpr int kTiles = 4;
    // Numeric order matters: drawing tests m_Step >= kRunning and m_Step >= kResult, so a new step
    // has to take a value that falls on the right side of both. A value without a case in Draw
    // shows only the tail.
    enum Step : int32_t {
        kFirst = 0,
        kIntro = 4,
        kRules = 5,
        kOpening = 7,
        kRunning = 10,
        kResult = 11,
        kLast = 20
    };
    // Kept per column, but only the last column passes through kPause, kRulesDue and kRulesShown,
    // which time the whole introduction. Columns 0 and 1 wait in kCovered until the last column's
    // pause ends and sets all three to kDoorsClosing.
    enum IntroState : int32_t {
        kWaiting = 0,
        kCoverDropping = 1,
        kCovered = 2,
        kPause = 3,
        kDoorsClosing = 20,
        kClosed = 30,
        kRulesDue = 40,
        kRulesShown = 50
    };
    // Scenario integers of the first game data.
    static constexpr int kVoteNumber = 2000;
    static constexpr int kForecast = 2050;
    // Zero shows the viewers' comments. The final step draws them whatever this holds.
    static constexpr int kCommentsHidden = 2090;
    static constexpr const char* kBaseFile = "cfg\\vote_base.ini";
    static constexpr const char* kMusic = "bgm\\bgm10.ogg";

    // Builds the members only; Init reads the files.
    CVoteScene() = default;
    // A copy would keep addresses inside the original: m_BulbOwner is built with this scene's
    // address, and the cell grids hold a pointer to their texture.
    CVoteScene(const CVoteScene&) = delete;
    CVoteScene& operator=(const CVoteScene&) = delete;
    ~CVoteScene() override = default;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    int32_t GetStep() const { return m_Step; }
    int32_t GetVoteNumber() const { return m_VoteNumber; }
    int32_t GetAllTime() const { return m_AllTime; }
    int32_t GetElected() const { return m_Elected; }
    int32_t GetElected2() const { return m_Elected2; }
    int32_t GetIntroState(int h) const { return m_IntroStates[h]; }
    int32_t GetRulesState() const { return m_RulesState; }
    int32_t GetResultState() const { return m_ResultState; }
    bool IsEndSet() const { return m_EndFlag; }
    bool IsEnded() const { return m_Ended; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetDrop(int h) { return m_Drop[h]; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetDoor(int h) { return m_Door[h]; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWait() { return m_Wait; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWipe() { return m_Wipe; }
    QuonGameSDK4th::Base::Math::CQuadraticCounter& GetTile(int i) { return m_Tiles[i]; }
    bool IsTileMoving(int i) const { return m_TileMoving[i]; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetWinnerAlpha() { return m_WinnerAlpha; }
    QuonGameSDK4th::Base::Math::CLinearCounter& GetVoiceWait() { return m_VoiceWait; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetMusic() { return m_Music; }
    // n runs from 0 to 3, unchecked. The introduction uses the first three, one per column, and
    // the result reloads all four for the tiles.
    QuonGameSDK4th::Base::Sound::CSoundEx& GetEffect(int n) { return m_Effects[n]; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetAnnouncement() { return m_Announcement; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetVoice(int n) { return m_Voices[n]; }
    QuonGameSDK4th::GameBase::CButton& GetSkipButton() { return m_SkipButton; }
    QuonGameSDK4th::GameBase::CButton& GetCommentSwitch() { return m_CommentSwitch; }
    CVoteSystem& GetVoteSystem() { return m_System; }
    CVoteCommentManager& GetComments() { return m_Comments; }
    CBulbBGControl& GetBulb() { return m_Bulb; }

    // The clock's digits for V frames left: minutes, seconds and hundredths as two digits each, and its
    // colour (red at 600 frames or less).
    struct ClockFace {
        // Each entry doubles as the column of a digit sheet, so it has to stay within 0 to 9.
        int32_t digits[6];
        uint32_t color;
    };
    static ClockFace Clock(int32_t framesLeft);

private:
    // In format 21; a missing file leaves the picture empty.

    CApp& _App();
    float _Scale();
    int32_t _Scenario(int index);
    void _SetScenario(int index, int32_t value);
    // Levels formed in single precision, left to right, then truncated.
    int32_t _MusicLevel();
    // The steps pass a scale of 800 for the introduction and the tiles and 1000 for the
    // announcement.
    int32_t _EffectsLevel(float scale);
    int32_t _VoiceLevel(VoteHeroine heroine);

    // m_Base must be filled before _LoadHeroinePictures takes the portrait names from it, and
    // before the rules panel closes, when the behaviour file name is read.
    void _LoadBase();
    void _CreateButtons();
    void _LoadHeroinePictures();
    void _UpdateIntro(bool ok);
    void _ShowRulesPanel();
    void _UpdateRulesPanel(bool ok);
    void _ReleaseIntroPictures();
    void _StartResult();
    void _UpdateResult(bool ok);
    void _UpdateInput(bool ok);
    // The forecast against the elected heroines: chapter, "SEN_PLAYVIEW" and the next SubStep.
    void _Finish();

    void _DrawBody(const Platform::Gpu::Matrix& screen);
    void _DrawBodyEnd(const Platform::Gpu::Matrix& screen);
    void _DrawTail(const Platform::Gpu::Matrix& screen);
    void _DrawIntro(const Platform::Gpu::Matrix& screen);
    void _DrawRulesPanel(const Platform::Gpu::Matrix& screen);
    void _DrawClock(const Platform::Gpu::Matrix& screen);
    void _DrawResult(const Platform::Gpu::Matrix& screen);

    // Declared ahead of m_Bulb, so it is built first and destroyed last of the two. It receives
    // the scene while the scene is still under construction, when the members declared below do
    // not exist yet.
    CStoryBulbOwner m_BulbOwner{this};
    CBulbBGControl m_Bulb;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Background;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Header;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Label;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Digits;
    // Serves both the vote number and the clock's two hundredths digits; minutes and seconds use
    // m_ClockDigitCells.
    QuonGameSDK4th::GameBase::CDivideTexture m_DigitCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Separator;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Title;
    QuonGameSDK4th::GameBase::CDivideTexture m_TitleCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_BottomPlate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SwitchPlate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SkipPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_SwitchPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ClockPlate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ClockDigits;
    QuonGameSDK4th::GameBase::CDivideTexture m_ClockDigitCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ClockColon;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ClockDot;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Frames;
    QuonGameSDK4th::GameBase::CDivideTexture m_FrameCells;
    std::array<QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti, kHeroines> m_Portraits;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Cover;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Doors;
    // Six cells in a row: heroine h has her left door in cell 2 * h and her right one in 2 * h +
    // 1.
    QuonGameSDK4th::GameBase::CDivideTexture m_DoorCells;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_RulesPanel;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_RulesText;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TilePicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_TileCells;
    std::array<QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti, 2> m_Winners;

    // The skip button is drawn with the body, under the step's content, and the comment switch
    // with the tail, over it, so each has its own manager.
    CButtonManager m_SkipManager;
    CButtonManager m_SwitchManager;
    QuonGameSDK4th::GameBase::CButton m_SkipButton;
    QuonGameSDK4th::GameBase::CButton m_CommentSwitch;

    QuonGameSDK4th::Base::Sound::CSoundEx m_Music;
    std::array<QuonGameSDK4th::Base::Sound::CSoundEx, 4> m_Effects;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Announcement;
    std::array<QuonGameSDK4th::Base::Sound::CSoundEx, 2> m_Voices;

    CScriptData m_Base;
    CVoteCommentManager m_Comments;
    CVoteSystem m_System;

    std::array<QuonGameSDK4th::Base::Math::CLinearCounter, kHeroines> m_Drop;
    // Hundredths of a layout pixel between a door and its closed place. The last column's counter
    // is reused after closing as a 50-step delay.
    std::array<QuonGameSDK4th::Base::Math::CLinearCounter, kHeroines> m_Door;
    // One delay shared by the introduction, the rules panel and the result, set anew at the start
    // of each wait.
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wait;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Wipe;
    std::array<QuonGameSDK4th::Base::Math::CQuadraticCounter, kTiles> m_Tiles;
    QuonGameSDK4th::Base::Math::CLinearCounter m_WinnerAlpha;
    QuonGameSDK4th::Base::Math::CLinearCounter m_VoiceWait;

    int32_t m_Step = kFirst;
    int32_t m_VoteNumber = 0;
    int32_t m_AllTime = 0;
    int32_t m_Elected = 0;
    // -1 stands for no second heroine; the vote system's range test skips it.
    int32_t m_Elected2 = -1;
    std::array<int32_t, kHeroines> m_IntroStates{};
    // 0 wiping in, 1 open, 2 wiping out, 3 finished.
    int32_t m_RulesState = 0;
    // 0 wait, 1 tiles sliding, 2 pause, 10 fade-in, 11 first voice, 12 gap, 13 second voice, 15
    // change to kLast, 16 finished. Drawing shows the tiles up to 2 and the winner above that.
    int32_t m_ResultState = 0;
    std::array<bool, kTiles> m_TileMoving{};
    // Set once a tile's landing sound has been played, as IsEnd stays true on later updates.
    std::array<bool, kTiles> m_TileSounded{};
    bool m_EndFlag = false;
    // The story has been handed the result: later frames do nothing.
    bool m_Ended = false;
};
