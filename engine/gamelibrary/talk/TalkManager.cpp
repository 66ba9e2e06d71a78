// The talk manager's life: construction and teardown, the script it plays, resets, and the talk state a
// save captures and a load restores.
#include "engine/gamelibrary/talk/TalkManager.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/file/FilePool.h"
#include "engine/gamelibrary/talk/TalkScriptTool.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::Auxiliary::DebugTrace;

namespace {

constexpr int kMessageSpeedSetting = 4;

} // namespace

CTalkManager::CTalkManager(CConfigData* config, GameBase::CTexturePool* pool, Base::Input::CVirtualKey* keys,
                           Base::Input::IMouse* mouse, bool playView, CGameData* data)
    : m_PlayView(playView), m_TexturePool(pool), m_Config(config), m_VirtualKey(keys), m_Mouse(mouse),
      m_Factory(this), m_GameData(data) {
    m_Config->AddNotifyUpdateConfig(this);
    m_CommandControl = std::make_unique<CScriptCommandControl>(&m_Factory);
    m_CgImageManager = std::make_unique<CTalkCgImageManager>(m_Config, m_TexturePool);
    m_MessageManager = std::make_unique<CTalkMessageManager>(*m_Config, m_PlayView);
    m_MessageManager->SetOwner(this);
    m_MessageManager->GetLogTask().SetMouse(m_Mouse);
    m_SoundManager = std::make_unique<CTalkSoundManager>(*m_Config);
    m_SoundManager->SetOwner(this);
    m_SelectionManager = std::make_unique<CTalkSelectionManager>(*m_Config);
    m_CommentManager = std::make_unique<CCommentManager>(this, m_Config, m_GameData);
    _LayBaseLayer();
    OnUpdateConfig(*m_Config);
}

CTalkManager::~CTalkManager() {
    _ReleasePreloads();
    m_Config->RemoveNotifyUpdateConfig(this);
    m_MultiVoiceSound.Stop();
    m_SelectionManager.reset();
    m_SoundManager.reset();
    m_MessageManager.reset();
    m_CgImageManager.reset();
    m_CommentManager.reset();
    m_CommandControl.reset();
}

void CTalkManager::_ReleasePreloads() {
    Base::File::CFilePool::GetInstance().ReleasePreloaded();
    m_CgImageManager->ClearPreload();
    m_SoundManager->ClearPreload();
}

void CTalkManager::Init() {
    m_MessageManager->Init();
}

void CTalkManager::Refresh() {
    m_CgImageManager->Refresh();
    m_SelectionManager->Refresh();
    m_MessageManager->Refresh();
}

bool CTalkManager::PlayScript(const std::string& name) {
    return PlayScriptFrom(name, kScriptStartKey);
}

bool CTalkManager::PlayScriptFrom(const std::string& name, uint32_t key) {
    DebugTrace("スクリプト再生 : %s", name.c_str());
    _ReleasePreloads();
    m_ScriptEnded = false;
    m_Data.m_ScriptName = name;
    m_Data.m_CommandKey = key;
    SetScriptToolScriptName(name);
    if (!m_CommandControl->Load(name)) {
        DebugTrace("スクリプト再生失敗 : %s", name.c_str());
        return false;
    }
    m_CommandControl->SetPosition(key);
    return true;
}

void CTalkManager::ClearScript() {
    m_Data.Clear();
    m_CommandControl->Reset();
    _ReleasePreloads();
}

void CTalkManager::Reset() {
    _ResetWith(false);
}

void CTalkManager::ResetKeepLog() {
    _ResetWith(true);
}

void CTalkManager::_ResetWith(bool keepLog) {
    const bool skip = IsSkipMode();
    const bool autoMode = IsAutoMode();
    ClearScript();
    m_CgImageManager->ClearAll();
    if (keepLog) {
        m_MessageManager->ResetKeepLog();
    } else {
        m_MessageManager->Reset();
    }
    m_SoundManager->ReleaseAll();
    m_CommentManager->Reset();
    m_Data.Clear();
    SetSkipMode(skip);
    SetAutoMode(autoMode);
    _LayBaseLayer();
    m_SelectionManager->Clear();
    _ReleasePreloads();
    m_CgImageManager->Update();
    m_MessageManager->Update();
}

void CTalkManager::_LayBaseLayer() {
    CreateCgColor(kBaseLayer, 0xFF000000u, m_Config->GetScreenWidth(), m_Config->GetScreenHeight());
    m_CgImageManager->ShowNow(kBaseLayer);
    StartTransition(0, 0);
    m_CgImageManager->EndTransition();
}

TalkManagerData CTalkManager::CaptureData() {
    m_Data.m_CgImageData = m_CgImageManager->CaptureData();
    m_Data.m_MessageData = m_MessageManager->CaptureData();
    m_Data.m_SoundData = m_SoundManager->CaptureData();
    m_Data.m_SelectionData = m_SelectionManager->CaptureData();
    m_Data.m_CommentData = m_CommentManager->CaptureData();
    const bool logOpen = IsLogOpen();
    m_Data.m_State[TalkManagerData::kStateLogOpen] = logOpen ? 1 : 0;
    if (logOpen) {
        m_Data.m_State[TalkManagerData::kStateLogScroll] = m_MessageManager->GetLogTask().GetScrollIndex();
    }
    return m_Data;
}

void CTalkManager::RestoreData(const TalkManagerData& data) {
    Reset();
    if (!data.m_ScriptName.empty()) {
        PlayScriptFrom(data.m_ScriptName, data.m_CommandKey);
    }
    m_CgImageManager->RestoreData(data.m_CgImageData);
    m_MessageManager->RestoreData(data.m_MessageData);
    m_SoundManager->RestoreData(data.m_SoundData);
    m_SelectionManager->RestoreData(data.m_SelectionData);
    m_CommentManager->Reset();
    m_CommentManager->LoadCommentFile(data.m_CommentData.m_FileName);
    m_CommentManager->StartComment(data.m_CommentData.m_Block);
    m_CommentManager->SetOn(data.m_CommentData.m_On);
    SetSkipMode(data.m_SkipMode);
    SetAutoMode(data.m_State[TalkManagerData::kStateAutoMode] != 0);
    OnUpdateConfig(*m_Config);
    if (data.m_State[TalkManagerData::kStateLogOpen] != 0) {
        m_MessageManager->GetMsgTask().StopVoiceOnErase();
        m_MessageManager->MarkVoiceStopped();
    }
}

void CTalkManager::OnUpdateConfig(const CConfigData& config) {
    const int speed = config.GetConfigData(kMessageSpeedSetting);
    if (speed >= 100) {
        m_MessageManager->SetShowDelay(0);
        m_MessageManager->SetShowMotion(0, 0);
    } else if (speed > 50) {
        m_MessageManager->SetShowDelay(1);
        m_MessageManager->SetShowMotion(1, ((speed - 50) / 5 * 5) / 2);
    } else {
        m_MessageManager->SetShowDelay((50 - speed) / 5 + 1);
        m_MessageManager->SetShowMotion(1, 10);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
