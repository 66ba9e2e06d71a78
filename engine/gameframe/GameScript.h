// The script function library of the script screens: the native functions a screen script calls, the pools
// of the objects it loads by id, and the per-frame cycle that resumes the script once a frame.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/Squirrel.h"
#include "engine/gamebase/TaskControl.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameScriptSprite.h"
#include "engine/gameframe/GameScriptTaskPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::Base::Input {
class IKeyboard;
class IMouse;
class CVirtualKey;
} // namespace QuonGameSDK4th::Base::Input

namespace QuonGameSDK4th::GameLibrary {
class CConfigData;
} // namespace QuonGameSDK4th::GameLibrary

namespace QuonGameSDK4th::GameFrameWithScript {

// Script functions raise no errors of their own: an id without a live object, a failed load or an argument
// of another type ends in false, 0, 0.0 or no effect. Every object is a task of the library's own list under
// the script's id (lower ids on top) and is owned by its pool. Game thread only.
class CGameScript : public GameBase::ITask {
public:
    using CSquirrel = GameBase::CSquirrel;

    CGameScript() = default;
    CGameScript(const CGameScript&) = delete;
    CGameScript& operator=(const CGameScript&) = delete;
    // Closes the machine, takes every task off the list, then deletes counters and tasks.
    ~CGameScript() override;

    void SetKeyboard(Base::Input::IKeyboard* keyboard) { m_Keyboard = keyboard; }
    void SetMouse(Base::Input::IMouse* mouse) { m_Mouse = mouse; }
    void SetVirtualKey(Base::Input::CVirtualKey* virtualKey) { m_VirtualKey = virtualKey; }
    void SetConfigData(GameLibrary::CConfigData* configData) { m_ConfigData = configData; }
    void SetTexturePool(GameBase::CTexturePool* pool) { m_TexturePool = pool; }
    CSquirrel& GetSquirrel() { return m_Squirrel; }
    GameBase::CTaskControl& GetTaskControl() { return m_TaskControl; }

    // Binds every script function into the open machine's root table.
    void RegisterFunctions();

    void Init() override {}
    // Wakes a suspended script, updates the task list, then sweeps the released objects.
    void Update() override;
    void Draw() override { m_TaskControl.Draw(); }
    void Refresh() override { m_TaskControl.Refresh(); }
    // Only the task list: the shared texture pool keeps its images, since a scene called over this one
    // loads its pictures from it before this one is suspended.
    void OnSuspend() override { m_TaskControl.OnSuspend(); }
    void OnResume() override { m_TaskControl.OnResume(); }
    void OnRemove() override {}

    CGameScript_TaskPool<CGameScript_SpriteTask>& GetSpritePool() { return m_SpritePool; }

private:
    struct CounterEntry {
        int32_t id;
        std::unique_ptr<Base::Math::ICounter> counter;
    };

    // Takes the id off the task list at once and marks it released in every picture and sound pool.
    void _ReleaseObject(int32_t id);
    void _MarkAllReleased();
    // Loads into a new task; on success replaces whatever object had the id.
    template <typename T, typename Load>
    bool _LoadObject(CGameScript_TaskPool<T>& pool, int32_t id, std::unique_ptr<T> task, Load load);
    CGameScript_SpriteTask* _FindSprite(CSquirrel* sq) { return m_SpritePool.Find(sq->GetInt(0)); }
    Base::Math::ICounter* _FindCounter(int32_t id);

    // Core.
    int _Suspend(CSquirrel* sq);
    int _MessageBox(CSquirrel* sq);
    int _ReleaseObjectFunc(CSquirrel* sq);

    // Sprites.
    int _LoadSprite(CSquirrel* sq);
    int _IsEnableSprite(CSquirrel* sq);
    int _SetSpriteLinear(CSquirrel* sq);
    int _SetSpritePos(CSquirrel* sq);
    int _SetSpriteBright(CSquirrel* sq);
    int _SetSpriteScale(CSquirrel* sq);
    int _SetSpriteRotate(CSquirrel* sq);
    int _IsSpriteLinear(CSquirrel* sq);
    int _GetSpriteWidth(CSquirrel* sq);
    int _GetSpriteHeight(CSquirrel* sq);
    int _GetSpritePosX(CSquirrel* sq);
    int _GetSpritePosY(CSquirrel* sq);
    int _GetSpriteBright(CSquirrel* sq);
    int _GetSpriteScaleX(CSquirrel* sq);
    int _GetSpriteScaleY(CSquirrel* sq);
    int _GetSpriteScaleCenterX(CSquirrel* sq);
    int _GetSpriteScaleCenterY(CSquirrel* sq);
    int _GetSpriteRotateX(CSquirrel* sq);
    int _GetSpriteRotateY(CSquirrel* sq);
    int _GetSpriteRotateZ(CSquirrel* sq);
    int _GetSpriteRotateCenterX(CSquirrel* sq);
    int _GetSpriteRotateCenterY(CSquirrel* sq);

    // Input, random numbers, trigonometry and counters.
    int _IsPushKey(CSquirrel* sq);
    int _IsPushLButton(CSquirrel* sq);
    int _IsPushRButton(CSquirrel* sq);
    int _IsPushMButton(CSquirrel* sq);
    int _GetMousePosX(CSquirrel* sq);
    int _GetMousePosY(CSquirrel* sq);
    int _IsPushGameKey(CSquirrel* sq);
    int _SetGuardMouse(CSquirrel* sq);
    int _IsGuardMouse(CSquirrel* sq);
    int _GetRandom(CSquirrel* sq);
    int _GetSin(CSquirrel* sq);
    int _GetCos(CSquirrel* sq);
    int _CreateCounter(CSquirrel* sq);
    int _ReleaseCounter(CSquirrel* sq);
    int _SetCounter(CSquirrel* sq);
    int _GetCounterValue(CSquirrel* sq);

    // A mouse button query by mode (0 held, 1 went down, 2 went up).
    int _PushMouseButton(CSquirrel* sq, int button);

    CSquirrel m_Squirrel;
    GameBase::CTaskControl m_TaskControl;
    Base::Input::IKeyboard* m_Keyboard = nullptr;
    Base::Input::IMouse* m_Mouse = nullptr;
    Base::Input::CVirtualKey* m_VirtualKey = nullptr;
    GameLibrary::CConfigData* m_ConfigData = nullptr;
    GameBase::CTexturePool* m_TexturePool = nullptr;
    CGameScript_TaskPool<CGameScript_SpriteTask> m_SpritePool;
    std::vector<CounterEntry> m_Counters;
};

template <typename T, typename Load>
bool CGameScript::_LoadObject(CGameScript_TaskPool<T>& pool, int32_t id, std::unique_ptr<T> task, Load load) {
    if (!load(*task)) {
        return false;
    }
    _ReleaseObject(id);
    T* raw = task.get();
    pool.Add(id, std::move(task));
    m_TaskControl.AddTask(raw, id, false);
    return true;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
