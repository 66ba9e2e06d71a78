// The band under both relationship trees with the heroine's name plate and caption.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

struct TreeBand {
    TreeBand() = default;
    // The grids point at the pictures.
    TreeBand(const TreeBand&) = delete;
    TreeBand& operator=(const TreeBand&) = delete;

    void Load();
    void Release();
    // Opaque, under the caller's matrix at the window's scale s; the plate and caption of heroine h.
    void Draw(const Platform::Gpu::Matrix& screen, float s, int h);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti band;
    // One cell a heroine.
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti plate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti caption;
    QuonGameSDK4th::GameBase::CDivideTexture plateGrid;
    QuonGameSDK4th::GameBase::CDivideTexture captionGrid;
};
