// The script sprite: one pooled picture placed, faded, scaled and rotated by a script, and the drawing
// properties it shares with the other picture kinds of the library.
#pragma once

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// Position in screen pixels, alpha, filter, and scaling and rotation about their own centres in picture
// pixels; rotations in 1/1024 of a turn.
struct CGameScript_DrawProperty {
    bool linear = true;
    int32_t x = 0;
    int32_t y = 0;
    int32_t bright = 255;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t scaleCenterX = 0;
    int32_t scaleCenterY = 0;
    int32_t rotateX = 0;
    int32_t rotateY = 0;
    int32_t rotateZ = 0;
    int32_t rotateCenterX = 0;
    int32_t rotateCenterY = 0;

    // The defaults of a freshly loaded picture of that size: both centres in its middle.
    void Reset(int width, int height);
    // Clamped to 0..255.
    void SetBright(int value);
    // Scaling about its centre, then rotation about its centre, then the position.
    void BuildMatrix(Base::Graphics::Graphics3D::Matrix* out) const;
    // White with the alpha.
    uint32_t GetColor() const { return static_cast<uint32_t>(bright) << 24 | 0x00FFFFFFu; }
};

// Switches stage 0 to linear filtering for one draw when asked, and to point filtering after it.
class CLinearFilterScope {
public:
    explicit CLinearFilterScope(bool linear);
    ~CLinearFilterScope();
    CLinearFilterScope(const CLinearFilterScope&) = delete;
    CLinearFilterScope& operator=(const CLinearFilterScope&) = delete;

private:
    bool m_Linear;
};

class CGameScript_SpriteTask : public GameBase::ITask {
public:
    explicit CGameScript_SpriteTask(GameBase::CTexturePool* pool) : m_Pool(pool) {}
    CGameScript_SpriteTask(const CGameScript_SpriteTask&) = delete;
    CGameScript_SpriteTask& operator=(const CGameScript_SpriteTask&) = delete;
    ~CGameScript_SpriteTask() override { Release(); }

    void Init() override {}
    void Update() override {}
    // Nothing before a load; an alpha of 0 still draws.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Gives back any image held first; false, not loaded, when the picture cannot be loaded.
    bool Load(const std::string& fileName, bool colorKey);
    void Release();
    bool IsLoaded() const { return m_Loaded; }
    // (0, 0) without a picture.
    void GetSize(int* width, int* height) const;

    CGameScript_DrawProperty m_Property;

private:
    GameBase::CTexturePool* m_Pool;
    bool m_Loaded = false;
    GameBase::CTexturePool::CTextureMulti* m_Image = nullptr;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
