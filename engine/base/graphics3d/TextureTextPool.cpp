// The text texture cache: lookup, reference counts and trimming.
#include "engine/base/graphics3d/TextureTextPool.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/graphics3d/TextureText.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

CTextureTextPool* CTextureTextPool::GetInstance() {
    static CTextureTextPool instance;
    return &instance;
}

CTextureTextPool::CTextureTextPool() {
    // Built first so that it outlives the pool, whose textures leave it at exit.
    CRestore3DResourceManager::GetInstance();
    CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps();
    m_Keep = caps != nullptr && caps->GetTotalTextureMemory() >= kTextureTextPoolKeepMemory;
}

CTextureTextPool::~CTextureTextPool() {
    Clear();
}

CTextureText* CTextureTextPool::Get(const std::string& text, const Graphics2D::CFont& font, int style,
                                    int level, uint32_t textColor, uint32_t edgeColor, int edgeAlpha,
                                    int shadowX, int shadowY) {
    // The texture's font carries the text colour, so the key does too.
    Graphics2D::CFont key = font;
    key.m_TextColor = textColor;
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
        CTextureText& cached = *it->texture;
        const Graphics2D::POINT shadow = cached.GetShadowOffset();
        if (cached.GetText() == text && cached.GetFont() == key && cached.GetStyle() == style &&
            cached.GetLevel() == level && cached.GetRequestedFormat() == Graphics2D::FORMAT_A8R8G8B8 &&
            cached.GetRequestedPool() == kPoolManaged && shadow.x == shadowX && shadow.y == shadowY &&
            cached.GetEdgeColor() == edgeColor && cached.GetEdgeAlpha() == edgeAlpha) {
            ++it->references;
            m_Entries.splice(m_Entries.end(), m_Entries, it);
            return &cached;
        }
    }
    auto made = std::make_unique<CTextureText>();
    made->GetFont() = key;
    made->SetShadowOffset(shadowX, shadowY);
    made->SetEdgeColor(edgeColor);
    made->SetEdgeAlpha(edgeAlpha);
    if (!made->Create(text, style, level, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged)) {
        return nullptr;
    }
    int width = 0, height = 0;
    made->GetTextureSize(&width, &height);
    CTextureText* texture = made.get();
    const int bytes = width * height * 4;
    m_Entries.push_back({std::move(made), 1, bytes});
    m_Total += bytes;
    _Trim();
    return texture;
}

void CTextureTextPool::Release(CTextureText* texture) {
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (it->texture.get() != texture || --it->references >= 0) {
            ++it;
        } else if (m_Keep) {
            it->references = 0;
            ++it;
        } else {
            m_Total -= it->bytes;
            it = m_Entries.erase(it);
        }
    }
}

int CTextureTextPool::GetReferenceCount() const {
    int count = 0;
    for (const Entry& entry : m_Entries) {
        count += entry.references;
    }
    return count;
}

void CTextureTextPool::_Trim() {
    for (auto it = m_Entries.begin(); it != m_Entries.end() && m_Total >= kTextureTextPoolBudget;) {
        if (it->references > 0) {
            ++it;
            continue;
        }
        m_Total -= it->bytes;
        it = m_Entries.erase(it);
    }
}

void CTextureTextPool::Clear() {
    m_Entries.clear();
    m_Total = 0;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
