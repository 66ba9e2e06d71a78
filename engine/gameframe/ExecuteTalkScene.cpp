// The talk scene of the script frame.
#include "engine/gameframe/ExecuteTalkScene.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gamelibrary/talk/TalkManager.h"
#include "platform/gpu/Constants.h"

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Runs one of the frame's talk managers as a scene. Update feeds the player's input first to the
// confirmation box and then to the talk, and acts on the buttons of both after that, so the
// handlers see the state of the same frame. A title or exit request runs at once or goes through
// _Ask, and m_BoxKind then tells the answer which request it belongs to. Exit sets m_Closing,
// which withholds input while a counter darkens the screen in Draw and ends with the application
// being closed. When the talk script has ended, the scene returns to its caller.
constexpr int kConfigRightClick = 8;
constexpr int kConfigConfirm = 11;
constexpr int kRightClickConfig = 1;
constexpr int kRightClickSave = 3;
constexpr int kRightClickLoad = 4;
constexpr int kMenuFrames = 20;
constexpr int32_t kSoundFadeOutMs = 1000;
// Pointer position handed over when input is withheld; it lies far off the screen, so no button
// can be under it.
constexpr int kOutside = -9999;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

using Talk = GameLibrary::CTalkManager;

} // namespace

// Covers a scene destroyed without OnRemove: the frame would otherwise keep a listener that no
// longer exists. After OnRemove, m_Listening is false and nothing is done.
CExecuteTalkScene::~CExecuteTalkScene() {
    if (m_Listening && GetOwner() != nullptr) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
    }
}

// Looked up in the frame on each call, not stored. The result can be null; the button handlers and
// _StopVoices do not test it and rely on the check at the top of Update.
GameLibrary::CTalkManager* CExecuteTalkScene::_Talk() {
    return GetOwner()->GetTalkManager(m_PlayView);
}

void CExecuteTalkScene::Init() {
    CGameFrameWithScript* frame = GetOwner();
    frame->UpdatePhaseWindow();
    frame->AddNotifyUpdateConfig(this);
    m_Listening = true;
    const GameLibrary::CConfigData& config = frame->GetConfigData();
    m_MessageBox = std::make_unique<CGameScript_MessageBoxTask>(
        &frame->GetTexturePool(), config.GetScreenWidth(), config.GetScreenHeight());
    // The window starts on bank 0, the same one the kReturnSystem button brings back.
    if (Talk* talk = _Talk()) {
        talk->GetMessageManager()->GetWinTask().SetShowBank(0);
    }
    // A small black texture is enough, since Draw stretches its 32 by 32 area over the whole
    // screen for the closing fade.
    m_Black.Create(32, 32, static_cast<int32_t>(Platform::Gpu::Format::A8R8G8B8),
                   static_cast<int32_t>(Platform::Gpu::Pool::Managed), false);
    m_Black.Fill(kOpaqueBlack);
}

void CExecuteTalkScene::Update() {
    CGameFrameWithScript* frame = GetOwner();
    Talk* talk = _Talk();
    Base::Input::CVirtualKey* keys = frame->GetVirtualKey();
    Base::Input::IMouse* mouse = frame->GetMouse();
    // Without the box, so before Init and after OnRemove, nothing runs here, not even the check
    // for the end of the script.
    if (talk == nullptr || keys == nullptr || mouse == nullptr || m_MessageBox == nullptr) {
        return;
    }
    const bool transition = frame->IsTransition();
    const bool ok = keys->IsPush(Base::Input::GK_OK);
    const bool no = keys->IsPush(Base::Input::GK_NO);
    const Base::Input::MousePoint pointer = mouse->GetPos();

    // The box gets no press and no pointer during a scene change or while closing, but it is still
    // updated below.
    if (transition || m_Closing) {
        m_MessageBox->UpdateInput(false, kOutside, kOutside);
    } else {
        m_MessageBox->UpdateInput(ok, pointer.x, pointer.y);
    }
    m_MessageBox->Update();

    // m_Closing is not cleared again, so input stays withheld from here until the application
    // ends.
    if (m_Closing) {
        m_CloseCounter.Next();
        if (m_CloseCounter.IsEnd()) {
            if (Base::AppFrame::IAppBase* app = Base::AppFrame::CAppManager::GetAppBase()) {
                app->ForceClose();
            }
        }
    }

    // The cancel key answers the question like the box's second button: the box is hidden and the
    // title and exit buttons come up again. It is ignored while the box is still moving.
    if (no && !transition && !m_Closing && m_MessageBox->IsVisible() && !m_MessageBox->IsAnimating()) {
        frame->PlaySystemSE3();
        m_MessageBox->Hide();
        _ReleaseTitleAndExit();
    }

    // With input withheld the talk is still updated, so it goes on running behind the box, a scene
    // change or the closing fade.
    const bool inputOpen = !transition && !m_Closing && !_BoxBusy();
    const bool taken = inputOpen ? talk->UpdateInput(ok, no, pointer.x, pointer.y)
                                 : talk->UpdateInput(false, false, kOutside, kOutside);
    talk->Update();
    talk->UpdateMsgWinButtons();

    // The cancel key opens a menu when the talk did not use the press itself and the message
    // window is showing. The player's setting picks the menu: 1 is config, 3 is save, 4 is load.
    // Any other value, such as 0, leaves kind at -1 and nothing opens.
    if (!taken && !transition && talk->GetMessageManager()->IsWindowVisible() && talk->m_WindowVisible &&
        !m_Closing && !_BoxBusy() && no) {
        int kind = -1;
        switch (frame->GetConfigData().GetConfigData(kConfigRightClick)) {
        case kRightClickConfig:
            kind = kSceneConfig;
            break;
        case kRightClickSave:
            kind = kSceneSave;
            break;
        case kRightClickLoad:
            kind = kSceneLoad;
            break;
        default:
            break;
        }
        if (kind >= 0) {
            _StopVoices();
            frame->CallSystemScene(kind, kTransitionFade, kMenuFrames);
        }
    }

    _MessageBoxButtons();
    _MsgWinButtons();

    // The transition state is asked anew, because a button handled above may have started a scene
    // change since the top of Update. If one is running, the return waits for a later frame;
    // m_Returned keeps it from being requested twice.
    if (talk->m_ScriptEnded && !frame->IsTransition() && !m_Returned) {
        m_Returned = true;
        frame->ReturnScene(0, 0);
    }
}

// Button 0 accepts and button 1 refuses. On acceptance m_BoxKind picks the path: kGoToTitle goes
// to the title, any other kind closes the application.
void CExecuteTalkScene::_MessageBoxButtons() {
    CGameFrameWithScript* frame = GetOwner();
    for (int button = 0; button < 2; ++button) {
        if (m_MessageBox->IsButtonIntersectFirst(button)) {
            frame->PlaySystemSE1();
        }
    }
    if (m_MessageBox->IsButtonPushDown(0)) {
        frame->PlaySystemSE2();
        if (m_BoxKind == CGameScript_MessageBoxTask::kGoToTitle) {
            _TitlePath();
        } else {
            _ExitPath();
        }
    } else if (m_MessageBox->IsButtonPushDown(1)) {
        frame->PlaySystemSE2();
        m_MessageBox->Hide();
        _ReleaseTitleAndExit();
    }
}

void CExecuteTalkScene::_MsgWinButtons() {
    CGameFrameWithScript* frame = GetOwner();
    Talk* talk = _Talk();
    // The hover sound covers all ids from 0 to 16, including those that have no action below.
    for (int id = 0; id < kMsgWinButtonCount; ++id) {
        if (talk->IsIntersectFirstMsgWinButton(id)) {
            frame->PlaySystemSE1();
        }
    }
    // Tests a button and plays the push sound in one go, so call it once per button and frame, or
    // the sound is started again.
    auto pushed = [&](int id) {
        if (!talk->IsPushDownMsgWinButton(id)) {
            return false;
        }
        frame->PlaySystemSE2();
        return true;
    };
    for (int id : {kGotoSystem, kReturnSystem}) {
        if (pushed(id)) {
            _StopVoices();
            talk->GetMessageManager()->GetWinTask().SetShowBank(id == kGotoSystem ? 1 : 0);
        }
    }
    constexpr struct {
        int id;
        int kind;
    } kMenus[] = {{kSave, kSceneSave}, {kLoad, kSceneLoad}, {kConfig, kSceneConfig}};
    for (const auto& menu : kMenus) {
        if (pushed(menu.id)) {
            _StopVoices();
            frame->CallSystemScene(menu.kind, kTransitionFade, kMenuFrames);
        }
    }
    if (pushed(kBackSelection)) {
        _StopVoices();
    }
    // Skip and auto work as switches: the button going down turns the mode on, coming up turns it
    // off with a different sound.
    if (pushed(kSkip)) {
        talk->SetSkipMode(true);
    } else if (talk->IsPushUpMsgWinButton(kSkip)) {
        frame->PlaySystemSE3();
        talk->SetSkipMode(false);
    }
    if (pushed(kAuto)) {
        talk->SetAutoMode(true);
    } else if (talk->IsPushUpMsgWinButton(kAuto)) {
        frame->PlaySystemSE3();
        talk->SetAutoMode(false);
    }
    // Called for the push sound alone; the window is hidden when the button comes up again.
    pushed(kHideWin);
    if (talk->IsPushUpMsgWinButton(kHideWin)) {
        talk->HideMsgWindowByPlayer();
    }
    // A setting of 0 skips the question, and title or exit happens at once.
    const bool confirm = frame->GetConfigData().GetConfigData(kConfigConfirm) != 0;
    if (pushed(kTitle)) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kGoToTitle);
        } else {
            _TitlePath();
        }
    }
    if (pushed(kExit)) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kExit);
        } else {
            _ExitPath();
        }
    }
    if (pushed(kLogMode)) {
        _StopVoices();
        talk->ScrollLogBack();
    }
    // The voice button replays without a sound of its own: the voice is the answer.
    if (talk->IsPushDownMsgWinButton(kVoice)) {
        _StopVoices();
        talk->ReplayMessageVoice();
    }
}

void CExecuteTalkScene::_StopVoices() {
    Talk* talk = _Talk();
    talk->StopMessageVoice();
    talk->StopMultiVoice();
}

// Raises both buttons, so callers need not know which one was pushed. It is used after a refusal
// as well as after either path has started.
void CExecuteTalkScene::_ReleaseTitleAndExit() {
    _Talk()->PushUpMsgWinButton(kTitle);
    _Talk()->PushUpMsgWinButton(kExit);
}

// The kind is kept because _MessageBoxButtons learns from the box only which button was pushed,
// not which question it answered.
void CExecuteTalkScene::_Ask(int kind) {
    m_BoxKind = kind;
    m_MessageBox->Load(kind);
    m_MessageBox->Show();
}

void CExecuteTalkScene::_TitlePath() {
    GetOwner()->JumpTitle();
    _ReleaseTitleAndExit();
}

void CExecuteTalkScene::_ExitPath() {
    // From 0 to 255 in 60 steps, about 4.25 a step; the value becomes the opacity of the black in
    // Draw.
    m_CloseCounter.Set(0, 255, kCloseSteps);
    m_Closing = true;
    // Both talk managers are faded, not just the one on screen, as the other may still have sounds
    // playing.
    for (bool playView : {false, true}) {
        if (Talk* talk = GetOwner()->GetTalkManager(playView)) {
            talk->FadeOutAllSounds(kSoundFadeOutMs);
        }
    }
    _ReleaseTitleAndExit();
}

void CExecuteTalkScene::Draw() {
    Base::Graphics::Graphics3D::CD3DDevice* device =
        Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice();
    if (device != nullptr) {
        device->ClearTarget(kOpaqueBlack);
    }
    if (Talk* talk = _Talk()) {
        talk->Draw();
    }
    if (m_MessageBox != nullptr) {
        m_MessageBox->Draw();
    }
    if (m_Closing) {
        const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
        const Base::Graphics::Graphics3D::D3DRectF screen{0.0f, 0.0f,
                                                          static_cast<float>(config.GetScreenWidth()),
                                                          static_cast<float>(config.GetScreenHeight())};
        const Base::Graphics::Graphics3D::D3DRectF whole{0.0f, 0.0f, 32.0f, 32.0f};
        const uint32_t alpha = static_cast<uint32_t>(m_CloseCounter.GetValue()) & 0xFFu;
        // The counter value goes into the top byte as alpha, over white that leaves the texture's
        // colour as it is: 128 gives 0x80FFFFFF, about half dark. Drawn last, it covers the talk
        // and the box.
        m_Black.DrawStretch(screen, whole, (alpha << 24) | 0x00FFFFFFu);
    }
}

// Draws the talk's second picture without the confirmation box or the closing fade.
void CExecuteTalkScene::Draw2() {
    if (Base::Graphics::Graphics3D::CD3DDevice* device =
            Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
        device->ClearTarget(kOpaqueBlack);
    }
    if (Talk* talk = _Talk()) {
        talk->Draw2();
    }
}

void CExecuteTalkScene::Refresh() {
    // The box exists between Init and OnRemove, hence the test here and in OnSuspend and OnResume.
    if (m_MessageBox != nullptr) {
        m_MessageBox->Refresh();
    }
    m_Black.Fill(kOpaqueBlack);
    if (Talk* talk = _Talk()) {
        talk->Refresh();
    }
}

void CExecuteTalkScene::OnSuspend() {
    if (m_MessageBox != nullptr) {
        m_MessageBox->OnSuspend();
    }
    if (Talk* talk = _Talk()) {
        talk->OnSuspend();
    }
}

void CExecuteTalkScene::OnResume() {
    if (m_MessageBox != nullptr) {
        m_MessageBox->OnResume();
    }
    if (Talk* talk = _Talk()) {
        talk->OnResume();
    }
}

// Clearing m_Listening stops the destructor from removing the listener a second time, and dropping
// the box makes a later Update return at once.
void CExecuteTalkScene::OnRemove() {
    m_MessageBox.reset();
    m_Black.Release();
    if (m_Listening) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
        m_Listening = false;
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
