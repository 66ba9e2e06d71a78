// The talk commands that steer the script and drive the comment overlay. The two branches are the only
// commands whose Evaluate the click walk calls; it follows the way execution would take.
#pragma once

#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <cstdint>

namespace QuonGameSDK4th::GameLibrary {

// Jumps to branch 0 in the scene-replay talk manager, goes on elsewhere.
class CTransIsPlayView : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Jumps to the branch that local scenario value 5002 + ints[0] names. A value index or a branch number out
// of range ends the script, as a branch to nothing does.
class CTransRootJunction : public CTalkTranslatorBase {
public:
    static constexpr int kValueBase = 5002;
    // A result both callers take as a branch past the sixteenth: the end.
    static constexpr int kEndResult = 5 + kScriptBranchCount;

    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginComment : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndComment : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransStartComment : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Inline comment lines; while skipping only the overlay is switched on.
class CTransKyoucyouComment : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

} // namespace QuonGameSDK4th::GameLibrary
