// The talk commands that put text on screen and hold the script: the wait, the window's show and hide, the
// message, the balloon placeholders and the log entry without display; and the two comments, which do
// nothing.
#pragma once

#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <string>

namespace QuonGameSDK4th::GameLibrary {

class CConfigData;

class CTransComment : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand&) override { return 2; }
    int Evaluate(const ScriptCommand&) override { return 2; }
};

class CTransWait : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransShowMsgWindow : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransHideMsgWindow : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransShowMsg : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Balloons are not shown by this engine; the show command still ends the frame.
class CTransShowBalloon : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand&) override { return 1; }
};

class CTransHideBalloon : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand&) override { return 2; }
};

class CTransHideAllBalloon : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand&) override { return 2; }
};

class CTransPushMessageLog : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// The message of a show-message or log command; "voice\.ogg" stands for no voice.
MSG_INFO MakeTalkMessage(const ScriptCommand& command, const CConfigData& config);
// "voice\" in front and ".ogg" behind where they are missing; "voice\.ogg" becomes empty.
std::string CompleteVoiceName(const std::string& name);
// The completed name, or the same without its "voice\" when only that file exists. A name found nowhere
// is traced and kept.
std::string FindVoiceFile(const std::string& completed);

} // namespace QuonGameSDK4th::GameLibrary
