// The clear-and-jump scenes.
#include "engine/gameframe/ExecuteClearAndJumpScene.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

namespace QuonGameSDK4th::GameFrameWithScript {

namespace {
// Resets the game and starts one of two scripts. Init stops the sound, Update counts frames while
// Draw keeps the screen black, and on frame kWaitFrames the state is cleared and the script jumped
// to.
constexpr int kJumpFrames = 20;
} // namespace

void CExecuteClearAndJumpScene::Init() {
    GetOwner()->StopAllSound();
}

void CExecuteClearAndJumpScene::Update() {
    // Counting on past the wait keeps the jump to one.
    if (++m_FrameCount != kWaitFrames) {
        return;
    }
    CGameFrameWithScript* frame = GetOwner();
    for (bool playView : {false, true}) {
        // A manager may not exist; then there is nothing to reset.
        if (GameLibrary::CTalkManager* talk = frame->GetTalkManager(playView)) {
            talk->Reset();
        }
    }
    // Stack and game data are emptied before the jump, so the script asked for does not start on
    // the old playthrough.
    frame->ClearSceneStack();
    frame->GetGameData().Clear();
    if (m_Title) {
        frame->JumpScriptScene(frame->GetTitleScriptFile(), frame->GetTitleScriptFunction(), kTransitionFade,
                               kJumpFrames);
    } else {
        frame->JumpScriptScene(frame->GetEntryPointScriptFile(), frame->GetEntryPointScriptFunction(),
                               kTransitionFade, kJumpFrames);
    }
}

void CExecuteClearAndJumpScene::Draw() {
    if (Base::Graphics::Graphics3D::CD3DDevice* device =
            Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(0xFF000000);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
