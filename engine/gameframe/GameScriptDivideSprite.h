// The script divide sprite: one cell of a picture cut into a grid, placed, faded, scaled and rotated like a
// sprite; scripts pick the cell to animate it or to show a digit or icon.
#pragma once

#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gameframe/GameScriptSprite.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// The screens that hold one directly set m_Property, m_CellX and m_CellY themselves. The cell asked for is
// kept as given; the grid clamps it when drawing.
class CGameScript_DivideSpriteTask : public GameBase::ITask {
public:
    using Matrix = Platform::Gpu::Matrix;

    explicit CGameScript_DivideSpriteTask(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CGameScript_DivideSpriteTask(const CGameScript_DivideSpriteTask&) = delete;
    CGameScript_DivideSpriteTask& operator=(const CGameScript_DivideSpriteTask&) = delete;
    ~CGameScript_DivideSpriteTask() override { Release(); }

    void Init() override {}
    void Update() override {}
    // Nothing before a load or with an alpha of 0.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // False, changing nothing, for fewer than one column or row; false, not loaded, when the picture cannot
    // be loaded. Both centres go to the middle of a cell.
    bool Load(const std::string& fileName, bool colorKey, int cols, int rows);
    void Release();
    bool IsLoaded() const { return m_Loaded; }
    void SetBright(int bright) { m_Property.SetBright(bright); }
    // (0, 0) without a picture.
    void GetCellSize(int* width, int* height);
    // The outer matrix applies after the sprite's own, position included; the alpha scales the bright.
    void DrawWithMatrix(const Matrix& outer, int alpha);

    CGameScript_DrawProperty m_Property;
    int32_t m_CellX = 0;
    int32_t m_CellY = 0;

private:
    void _Draw(const Matrix& matrix, uint32_t color);

    GameBase::CTexturePool* m_Pool;
    bool m_Loaded = false;
    GameBase::CTexturePool::CTextureMulti* m_Image = nullptr;
    GameBase::CDivideTexture m_Grid;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
