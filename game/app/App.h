// The game's application object: what every top-level scene shares, the frame loop and the scene changes.
#pragma once

#include "engine/base/appframe/AppFrame.h"
#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/graphics3d/Direct3DDrawFrame.h"
#include "engine/base/input/Keyboard.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/timer/FPSTimer.h"
#include "engine/gamebase/EditTextTexture.h"
#include "engine/gamebase/SceneTaskControl.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <cstdint>
#include <memory>

class CGameMainScene;

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CDebugStringLayer3D;
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D

// Built on the game thread once the window exists; the frame loop runs in Run. Game thread only.
class CApp : public QuonGameSDK4th::Base::AppFrame::CAppFrame,
             public QuonGameSDK4th::Base::AppFrame::IWinMsgHook {
public:
    using HWND = QuonGameSDK4th::Base::HWND;
    using WPARAM = QuonGameSDK4th::Base::WPARAM;
    using LPARAM = QuonGameSDK4th::Base::LPARAM;
    using LRESULT = QuonGameSDK4th::Base::LRESULT;

    static constexpr int kSystemSoundCount = 3;

    // Loads the settings, binds the keys, hooks the window and makes the main talk manager; a window without
    // Direct3D leaves the draw frame empty, and Run then returns at once.
    CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;
    // Saves "cfg.sav" and "read.sav".
    ~CApp() override;

    // Start-up, the first scene, then one iteration a frame until the application stops running.
    void Run() override;

    // The window's display mode, the channels' levels, the settings' listeners and the key bindings.
    void ApplyConfig();
    void BindKeys();
    // The previous manager goes first; null when the new one cannot be made.
    void CreateTalkManager();
    void CreatePlayViewTalkManager();
    void DeletePlayViewTalkManager();
    void PlaySystemSE1() { _PlaySystemSE(0); }
    void PlaySystemSE2() { _PlaySystemSE(1); }
    // Active, or inactive in a window that may keep running.
    bool IsUpdateAllowed();

    // The scene changes, each queued with its transition for the scene control's next Update; nothing
    // outside Run.
    void JumpScene(int kind, int type, int frames);
    void CallScene(int kind, int frames);
    void ReturnScene();
    // Also while a queued transition has not started.
    bool IsTransition();

    // Sets the client size of window type [50] (other values leave it).
    void ChangeWindowType();
    // Once per configuration: the client size of its type, and old picture flags moved to their places.
    void FitWindowToType();
    // True when the desktop holds the window type at that index (0 to 5; other indices take index 0's size).
    static bool GetFittingWindowTypes(int desktopWidth, int index, int desktopHeight);

    // WM_PAINT presents the last frame again; nothing else is handled.
    LRESULT OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) override;

    QuonGameSDK4th::Base::Sound::CSoundEx& GetBgm() { return m_Bgm; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSoundEffect() { return m_SoundEffect; }
    QuonGameSDK4th::Base::Sound::CSoundEx* GetSystemSound(int n) {
        return n >= 0 && n < kSystemSoundCount ? &m_SystemSounds[n] : nullptr;
    }
    QuonGameSDK4th::Base::Timer::CFPSTimer& GetFPSTimer() { return m_FPSTimer; }
    QuonGameSDK4th::Base::Input::CKeyboard& GetKeyboard() { return m_Keyboard; }
    QuonGameSDK4th::Base::Input::CMouse& GetMouse() { return m_Mouse; }
    QuonGameSDK4th::Base::Input::CVirtualKey& GetVirtualKey() { return m_VirtualKey; }
    QuonGameSDK4th::GameBase::CSceneTaskControl* GetSceneTaskControl() { return m_SceneTaskControl; }
    QuonGameSDK4th::GameLibrary::CConfigData& GetConfigData() { return m_ConfigData; }
    QuonGameSDK4th::GameLibrary::CGameData& GetGameData() { return m_GameData; }
    QuonGameSDK4th::GameLibrary::CGameData& GetSelectionGameData() { return m_SelectionGameData; }
    QuonGameSDK4th::GameLibrary::CTalkManager* GetTalkManager() { return m_TalkManager; }
    QuonGameSDK4th::GameLibrary::CTalkManager* GetPlayViewTalkManager() { return m_PlayViewTalkManager; }
    QuonGameSDK4th::GameBase::CTexturePool& GetTexturePool() { return m_TexturePool; }
    QuonGameSDK4th::GameBase::CEditTextTexture& GetEditText() { return m_EditText; }
    QuonGameSDK4th::Base::Graphics::Graphics3D::CDirect3DDrawFrame& GetDrawFrame() { return m_DrawFrame; }
    CGameMainScene* GetGameMainScene() { return m_GameMainScene; }
    void SetGameMainScene(CGameMainScene* scene) { m_GameMainScene = scene; }
    int32_t GetRequestedWindowType() const { return m_RequestedWindowType; }
    void SetRequestedWindowType(int32_t type) { m_RequestedWindowType = type; }

    // Story scenes alive in normal and in play-view mode.
    int32_t m_GameMainCount = 0;
    int32_t m_PlayViewGameMainCount = 0;
    // The picture gallery's request from one of its scenes to the next.
    bool m_CgViewRequest = false;
    int32_t m_CgViewRequestPage = 0;
    int32_t m_CgViewRequestIndex = 0;

private:
    void _PlaySystemSE(int n);
    // The frame loop's parts.
    void _StartUp();
    void _QueueFirstScene();
    void _Frame();
    void _KeepClientSize();
    void _RefreshAll();
    void _UpdatingFrame();
    void _IdleFrame(bool minimised);
    void _DrawScenes(bool overlay);
    void _Pace();

    // Made in the constructor's body, after the members below are built; declared first so the window's
    // Direct3D object outlives every texture that they hold.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CDirect3DDrawFrame m_DrawFrame;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Bgm;
    int32_t m_BgmState = 0;
    QuonGameSDK4th::Base::Sound::CSoundEx m_SoundEffect;
    QuonGameSDK4th::Base::Timer::CFPSTimer m_FPSTimer;
    QuonGameSDK4th::Base::Input::CKeyboard m_Keyboard;
    QuonGameSDK4th::Base::Input::CMouse m_Mouse;
    QuonGameSDK4th::Base::Input::CVirtualKey m_VirtualKey;
    QuonGameSDK4th::GameBase::CSceneTaskControl* m_SceneTaskControl = nullptr;
    QuonGameSDK4th::GameLibrary::CConfigData m_ConfigData;
    QuonGameSDK4th::GameLibrary::CGameData m_GameData;
    QuonGameSDK4th::GameLibrary::CGameData m_SelectionGameData;
    // Owned; deleted first at teardown, before the settings and game data they use.
    QuonGameSDK4th::GameLibrary::CTalkManager* m_TalkManager = nullptr;
    QuonGameSDK4th::GameLibrary::CTalkManager* m_PlayViewTalkManager = nullptr;
    QuonGameSDK4th::GameBase::CTexturePool m_TexturePool;
    QuonGameSDK4th::Base::Sound::CSoundEx m_SystemSounds[kSystemSoundCount];
    CGameMainScene* m_GameMainScene = nullptr;
    QuonGameSDK4th::GameBase::CEditTextTexture m_EditText;
    int32_t m_RequestedWindowType = 0;
    // Of Run only.
    bool m_DebugMode = false;
    std::unique_ptr<QuonGameSDK4th::Base::Graphics::Graphics3D::CDebugStringLayer3D> m_Statistics;
};
