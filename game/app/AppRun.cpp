// The frame loop: start-up, the first scene, then updating or idle frames until the application stops.
#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/ScriptToolHelper.h"
#include "engine/base/graphics3d/DebugStringLayer3D.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/sound/WaveSound.h"
#include "game/app/App.h"
#include "game/app/SceneFactory.h"
#include "game/app/SoundLevels.h"
#include "game/app/WindowTypes.h"
#include "platform/window/Constants.h"
#include "platform/window/WindowSystem.h"

using namespace QuonGameSDK4th;
using namespace QuonGameSDK4th::Base;

namespace {

namespace Win = Platform::Window;

constexpr int kFullScreenEntry = 0;
constexpr int kChosenWindowTypeEntry = 51;
constexpr int kAspectEntry = 52;
constexpr int kWidthClassEntry = 53;
// Bases of two runs of globals indexed by window type: type 1 uses 21 and 31. The runs stay apart
// only while there are at most ten window types.
constexpr int kFitGlobal = 20;
constexpr int kFullScreenGlobal = 30;

constexpr const char* kSystemSoundFiles[CApp::kSystemSoundCount] = {"sys\\001.ogg", "sys\\002.ogg",
                                                                    "sys\\004.ogg"};

// The IME text size of a width class; 0 for a value that is none.
int EditTextSize(int32_t widthClass) {
    switch (widthClass) {
    case 0:
        return 22;
    case 1:
        return 18;
    case 2:
        return 16;
    default:
        return 0;
    }
}

} // namespace

// Settles the sounds and the window type, builds the scene objects, then loops until IsRunning
// turns false. The scene control is a local, so m_SceneTaskControl points to a live object only
// during this call.
void CApp::Run() {
    _StartUp();
    // Leaving here means that no scene is queued and _Frame never runs, so the frame code can use
    // m_SceneTaskControl without a null test.
    if (m_DrawFrame.GetDirect3D8() == nullptr) {
        return;
    }
    // Both factories are declared before the scene control that points to them, so on return the
    // control is destroyed first.
    CSceneFactory sceneFactory(this);
    Graphics::Graphics3D::CTrans3DFactory transFactory;
    GameBase::CSceneTaskControl sceneControl;
    sceneControl.m_pFactory = &sceneFactory;
    sceneControl.GetTaskControl().SetTrans3DFactory(&transFactory);
    m_SceneTaskControl = &sceneControl;
    ApplyConfig();
    m_ConfigData.ApplyWindowType();
    if (m_DebugMode) {
        m_Statistics = std::make_unique<Graphics::Graphics3D::CDebugStringLayer3D>();
    }
    FitWindowToType();
    _QueueFirstScene();
    Win::BringWindowToTop(GetHWnd());
    // Taken once start-up has settled the entry, so the first _Frame finds no difference and does
    // not change the window type again.
    m_RequestedWindowType = m_ConfigData.GetConfigData(kWindowTypeEntry);

    while (IsRunning()) {
        _Frame();
    }
    // The control goes out of scope when Run returns; _RefreshAll tests this pointer and skips the
    // scenes once it is null.
    m_SceneTaskControl = nullptr;
    m_Statistics.reset();
}

// Everything before the scenes; without the window's Direct3D object the display modes are not probed.
void CApp::_StartUp() {
    m_DebugMode = AppFrame::CAppInitializer::GetInstance()->GetInitializerScript().GetInt("DebugMode") != 0;
    const int32_t effects = SoundEffectLevel(m_ConfigData);
    for (int n = 0; n < kSystemSoundCount; ++n) {
        m_SystemSounds[n].Load(kSystemSoundFiles[n]);
        m_SystemSounds[n].SetVolumeLevel(effects);
    }
    m_SoundEffect.Load("sys\\se_zarvo011.ogg");
    m_SoundEffect.SetVolumeLevel(effects);

    if (m_ConfigData.GetConfigData(kWindowTypeEntry) < 0) {
        m_ConfigData.SetConfigData(kWindowTypeEntry, 0);
    }
    // While the window type is still to be asked for, a stored depth of 16 or 32 goes back to 0
    // and a fixed type, aspect and width class are stored. ChangeWindowType comes last so that it
    // runs with all of these entries written.
    if (AsksWindowType(m_ConfigData)) {
        const int32_t depth = m_ConfigData.GetConfigData(kFullScreenEntry);
        if (depth == 32 || depth == 16) {
            m_ConfigData.SetConfigData(kFullScreenEntry, 0);
        }
        m_ConfigData.SetConfigData(kWindowTypeEntry, kFirstRunWindowType);
        m_ConfigData.SetConfigData(kAspectEntry, 1);
        m_ConfigData.SetConfigData(kWidthClassEntry, 2);
        m_ConfigData.SetConfigData(kChosenWindowTypeEntry, kFirstRunWindowType);
        ChangeWindowType();
    }

    const int desktopWidth = Win::GetSystemMetrics(Win::SM_CXSCREEN);
    const int desktopHeight = Win::GetSystemMetrics(Win::SM_CYSCREEN);
    for (int i = 0; i < kWindowTypeCount; ++i) {
        // The two runs of globals have opposite senses: here 0 marks a type that fits the desktop
        // and 1 one that does not, while in the full-screen run below 1 marks a supported mode.
        m_ConfigData.SetGlobalData(kFitGlobal + i,
                                   GetFittingWindowTypes(desktopWidth, i, desktopHeight) ? 0 : 1);
    }

    Graphics::Graphics3D::CDirect3D8* direct3D = m_DrawFrame.GetDirect3D8();
    // The fit globals need only the desktop size and are filled by now; without the object the
    // full-screen globals keep their earlier values.
    if (direct3D == nullptr) {
        return;
    }
    for (int i = 0; i < kWindowTypeCount; ++i) {
        const bool supported = direct3D->IsDisplayModeSupported(kWindowTypeWidths[i], kWindowTypeHeights[i]);
        m_ConfigData.SetGlobalData(kFullScreenGlobal + i, supported ? 1 : 0);
    }
}

// The first match wins. Tool mode skips the window selection altogether; a type that was never
// chosen comes before the setting that asks each time, and the two open the same scene with 1 and
// 0 as the first argument.
void CApp::_QueueFirstScene() {
    if (Auxiliary::CScriptToolHelper::GetInstance()->IsToolMode()) {
        JumpScene(CSceneFactory::kBeginScriptScene, 0, 0);
    } else if (m_ConfigData.GetGlobalData(kWindowTypeChosenGlobal) == 0) {
        JumpScene(CSceneFactory::kWindowSelectScene, 1, 0);
    } else if (m_ConfigData.GetConfigData(kAskWindowTypeEntry) != 0) {
        JumpScene(CSceneFactory::kWindowSelectScene, 0, 0);
    } else {
        JumpScene(CSceneFactory::kLogoScene, 0, 0);
    }
}

void CApp::_Frame() {
    // Without a window the frame counts as inactive but not as minimised, so the input locks below
    // still apply.
    AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
    const bool active = window != nullptr && window->IsActive();
    const bool minimised = window != nullptr && window->IsIconic();
    // In full screen, losing the focus ends skip and auto mode in both talk managers, so the text
    // does not run on unseen; in a window they carry on.
    if (!active && m_ConfigData.GetConfigData(kFullScreenEntry) != 0) {
        for (GameLibrary::CTalkManager* talk : {m_TalkManager, m_PlayViewTalkManager}) {
            if (talk != nullptr) {
                talk->SetSkipMode(false);
                talk->SetAutoMode(false);
            }
        }
    }
    if (!active) {
        m_Mouse.LockTime(1);
        m_Keyboard.LockTime(1);
    }
    if (!minimised) {
        _KeepClientSize();
    }
    // m_RequestedWindowType is the wish and the entry the type in force. The entry is written
    // before ChangeWindowType, so the next frame finds them equal and the change happens once.
    if (m_ConfigData.GetConfigData(kWindowTypeEntry) != m_RequestedWindowType) {
        m_ConfigData.SetConfigData(kWindowTypeEntry, m_RequestedWindowType);
        ChangeWindowType();
    }
    // The actual mode wins over the setting. If the entry says 32 but the bits are 0, the entry
    // becomes 0, and ApplyConfig then finds both equal and leaves the mode alone.
    if (m_ConfigData.GetConfigData(kFullScreenEntry) != GetFullScreenBits()) {
        m_ConfigData.SetConfigData(kFullScreenEntry, GetFullScreenBits());
        ApplyConfig();
    }
    if (IsUpdateAllowed() && !minimised) {
        _UpdatingFrame();
    } else {
        _IdleFrame(minimised);
    }
}

// A client size changed by hand goes back to the window type's.
void CApp::_KeepClientSize() {
    AppFrame::IWindow* window = GetAppBase() != nullptr ? GetAppBase()->GetWindow() : nullptr;
    int typeWidth = 0;
    int typeHeight = 0;
    if (window == nullptr ||
        !GetWindowTypeSize(m_ConfigData.GetConfigData(kWindowTypeEntry), &typeWidth, &typeHeight)) {
        return;
    }
    int width = 0;
    int height = 0;
    window->GetClientSize(&width, &height);
    if (width == typeWidth && height == typeHeight) {
        return;
    }
    // The window moves to the corner before it is resized. The device is restored only after the
    // new size is set, and the scenes and talk managers refresh last, on the restored device.
    window->SetPosition(0, 0);
    window->SetClientSize(typeWidth, typeHeight);
    m_DrawFrame.RestoreDevice();
    _RefreshAll();
}

void CApp::_RefreshAll() {
    if (m_SceneTaskControl != nullptr) {
        m_SceneTaskControl->Refresh();
    }
    for (GameLibrary::CTalkManager* talk : {m_TalkManager, m_PlayViewTalkManager}) {
        if (talk != nullptr) {
            talk->Refresh();
        }
    }
}

// The devices are read before the scenes update, so the scenes act on this frame's input. A lost
// device is restored before the update too, and everything is refreshed as soon as that succeeds.
void CApp::_UpdatingFrame() {
    Sound::WaveSoundUnmuteAll();
    m_Keyboard.Update();
    m_Mouse.Update();
    if (m_DrawFrame.IsDeviceLost() && m_DrawFrame.RestoreDevice()) {
        _RefreshAll();
    }
    m_EditText.Update();
    if (m_EditText.IsEnabled()) {
        m_EditText.UpdateCaret();
    }
    // A width class outside 0 to 2 gives size 0, which leaves the last font heights in place
    // instead of setting them to 0.
    if (const int size = EditTextSize(m_ConfigData.GetConfigData(kWidthClassEntry)); size != 0) {
        m_EditText.m_Text.GetFontInfo().m_Height = size;
        m_EditText.m_Composition.GetFontInfo().m_Height = size;
    }
    // Start and GetElapsed enclose the scene update alone; drawing and waiting are outside the
    // measured span.
    m_FPSTimer.Start();
    m_SceneTaskControl->Update();
    m_FPSTimer.GetElapsed();
    _DrawScenes(true);
    _Pace();
}

// The scenes are drawn but not updated, and the input devices are locked instead of read. While
// minimised a lost device is left alone, so _DrawScenes returns early until the window is back.
void CApp::_IdleFrame(bool minimised) {
    Sound::WaveSoundMuteAll();
    m_Keyboard.LockFrame(2);
    m_Mouse.LockFrame(2);
    if (m_DrawFrame.IsDeviceLost() && !minimised && m_DrawFrame.RestoreDevice()) {
        _RefreshAll();
    }
    _DrawScenes(false);
    _Pace();
}

// Nothing while the loop is three periods behind or the device is gone.
void CApp::_DrawScenes(bool overlay) {
    // BeginScene is tested last, so it is called only when the frame will be drawn, and each
    // successful call is matched by the EndScene below.
    if (m_FPSTimer.IsSkip() || m_DrawFrame.IsDeviceLost() || !m_DrawFrame.BeginScene()) {
        return;
    }
    m_SceneTaskControl->Draw();
    if (overlay && m_Statistics != nullptr) {
        m_Statistics->Draw();
    }
    m_DrawFrame.EndScene();
    m_DrawFrame.Present();
    // Ticked after Present, so the statistics count presented frames and not those that returned
    // early above.
    if (overlay && m_Statistics != nullptr) {
        m_Statistics->Tick();
    }
}

// Always by the timer: the window's present does not wait for the display, and where it does, the timer finds
// the period used up and hardly sleeps.
void CApp::_Pace() {
    // Both kinds of frame end here, even when _DrawScenes drew nothing, so a lost device does not
    // make the loop spin.
    m_FPSTimer.Wait();
}
