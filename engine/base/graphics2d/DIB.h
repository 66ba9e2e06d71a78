// Software surfaces: the system-memory surface and the GDI DIB section built on it.
#pragma once

#include "engine/base/graphics2d/Surface.h"

#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class IImageFile;

// FORMAT_DESKTOP becomes the desktop's format (15 or 16 bits R5G6B5, 24 R8G8B8, 32 X8R8G8B8) and sets
// *desktop; any other code is returned as it is. An unknown desktop depth leaves FORMAT_DESKTOP.
int32_t ResolveDesktopFormat(int32_t format, bool* desktop);

// A surface in system memory. Rows are width x bytes per pixel rounded up to 4 bytes; the alpha plane's
// rows are the width. Create and Load refuse (false, released) a size below 1, a code that is not one of the
// ten after FORMAT_DESKTOP is resolved, more than 2 GiB of pixels, or a failed allocation.
class CDIB : public ISurfaceImage {
public:
    CDIB() = default;
    ~CDIB() override;

    // Forgets the storage, size, format, flags and file name; keeps window, auto-restore flag and key.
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
    // Loads the remembered file again, or creates the same blank surface (pixels undefined).
    bool Restore() override;

    // Contents undefined.
    bool Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                bool needDC) override;
    // A BMP (with its ".alp" plane when there is one) converted into the requested format.
    bool Load(const std::string& path, bool colorKeyFlag, int32_t format, bool needDC) override;

protected:
    // The pixel storage of this kind of surface is given back.
    virtual void _ReleaseStorage();
    // Release, then the size, format (FORMAT_DESKTOP resolved), pitch and key flag; false when refused.
    bool _SetLayout(int width, int height, bool colorKeyFlag, int32_t format);
    // A plane of width x height bytes, unless alphaPlane is false; false when there is no memory.
    bool _CreateAlphaPlane(bool alphaPlane);
    // The image's rows converted into this surface and its plane copied; the surface must be created.
    bool _CopyImage(IImageFile& image);

    uint8_t* m_pBits = nullptr;
    uint8_t* m_pAlphaBits = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Format = 0;
    bool m_DesktopFormat = false;
    int32_t m_Pitch = 0;
    int32_t m_AlphaPitch = 0;
    bool m_ColorKeyFlag = false;
    std::string m_FileName;
};

// A DIB section: pixels GDI can draw into through a memory device context. Only the formats GDI holds as
// bit fields are made: R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5 and A1R5G5B5.
class CDIBSection : public CDIB {
public:
    CDIBSection() = default;
    ~CDIBSection() override;

    bool IsCreated() override;
    HBITMAP GetHBitmap() override;
    int GetSurfaceType() override;
    // A fresh memory context with the bitmap selected; an earlier one is given back first. Null when not
    // created.
    HDC GetDC() override;
    void ReleaseDC() override;
    // Locks do not nest: one Unlock ends any number of Locks.
    bool Lock() override;
    void Unlock() override;

    bool Create(int width, int height, bool alphaPlane, bool colorKeyFlag, int32_t format,
                bool needDC) override;

protected:
    void _ReleaseStorage() override;

private:
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOldBitmap = nullptr;
    bool m_Locked = false;
    HDC m_hDC = nullptr;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
