// The script button sprite: a five-state button drawn from cells of one picture, scaled, rotated and faded
// like a sprite, fed the pointer by the library once a frame.
#pragma once

#include "engine/gamebase/Button.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameScriptSprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// Types 0-2 are plain buttons and 3-5 hovering ones: 0 and 3 stay pushed until clicked again, 1 and 4 push
// up by themselves, 2 and 5 can be hit while pushed. Another type holds its picture but makes no button:
// then every operation does nothing and answers false, 0 or an empty rectangle. The position is the
// button's; m_Property's own position stays at 0 and its linear flag is not used.
class CGameScript_ButtonSpriteTask : public GameBase::ITask {
public:
    using Matrix = Platform::Gpu::Matrix;
    using RECT = GameBase::IButton::RECT;

    explicit CGameScript_ButtonSpriteTask(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CGameScript_ButtonSpriteTask(const CGameScript_ButtonSpriteTask&) = delete;
    CGameScript_ButtonSpriteTask& operator=(const CGameScript_ButtonSpriteTask&) = delete;
    ~CGameScript_ButtonSpriteTask() override { Release(); }

    void Init() override {}
    // The button's auto push-up and hover animation.
    void Update() override;
    void Draw() override;
    // Builds the button again after a device change.
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // cells holds the column and row of the normal, over, pushed, pushed-over and disabled cells. False, not
    // loaded, when the picture cannot be loaded or the button not made.
    bool Load(int type, const std::string& fileName, bool colorKey, int cols, int rows,
              const int (&cells)[10]);
    void Release();
    void SetPos(int x, int y);
    void GetPos(int* x, int* y);
    void GetSize(int* width, int* height);
    RECT GetRect();
    void SetBright(int bright) { m_Property.SetBright(bright); }
    void PushDown();
    void PushUp();
    void Disable();
    bool IsIntersect();
    bool IsIntersectMouse(int x, int y);
    bool IsIntersectFirst();
    bool IsPush();
    bool IsPushDown();
    bool IsPushUp();
    bool IsDisable();
    // With input switched off the button sees the pointer far away and no click.
    void UpdateInput(bool clicked, int x, int y);
    // The outer matrix applies after the scaling and rotation and before the button's position; the alpha
    // scales the bright.
    void DrawWithMatrix(const Matrix& outer, int alpha);

    int GetType() const { return m_Type; }

    CGameScript_DrawProperty m_Property;
    bool m_InputEnabled = true;

private:
    GameBase::CTexturePool* m_Pool;
    int32_t m_Type = 0;
    GameBase::CTexturePool::CTextureMulti* m_Image = nullptr;
    std::unique_ptr<GameBase::IButton> m_Button;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
