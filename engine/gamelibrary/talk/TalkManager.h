// The talk manager: plays one compiled talk script frame by frame through its picture layers, message window,
// sounds, choices and comments, and turns the player's input, skip and auto into the script's progress.
#pragma once

#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/CommentManager.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/ScriptCommandControl.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "engine/gamelibrary/talk/TalkMessageManager.h"
#include "engine/gamelibrary/talk/TalkSelectionManager.h"
#include "engine/gamelibrary/talk/TalkSoundManager.h"
#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
class CDirect3DDrawFrame;
}

namespace QuonGameSDK4th::GameLibrary {

// Each frame the owner calls UpdateInput, Update, UpdateMsgWinButtons and Draw, in that order. The script
// runs only while no wait, no message on screen, no open log and no window hidden by the player holds it.
class CTalkManager : public GameBase::ITask,
                     public INotifyUpdateConfig,
                     public Base::Template::mediator<Base::Graphics::Graphics3D::CDirect3DDrawFrame> {
public:
    static constexpr int32_t kBaseLayer = CTalkCgImageManager::kBaseLayer;
    static constexpr int32_t kSlashLayer = CTalkCgImageManager::kZangekiLayer;
    static constexpr int32_t kMovieLayer = 104;
    // Button ids of the message window the manager sets each frame.
    static constexpr int kAutoButton = 6;
    static constexpr int kSkipButton = 7;
    static constexpr int kLogModeButton = 12;
    static constexpr int kVoiceButton = 13;
    static constexpr int kCommentButton = 16;

    // None of the pointers is owned; the settings and the game data must outlive the manager. Idle, with
    // the black base layer on screen.
    CTalkManager(CConfigData* config, GameBase::CTexturePool* pool, Base::Input::CVirtualKey* keys,
                 Base::Input::IMouse* mouse, bool playView, CGameData* data);
    ~CTalkManager() override;
    CTalkManager(const CTalkManager&) = delete;
    CTalkManager& operator=(const CTalkManager&) = delete;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}
    // The save thumbnail: the layers small, then the message manager.
    void Draw2() override;
    // Applies the message speed.
    void OnUpdateConfig(const CConfigData& config) override;

    // False, with the manager idle under the name, when the script cannot be loaded.
    bool PlayScript(const std::string& name);
    bool PlayScriptFrom(const std::string& name, uint32_t key);
    void ClearScript();
    std::string GetScriptName() const { return m_CommandControl->GetScriptName(); }
    // Back to idle with the base layer; skip and auto mode stay as they were.
    void Reset();
    void ResetKeepLog();
    TalkManagerData CaptureData();
    // A record without a script name restores the scene but plays nothing; a record captured with the log
    // open shows its message silent.
    void RestoreData(const TalkManagerData& data);

    // True when no input is left over. A frame without input is (false, false, -1, -1).
    bool UpdateInput(bool click, bool cancel, int x, int y);
    // True when it acted on the message or the log.
    bool HandleAdvanceInput(bool click, bool cancel, int x, int y);
    void UpdateMsgWinButtons();

    // Waits, skip and auto. Unless absolute, frames are scaled by the effect speed percent, truncated.
    void SetWait(bool absolute, int frames, bool waitInput, bool clickEnds, bool cancelEnds, bool movieEnds);
    bool IsWaiting();
    // True when it ended the wait.
    bool BreakWait(bool click, bool cancel);
    bool IsSkipping();
    bool IsAutoReady();
    // The auto countdown of a message text.
    void SetAutoWait(const std::string& text);
    bool IsSkipMode() const { return m_Data.m_SkipMode; }
    void SetSkipMode(bool on) { m_Data.m_SkipMode = on; }
    bool IsAutoMode() const { return m_Data.m_State[TalkManagerData::kStateAutoMode] != 0; }
    void SetAutoMode(bool on) { m_Data.m_State[TalkManagerData::kStateAutoMode] = on ? 1 : 0; }
    bool IsLogOpen() { return m_MessageManager->GetLogTask().IsShown(); }

    // Message window and log.
    void ShowMsgWindow();
    void ShowMessageText();
    void HideMsgWindowByPlayer();
    void OpenLog();
    void CloseLog();
    void ScrollLogBack();
    void StopMessageVoice();
    void ReplayMessageVoice();
    bool HasMessageVoice();
    void PushMessageLog(const MSG_INFO& info);
    void SetPhaseWindow(const std::string& file, int x, int y);
    std::string GetPhaseWindowName() const { return m_MessageManager->GetPhaseWindowName(); }

    // Window buttons by id 0..99; an id without a button answers false or does nothing.
    bool IsIntersectFirstMsgWinButton(int id);
    bool IsPushMsgWinButton(int id);
    bool IsPushDownMsgWinButton(int id);
    bool IsPushUpMsgWinButton(int id);
    bool IsDisableMsgWinButton(int id);
    void PushDownMsgWinButton(int id);
    void PushUpMsgWinButton(int id);
    void DisableMsgWinButton(int id);

    // The voice sequence: the files of m_MultiVoiceList played one after the other.
    void StartMultiVoice(int volume, int pan);
    void StopMultiVoice();
    bool IsMultiVoicePlaying() const { return m_MultiVoicePlaying; }
    Base::Sound::CSoundEx& GetMultiVoiceSound() { return m_MultiVoiceSound; }

    // Forwarders of the commands to the picture-layer manager.
    bool CreateCgColor(int32_t layer, uint32_t color, int32_t width, int32_t height);
    bool CreateCgAura(int32_t layer, bool now, const std::string& name, int32_t value);
    bool CreateCgText(int32_t layer, bool now, const std::string& text, int32_t p1, int32_t p2, int32_t p3,
                      int32_t p4, int32_t p5, int32_t p6);
    void DeleteCg(int32_t layer, bool now);
    // Lays the black base layer again, shown at once.
    void DeleteCgAll();
    void SetCgPos(int32_t layer, int32_t x, int32_t y);
    void SetCgRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy);
    CTalkCgImageManager::SIZE GetCgSize(int32_t layer);
    void ShowCg(int32_t layer);
    void ShowCgNow(int32_t layer);
    void StartCgMotion(int32_t layer, bool loop);
    bool StartTransition(int32_t type, int32_t frames);
    bool StartFlash(int32_t a, int32_t b, int32_t c, int32_t d);
    void RecordCgPos(int32_t layer, int32_t x, int32_t y);
    void RecordCgRotate(int32_t layer, int32_t angle, int32_t cx, int32_t cy);

    // Forwarders to the sound manager. Kinds: 0 music, 1 and 2 effects, 3 and 4 voices.
    bool LoadSound(int kind, int channel, const std::string& name);
    bool SetSoundVolume(int channel, int kind, int32_t volume);
    bool PlaySound(int channel, int32_t count, int32_t fadeInMs, double startSeconds, int kind);
    bool StopSound(int kind, int channel, int32_t fadeOutMs);
    void StopSoundsOfKind(int kind, int32_t fadeOutMs);
    // False when the channel has no sound; the record takes the pan either way.
    bool SetChannelPan(int32_t pan, int kind, int channel, int32_t fadeMs);
    bool IsChannelPlaying(int kind, int channel);
    bool IsChannelLooping(int kind, int channel, const std::string& name);
    void FadeOutAllSounds(int32_t milliseconds);
    void RestoreAllSoundVolumes(int32_t milliseconds);
    bool SetSoundName(int kind, int channel, const std::string& name);
    void ClearLoopFlags(int kind);

    CTalkCgImageManager* GetCgImageManager() { return m_CgImageManager.get(); }
    CTalkMessageManager* GetMessageManager() { return m_MessageManager.get(); }
    CTalkSoundManager* GetSoundManager() { return m_SoundManager.get(); }
    CTalkSelectionManager* GetSelectionManager() { return m_SelectionManager.get(); }
    CCommentManager* GetCommentManager() { return m_CommentManager.get(); }
    CScriptCommandControl* GetCommandControl() { return m_CommandControl.get(); }
    CConfigData* GetConfig() { return m_Config; }
    CGameData* GetGameData() { return m_GameData; }
    bool IsPlayView() const { return m_PlayView; }
    int GetAutoWait() const { return m_AutoWait; }
    TalkManagerData& GetData() { return m_Data; }

    std::vector<std::string> m_MultiVoiceList;
    // Set by the owner for one frame (a screen transition or a menu on top); Update clears it.
    bool m_InputBlocked = false;
    // Read by the owner: the script has run out.
    bool m_ScriptEnded = false;
    // The window is not hidden by the player; the owner may set or clear it when it shows or hides it.
    bool m_WindowVisible = true;

private:
    void _ResetWith(bool keepLog);
    // The black base layer, on screen at once.
    void _LayBaseLayer();
    void _ReleasePreloads();
    void _UpdateMultiVoice();
    void _PlayMultiVoiceEntry();
    bool _IsScreenEffect() const { return m_Config->GetConfigData(1) != 0; }
    int _Scaled(int frames) const;
    // The window button of an id; null when the id has none.
    GameBase::IButton* _Button(int id);
    void _MarkRead(uint32_t key);

    int m_MultiVoiceIndex = 0;
    bool m_MultiVoicePlaying = false;
    Base::Sound::CSoundEx m_MultiVoiceSound;
    bool m_PlayView;
    int m_AutoWait = 0;
    GameBase::CTexturePool* m_TexturePool;
    CConfigData* m_Config;
    Base::Input::CVirtualKey* m_VirtualKey;
    Base::Input::IMouse* m_Mouse;
    CTalkTranslatorFactory m_Factory;
    std::unique_ptr<CScriptCommandControl> m_CommandControl;
    std::unique_ptr<CTalkCgImageManager> m_CgImageManager;
    std::unique_ptr<CTalkMessageManager> m_MessageManager;
    std::unique_ptr<CTalkSoundManager> m_SoundManager;
    std::unique_ptr<CTalkSelectionManager> m_SelectionManager;
    std::unique_ptr<CCommentManager> m_CommentManager;
    CGameData* m_GameData;
    TalkManagerData m_Data;
    int m_MultiVoiceVolume = 0;
    int m_MultiVoicePan = 0;
};

} // namespace QuonGameSDK4th::GameLibrary
