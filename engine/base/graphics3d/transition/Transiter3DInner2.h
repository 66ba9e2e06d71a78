// The render-target driver: the outgoing and incoming screens are drawn straight into pool textures of the
// back buffer's size.
#pragma once

#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTypes.h"
#include "engine/base/graphics3d/transition/Transiter3D.h"

#include <cstdint>

namespace Platform::Gpu {
class CSurface;
}

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DTexture;

class CTransiter3DInner2 : public CTransiter3DInnerBase {
public:
    CTransiter3DInner2() = default;
    ~CTransiter3DInner2() override;

    // The pictures are pool textures kept in the pool after use. When the device has a depth buffer, a
    // depth-stencil surface of the pictures' texture size goes with them.
    bool Create(int32_t number) override;
    // Restores the target first when a capture is open.
    void Release() override;
    // Types 1 and 3 save the target and redirect into the outgoing picture.
    bool BeginGoes() override;
    bool EndGoes() override;
    // Type 2 saves the target and redirects into the incoming picture; type 3 only redirects.
    bool BeginComes() override;
    bool EndComes() override;
    // The pictures go to the effect as non-owning picture views.
    bool Draw(int32_t progress) override;

    CD3DTexture* GetGoesTexture() { return m_pGoes; }
    CD3DTexture* GetComesTexture() { return m_pComes; }
    bool HasDepthStencil() { return m_DepthStencil.IsCreated(); }
    bool IsTargetSaved() { return m_SavedTarget.IsCreated(); }

protected:
    // The device's current depth buffer, add-referenced; null when it has none.
    virtual Platform::Gpu::CSurface* _GetDepthBuffer(CD3DDevice* device);

private:
    bool _CreatePictures(CD3DDevice* device);
    bool _SaveTarget(CD3DDevice* device);
    bool _Redirect(CD3DDevice* device, CD3DTexture* picture);
    bool _RestoreTarget(CD3DDevice* device);

    CD3DTexture* m_pGoes = nullptr;
    CD3DTexture* m_pComes = nullptr;
    CD3DSurface m_SavedTarget;
    CD3DSurface m_SavedDepth;
    CD3DSurface m_DepthStencil;
    CD3DViewport m_SavedViewport;
    bool m_GoesOpen = false;
    bool m_ComesOpen = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
