// Off-screen surfaces of a display object, and the registry that lets the object release them.
#pragma once

#include "engine/base/graphics2d/GdiHandle.h"
#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <list>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class CDirectDraw;

// An off-screen plain surface in system memory, made by one display object. It is locked or holds a
// device context, never both. When its display object goes, the storage is released and the surface can
// no longer be created.
class CDirectDrawSurface {
public:
    // Registers with the surface registry under owner.
    explicit CDirectDrawSurface(CDirectDraw* owner);
    CDirectDrawSurface(const CDirectDrawSurface&) = delete;
    CDirectDrawSurface& operator=(const CDirectDrawSurface&) = delete;
    virtual ~CDirectDrawSurface();

    // Unlocks, gives the device context back and frees the storage.
    void Release();
    // Formats R8G8B8, A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, and FORMAT_DESKTOP (a desktop of 15,
    // 16, 24 or 32 bits; any other depth is logged). False without an owner or for any other format.
    bool CreateSurface(int width, int height, int32_t format);
    bool IsCreated();
    SIZE GetSize();
    // By the depth: 15 X1R5G5B5, 16 R5G6B5, 24 R8G8B8, 32 X8R8G8B8.
    int32_t GetFormat();
    // Null when not created, and (logged) while locked; the context already held is returned again.
    HDC GetDC();
    bool ReleaseDC();
    // False when not created, and (logged) when already locked or while a context is held.
    bool Lock();
    bool Unlock();
    // Null and 0 unless locked.
    uint8_t* GetBits();
    int32_t GetPitch();

private:
    friend class CDirectDrawSurfaceManager;

    CDirectDraw* m_pOwner;
    HBITMAP m_hBitmap = nullptr;
    int m_Depth = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    bool m_Locked = false;
    HDC m_hDC = nullptr;
    HBITMAP m_hOldBitmap = nullptr;
};

class CDirectDrawSurfaceManager {
public:
    static CDirectDrawSurfaceManager* GetInstance();

    // During ReleaseAll a new surface waits in a second list and joins afterwards.
    void Add(CDirectDraw* owner, CDirectDrawSurface* surface);
    // During ReleaseAll the record is only marked and erased afterwards.
    void Remove(CDirectDrawSurface* surface);
    // Releases the storage of every live surface of owner and detaches them from it.
    void ReleaseAll(CDirectDraw* owner);

private:
    struct Record {
        CDirectDrawSurface* surface = nullptr;
        CDirectDraw* owner = nullptr;
        bool alive = true;
    };

    std::list<Record> m_Records;
    std::list<Record> m_Pending;
    bool m_Walking = false;
    CDirectDrawSurface* m_pReleasing = nullptr;
    Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
