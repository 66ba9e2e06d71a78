// One picture drawn as a task at a position with an alpha.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameBase {

// Empty until Load succeeds. The owner may write the rectangles, the alpha and the offsets directly (the
// offsets shake the picture without moving it). While suspended the picture holds no textures.
class CSpriteTexture : public ITask {
public:
    using RECT = Base::Graphics::Graphics2D::RECT;

    void Init() override {}
    void Update() override {}
    // The source stretched onto the destination moved by the offsets.
    void Draw() override;
    void Refresh() override {}
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    // Loaded as A8R8G8B8 without colour key, placed at (0, 0) fully opaque; false leaves the sprite empty.
    bool Load(const std::string& fileName);
    // Empties the picture and zeroes the rectangles and the alpha; the offsets stay.
    void Release();
    // The whole picture at its own size with its top-left at (x, y).
    void SetPos(int x, int y);
    // Clamped to 0 .. 255.
    void SetAlpha(int alpha);

    Base::Graphics::Graphics3D::CTextureMulti m_Image;
    RECT m_DstRect;
    RECT m_SrcRect;
    int32_t m_Alpha = 0;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
};

} // namespace QuonGameSDK4th::GameBase
