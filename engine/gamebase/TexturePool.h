// The shared cache of image files: one tiled texture per file name and colour-key flag, handed out by
// reference count.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/thread/CriticalSection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameBase {

// Every operation holds the pool's lock throughout, so any thread may call it; the textures handed out are
// not locked by the pool. A texture stays at its address for the life of its entry, through ReleaseAllTexture
// and ReloadAllTexture too.
class CTexturePool {
public:
    using CTextureMulti = Base::Graphics::Graphics3D::CTextureMulti;

    CTexturePool() = default;
    CTexturePool(const CTexturePool&) = delete;
    CTexturePool& operator=(const CTexturePool&) = delete;
    // Frees every entry, whatever its count.
    virtual ~CTexturePool();

    // Names compare byte for byte. Null when the file cannot be loaded; no entry is then kept.
    CTextureMulti* Load(const std::string& fileName, bool colorKeyed);
    // A pointer the pool did not hand out changes nothing.
    void Release(CTextureMulti* texture);
    // Empties every texture in place; entries and counts stay.
    void ReleaseAllTexture();
    // Loads every entry's file again in place; an entry whose file no longer loads stays empty.
    void ReloadAllTexture();

    int GetEntryCount();
    // 0 for a pointer the pool does not hold.
    int GetReferenceCount(CTextureMulti* texture);

private:
    struct Entry {
        int32_t references = 0;
        std::string fileName;
        bool colorKeyed = false;
        CTextureMulti texture;
    };
    using EntryList = std::vector<std::unique_ptr<Entry>>;

    static constexpr uint32_t kColorKey = 0xFF00FF00;

    EntryList::iterator _Find(CTextureMulti* texture);
    void _ReleaseAll();

    EntryList m_Entries;
    Base::Thread::CCriticalSection m_Section;
};

} // namespace QuonGameSDK4th::GameBase
