// The process-wide cache of text textures, with a budget for the ones nobody holds.
#pragma once

#include "engine/base/graphics2d/Font.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CTextureText;

// Unreferenced textures are kept for reuse while they fit in this many bytes.
inline constexpr int kTextureTextPoolBudget = 0x300000;
// With this much texture memory, a texture released more often than it was handed out stays cached.
inline constexpr uint32_t kTextureTextPoolKeepMemory = 0x4100000;

// Textures are A8R8G8B8 in the managed pool and stay owned by the pool. The list runs from the least to
// the most recently handed out, so lookups and evictions meet the oldest first. Used by one thread.
class CTextureTextPool {
public:
    static CTextureTextPool* GetInstance();

    // Reads the texture memory of the calling thread's window.
    CTextureTextPool();
    CTextureTextPool(const CTextureTextPool&) = delete;
    CTextureTextPool& operator=(const CTextureTextPool&) = delete;
    virtual ~CTextureTextPool();

    // A cached texture of the same text and parameters (the font compared with textColor as its text
    // colour), with one more reference; otherwise a new one, after which unreferenced textures are evicted
    // from the front down to the budget. Null when the text cannot be rendered.
    CTextureText* Get(const std::string& text, const Graphics2D::CFont& font, int style, int level,
                      uint32_t textColor, uint32_t edgeColor, int edgeAlpha, int shadowX, int shadowY);
    // One reference less. A count that reaches 0 keeps the texture for reuse; one that drops below 0
    // deletes it, or is held at 0 when the machine has plenty of texture memory. Unknown textures are
    // ignored.
    void Release(CTextureText* texture);
    void Clear();

    // Bytes of every cached texture, 4 per allocated texel.
    int GetTotalBytes() const { return m_Total; }
    size_t GetCount() const { return m_Entries.size(); }
    // Of every cached texture together.
    int GetReferenceCount() const;

private:
    struct Entry {
        std::unique_ptr<CTextureText> texture;
        int references = 0;
        int bytes = 0;
    };

    void _Trim();

    std::list<Entry> m_Entries;
    int m_Total = 0;
    bool m_Keep = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
