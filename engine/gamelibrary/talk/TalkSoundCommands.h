// The talk commands that start, stop, fade and pan music, sound effects and voices in the sound manager's
// channels, and the voice sequence the talk manager plays itself. Voice commands count their channel from
// 0 and use the one after it. Execute plays; Evaluate writes the channel records only.
#pragma once

#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

class CTransPlayBGM : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopBGM : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopAllBGM : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetBGMVolume : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetBGMPan : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransPlaySE : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopSE : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopAllSE : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetSEVolume : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetSEPan : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopAllSound : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransPlayVoice : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopVoice : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStopAllVoice : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetVoiceVolume : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransSetVoicePan : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Nothing to do.
class CTransMultiPlayBGM : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand&) override { return 2; }
};

// Nothing to do.
class CTransMultiPlaySE : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand&) override { return 2; }
};

class CTransMultiPlayVoice : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// The usable lines of a voice-sequence list, completed as message voices are: at most 20, without empty
// lines and "voice\.ogg". Empty when the file cannot be read.
std::vector<std::string> ReadTalkVoiceList(const std::string& file);

} // namespace QuonGameSDK4th::GameLibrary
