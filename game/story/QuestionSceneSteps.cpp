// The interrogation's frame: the ending after a choice, the heroine change, the input and the choice itself.
#include "game/story/QuestionScene.h"

#include "engine/base/input/VirtualKey.h"
#include "game/app/App.h"
#include "game/app/CancelScreen.h"
#include "game/app/GameMainScene.h"
#include "game/app/SoundLevels.h"

namespace {

// Pointer position given to button groups that must not react this frame. They are still updated,
// but with the pointer far away from them.
constexpr int kOutside = -9999;
constexpr int kClickSound = 0;
constexpr int kCancelSound = 1;
constexpr int kHoverSound = 2;
constexpr int kMusicFadeMs = 2000;
constexpr int kEndingWaitFrames = 30;
constexpr int kNoticeFadeFrames = 20;
constexpr const char* kEffectSound = "se\\se_147a.ogg";
// Local scenario values.
constexpr int kSubStep = 105;
constexpr int kSelectorValue = 2030;
// This value, the two below and the selector above carry the choice to CRankUpScene, which reads
// the same numbers in Init, _Decide and _EndNormally. Changing one here means changing it there.
constexpr int kLastHeroineValue = 2080;
constexpr int kEndingRankValue = 2081;
constexpr int kChosenPanelValue = 2082;
constexpr int kTreeOpenValue = 2085;
constexpr int32_t kChosenSubStep = 3;
void Restart(QuonGameSDK4th::Base::Sound::CSoundEx* sound) {
    sound->Play(false, 0.0);
}

} // namespace

// Runs one frame through a series of gates. The moving decoration is updated first, whatever the
// state. Then a running transition, an ending or a heroine change can each end the frame early,
// and what remains handles input, with the panels last.
void CQuestionScene::Update() {
    _MovePanels();
    m_Raster.Update();
    m_MindVoice.Update();
    // After a window change has begun the window-bound objects are gone; the story replaces this scene.
    if (m_Confirmation == nullptr) {
        return;
    }
    CApp& app = _App();
    CGameMainScene* story = GetOwner();
    // The bar stands still while its question is up or a tree node has been chosen.
    if (m_Confirmation->GetState() == CConfirmationWindow::kClosed && !m_Tree.IsNodeChosen()) {
        m_MenuBar.Update();
    }
    if (story->IsTransition()) {
        return;
    }
    const bool ok = app.GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK);
    const bool no = app.GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_NO);
    // A choice comes either from a panel, through _ChooseQuestion, or from a node of the tree;
    // both lead to the same ending.
    const bool chosen = m_Chosen || m_Tree.IsNodeChosen();
    // Tested before the start below, so the frame that starts the ending does not also advance it.
    // Once started, a phase of kNoEnding lets the normal update continue.
    if (chosen && m_EndingStarted && m_EndingPhase != kNoEnding) {
        _UpdateEnding(ok);
        return;
    }
    if (chosen && !m_EndingStarted) {
        // Runs once per choice, guarded by m_EndingStarted. The rank stored here is the one the
        // rank-up scene compares with the answer panel.
        _SetValue(kEndingRankValue, m_Rank);
        m_EndingStarted = true;
        _PlayAnswerVoice(m_Heroine);
        return;
    }
    m_Devil.Update();
    m_Tree.Update();
    // True means the change needs the frame for itself and input is skipped. While the change
    // waits for the tree to close it returns false, so the tree can still be used.
    if (m_Switching && _UpdateSwitch()) {
        return;
    }

    int x = 0;
    int y = 0;
    app.GetMouse().GetPos(&x, &y);
    m_Confirmation->UpdateInput(ok, x, y);
    m_Confirmation->Update();
    // Closed is not enough: the window may still be animating, and until that is over the scene
    // takes no clicks.
    const bool questionIdle =
        m_Confirmation->GetState() == CConfirmationWindow::kClosed && !m_Confirmation->IsAnimating();
    const bool free = !m_MenuBar.IsPointerOverBar() && !m_MenuBar.IsMoving() && questionIdle &&
                      m_EndingPhase == kNoEnding;
    // At most one of the two is true, so a click reaches either the scene's buttons or the tree,
    // not both. They are fixed before the updates below and hold for the whole frame.
    const bool scene = free && !m_Tree.IsOpen();
    const bool tree = free && m_Tree.IsOpen();
    m_HeroineManager.UpdateInput(scene && ok, scene ? x : kOutside, scene ? y : kOutside);
    m_TreeManager.UpdateInput(scene && ok, scene ? x : kOutside, scene ? y : kOutside);
    m_PanelManager.UpdateInput(scene && ok, scene ? x : kOutside, scene ? y : kOutside);
    m_Tree.UpdateInput(tree && ok, tree ? x : kOutside, tree ? y : kOutside);
    m_HeroineManager.Update();
    m_TreeManager.Update();
    m_PanelManager.Update();

    if (m_MenuBar.AnswerQuestion(*m_Confirmation, no)) {
        return;
    }
    // With the tree open the same key closes the tree instead, in _UpdateTreeButton.
    if (!story->IsTransition() && questionIdle && no && !m_Tree.IsOpen()) {
        CallCancelScreen(app);
    }
    if (m_Tree.IsHeroineSwitched()) {
        // Cleared before the target is checked, so a refused target is not tried again on the next
        // frame.
        m_Tree.ClearHeroineSwitched();
        const int32_t target = m_Tree.GetSwitchedHeroine();
        // The range test must come first, since the target indexes the button array.
        if (target >= 0 && target < kHeroines && !m_HeroineButtons[target].IsDisable()) {
            _LoadRank();
            _StartSwitch(target);
        }
    }
    _UpdateHeroineButtons();
    _UpdateTreeButton(no);
    _UpdatePanels();
}

// Phase 0 waits for the answer voice and the effect, phase 1 for the closing sound, phase 2 for a
// short pause; then the story moves on. OK at any point stops the sounds and moves on at once.
void CQuestionScene::_UpdateEnding(bool ok) {
    CApp& app = _App();
    if (ok) {
        app.GetBgm().FadeOut(kMusicFadeMs);
        m_Voice.Stop();
        m_Closing.Stop();
        m_Effect.Stop();
        GetOwner()->UpdateStep();
        return;
    }
    switch (m_EndingPhase) {
    case 0:
        if (!m_Voice.IsPlay() && !m_Effect.IsPlay()) {
            m_Closing.Play(false, 0.0);
            m_EndingPhase = 1;
        }
        break;
    case 1:
        if (!m_Closing.IsPlay()) {
            // Both end values are 0 because the counter serves as a timer of 30 frames, not as a
            // fade.
            m_EndingWait.Set(0, 0, kEndingWaitFrames);
            m_EndingPhase = 2;
        }
        break;
    case 2:
        if (m_EndingWait.IsEnd()) {
            app.GetBgm().FadeOut(kMusicFadeMs);
            GetOwner()->UpdateStep();
        }
        m_EndingWait.Next();
        break;
    default:
        break;
    }
}

// Carries a heroine change through its phases; true tells Update to stop for this frame. With the
// tree closed it goes from fading to showing and ends. With the tree open it goes from fading to
// waiting, and the new devil and question appear after the tree closes.
bool CQuestionScene::_UpdateSwitch() {
    m_Fade.Next();
    switch (m_SwitchPhase) {
    case kSwitchFading:
        // Both the old picture and the notice fade must be finished, whichever takes longer.
        if (m_Devil.IsShown() || m_Devil.IsFading() || !m_Fade.IsEnd()) {
            return true;
        }
        // The heroine changes only now, so the old one's question and chart stay on screen while
        // they fade.
        m_Heroine = m_SwitchTarget;
        _PushHeroineButtons();
        if (!m_Tree.IsOpen()) {
            m_Fade.Set(0, 255, 0);
            m_Devil.ShowFadeIn(m_Heroine);
            _LoadQuestion(m_Heroine);
            _SetValue(kLastHeroineValue, m_Heroine);
            m_MindVoice.Load(m_Heroine + 1, m_Level, m_Rank, 0);
            m_SwitchPhase = kSwitchShowing;
        } else {
            // Behind an open tree only the rank and the mind voice are brought up to date; the
            // question and the devil picture wait for kSwitchAfterTree.
            _LoadRank();
            m_MindVoice.Load(m_Heroine + 1, m_Level, m_Rank, 0);
            m_SwitchPhase = kSwitchAfterTree;
        }
        return true;
    case kSwitchShowing:
        if (m_Devil.IsShown() && !m_Devil.IsFading()) {
            m_Switching = false;
            m_SwitchPhase = kSwitchFading;
            m_SwitchTarget = 0;
        }
        return true;
    case kSwitchAfterTree:
        if (!m_Tree.IsOpen()) {
            // Shown without a fade, unlike the change made with the tree closed.
            m_Devil.Show(m_Heroine);
            _LoadQuestion(m_Heroine);
            m_Fade.Set(255, 255, 0);
            m_Switching = false;
            m_SwitchPhase = kSwitchFading;
            m_SwitchTarget = 0;
            _SetValue(kLastHeroineValue, m_Heroine);
        }
        return false;
    default:
        return false;
    }
}

// Only records the target and starts the fades; m_Heroine keeps its old value until _UpdateSwitch
// sees them finished. Called again while a change waits for the tree, it starts over with the new
// target.
void CQuestionScene::_StartSwitch(int32_t target) {
    m_SwitchTarget = target;
    m_Switching = true;
    m_SwitchPhase = kSwitchFading;
    m_Devil.FadeOut();
    m_Fade.Set(255, 0, kNoticeFadeFrames);
}

void CQuestionScene::_UpdateHeroineButtons() {
    CApp& app = _App();
    for (int j = 0; j < kHeroines; ++j) {
        QuonGameSDK4th::GameBase::CButton& button = m_HeroineButtons[j];
        if (button.IsIntersectFirst()) {
            Restart(app.GetSystemSound(kHoverSound));
        }
        if (button.IsPushDown()) {
            Restart(app.GetSystemSound(kClickSound));
            m_Effect.Load(kEffectSound);
            m_Effect.SetVolumeLevel(SoundEffectLevel(app.GetConfigData()));
            m_Effect.Play(false, 0.0);
            _StartSwitch(j);
        }
    }
}

void CQuestionScene::_UpdateTreeButton(bool no) {
    CApp& app = _App();
    if (m_TreeButton.IsIntersectFirst()) {
        Restart(app.GetSystemSound(kHoverSound));
    }
    if (m_TreeButton.IsPushDown()) {
        Restart(app.GetSystemSound(kClickSound));
        m_Tree.Open(m_Heroine, m_Level);
    }
    // While the tree is busy the key does nothing here, and Update does not open the cancel screen
    // either, because the tree is still open.
    if (no && m_Tree.IsOpen() && m_Tree.GetBusy() == CTreeDiagram::kIdle) {
        Restart(app.GetSystemSound(kCancelSound));
        m_Tree.Close();
        _SetValue(kTreeOpenValue, 0);
        m_TreeButton.PushUp();
    } else if (!m_Tree.IsOpen() && m_TreeButton.IsPush()) {
        // The tree is closed but its button is still down, so the button is let up to match.
        m_TreeButton.PushUp();
    }
}

void CQuestionScene::_UpdatePanels() {
    CApp& app = _App();
    // Rebuilt from nothing on each call, as _DrawChart reads these flags to light the cell of the
    // pointed panel.
    m_PointedFlags.fill(0);
    for (int j = 0; j < m_PanelCount; ++j) {
        QuonGameSDK4th::GameBase::CButton_Ratio& button = m_PanelButtons[j];
        if (button.IsIntersectFirst()) {
            Restart(app.GetSystemSound(kHoverSound));
        }
        if (button.IsIntersect()) {
            m_PointedFlags[j] = 1;
        }
        if (button.IsPushDown()) {
            _ChooseQuestion(j);
            // One choice ends the search, so a second panel cannot overwrite the stored values in
            // the same frame.
            return;
        }
    }
}

// Records the choice and leaves the ending to the next Update, which sees m_Chosen.
void CQuestionScene::_ChooseQuestion(int j) {
    CApp& app = _App();
    Restart(app.GetSystemSound(kClickSound));
    m_Effect.Load(kEffectSound);
    m_Effect.SetVolumeLevel(SoundEffectLevel(app.GetConfigData()));
    m_Devil.ChangeBackPicture(m_Heroine);
    const int32_t h = m_Heroine;
    // The stored number is itself the index of a scenario value, the question's heard flag, which
    // CRankUpScene sets to 1 later. Heroine 1, level 2, rank 1, panel 3 gives 3000 + 500 + 200 +
    // 10 + 3 = 3713.
    _SetValue(kSelectorValue, 3000 + 500 * h + 100 * m_Level + 10 * m_Rank + j);
    // Chapters count heroines from 1 and leave 1000 for each: the same choice gives 2000 + 200 +
    // 10 + 3 = 2213.
    app.GetGameData().SetChapter(1000 * (h + 1) + 100 * m_Level + 10 * m_Rank + j);
    _SetValue(kLastHeroineValue, h);
    _SetValue(kChosenPanelValue, j);
    _SetValue(kSubStep, kChosenSubStep);
    // The ending returns from Update before _UpdatePanels, so this flag is not cleared and the
    // chosen cell stays lit.
    m_PointedFlags[j] = 1;
    m_Chosen = true;
}
