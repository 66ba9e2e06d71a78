// The software surface over a display object's off-screen surface.
#pragma once

#include "engine/base/graphics2d/DIB.h"

#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class CDirectDraw;
class CDirectDrawSurface;

// Pixels and pitch are those of the locked off-screen surface; the alpha plane is kept as in CDIB. Only
// R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5 and A1R5G5B5 can be made.
class CDDSurface : public CDIB {
public:
    // directDraw is not owned.
    explicit CDDSurface(CDirectDraw* directDraw);
    ~CDDSurface() override;

    bool IsCreated() override;
    int GetSurfaceType() override;
    HDC GetDC() override;
    void ReleaseDC() override;
    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override;
    int32_t GetPitch() override;

    bool Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                bool needDC) override;

    virtual CDirectDrawSurface* GetDirectDrawSurface();

protected:
    void _ReleaseStorage() override;

private:
    std::unique_ptr<CDirectDrawSurface> m_pSurface;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
