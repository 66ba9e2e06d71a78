// The script function library: binding, pools and ids, the per-frame cycle, and the sprite functions.
#include "engine/gameframe/GameScript.h"
#include "engine/gameframe/GameScriptDrawArguments.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Connects a script machine to the native functions and runs it together with the objects the
// script loads. A script call for an object finds or creates it under the id in argument 0, then
// changes it or pushes a value read from it. Update hands the buttons their input, resumes the
// script, updates the tasks and only then sweeps what was released. The task list holds raw
// pointers to tasks that the pools own, so a task has to leave the list before its pool lets go of
// it. The teardown here keeps to the same order.
CGameScript::~CGameScript() {
    // The bound functions carry this object's pointer, so the machine goes first, while the pools
    // and the list they reach still exist.
    m_Squirrel.Close();
    // The pools are declared after the task list and are therefore destroyed before it. Without
    // this call the list would be left holding pointers to deleted tasks.
    m_TaskControl.RemoveAllTask();
    _MarkAllReleased();
    m_Counters.clear();
}

// Walks a table that pairs script names with member functions and binds each pair to this object.
// The machine keeps using the object's address, so the object has to stay in place and outlive the
// open machine.
void CGameScript::RegisterFunctions() {
    // One row of the table. The shared signature is what lets a single loop bind everything: a
    // member takes the machine, reads its own arguments from it and returns the number of values
    // it pushed. Functions with other parameters, such as _ReleaseObject with its plain id, need a
    // wrapper of this shape.
    struct Binding {
        const char* name;
        int (CGameScript::*member)(CSquirrel*);
    };
    // Several names may lead to one member. The four picture release names share
    // _ReleaseObjectFunc, while ReleaseSound has its own function because sounds are stored under
    // an offset id. A new script function needs a row here as well as its declaration, or scripts
    // can't see it.
    static constexpr Binding kBindings[] = {
        {"Suspend", &CGameScript::_Suspend},
        {"MessageBox", &CGameScript::_MessageBox},
        {"LoadSprite", &CGameScript::_LoadSprite},
        {"ReleaseSprite", &CGameScript::_ReleaseObjectFunc},
        {"IsEnableSprite", &CGameScript::_IsEnableSprite},
        {"SetSpriteLinear", &CGameScript::_SetSpriteLinear},
        {"SetSpritePos", &CGameScript::_SetSpritePos},
        {"SetSpriteBright", &CGameScript::_SetSpriteBright},
        {"SetSpriteScale", &CGameScript::_SetSpriteScale},
        {"SetSpriteRotate", &CGameScript::_SetSpriteRotate},
        {"IsSpriteLinear", &CGameScript::_IsSpriteLinear},
        {"GetSpriteWidth", &CGameScript::_GetSpriteWidth},
        {"GetSpriteHeight", &CGameScript::_GetSpriteHeight},
        {"GetSpritePosX", &CGameScript::_GetSpritePosX},
        {"GetSpritePosY", &CGameScript::_GetSpritePosY},
        {"GetSpriteBright", &CGameScript::_GetSpriteBright},
        {"GetSpriteScaleX", &CGameScript::_GetSpriteScaleX},
        {"GetSpriteScaleY", &CGameScript::_GetSpriteScaleY},
        {"GetSpriteScaleCenterX", &CGameScript::_GetSpriteScaleCenterX},
        {"GetSpriteScaleCenterY", &CGameScript::_GetSpriteScaleCenterY},
        {"GetSpriteRotateX", &CGameScript::_GetSpriteRotateX},
        {"GetSpriteRotateY", &CGameScript::_GetSpriteRotateY},
        {"GetSpriteRotateZ", &CGameScript::_GetSpriteRotateZ},
        {"GetSpriteRotateCenterX", &CGameScript::_GetSpriteRotateCenterX},
        {"GetSpriteRotateCenterY", &CGameScript::_GetSpriteRotateCenterY},
        {"LoadDivideSprite", &CGameScript::_LoadDivideSprite},
        {"ReleaseDivideSprite", &CGameScript::_ReleaseObjectFunc},
        {"IsEnableDivideSprite", &CGameScript::_IsEnableDivideSprite},
        {"SetDivideSpriteNum", &CGameScript::_SetDivideSpriteNum},
        {"SetDivideSpriteLinear", &CGameScript::_SetDivideSpriteLinear},
        {"SetDivideSpritePos", &CGameScript::_SetDivideSpritePos},
        {"SetDivideSpriteBright", &CGameScript::_SetDivideSpriteBright},
        {"SetDivideSpriteScale", &CGameScript::_SetDivideSpriteScale},
        {"SetDivideSpriteRotate", &CGameScript::_SetDivideSpriteRotate},
        {"GetDivideSpriteNumX", &CGameScript::_GetDivideSpriteNumX},
        {"GetDivideSpriteNumY", &CGameScript::_GetDivideSpriteNumY},
        {"IsDivideSpriteLinear", &CGameScript::_IsDivideSpriteLinear},
        {"GetDivideSpriteWidth", &CGameScript::_GetDivideSpriteWidth},
        {"GetDivideSpriteHeight", &CGameScript::_GetDivideSpriteHeight},
        {"GetDivideSpritePosX", &CGameScript::_GetDivideSpritePosX},
        {"GetDivideSpritePosY", &CGameScript::_GetDivideSpritePosY},
        {"GetDivideSpriteBright", &CGameScript::_GetDivideSpriteBright},
        {"GetDivideSpriteScaleX", &CGameScript::_GetDivideSpriteScaleX},
        {"GetDivideSpriteScaleY", &CGameScript::_GetDivideSpriteScaleY},
        {"GetDivideSpriteScaleCenterX", &CGameScript::_GetDivideSpriteScaleCenterX},
        {"GetDivideSpriteScaleCenterY", &CGameScript::_GetDivideSpriteScaleCenterY},
        {"GetDivideSpriteRotateX", &CGameScript::_GetDivideSpriteRotateX},
        {"GetDivideSpriteRotateY", &CGameScript::_GetDivideSpriteRotateY},
        {"GetDivideSpriteRotateZ", &CGameScript::_GetDivideSpriteRotateZ},
        {"GetDivideSpriteRotateCenterX", &CGameScript::_GetDivideSpriteRotateCenterX},
        {"GetDivideSpriteRotateCenterY", &CGameScript::_GetDivideSpriteRotateCenterY},
        {"LoadButtonSprite", &CGameScript::_LoadButtonSprite},
        {"ReleaseButtonSprite", &CGameScript::_ReleaseObjectFunc},
        {"IsEnableButtonSprite", &CGameScript::_IsEnableButtonSprite},
        {"SetButtonSpriteEnableIntersect", &CGameScript::_SetButtonSpriteEnableIntersect},
        {"GetButtonSpriteEnableIntersect", &CGameScript::_GetButtonSpriteEnableIntersect},
        {"SetButtonSpriteEnableIntersectModeAlpha", &CGameScript::_SetButtonSpriteEnableIntersect},
        {"PushDownButtonSprite", &CGameScript::_PushDownButtonSprite},
        {"PushUpButtonSprite", &CGameScript::_PushUpButtonSprite},
        {"DisableButtonSprite", &CGameScript::_DisableButtonSprite},
        {"IsIntersectButtonSprite", &CGameScript::_IsIntersectButtonSprite},
        {"IsIntersectMouseButtonSprite", &CGameScript::_IsIntersectMouseButtonSprite},
        {"IsIntersectMouseButtonSpriteFirst", &CGameScript::_IsIntersectMouseButtonSpriteFirst},
        {"IsPushButtonSprite", &CGameScript::_IsPushButtonSprite},
        {"IsPushDownButtonSprite", &CGameScript::_IsPushDownButtonSprite},
        {"IsPushUpButtonSprite", &CGameScript::_IsPushUpButtonSprite},
        {"IsDisableButtonSprite", &CGameScript::_IsDisableButtonSprite},
        {"SetButtonSpritePos", &CGameScript::_SetButtonSpritePos},
        {"SetButtonSpriteBright", &CGameScript::_SetButtonSpriteBright},
        {"SetButtonSpriteScale", &CGameScript::_SetButtonSpriteScale},
        {"SetButtonSpriteRotate", &CGameScript::_SetButtonSpriteRotate},
        {"GetButtonSpriteWidth", &CGameScript::_GetButtonSpriteWidth},
        {"GetButtonSpriteHeight", &CGameScript::_GetButtonSpriteHeight},
        {"GetButtonSpritePosX", &CGameScript::_GetButtonSpritePosX},
        {"GetButtonSpritePosY", &CGameScript::_GetButtonSpritePosY},
        {"GetButtonSpriteBright", &CGameScript::_GetButtonSpriteBright},
        {"GetButtonSpriteScaleX", &CGameScript::_GetButtonSpriteScaleX},
        {"GetButtonSpriteScaleY", &CGameScript::_GetButtonSpriteScaleY},
        {"GetButtonSpriteScaleCenterX", &CGameScript::_GetButtonSpriteScaleCenterX},
        {"GetButtonSpriteScaleCenterY", &CGameScript::_GetButtonSpriteScaleCenterY},
        {"GetButtonSpriteRotateX", &CGameScript::_GetButtonSpriteRotateX},
        {"GetButtonSpriteRotateY", &CGameScript::_GetButtonSpriteRotateY},
        {"GetButtonSpriteRotateZ", &CGameScript::_GetButtonSpriteRotateZ},
        {"GetButtonSpriteRotateCenterX", &CGameScript::_GetButtonSpriteRotateCenterX},
        {"GetButtonSpriteRotateCenterY", &CGameScript::_GetButtonSpriteRotateCenterY},
        {"LoadParticleSprite", &CGameScript::_LoadParticleSprite},
        {"ReleaseParticleSprite", &CGameScript::_ReleaseObjectFunc},
        {"IsEnableParticleSprite", &CGameScript::_IsEnableParticleSprite},
        {"SetParticleSpriteBright", &CGameScript::_SetParticleSpriteBright},
        {"LoadSound", &CGameScript::_LoadSound},
        {"ReleaseSound", &CGameScript::_ReleaseSound},
        {"PlaySound", &CGameScript::_PlaySound},
        {"StopSound", &CGameScript::_StopSound},
        {"PauseSound", &CGameScript::_PauseSound},
        {"ReplaySound", &CGameScript::_ReplaySound},
        {"FadeInSound", &CGameScript::_FadeInSound},
        {"FadeOutSound", &CGameScript::_FadeOutSound},
        {"FadeVolumeSound", &CGameScript::_FadeVolumeSound},
        {"FadePanSound", &CGameScript::_FadePanSound},
        {"SetCurrentPosSound", &CGameScript::_SetCurrentPosSound},
        {"GetCurrentPosSound", &CGameScript::_GetCurrentPosSound},
        {"SetVolumeSound", &CGameScript::_SetVolumeSound},
        {"GetVolumeSound", &CGameScript::_GetVolumeSound},
        {"SetPanSound", &CGameScript::_SetPanSound},
        {"GetPanSound", &CGameScript::_GetPanSound},
        {"SetFrequencySound", &CGameScript::_SetFrequencySound},
        {"GetFrequencySound", &CGameScript::_GetFrequencySound},
        {"IsPlaySound", &CGameScript::_IsPlaySound},
        {"IsPauseSound", &CGameScript::_IsPauseSound},
        {"IsLoopSound", &CGameScript::_IsLoopSound},
        {"IsPushKey", &CGameScript::_IsPushKey},
        {"IsPushLButton", &CGameScript::_IsPushLButton},
        {"IsPushRButton", &CGameScript::_IsPushRButton},
        {"IsPushMButton", &CGameScript::_IsPushMButton},
        {"GetMousePosX", &CGameScript::_GetMousePosX},
        {"GetMousePosY", &CGameScript::_GetMousePosY},
        {"IsPushGameKey", &CGameScript::_IsPushGameKey},
        {"SetGuardMouse", &CGameScript::_SetGuardMouse},
        {"IsGuardMouse", &CGameScript::_IsGuardMouse},
        {"GetRandom", &CGameScript::_GetRandom},
        {"GetSin", &CGameScript::_GetSin},
        {"GetCos", &CGameScript::_GetCos},
        {"CreateCounter", &CGameScript::_CreateCounter},
        {"ReleaseCounter", &CGameScript::_ReleaseCounter},
        {"SetCounter", &CGameScript::_SetCounter},
        {"GetCounterValue", &CGameScript::_GetCounterValue},
    };
    for (const Binding& binding : kBindings) {
        m_Squirrel.RegisterMemberFunc<CGameScript>(binding.name, binding.member, this);
    }
}

// Runs one frame in a fixed order: button input, script, tasks, sweeps. What the script loads,
// moves or releases during its turn therefore already counts for the task update of the same
// frame.
void CGameScript::Update() {
    // Comes before the script wakes, so that the button queries the script makes in this frame
    // follow this frame's pointer and click, not those of the frame before.
    _UpdateButtonInput();
    // Only a machine stopped by Suspend is woken. With a script that has run to its end or was
    // never started, the objects still update and the pools are still swept.
    if (m_Squirrel.IsSuspended()) {
        // Execution continues just after the script's Suspend call and comes back here at the next
        // Suspend or at the end of the script. A script loop with one Suspend in it thus makes one
        // pass a frame, and a loop without any would hold up the whole frame.
        sq_wakeupvm(m_Squirrel.GetVM(), SQTrue, SQTrue, SQTrue);
    }
    // Updates the tasks on the list. Objects the script released a moment ago are already off it
    // and get no further update.
    m_TaskControl.Update();
    // Sweeping waits until the script and the task update have both finished, because either may
    // still be working with a task when its id is released. Until this point a released task is
    // only marked and its memory stays valid.
    m_SpritePool.Sweep();
    m_DivideSpritePool.Sweep();
    m_ButtonSpritePool.Sweep();
    m_SoundPool.Sweep();
    // Only emitters replaced under their id are marked; a released one stays reachable by its id.
    m_ParticleSpritePool.Sweep();
}

// The particle pool is left out on purpose: a released emitter keeps answering to its id.
void CGameScript::_ReleaseObject(int32_t id) {
    // The list is not divided by kind, so this also takes a particle emitter off it. Such an
    // emitter is no longer updated or drawn through the list, although its pool still finds it.
    m_TaskControl.RemoveTaskById(id);
    // The caller doesn't say which kind of object the id belongs to, so these pools are all told.
    // Picture kinds share one range of ids: loading a divide sprite as 5 also releases a plain
    // sprite 5.
    m_SpritePool.MarkReleased(id);
    m_DivideSpritePool.MarkReleased(id);
    m_ButtonSpritePool.MarkReleased(id);
    // Sounds are kept at the script's id plus 100000. Releasing picture 5 therefore leaves the
    // script's sound 5 alone, as that one is stored under 100005.
    m_SoundPool.MarkReleased(id);
}

// Marks the objects without touching the task list, so the caller has to empty the list itself, as
// the destructor does just before. Particle emitters are not marked here and go when their pool is
// destroyed.
void CGameScript::_MarkAllReleased() {
    m_SpritePool.MarkAllReleased();
    m_DivideSpritePool.MarkAllReleased();
    m_ButtonSpritePool.MarkAllReleased();
    m_SoundPool.MarkAllReleased();
}

// Stops the script until Update wakes it in a later frame. Without a machine, or with one that is
// already suspended, the call does nothing.
int CGameScript::_Suspend(CSquirrel* sq) {
    if (sq->GetVM() == nullptr || sq->IsSuspended()) {
        return 0;
    }
    // The result of sq_suspendvm is a signal to the machine and not a count of pushed values. It
    // has to be passed back unchanged as this function's return value, or the script would simply
    // run on.
    return sq_suspendvm(sq->GetVM());
}

// Serves the release names of all four picture kinds and doesn't check that the name fits the
// object: ReleaseSprite(5) also releases a button stored as 5. Nothing is pushed, so the script
// can't tell whether the id existed.
int CGameScript::_ReleaseObjectFunc(CSquirrel* sq) {
    _ReleaseObject(sq->GetInt(0));
    return 0;
}

// Takes the id, the file name and the color key flag, and pushes whether the load worked. The new
// task is loaded before the old holder of the id is released, so a failed load leaves the earlier
// object in place.
int CGameScript::_LoadSprite(CSquirrel* sq) {
    const std::string file = sq->GetString(1);
    const bool colorKey = sq->GetBool(2);
    const bool loaded =
        _LoadObject(m_SpritePool, sq->GetInt(0), std::make_unique<CGameScript_SpriteTask>(m_TexturePool),
                    [&](CGameScript_SpriteTask& task) { return task.Load(file, colorKey); });
    sq->PushBool(loaded);
    return 1;
}

int CGameScript::_IsEnableSprite(CSquirrel* sq) {
    sq->PushBool(_FindSprite(sq) != nullptr);
    return 1;
}

// The arguments after the id are read only once the sprite is found. The other sprite setters work
// the same way.
int CGameScript::_SetSpriteLinear(CSquirrel* sq) {
    if (CGameScript_SpriteTask* sprite = _FindSprite(sq)) {
        sprite->m_Property.linear = sq->GetBool(1);
    }
    return 0;
}

int CGameScript::_SetSpritePos(CSquirrel* sq) {
    if (CGameScript_SpriteTask* sprite = _FindSprite(sq)) {
        sprite->m_Property.x = sq->GetInt(1);
        sprite->m_Property.y = sq->GetInt(2);
    }
    return 0;
}

int CGameScript::_SetSpriteBright(CSquirrel* sq) {
    if (CGameScript_SpriteTask* sprite = _FindSprite(sq)) {
        sprite->m_Property.SetBright(sq->GetInt(1));
    }
    return 0;
}

int CGameScript::_SetSpriteScale(CSquirrel* sq) {
    if (CGameScript_SpriteTask* sprite = _FindSprite(sq)) {
        ReadScaleArguments(sq, sprite->m_Property);
    }
    return 0;
}

int CGameScript::_SetSpriteRotate(CSquirrel* sq) {
    if (CGameScript_SpriteTask* sprite = _FindSprite(sq)) {
        ReadRotateArguments(sq, sprite->m_Property);
    }
    return 0;
}

// False can mean either that the flag is off or that there is no such sprite. A script that needs
// to tell these apart has to ask IsEnableSprite.
int CGameScript::_IsSpriteLinear(CSquirrel* sq) {
    const CGameScript_SpriteTask* sprite = _FindSprite(sq);
    sq->PushBool(sprite != nullptr && sprite->m_Property.linear);
    return 1;
}

namespace {

// Pushes one integer of a live sprite's properties, 0 without one.
template <typename Read>
int PushSpriteInt(GameBase::CSquirrel* sq, const CGameScript_SpriteTask* sprite, Read read) {
    // The reader runs only for a live sprite, so the lambdas passed in can use their reference
    // without a check of their own. A 0 from a missing sprite looks the same as a real 0, for
    // instance a sprite at x 0.
    sq->PushInt(sprite != nullptr ? read(*sprite) : 0);
    return 1;
}

} // namespace

// GetSize delivers both measures at once, so this function and the height function each ask for
// the pair and drop the half they don't need.
int CGameScript::_GetSpriteWidth(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq), [](const CGameScript_SpriteTask& s) {
        int width = 0, height = 0;
        s.GetSize(&width, &height);
        return width;
    });
}

int CGameScript::_GetSpriteHeight(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq), [](const CGameScript_SpriteTask& s) {
        int width = 0, height = 0;
        s.GetSize(&width, &height);
        return height;
    });
}

int CGameScript::_GetSpritePosX(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq), [](const CGameScript_SpriteTask& s) { return s.m_Property.x; });
}

int CGameScript::_GetSpritePosY(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq), [](const CGameScript_SpriteTask& s) { return s.m_Property.y; });
}

int CGameScript::_GetSpriteBright(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.bright; });
}

// The scales are pushed directly because PushSpriteInt would cut them to whole numbers: a scale of
// 1.5 would reach the script as 1.
int CGameScript::_GetSpriteScaleX(CSquirrel* sq) {
    const CGameScript_SpriteTask* sprite = _FindSprite(sq);
    sq->PushFloat(sprite != nullptr ? sprite->m_Property.scaleX : 0.0f);
    return 1;
}

int CGameScript::_GetSpriteScaleY(CSquirrel* sq) {
    const CGameScript_SpriteTask* sprite = _FindSprite(sq);
    sq->PushFloat(sprite != nullptr ? sprite->m_Property.scaleY : 0.0f);
    return 1;
}

int CGameScript::_GetSpriteScaleCenterX(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.scaleCenterX; });
}

int CGameScript::_GetSpriteScaleCenterY(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.scaleCenterY; });
}

int CGameScript::_GetSpriteRotateX(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.rotateX; });
}

int CGameScript::_GetSpriteRotateY(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.rotateY; });
}

int CGameScript::_GetSpriteRotateZ(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.rotateZ; });
}

int CGameScript::_GetSpriteRotateCenterX(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.rotateCenterX; });
}

int CGameScript::_GetSpriteRotateCenterY(CSquirrel* sq) {
    return PushSpriteInt(sq, _FindSprite(sq),
                         [](const CGameScript_SpriteTask& s) { return s.m_Property.rotateCenterY; });
}

} // namespace QuonGameSDK4th::GameFrameWithScript
