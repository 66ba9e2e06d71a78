// The proxy surface, which chooses its inner kind of surface at every Create or Load.
#pragma once

#include "engine/base/graphics2d/Surface.h"

#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

// Forwards to an inner surface: an off-screen one when DirectDraw is preferred and the window has a display
// object, otherwise a DIB section when a device context is needed, else a system-memory surface. Without
// an inner surface every query answers false, 0, {0, 0} or null.
class CSurface : public ISurfaceImage {
public:
    CSurface() = default;
    ~CSurface() override;

    void Release() override;
    bool IsCreated() override;
    bool IsColorKeyEnabled() override;
    bool HasAlphaPlane() override;
    SIZE GetSize() override;
    int32_t GetFormat() override;
    HBITMAP GetHBitmap() override;
    int GetSurfaceType() override;
    HDC GetDC() override;
    void ReleaseDC() override;
    bool Lock() override;
    void Unlock() override;
    uint8_t* GetBits() override;
    uint8_t* GetAlphaBits() override;
    int32_t GetPitch() override;
    int32_t GetAlphaPitch() override;
    bool Restore() override;

    // A failure leaves no inner surface; no other kind is tried.
    bool Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                bool needDC) override;
    bool Load(const std::string& path, bool colorKeyFlag, int32_t format, bool needDC) override;

    // Read at the next Create or Load.
    virtual void SetPreferDirectDraw(bool prefer);
    virtual ISurfaceImage* GetSurface();

private:
    void _CreateSurface(bool needDC);

    std::unique_ptr<ISurfaceImage> m_pSurface;
    bool m_PreferDirectDraw = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
