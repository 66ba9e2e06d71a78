// The script function library of the script screens: the native functions a screen script calls, the pools
// of the objects it loads by id, and the per-frame cycle that resumes the script once a frame.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/gamebase/Squirrel.h"
#include "engine/gamebase/TaskControl.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameScriptButtonSprite.h"
#include "engine/gameframe/GameScriptDivideSprite.h"
#include "engine/gameframe/GameScriptParticleSprite.h"
#include "engine/gameframe/GameScriptSound.h"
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

    // Kind 0 music, 1 effects, 2 voices; the volume 0..1000 reaches every sound of the kind, released ones
    // too, and keeps each sound's script level.
    void SetSoundKindVolume(int kind, int volume);

    CGameScript_TaskPool<CGameScript_SpriteTask>& GetSpritePool() { return m_SpritePool; }
    CGameScript_TaskPool<CGameScript_DivideSpriteTask>& GetDivideSpritePool() { return m_DivideSpritePool; }
    CGameScript_TaskPool<CGameScript_ButtonSpriteTask>& GetButtonSpritePool() { return m_ButtonSpritePool; }
    CGameScript_TaskPool<CGameScript_ParticleSpriteTask>& GetParticleSpritePool() {
        return m_ParticleSpritePool;
    }
    CGameScript_TaskPool<CGameScript_SoundTask>& GetSoundPool() { return m_SoundPool; }

    // Sounds sit in the task list and the sound pool under the script's id plus this.
    static constexpr int32_t kSoundIdOffset = 100000;
    static constexpr int kSoundKindCount = 3;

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
    CGameScript_DivideSpriteTask* _FindDivideSprite(CSquirrel* sq) {
        return m_DivideSpritePool.Find(sq->GetInt(0));
    }
    CGameScript_ButtonSpriteTask* _FindButtonSprite(CSquirrel* sq) {
        return m_ButtonSpritePool.Find(sq->GetInt(0));
    }
    // Wraps rather than overflows for ids near the top of the range.
    static int32_t _SoundId(int32_t id) {
        return static_cast<int32_t>(static_cast<uint32_t>(id) + static_cast<uint32_t>(kSoundIdOffset));
    }
    CGameScript_SoundTask* _FindSound(CSquirrel* sq) { return m_SoundPool.Find(_SoundId(sq->GetInt(0))); }
    Base::Math::ICounter* _FindCounter(int32_t id);
    // Hands the pointer and the OK click to the first-loaded button under the pointer, and the pointer far
    // away to every other.
    void _UpdateButtonInput();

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

    // Divide sprites.
    int _LoadDivideSprite(CSquirrel* sq);
    int _IsEnableDivideSprite(CSquirrel* sq);
    int _SetDivideSpriteNum(CSquirrel* sq);
    int _SetDivideSpriteLinear(CSquirrel* sq);
    int _SetDivideSpritePos(CSquirrel* sq);
    int _SetDivideSpriteBright(CSquirrel* sq);
    int _SetDivideSpriteScale(CSquirrel* sq);
    int _SetDivideSpriteRotate(CSquirrel* sq);
    int _GetDivideSpriteNumX(CSquirrel* sq);
    int _GetDivideSpriteNumY(CSquirrel* sq);
    int _IsDivideSpriteLinear(CSquirrel* sq);
    int _GetDivideSpriteWidth(CSquirrel* sq);
    int _GetDivideSpriteHeight(CSquirrel* sq);
    int _GetDivideSpritePosX(CSquirrel* sq);
    int _GetDivideSpritePosY(CSquirrel* sq);
    int _GetDivideSpriteBright(CSquirrel* sq);
    int _GetDivideSpriteScaleX(CSquirrel* sq);
    int _GetDivideSpriteScaleY(CSquirrel* sq);
    int _GetDivideSpriteScaleCenterX(CSquirrel* sq);
    int _GetDivideSpriteScaleCenterY(CSquirrel* sq);
    int _GetDivideSpriteRotateX(CSquirrel* sq);
    int _GetDivideSpriteRotateY(CSquirrel* sq);
    int _GetDivideSpriteRotateZ(CSquirrel* sq);
    int _GetDivideSpriteRotateCenterX(CSquirrel* sq);
    int _GetDivideSpriteRotateCenterY(CSquirrel* sq);

    // Button sprites.
    int _LoadButtonSprite(CSquirrel* sq);
    int _IsEnableButtonSprite(CSquirrel* sq);
    int _SetButtonSpriteEnableIntersect(CSquirrel* sq);
    int _GetButtonSpriteEnableIntersect(CSquirrel* sq);
    int _PushDownButtonSprite(CSquirrel* sq);
    int _PushUpButtonSprite(CSquirrel* sq);
    int _DisableButtonSprite(CSquirrel* sq);
    int _IsIntersectButtonSprite(CSquirrel* sq);
    int _IsIntersectMouseButtonSprite(CSquirrel* sq);
    int _IsIntersectMouseButtonSpriteFirst(CSquirrel* sq);
    int _IsPushButtonSprite(CSquirrel* sq);
    int _IsPushDownButtonSprite(CSquirrel* sq);
    int _IsPushUpButtonSprite(CSquirrel* sq);
    int _IsDisableButtonSprite(CSquirrel* sq);
    int _SetButtonSpritePos(CSquirrel* sq);
    int _SetButtonSpriteBright(CSquirrel* sq);
    int _SetButtonSpriteScale(CSquirrel* sq);
    int _SetButtonSpriteRotate(CSquirrel* sq);
    int _GetButtonSpriteWidth(CSquirrel* sq);
    int _GetButtonSpriteHeight(CSquirrel* sq);
    int _GetButtonSpritePosX(CSquirrel* sq);
    int _GetButtonSpritePosY(CSquirrel* sq);
    int _GetButtonSpriteBright(CSquirrel* sq);
    int _GetButtonSpriteScaleX(CSquirrel* sq);
    int _GetButtonSpriteScaleY(CSquirrel* sq);
    int _GetButtonSpriteScaleCenterX(CSquirrel* sq);
    int _GetButtonSpriteScaleCenterY(CSquirrel* sq);
    int _GetButtonSpriteRotateX(CSquirrel* sq);
    int _GetButtonSpriteRotateY(CSquirrel* sq);
    int _GetButtonSpriteRotateZ(CSquirrel* sq);
    int _GetButtonSpriteRotateCenterX(CSquirrel* sq);
    int _GetButtonSpriteRotateCenterY(CSquirrel* sq);

    // Particle sprites.
    int _LoadParticleSprite(CSquirrel* sq);
    int _IsEnableParticleSprite(CSquirrel* sq);
    int _SetParticleSpriteBright(CSquirrel* sq);

    // Sounds.
    int _LoadSound(CSquirrel* sq);
    int _ReleaseSound(CSquirrel* sq);
    int _PlaySound(CSquirrel* sq);
    int _StopSound(CSquirrel* sq);
    int _PauseSound(CSquirrel* sq);
    int _ReplaySound(CSquirrel* sq);
    int _FadeInSound(CSquirrel* sq);
    int _FadeOutSound(CSquirrel* sq);
    int _FadeVolumeSound(CSquirrel* sq);
    int _FadePanSound(CSquirrel* sq);
    int _SetCurrentPosSound(CSquirrel* sq);
    int _GetCurrentPosSound(CSquirrel* sq);
    int _SetVolumeSound(CSquirrel* sq);
    int _GetVolumeSound(CSquirrel* sq);
    int _SetPanSound(CSquirrel* sq);
    int _GetPanSound(CSquirrel* sq);
    int _SetFrequencySound(CSquirrel* sq);
    int _GetFrequencySound(CSquirrel* sq);
    int _IsPlaySound(CSquirrel* sq);
    int _IsPauseSound(CSquirrel* sq);
    int _IsLoopSound(CSquirrel* sq);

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
    CGameScript_TaskPool<CGameScript_DivideSpriteTask> m_DivideSpritePool;
    CGameScript_TaskPool<CGameScript_ButtonSpriteTask> m_ButtonSpritePool;
    CGameScript_TaskPool<CGameScript_ParticleSpriteTask> m_ParticleSpritePool;
    CGameScript_TaskPool<CGameScript_SoundTask> m_SoundPool;
    std::vector<CounterEntry> m_Counters;
    // The last volume of each kind, which a sound loaded later starts with.
    int32_t m_SoundKindVolume[kSoundKindCount] = {1000, 1000, 1000};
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
