// Text surfaces: supersampled plain text, and the shadow and edge styles blended from it.
#include "engine/base/graphics2d/TextSurface.h"

#include "engine/base/graphics2d/DIB.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics2d/SurfaceManager.h"
#include "engine/base/graphics2d/blit/Blitter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

constexpr int kMaxLevel = 2;

// How a style grows the text's w x h box, and where the edge copies and the text go in it.
struct EdgeStyle {
    int extraWidth, extraHeight;
    int marginX, marginY;
    POINT edges[4];
    POINT text;
};

constexpr EdgeStyle kEdgeStyles[] = {
    {2, 2, 2, 2, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {1, 1}},   // 2
    {1, 2, 1, 2, {{-1, 1}, {0, 0}, {0, 2}, {1, 1}}, {0, 1}},  // 3
    {-1, 2, 1, 2, {{1, 1}, {2, 0}, {2, 2}, {3, 1}}, {2, 1}},  // 4
    {2, 1, 2, 1, {{0, 0}, {1, -1}, {1, 1}, {2, 0}}, {1, 0}},  // 5
    {2, 1, 2, 1, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {1, 1}},   // 6
    {-1, 2, 0, 2, {{-1, 1}, {0, 0}, {0, 2}, {1, 1}}, {0, 1}}, // 7
    {2, 0, 2, 0, {{0, 0}, {1, -1}, {1, 1}, {2, 0}}, {1, 0}},  // 8
};

} // namespace

CTextSurface::CTextSurface() {
    m_Font.m_TextColor = 0xFFFFFFFF;
}

CTextSurface::~CTextSurface() {
    Release();
}

void CTextSurface::Release() {
    CSurfaceManager::GetInstance()->Remove(this);
    m_Surface.Release();
    m_Text.clear();
    m_Style = 0;
    m_Level = 0;
    m_MarginX = 0;
    m_MarginY = 0;
    m_Format = 0;
    m_NeedDC = false;
}

bool CTextSurface::IsCreated() {
    return m_Surface.IsCreated();
}

bool CTextSurface::IsColorKeyEnabled() {
    return m_Surface.IsColorKeyEnabled();
}

bool CTextSurface::HasAlphaPlane() {
    return m_Surface.HasAlphaPlane();
}

SIZE CTextSurface::GetSize() {
    return m_Surface.GetSize();
}

int32_t CTextSurface::GetFormat() {
    return m_Surface.GetFormat();
}

HBITMAP CTextSurface::GetHBitmap() {
    return m_Surface.GetHBitmap();
}

int CTextSurface::GetSurfaceType() {
    return SURFACE_TYPE_TEXT;
}

HDC CTextSurface::GetDC() {
    return m_Surface.GetDC();
}

void CTextSurface::ReleaseDC() {
    m_Surface.ReleaseDC();
}

bool CTextSurface::Lock() {
    return m_Surface.Lock();
}

void CTextSurface::Unlock() {
    m_Surface.Unlock();
}

uint8_t* CTextSurface::GetBits() {
    return m_Surface.GetBits();
}

uint8_t* CTextSurface::GetAlphaBits() {
    return m_Surface.GetAlphaBits();
}

int32_t CTextSurface::GetPitch() {
    return m_Surface.GetPitch();
}

int32_t CTextSurface::GetAlphaPitch() {
    return m_Surface.GetAlphaPitch();
}

bool CTextSurface::Restore() {
    return Create(m_Text, m_Style, m_Level, m_Format, m_NeedDC);
}

bool CTextSurface::Create(const std::string& text, int style, int level, int32_t format, bool needDC) {
    // The text may be this surface's own, which Release forgets.
    const std::string kept = text;
    Release();
    bool created = false;
    if (style == TEXT_STYLE_PLAIN) {
        created = _CreatePlain(kept, level, format, needDC);
    } else if (style > TEXT_STYLE_PLAIN && style < TEXT_STYLE_COUNT) {
        created = _CreateStyled(kept, style, level, format, needDC);
    }
    if (!created) {
        Release();
        return false;
    }
    m_Text = kept;
    m_Style = style;
    m_Level = level;
    m_Format = format;
    m_NeedDC = needDC;
    CSurfaceManager::GetInstance()->Add(this);
    return true;
}

bool CTextSurface::_CreatePlain(const std::string& text, int level, int32_t format, bool needDC) {
    if (level < 0 || level > kMaxLevel) {
        return false;
    }
    const int scale = 1 << level;
    const SIZE extent = m_Font.GetTextExtent(text);
    if (extent.cx <= 0 || extent.cy <= 0 || extent.cx > std::numeric_limits<int32_t>::max() / scale ||
        extent.cy > std::numeric_limits<int32_t>::max() / scale) {
        return false;
    }
    // White text on black: the blue bytes are the coverage.
    CDIBSection canvas;
    if (!canvas.Create(extent.cx * scale, extent.cy * scale, false, false, FORMAT_R8G8B8, true)) {
        return false;
    }
    HDC dc = canvas.GetDC();
    if (dc == nullptr || !m_Surface.Create(extent.cx, extent.cy, true, false, format, needDC)) {
        return false;
    }
    // New pixels are undefined: alpha bits of formats that have them must read opaque.
    m_Surface.Fill(0xFF000000);
    canvas.Fill(0xFF000000);
    CFont large = m_Font;
    large.m_Width *= scale;
    large.m_Height *= scale;
    large.m_LineSpacing *= scale;
    large.m_TextColor = 0xFFFFFFFF;
    large.m_Transparent = true;
    large.DrawText(dc, text);
    canvas.ReleaseDC();
    {
        CSurfaceLocker canvasLock(&canvas);
        CSurfaceLocker surfaceLock(&m_Surface);
        if (!canvasLock.IsLocked() || !surfaceLock.IsLocked()) {
            return false;
        }
        const uint8_t* source = canvas.GetBits();
        const int32_t sourcePitch = canvas.GetPitch();
        uint8_t* plane = m_Surface.GetAlphaBits();
        const int32_t planePitch = m_Surface.GetAlphaPitch();
        const int area = scale * scale;
        for (int32_t y = 0; y < extent.cy; ++y) {
            uint8_t* out = plane + static_cast<ptrdiff_t>(y) * planePitch;
            for (int32_t x = 0; x < extent.cx; ++x) {
                int sum = 0;
                for (int j = 0; j < scale; ++j) {
                    const uint8_t* row = source + static_cast<ptrdiff_t>(y * scale + j) * sourcePitch +
                                         static_cast<ptrdiff_t>(x) * scale * 3;
                    for (int i = 0; i < scale; ++i) {
                        sum += row[i * 3];
                    }
                }
                out[x] = static_cast<uint8_t>(sum / area);
            }
        }
    }
    m_MarginX = 0;
    m_MarginY = 0;
    return m_Surface.FillRgb(m_Font.m_TextColor);
}

bool CTextSurface::_CreateStyled(const std::string& text, int style, int level, int32_t format, bool needDC) {
    CTextSurface plain;
    plain.m_Font = m_Font;
    // Without alpha bits, only the plane carries the coverage into the blends.
    if (!plain.Create(text, TEXT_STYLE_PLAIN, level, FORMAT_X8R8G8B8, false)) {
        return false;
    }
    const SIZE size = plain.GetSize();
    SIZE grown;
    POINT text0;
    POINT edges[4];
    int edgeCount = 4;
    if (style == TEXT_STYLE_SHADOW) {
        grown = {size.cx + std::abs(m_ShadowX), size.cy + std::abs(m_ShadowY)};
        m_MarginX = std::abs(m_ShadowX);
        m_MarginY = std::abs(m_ShadowY);
        edges[0] = {std::max(m_ShadowX, 0), std::max(m_ShadowY, 0)};
        edgeCount = 1;
        text0 = {std::max(-m_ShadowX, 0), std::max(-m_ShadowY, 0)};
    } else {
        const EdgeStyle& edged = kEdgeStyles[style - 2];
        grown = {size.cx + edged.extraWidth, size.cy + edged.extraHeight};
        m_MarginX = edged.marginX;
        m_MarginY = edged.marginY;
        std::copy(std::begin(edged.edges), std::end(edged.edges), edges);
        text0 = edged.text;
    }
    if (!m_Surface.Create(grown.cx, grown.cy, true, false, format, needDC) || !m_Surface.Fill(0)) {
        return false;
    }
    plain.FillRgb(m_EdgeColor);
    for (int i = 0; i < edgeCount; ++i) {
        BlendSurface(&plain, &m_Surface, m_EdgeAlpha, edges[i].x, edges[i].y);
    }
    plain.FillRgb(m_Font.m_TextColor);
    return BlendSurface(&plain, &m_Surface, 255, text0.x, text0.y);
}

void CTextSurface::SetTextColor(uint32_t argb) {
    m_Font.m_TextColor = argb;
}

void CTextSurface::SetShadowOffset(int x, int y) {
    m_ShadowX = x;
    m_ShadowY = y;
}

void CTextSurface::SetEdgeColor(uint32_t argb) {
    m_EdgeColor = argb;
}

void CTextSurface::SetEdgeAlpha(int alpha) {
    m_EdgeAlpha = alpha;
}

uint32_t CTextSurface::GetTextColor() {
    return m_Font.m_TextColor;
}

POINT CTextSurface::GetShadowOffset() {
    return {m_ShadowX, m_ShadowY};
}

uint32_t CTextSurface::GetEdgeColor() {
    return m_EdgeColor;
}

int CTextSurface::GetEdgeAlpha() {
    return m_EdgeAlpha;
}

SIZE CTextSurface::GetMargin() {
    return {m_MarginX, m_MarginY};
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D
