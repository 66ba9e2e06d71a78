// The wait, window, message, balloon and log commands.
#include "engine/gamelibrary/talk/TalkMessageCommands.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/PathHelpers.h"
#include "engine/base/file/File.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Carries out the script commands that show text, show or hide the window, or hold the script.
// Each Execute here runs TalkCommandPreStep first and then acts on the talk manager and its
// message manager; the Evaluate methods leave that step out. For a displayed message the voice
// name goes through CompleteVoiceName and then FindVoiceFile. The finished MSG_INFO is set before
// any text is requested, because the request shows whatever message is current.
constexpr char kVoiceFolder[] = "voice\\";
// Must equal the length of kVoiceFolder: it is both the span compared and the number of characters
// cut off.
constexpr size_t kVoiceFolderLength = 6;
constexpr char kNoVoice[] = "voice\\.ogg";
constexpr char kVoiceExtension[] = ".ogg";
constexpr int kMessageSpeedSetting = 4;
constexpr int kScreenEffectSetting = 1;

bool _Exists(const std::string& name) {
    Base::File::CFile file;
    return file.Load(name) == 1;
}

int _Wait(CTalkManager& owner, const ScriptCommand& command, bool movieEnds) {
    // ints[0] is in milliseconds. Multiplying before dividing keeps short waits: at 60 frames per
    // second, 500 gives 30 + 2 = 32 frames, and 0 still gives 2.
    const int frames = owner.GetConfig()->GetFrameRate() * command.ints[0] / 1000 + 2;
    owner.SetWait(command.ints[1] != 0, frames, command.ints[2] != 0, command.ints[3] != 0,
                  command.ints[4] != 0, movieEnds);
    return 1;
}

// The message becomes the current one, in the window's log and in the record's log.
void _TakeMessage(CTalkManager& owner, const MSG_INFO& info) {
    CTalkMessageManager& messages = *owner.GetMessageManager();
    messages.SetMessage(info);
    messages.GetLogTask().AddMessage(info);
    messages.GetData().PushLog(info);
}

} // namespace

std::string CompleteVoiceName(const std::string& name) {
    if (name == kNoVoice || name.empty()) {
        return {};
    }
    std::string completed = name;
    // "a01" becomes "voice\a01.ogg". The tests are case-sensitive, and another extension is kept:
    // "a01.wav" becomes "voice\a01.wav.ogg".
    if (completed.compare(0, kVoiceFolderLength, kVoiceFolder) != 0) {
        completed.insert(0, kVoiceFolder);
    }
    if (!completed.ends_with(kVoiceExtension)) {
        completed += kVoiceExtension;
    }
    return completed;
}

std::string FindVoiceFile(const std::string& completed) {
    if (completed.empty() || _Exists(completed)) {
        return completed;
    }
    // Cuts without looking, so the name must come from CompleteVoiceName: "voice\a01.ogg" gives
    // "a01.ogg", and a name shorter than six characters would make substr throw.
    const std::string bare = completed.substr(kVoiceFolderLength);
    if (_Exists(bare)) {
        return bare;
    }
    std::string folder, file;
    Base::Auxiliary::SplitDirectory(completed, &folder, &file);
    Base::Auxiliary::DebugTrace("VoiceFile NotFind : %s , %s", completed.c_str(), file.c_str());
    return completed;
}

MSG_INFO MakeTalkMessage(const ScriptCommand& command, const CConfigData& config) {
    MSG_INFO info;
    info.m_Name = command.args[0];
    info.m_Text = command.args[1];
    // Otherwise the name stays as the script wrote it, with no folder or extension added and no
    // search for the file. The command must hold three args and two ints.
    info.m_VoiceFileName = command.args[2] == kNoVoice ? std::string() : command.args[2];
    info.m_VoiceType = config.GetVoiceType(info.m_VoiceFileName);
    info.m_VoiceVolume = command.ints[0];
    info.m_VoicePan = command.ints[1];
    return info;
}

int CTransWait::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return _Wait(*GetOwner(), command, command.ints[5] != 0);
}

int CTransWait::Evaluate(const ScriptCommand& command) {
    return _Wait(*GetOwner(), command, false);
}

int CTransShowMsgWindow::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    GetOwner()->ShowMsgWindow();
    return 1;
}

int CTransShowMsgWindow::Evaluate(const ScriptCommand&) {
    // Goes past the owner's ShowMsgWindow, which could choose the animated show, so the flag has
    // to be set here as well.
    GetOwner()->GetMessageManager()->ShowWindowNow();
    GetOwner()->m_WindowVisible = true;
    return 1;
}

int CTransHideMsgWindow::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    owner.CloseLog();
    CTalkMessageManager& messages = *owner.GetMessageManager();
    if (owner.IsSkipping() || owner.GetConfig()->GetConfigData(kScreenEffectSetting) == 0) {
        messages.HideWindowNow();
        return 1;
    }
    // The window's hide waits in Update until the text is no longer visible, so the erase must be
    // asked for too.
    messages.EraseMessage();
    constexpr int kHiding = 3;
    // A pending show counts as visible and is replaced by the hide; a pending kWindowHideNow is
    // kept.
    if (messages.m_WindowRequest != CTalkMessageManager::kWindowHideNow && messages.IsWindowVisible() &&
        messages.GetWinTask().GetWindowState() != kHiding) {
        messages.m_WindowRequest = CTalkMessageManager::kWindowHide;
    }
    return 1;
}

int CTransHideMsgWindow::Evaluate(const ScriptCommand&) {
    GetOwner()->CloseLog();
    GetOwner()->GetMessageManager()->HideWindowNow();
    return 1;
}

int CTransShowMsg::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    MSG_INFO info = MakeTalkMessage(command, *owner.GetConfig());
    // The log and the record also get the name found here. The voice type depends on the name, so
    // it is worked out again.
    info.m_VoiceFileName = FindVoiceFile(CompleteVoiceName(command.args[2]));
    info.m_VoiceType = owner.GetConfig()->GetVoiceType(info.m_VoiceFileName);
    _TakeMessage(owner, info);
    owner.SetAutoWait(info.m_Text);
    owner.ShowMessageText();
    // ShowMessageText may have asked for a gradual text; this raises the request to kTextShowNow.
    if (owner.GetConfig()->GetConfigData(kMessageSpeedSetting) == 100 || owner.IsSkipping()) {
        owner.GetMessageManager()->ShowMessageNow();
        owner.m_WindowVisible = true;
    }
    return 1;
}

int CTransShowMsg::Evaluate(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    // Only makes the message current and sets the auto wait: nothing is logged, shown or searched
    // for.
    const MSG_INFO info = MakeTalkMessage(command, *owner.GetConfig());
    owner.GetMessageManager()->SetMessage(info);
    owner.SetAutoWait(info.m_Text);
    return 1;
}

int CTransShowBalloon::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 1;
}

int CTransHideBalloon::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransHideAllBalloon::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransPushMessageLog::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return Evaluate(command);
}

int CTransPushMessageLog::Evaluate(const ScriptCommand& command) {
    GetOwner()->PushMessageLog(MakeTalkMessage(command, *GetOwner()->GetConfig()));
    return 2;
}

void AddTalkCommentCommands(CTalkTranslatorCreator& creator) {
    // Each number gets an object of its own, whose ownership passes to the creator.
    creator._Add(0, std::make_unique<CTransComment>());
    creator._Add(1, std::make_unique<CTransComment>());
}

void AddTalkMessageCommands(CTalkTranslatorCreator& creator) {
    creator._Add(2, std::make_unique<CTransWait>());
    creator._Add(3, std::make_unique<CTransShowMsgWindow>());
    creator._Add(4, std::make_unique<CTransHideMsgWindow>());
    creator._Add(5, std::make_unique<CTransShowMsg>());
    creator._Add(6, std::make_unique<CTransShowBalloon>());
    creator._Add(7, std::make_unique<CTransHideBalloon>());
    creator._Add(8, std::make_unique<CTransHideAllBalloon>());
    creator._Add(89, std::make_unique<CTransPushMessageLog>());
}

} // namespace QuonGameSDK4th::GameLibrary
