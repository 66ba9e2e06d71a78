// The story scene: the nested control of the story's sub-scenes and the step machine that picks them, the
// resumes, the end of a replayed chapter, the save thumbnail and the rank-up judgement.
#pragma once

#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/gamebase/SceneTaskControl.h"
#include "game/app/GameMainSceneFactory.h"
#include "game/app/GameTask.h"
#include "game/app/TemporaryData.h"

#include <cstdint>
#include <string>

// Game thread only. The machine's state lives in the application's first game data, so a save, a load and a
// window change carry it.
class CGameMainScene : public IGameTask, public IStorySnapshot {
public:
    // Scenario integers of the first game data.
    static constexpr int kSubStep = 105;
    static constexpr int kMainStep = 110;
    static constexpr int kChapter = 1000;
    static constexpr int kSection = 1001;
    static constexpr int kClickCount = 1002;
    static constexpr int kDay = 2000;
    static constexpr int kStoryLevel = 2003;
    static constexpr int kSenPlayView = 2040;
    static constexpr int kTrueEnding = 2045;
    static constexpr int kForecastAfterTalk = 2060;
    static constexpr int kRankCounter = 2070;
    static constexpr int kSenTalk = 2083;
    static constexpr int kTreeOpen = 2085;
    static constexpr int kTruthRevealed = 2100;
    static constexpr int kEndingRoute = 5000;
    // System integers of the first game data.
    static constexpr int kResumeFlag = 6;
    static constexpr int kChapterStarted = 60;
    static constexpr int kSubSceneKind = 100;
    static constexpr int kExtraEnds = 110;
    // The step at which the story halts.
    static constexpr int32_t kHaltStep = 999;
    static constexpr int32_t kLeaveReplayStep = 9999;

    CGameMainScene(bool playView, bool restore, bool restoreSelection, bool skipTitle, bool extra);
    CGameMainScene(const CGameMainScene&) = delete;
    CGameMainScene& operator=(const CGameMainScene&) = delete;
    // The scene counter Init raised goes down again; the application forgets this scene when it is its
    // current one.
    ~CGameMainScene() override;

    // Sets the machine's start by mode.
    void Init() override;
    // The machine runs only while no sub-scene is current and no transition runs or waits.
    void Update() override;
    void Draw() override;
    void Refresh() override { m_SceneTaskControl.Refresh(); }
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // The step machine: steps run until one stops.
    void UpdateStep();
    void SetSubStep(int32_t value);
    // System integer 100 records the kind, so a resume builds it again.
    void ChangeSubScene(int kind, int type, int frames);
    void PlaySectionScript(const std::string& script, int type, int frames);
    // Nothing once the chapter-end flag is set; a transition only into the first section.
    void StartSectionTalk(int frames);
    // Of the nested control or the application's, running or pending.
    bool IsTransition();
    void CopyTalkState() override;
    void ResumeSavedPosition() override;
    void ResumeSavedSelection();
    void LeavePlayView();
    void RestoreAfterPlayView();
    // The last frame's second pass, scaled to the thumbnail size of "cfg\init.ini", as a BMP file at the
    // path; false, with nothing written, for an aspect class other than 16:9 and 4:3 or a size of 0.
    bool CaptureThumbnail(const std::string& path);
    // For the story level's truth: each heroine's clue flags raise her level and rank counter.
    void JudgeRankUp();

    void SetTalkFadeLength(int frames) { m_TalkFadeLength = frames; }
    int GetTalkFadeLength() const { return m_TalkFadeLength; }
    bool IsPlayView() const { return m_PlayView; }
    QuonGameSDK4th::GameBase::CSceneTaskControl& GetSceneTaskControl() { return m_SceneTaskControl; }

private:
    enum class Next { kContinue, kStop };

    Next _MainStep();
    Next _SubStep(bool chapterStart, bool leaveReplay);
    Next _TalkEnd(bool leaveReplay);
    // The ending choice's answer: the chapter for a revealed first truth, or the other one.
    Next _EndingAnswer(int32_t chapterIfTruth, int32_t chapterOtherwise);
    void _InitPlayView();
    void _InitRestore();
    void _InitNewGame();
    // Global integer 100 + n; an n that a save brings from outside the block is logged and dropped.
    void _SetResumeFlag(int32_t n);
    void _JumpSubScene(int kind, int type, int frames);
    int32_t _Get(int index);
    void _Set(int index, int32_t value);

    bool m_PlayView;
    bool m_Restore;
    bool m_RestoreSelection;
    bool m_SkipTitle;
    bool m_Extra;
    // Set once Init counted this scene, so the destructor only undoes what Init did.
    bool m_Counted = false;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTrans3DFactory m_TransFactory;
    CGameMainSceneFactory m_Factory{this};
    QuonGameSDK4th::GameBase::CSceneTaskControl m_SceneTaskControl;
    int m_TalkFadeLength = 30;
};
