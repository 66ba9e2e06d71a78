// Text textures: rendering through a text surface, and rendering again after loss or invalidation.
#include "engine/base/graphics3d/TextureText.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/TextSurface.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace G2 = Graphics2D;

CTextureText::CTextureText() {
    m_Font.m_TextColor = 0xFFFFFFFF;
    m_Inner.SetAutoRestore(false);
}

CTextureText::~CTextureText() {
    Release();
}

void CTextureText::Release() {
    UnregisterRestore3DResource(this);
    m_Inner.Release();
    m_Text.clear();
    m_MarginX = 0;
    m_MarginY = 0;
    m_Lost = false;
    m_Invalidated = false;
}

bool CTextureText::Create(const std::string& text, int style, int level, int32_t format, int32_t pool) {
    const std::string kept = text;
    Release();
    m_Inner.SetAutoRestore(false);
    G2::CTextSurface surface;
    surface.GetFont() = m_Font;
    surface.SetShadowOffset(m_ShadowX, m_ShadowY);
    surface.SetEdgeColor(m_EdgeColor);
    surface.SetEdgeAlpha(m_EdgeAlpha);
    if (!surface.Create(kept, style, level, G2::FORMAT_X8R8G8B8, false)) {
        Release();
        return false;
    }
    const G2::SIZE size = surface.GetSize();
    if (!m_Inner.Create(size.cx, size.cy, format, pool, false) ||
        !m_Inner.BltFromSurface(&surface, 0, 0, 0, 0, size.cx, size.cy)) {
        Release();
        return false;
    }
    m_Text = kept;
    m_Style = style;
    m_Level = level;
    m_Format = format;
    m_Pool = pool;
    const G2::SIZE margin = surface.GetMargin();
    m_MarginX = margin.cx;
    m_MarginY = margin.cy;
    RegisterIfAutoRestore();
    return true;
}

bool CTextureText::_Render() {
    return Create(std::string(m_Text), m_Style, m_Level, m_Format, m_Pool);
}

bool CTextureText::IsCreated() {
    return m_Inner.IsCreated();
}

int32_t CTextureText::GetFormat() {
    return m_Inner.GetFormat();
}

int32_t CTextureText::GetPool() {
    return m_Inner.GetPool();
}

void CTextureText::GetTileCount(int* columns, int* rows) {
    m_Inner.GetTileCount(columns, rows);
}

void CTextureText::GetTileSize(int* width, int* height, int col, int row) {
    m_Inner.GetTileSize(width, height, col, row);
}

void CTextureText::GetSize(int* width, int* height) {
    m_Inner.GetSize(width, height);
}

void CTextureText::GetTileTextureSize(int* width, int* height, int col, int row) {
    m_Inner.GetTileTextureSize(width, height, col, row);
}

void CTextureText::GetTextureSize(int* width, int* height) {
    m_Inner.GetTextureSize(width, height);
}

CD3DTexture* CTextureText::GetTile(int col, int row) {
    return m_Inner.GetTile(col, row);
}

void CTextureText::Invalidate() {
    if (IsCreated()) {
        m_Invalidated = true;
        m_Inner.Release();
    }
}

void CTextureText::Revalidate() {
    if (m_Invalidated) {
        _Render();
        m_Invalidated = false;
    }
}

void CTextureText::OnDeviceLost() {
    if (IsCreated() && !m_Invalidated) {
        m_Lost = true;
        m_Inner.Release();
    }
}

void CTextureText::OnDeviceRestore() {
    if (m_Lost && !m_Invalidated) {
        _Render();
    }
}

void CTextureText::OnDeviceDestroy() {
    Release();
}

void CTextureText::SetTextColor(uint32_t argb) {
    m_Font.m_TextColor = argb;
}

void CTextureText::SetShadowOffset(int x, int y) {
    m_ShadowX = x;
    m_ShadowY = y;
}

void CTextureText::SetEdgeColor(uint32_t argb) {
    m_EdgeColor = argb;
}

void CTextureText::SetEdgeAlpha(int alpha) {
    m_EdgeAlpha = alpha;
}

uint32_t CTextureText::GetTextColor() {
    return m_Font.m_TextColor;
}

G2::POINT CTextureText::GetShadowOffset() {
    return {m_ShadowX, m_ShadowY};
}

uint32_t CTextureText::GetEdgeColor() {
    return m_EdgeColor;
}

int CTextureText::GetEdgeAlpha() {
    return m_EdgeAlpha;
}

G2::SIZE CTextureText::GetMargin() {
    return {m_MarginX, m_MarginY};
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
