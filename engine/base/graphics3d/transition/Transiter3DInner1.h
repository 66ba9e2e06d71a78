// The copy driver, for devices that cannot hold a back-buffer-sized texture: the screens are drawn on the
// back buffer and copied into tiled pictures.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Its pictures are made anew for every transition, in the back buffer's size and format.
class CTransiter3DInner1 : public CTransiter3DInnerBase {
public:
    CTransiter3DInner1() = default;
    ~CTransiter3DInner1() override;

    bool Create(int32_t number) override;
    void Release() override;
    bool BeginGoes() override { return IsCreate(); }
    // Types 1 to 3: the whole render target is copied into the outgoing picture.
    bool EndGoes() override;
    bool BeginComes() override { return true; }
    // Types 2 and 3: the whole render target is copied into the incoming picture.
    bool EndComes() override;
    // Type 2 first puts the outgoing picture back over the screen, so the cleared black never shows.
    bool Draw(int32_t progress) override;

    CTextureMulti& GetGoesTexture() { return m_Goes; }
    CTextureMulti& GetComesTexture() { return m_Comes; }

private:
    bool _CopyTarget(CTextureMulti* picture);

    CTextureMulti m_Goes;
    CTextureMulti m_Comes;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
