/*
 * Builds the message window from its settings and passes lifecycle calls on to its four tasks. The
 * constructor creates the tasks, works out scale and offset, loads images and text styles with
 * them, and then reads the button declarations; the later steps rely on the earlier ones.
 * Positions pass through _X and _Y on the way from the settings to the tasks, which the manager
 * owns.
 */
#include "engine/gamelibrary/talk/TalkMessageManager.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/gamelibrary/talk/MsgTextStyle.h"
#include "engine/gamelibrary/talk/TalkLayout.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

using Base::AppFrame::CInitializerScript;

namespace {

// The result is opaque. Each channel keeps its low 8 bits, so 256 becomes 0 and not 255; Argb(255,
// 128, 0) gives 0xFFFF8000.
uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(b & 0xFF);
}

} // namespace

CTalkMessageManager::CTalkMessageManager(CConfigData& config, bool playView)
    : m_pConfig(&config), m_PlayView(playView) {
    // 0 is a real slot, so -1 has to stand for no button, and the table must be filled before the
    // declaration file is read.
    std::fill(std::begin(m_ButtonSlot), std::end(m_ButtonSlot), -1);
    m_pMsgTask = std::make_unique<CTalkMsgTask>(this);
    m_pMsgTask->SetConfigData(m_pConfig);
    m_pLogTask = std::make_unique<CTalkMsgLogTask>(this, m_pConfig);
    m_pWinTask = std::make_unique<CTalkMsgWinTask>(this, m_pConfig);
    m_pWaitMarkTask = std::make_unique<CTalkMsgWaitMarkTask>(config);

    const CInitializerScript ini;
    _ComputeLayout(ini);
    _ReadSettings(ini);
    // Has to follow _ReadSettings: a DisableWaitMark line releases the wait mark image that was
    // loaded there.
    _ReadDeclFile(ini.GetString(m_PlayView ? "MsgButtonPlayViewDeclFilename" : "MsgButtonDeclFilename"));
    // Messages are pushed to the log screen and to the record alike, so both get the same
    // capacity.
    m_pLogTask->SetCapacity(TalkMessageManagerData::kDefaultLogCapacity);
    m_Data.m_LogCapacity = TalkMessageManagerData::kDefaultLogCapacity;
}

CTalkMessageManager::~CTalkMessageManager() = default;

bool CTalkMessageManager::IsOwnerSkipping() const {
    return GetOwner() != nullptr && GetOwner()->IsSkipping();
}

void CTalkMessageManager::_ComputeLayout(const CInitializerScript& ini) {
    m_Scale = GetTalkLayoutScale(*m_pConfig);
    // The offset is scaled already, and _Y adds it after scaling: with an offset of 60, a y that
    // scales to 150 becomes 210. Any value of setting 52 other than 1 gives no offset.
    m_Offset =
        m_pConfig->GetConfigData(52) == 1 ? ScaleTalkValue(ini.GetInt("MsgWinSquareMovement"), m_Scale) : 0;
}

int CTalkMessageManager::_X(int value) const {
    return ScaleTalkValue(value, m_Scale);
}

int CTalkMessageManager::_Y(int value) const {
    return ScaleTalkValue(value, m_Scale) + m_Offset;
}

void CTalkMessageManager::_ReadSettings(const CInitializerScript& ini) {
    const auto key = [&](const char* name) { return ini.GetInt(name); };

    const int pattern = key("MsgWaitMarkPattern");
    m_pWaitMarkTask->LoadImage(ini.GetString("MsgWaitMarkFilename"), pattern,
                               Base::Auxiliary::StringToFloat(ini.GetString("MsgWaitMarkSpeed")),
                               _X(key("MsgWaitMarkPosX")), _Y(key("MsgWaitMarkPosY")));

    m_pWinTask->LoadWindowImage(ini.GetString("MsgWinFilename"), _X(key("MsgWinPosX")),
                                _Y(key("MsgWinPosY")));
    // The key says disable, so 0 turns the plate on. The hidden position below is shared by both
    // views.
    const bool plateEnable =
        key(m_PlayView ? "MsgWinButtonPlatePlayViewDisable" : "MsgWinButtonPlateDisable") == 0;
    const std::string plateFile =
        ini.GetString(m_PlayView ? "MsgWinButtonPlatePlayViewFilename" : "MsgWinButtonPlateFilename");
    const int plateX = key(m_PlayView ? "MsgWinButtonPlatePlayViewPosX" : "MsgWinButtonPlatePosX");
    const int plateY = key(m_PlayView ? "MsgWinButtonPlatePlayViewPosY" : "MsgWinButtonPlatePosY");
    m_pWinTask->LoadPlateImage(plateEnable, plateFile, _X(plateX), _Y(plateY),
                               _X(key("MsgWinButtonPlateHiddenPosX")),
                               _Y(key("MsgWinButtonPlateHiddenPosY")));
    m_pWinTask->SetShowType(key("MsgWinShowType"), key("MsgWinButtonShowType"));
    // Here the y goes through _X too: it is scaled but not moved by the offset.
    m_pWinTask->LoadSquareImage(ini.GetString("MsgWinSquareFilename"), _X(key("MsgWinSquarePosX")),
                                _X(key("MsgWinSquarePosY")));

    // Base for the other two styles. What is set before the copies below reaches the name and the
    // log; what is set later does not. Only the font size is scaled, while the intervals are taken
    // as read.
    MsgTextStyle text;
    text.m_Font = key("MsgFont");
    text.m_FontQuality = key("MsgFontQuality");
    text.m_FontType = key("MsgFontType");
    text.m_FontSize = _X(key("MsgFontSize"));
    text.m_Color = Argb(key("MsgColorR"), key("MsgColorG"), key("MsgColorB"));
    text.m_EdgeSizeX = 1;
    text.m_EdgeSizeY = 1;
    text.m_ShadowColor = Argb(key("MsgShadowColorR"), key("MsgShadowColorG"), key("MsgShadowColorB"));
    text.m_ShadowBright = key("MsgShadowBright");
    text.m_CharInterval = key("MsgCharInterval");
    text.m_LineInterval = key("MsgLineInterval");
    text.m_MaxCharNum = key("MsgMaxCharNum");
    text.m_MaxLineNum = key("MsgMaxLineNum");

    MsgTextStyle name = text;
    name.m_Color = Argb(key("MsgNameColorR"), key("MsgNameColorG"), key("MsgNameColorB"));
    name.m_PosX = _X(key("MsgNamePosX"));
    name.m_PosY = _Y(key("MsgNamePosY"));

    MsgTextStyle log = text;
    log.m_Color = Argb(key("MsgLogColorR"), key("MsgLogColorG"), key("MsgLogColorB"));
    log.m_ShadowColor = Argb(key("MsgLogShadowColorR"), key("MsgLogShadowColorG"), key("MsgLogShadowColorB"));
    log.m_ShadowBright = key("MsgLogShadowBright");
    log.m_PosX = _X(key("MsgStringPosX"));
    log.m_PosY = _Y(key("MsgStringPosY"));

    text.m_PosX = log.m_PosX;
    text.m_PosY = log.m_PosY;
    m_pMsgTask->SetNameStyle(name);
    m_pMsgTask->SetTextStyle(text);
    m_pLogTask->SetStyles(log, log);
}

// This and the four lifecycle methods below pass the call on in one fixed order. A new task has to
// be added to each of them, and to Update and Draw.
void CTalkMessageManager::Init() {
    m_pWinTask->Init();
    m_pWaitMarkTask->Init();
    m_pMsgTask->Init();
    m_pLogTask->Init();
}

void CTalkMessageManager::Refresh() {
    m_pWinTask->Refresh();
    m_pWaitMarkTask->Refresh();
    m_pMsgTask->Refresh();
    m_pLogTask->Refresh();
}

void CTalkMessageManager::OnSuspend() {
    m_pWinTask->OnSuspend();
    m_pWaitMarkTask->OnSuspend();
    m_pMsgTask->OnSuspend();
    m_pLogTask->OnSuspend();
}

void CTalkMessageManager::OnResume() {
    m_pWinTask->OnResume();
    m_pWaitMarkTask->OnResume();
    m_pMsgTask->OnResume();
    m_pLogTask->OnResume();
}

// The tasks are told but stay alive; the manager owns them until it is destroyed itself.
void CTalkMessageManager::OnRemove() {
    m_pWinTask->OnRemove();
    m_pWaitMarkTask->OnRemove();
    m_pMsgTask->OnRemove();
    m_pLogTask->OnRemove();
}

} // namespace QuonGameSDK4th::GameLibrary
