// The play-view branch, the junction and the comment-overlay commands.
#include "engine/gamelibrary/talk/TalkBranchCommands.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/gamelibrary/talk/TalkCommandPreStep.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <memory>

namespace QuonGameSDK4th::GameLibrary {

namespace {

int _PlayView(CTalkManager& owner, const ScriptCommand& command) {
    if (!owner.IsPlayView()) {
        return 2;
    }
    owner.GetCommandControl()->SetPosition(command.branchKeys[0]);
    return 4;
}

int _Junction(CTalkManager& owner, const ScriptCommand& command) {
    const int64_t index = CTransRootJunction::kValueBase + static_cast<int64_t>(command.ints[0]);
    if (index < 0 || index >= CGameData::kLocalSenarioDataCount) {
        Base::Auxiliary::ErrorPrint("<%s> key:%u junction value %lld is out of range",
                                    owner.GetScriptName().c_str(), command.key,
                                    static_cast<long long>(index));
        owner.GetCommandControl()->SetPosition(0);
        return CTransRootJunction::kEndResult;
    }
    const int32_t branch = owner.GetGameData()->GetLocalSenarioData(static_cast<int>(index));
    if (branch < 0 || branch >= kScriptBranchCount) {
        Base::Auxiliary::ErrorPrint("<%s> key:%u junction branch %d is out of range",
                                    owner.GetScriptName().c_str(), command.key, branch);
        owner.GetCommandControl()->SetPosition(0);
        return CTransRootJunction::kEndResult;
    }
    owner.GetCommandControl()->SetPosition(command.branchKeys[static_cast<size_t>(branch)]);
    return 5 + branch;
}

} // namespace

int CTransIsPlayView::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return _PlayView(*GetOwner(), command);
}

int CTransIsPlayView::Evaluate(const ScriptCommand& command) {
    return _PlayView(*GetOwner(), command);
}

int CTransRootJunction::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return _Junction(*GetOwner(), command);
}

int CTransRootJunction::Evaluate(const ScriptCommand& command) {
    return _Junction(*GetOwner(), command);
}

int CTransBeginComment::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    GetOwner()->GetCommentManager()->LoadCommentFile(command.args[0]);
    return 2;
}

int CTransBeginComment::Evaluate(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransEndComment::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    Base::Auxiliary::DebugTrace("CTransEndComment");
    GetOwner()->GetCommentManager()->Release();
    return 2;
}

int CTransEndComment::Evaluate(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransStartComment::Execute(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    GetOwner()->GetCommentManager()->StartComment(command.ints[0]);
    return 2;
}

int CTransStartComment::Evaluate(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

int CTransKyoucyouComment::Execute(const ScriptCommand& command) {
    CTalkManager& owner = *GetOwner();
    TalkCommandPreStep(&command, &owner);
    owner.GetCommentManager()->SetOn(true);
    if (!owner.IsSkipping()) {
        owner.GetCommentManager()->AddInlineComments(command.args[0]);
    }
    return 2;
}

int CTransKyoucyouComment::Evaluate(const ScriptCommand& command) {
    TalkCommandPreStep(&command, GetOwner());
    return 2;
}

void AddTalkBranchCommands(CTalkTranslatorCreator& creator) {
    creator._Add(60, std::make_unique<CTransIsPlayView>());
    creator._Add(61, std::make_unique<CTransRootJunction>());
    creator._Add(110, std::make_unique<CTransBeginComment>());
    creator._Add(111, std::make_unique<CTransEndComment>());
    creator._Add(112, std::make_unique<CTransStartComment>());
    creator._Add(113, std::make_unique<CTransKyoucyouComment>());
}

} // namespace QuonGameSDK4th::GameLibrary
