// The frame's 24 script functions: scene changes by name and the data stores.
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

namespace QuonGameSDK4th::GameFrameWithScript {

using GameBase::CSquirrel;

// Binds the script function names to members of the frame, which read their arguments by position,
// starting at 0, and pass them to the scene changes or the data stores. The scene functions first
// turn a transition name into its type, and some also turn a scene name into a kind. The value a
// member returns is the number of results it pushed for the script: 0 for an action or a write, 1
// for a query. A query must therefore push exactly one value before it returns. No state is kept
// here; it all lives in the frame, m_ConfigData and m_GameData.
void CGameFrameWithScript::RegisterFunctions(CSquirrel& squirrel) {
    using Self = CGameFrameWithScript;
    // The name is what scripts call, so changing one breaks the scripts that use it. A new
    // function needs a row here and a member of the same signature.
    constexpr struct {
        const char* name;
        int (Self::*member)(CSquirrel*);
    } kFunctions[] = {
        {"JumpScene", &Self::_JumpScene},
        {"JumpUserScene", &Self::_JumpUserScene},
        {"CallScene", &Self::_CallScene},
        {"CallUserScene", &Self::_CallUserScene},
        {"CallTalkScene", &Self::_CallTalkScene},
        {"CallFastScene", &Self::_CallFastScene},
        {"CallFastUserScene", &Self::_CallFastUserScene},
        {"CallFastTalkScene", &Self::_CallFastTalkScene},
        {"ReturnScene", &Self::_ReturnScene},
        {"IsTransition", &Self::_IsTransition},
        {"SetGlobalData", &Self::_SetGlobalData},
        {"GetGlobalData", &Self::_GetGlobalData},
        {"SetGlobalString", &Self::_SetGlobalString},
        {"GetGlobalString", &Self::_GetGlobalString},
        {"SetConfigData", &Self::_SetConfigData},
        {"GetConfigData", &Self::_GetConfigData},
        {"SetLocalSystemData", &Self::_SetLocalSystemData},
        {"GetLocalSystemData", &Self::_GetLocalSystemData},
        {"SetLocalSenarioData", &Self::_SetLocalSenarioData},
        {"GetLocalSenarioData", &Self::_GetLocalSenarioData},
        {"SetLocalSystemString", &Self::_SetLocalSystemString},
        {"GetLocalSystemString", &Self::_GetLocalSystemString},
        {"SetLocalSenarioString", &Self::_SetLocalSenarioString},
        {"GetLocalSenarioString", &Self::_GetLocalSenarioString},
    };
    // Registered with this frame as the object, so the calls act on this instance and it must
    // outlive the script's use of them.
    for (const auto& function : kFunctions) {
        squirrel.RegisterMemberFunc<Self>(function.name, function.member, this);
    }
}

// A scene name of the kind table is that kind; any other text is a script file run from its "scene".
int CGameFrameWithScript::_JumpScene(CSquirrel* sq) {
    const std::string scene = sq->GetString(0);
    // The transition comes as a name and is looked up here; the frame count after it is passed on
    // as given.
    const int type = FindTransitionType(sq->GetString(1));
    const int frames = sq->GetInt(2);
    // A kind of 0 or more means the name was found in the table. A script file that shares its
    // name with a table entry can therefore not be reached through this function.
    if (const int kind = FindSceneKind(scene); kind >= 0) {
        JumpSystemScene(kind, type, frames);
    } else {
        JumpScriptScene(scene, "scene", type, frames);
    }
    return 0;
}

// User scenes are chosen by number, so there is no name lookup and no fallback to a script file.
int CGameFrameWithScript::_JumpUserScene(CSquirrel* sq) {
    JumpUserScene(sq->GetInt(0), FindTransitionType(sq->GetString(1)), sq->GetInt(2));
    return 0;
}

int CGameFrameWithScript::_CallScene(CSquirrel* sq) {
    const std::string scene = sq->GetString(0);
    const int type = FindTransitionType(sq->GetString(1));
    const int frames = sq->GetInt(2);
    // The same choice as in _JumpScene, but made as a call, which _ReturnScene can later come back
    // from.
    if (const int kind = FindSceneKind(scene); kind >= 0) {
        CallSystemScene(kind, type, frames);
    } else {
        CallScriptScene(scene, "scene", type, frames);
    }
    return 0;
}

int CGameFrameWithScript::_CallUserScene(CSquirrel* sq) {
    CallUserScene(sq->GetInt(0), FindTransitionType(sq->GetString(1)), sq->GetInt(2));
    return 0;
}

// The flag at position 1 moves the transition name and the frame count to positions 2 and 3, one
// further than in the other scene calls.
int CGameFrameWithScript::_CallTalkScene(CSquirrel* sq) {
    CallTalkScene(sq->GetString(0), sq->GetBool(1), FindTransitionType(sq->GetString(2)), sq->GetInt(3));
    return 0;
}

int CGameFrameWithScript::_CallFastScene(CSquirrel* sq) {
    const std::string scene = sq->GetString(0);
    const int type = FindTransitionType(sq->GetString(1));
    const int frames = sq->GetInt(2);
    // Resolves the name as _CallScene does and differs only in the frame methods it hands the
    // result to.
    if (const int kind = FindSceneKind(scene); kind >= 0) {
        CallFastSystemScene(kind, type, frames);
    } else {
        CallFastScriptScene(scene, "scene", type, frames);
    }
    return 0;
}

int CGameFrameWithScript::_CallFastUserScene(CSquirrel* sq) {
    CallFastUserScene(sq->GetInt(0), FindTransitionType(sq->GetString(1)), sq->GetInt(2));
    return 0;
}

// Takes the same four arguments in the same order as _CallTalkScene, so a script can switch
// between the two by name alone.
int CGameFrameWithScript::_CallFastTalkScene(CSquirrel* sq) {
    CallFastTalkScene(sq->GetString(0), sq->GetBool(1), FindTransitionType(sq->GetString(2)), sq->GetInt(3));
    return 0;
}

// There is no scene to name, so the transition name is at position 0 and the frame count at
// position 1.
int CGameFrameWithScript::_ReturnScene(CSquirrel* sq) {
    ReturnScene(FindTransitionType(sq->GetString(0)), sq->GetInt(1));
    return 0;
}

// Lets a script wait for a scene change to finish before it asks for another.
int CGameFrameWithScript::_IsTransition(CSquirrel* sq) {
    sq->PushBool(IsTransition());
    return 1;
}

// The stores answer 0 or "" outside their range and ignore a write there.
int CGameFrameWithScript::_SetGlobalData(CSquirrel* sq) {
    // Position 0 is the index and position 1 the value, as in the other setters below.
    m_ConfigData.SetGlobalData(sq->GetInt(0), sq->GetInt(1));
    return 0;
}

int CGameFrameWithScript::_GetGlobalData(CSquirrel* sq) {
    sq->PushInt(m_ConfigData.GetGlobalData(sq->GetInt(0)));
    return 1;
}

int CGameFrameWithScript::_SetGlobalString(CSquirrel* sq) {
    m_ConfigData.SetGlobalString(sq->GetInt(0), sq->GetString(1));
    return 0;
}

int CGameFrameWithScript::_GetGlobalString(CSquirrel* sq) {
    sq->PushString(m_ConfigData.GetGlobalString(sq->GetInt(0)));
    return 1;
}

// The listeners are not told: a screen that changes settings notifies them itself.
int CGameFrameWithScript::_SetConfigData(CSquirrel* sq) {
    m_ConfigData.SetConfigData(sq->GetInt(0), sq->GetInt(1));
    return 0;
}

// Reads the player's settings, a separate set from the global data, though m_ConfigData holds
// both.
int CGameFrameWithScript::_GetConfigData(CSquirrel* sq) {
    sq->PushInt(m_ConfigData.GetConfigData(sq->GetInt(0)));
    return 1;
}

// The local stores, system and scenario, are kept in m_GameData, apart from the global data and
// the settings in m_ConfigData.
int CGameFrameWithScript::_SetLocalSystemData(CSquirrel* sq) {
    m_GameData.SetLocalSystemData(sq->GetInt(0), sq->GetInt(1));
    return 0;
}

int CGameFrameWithScript::_GetLocalSystemData(CSquirrel* sq) {
    sq->PushInt(m_GameData.GetLocalSystemData(sq->GetInt(0)));
    return 1;
}

// Spelled "Senario" in the script name as well, so scripts must use the same spelling.
int CGameFrameWithScript::_SetLocalSenarioData(CSquirrel* sq) {
    m_GameData.SetLocalSenarioData(sq->GetInt(0), sq->GetInt(1));
    return 0;
}

int CGameFrameWithScript::_GetLocalSenarioData(CSquirrel* sq) {
    sq->PushInt(m_GameData.GetLocalSenarioData(sq->GetInt(0)));
    return 1;
}

int CGameFrameWithScript::_SetLocalSystemString(CSquirrel* sq) {
    m_GameData.SetLocalSystemString(sq->GetInt(0), sq->GetString(1));
    return 0;
}

int CGameFrameWithScript::_GetLocalSystemString(CSquirrel* sq) {
    sq->PushString(m_GameData.GetLocalSystemString(sq->GetInt(0)));
    return 1;
}

int CGameFrameWithScript::_SetLocalSenarioString(CSquirrel* sq) {
    m_GameData.SetLocalSenarioString(sq->GetInt(0), sq->GetString(1));
    return 0;
}

// Like the other getters, it pushes the value and returns 1; with 0 the script would get no
// result.
int CGameFrameWithScript::_GetLocalSenarioString(CSquirrel* sq) {
    sq->PushString(m_GameData.GetLocalSenarioString(sq->GetInt(0)));
    return 1;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
