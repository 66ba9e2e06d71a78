// The jump scenes.
#include "game/app/JumpScenes.h"

#include "game/app/App.h"
#include "game/app/SceneFactory.h"

using QuonGameSDK4th::GameLibrary::CTalkManager;

namespace {

// Each scene works in two stages. Init silences what the next state must not hear, while the
// change that brought the scene in may still be running. Update then holds back until the
// application has no transition, and the derived class's _Act makes the jump or closes the
// application.
constexpr int32_t kFadeOutMs = 1000;
constexpr int kTalkSoundKinds = 5;
constexpr int kFadeTransition = 1;
constexpr uint32_t kBlack = 0xFF000000;

} // namespace

void CJumpSceneBase::Update() {
    if (GetOwner()->IsTransition()) {
        return;
    }
    _Act();
}

void CJumpSceneBase::Draw() {
    GetOwner()->GetDrawFrame().Clear(kBlack);
}

void CJumpSceneBase::_FadeSound() {
    GetOwner()->GetBgm().FadeOut(kFadeOutMs);
    GetOwner()->GetSoundEffect().FadeOut(kFadeOutMs);
}

// The flag picks the replay's talk manager or the story's, and a missing one means there is
// nothing to stop. Sound kinds 0 to 4 get the 1000 ms fade time, while the two voice stops take
// none.
void CJumpSceneBase::_StopTalkSounds(bool playView) {
    CTalkManager* talk = playView ? GetOwner()->GetPlayViewTalkManager() : GetOwner()->GetTalkManager();
    if (talk == nullptr) {
        return;
    }
    for (int kind = 0; kind < kTalkSoundKinds; ++kind) {
        talk->StopSoundsOfKind(kind, kFadeOutMs);
    }
    talk->StopMultiVoice();
    talk->StopMessageVoice();
}

// The callers waiting for a return are forgotten with the sounds of both talk managers.
void CJumpSceneBase::_StopAll() {
    GetOwner()->GetSceneTaskControl()->ClearSceneStack();
    _StopTalkSounds(false);
    _StopTalkSounds(true);
    _FadeSound();
}

// Called from _Act and not from Init, so the talk managers keep their state until the incoming
// transition is over. Either manager may be absent.
void CJumpSceneBase::_ResetTalkManagers() {
    for (CTalkManager* talk : {GetOwner()->GetTalkManager(), GetOwner()->GetPlayViewTalkManager()}) {
        if (talk != nullptr) {
            talk->Reset();
        }
    }
}

void CJumpToExitScene::_Act() {
    GetOwner()->ForceClose();
}

void CJumpToTitleScene::_Act() {
    _ResetTalkManagers();
    GetOwner()->JumpScene(CSceneFactory::kTitleScene, kFadeTransition, 60);
}

void CJumpToGameMainScene::_Act() {
    GetOwner()->JumpScene(CSceneFactory::kGameMainScene, kFadeTransition, 30);
}

// Only the story's talk sounds are stopped here. Unlike _StopAll, this leaves the scene stack
// alone, so waiting callers are kept.
void CJumpToGameMainPlayViewScene::Init() {
    _StopTalkSounds(false);
    _FadeSound();
}

void CJumpToGameMainPlayViewScene::_Act() {
    GetOwner()->JumpScene(CSceneFactory::kGameMainPlayViewScene, kFadeTransition, 30);
}

void CJumpToGameMainSkipTitleScene::_Act() {
    GetOwner()->JumpScene(CSceneFactory::kGameMainSkipTitleScene, kFadeTransition, 30);
}

void CJumpToGameMainRestoreScene::_Act() {
    // The reset comes before the jump is queued, so the restoring scene does not start on the old
    // talk state.
    _ResetTalkManagers();
    GetOwner()->JumpScene(CSceneFactory::kGameMainRestoreScene, kFadeTransition, 30);
}

void CJumpToGameMainRestoreSelectionScene::_Act() {
    _ResetTalkManagers();
    GetOwner()->JumpScene(CSceneFactory::kGameMainRestoreSelectionScene, kFadeTransition, 30);
}

void CJumpToExtraScene::_Act() {
    GetOwner()->JumpScene(CSceneFactory::kExtraScene, kFadeTransition, 30);
}
