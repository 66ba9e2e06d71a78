// The shared cache of image files.
#include "engine/gamebase/TexturePool.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"

#include <algorithm>

namespace QuonGameSDK4th::GameBase {

using Base::Thread::CCriticalLock;
namespace G3D = Base::Graphics::Graphics3D;

CTexturePool::~CTexturePool() {
    _ReleaseAll();
}

CTexturePool::CTextureMulti* CTexturePool::Load(const std::string& fileName, bool colorKeyed) {
    CCriticalLock lock(&m_Section);
    for (const std::unique_ptr<Entry>& entry : m_Entries) {
        if (entry->colorKeyed == colorKeyed && entry->fileName == fileName) {
            ++entry->references;
            return &entry->texture;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->references = 1;
    entry->fileName = fileName;
    entry->colorKeyed = colorKeyed;
    entry->texture.SetColorKey(kColorKey);
    if (!entry->texture.LoadFile(fileName, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8, G3D::kPoolManaged,
                                 colorKeyed)) {
        return nullptr;
    }
    m_Entries.push_back(std::move(entry));
    return &m_Entries.back()->texture;
}

void CTexturePool::Release(CTextureMulti* texture) {
    CCriticalLock lock(&m_Section);
    const auto found = _Find(texture);
    if (found == m_Entries.end() || --(*found)->references > 0) {
        return;
    }
    (*found)->texture.Release();
    m_Entries.erase(found);
}

void CTexturePool::ReleaseAllTexture() {
    CCriticalLock lock(&m_Section);
    for (const std::unique_ptr<Entry>& entry : m_Entries) {
        entry->texture.Release();
    }
}

void CTexturePool::ReloadAllTexture() {
    CCriticalLock lock(&m_Section);
    for (const std::unique_ptr<Entry>& entry : m_Entries) {
        entry->texture.LoadFile(entry->fileName, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                                G3D::kPoolManaged, entry->colorKeyed);
    }
}

int CTexturePool::GetEntryCount() {
    CCriticalLock lock(&m_Section);
    return static_cast<int>(m_Entries.size());
}

int CTexturePool::GetReferenceCount(CTextureMulti* texture) {
    CCriticalLock lock(&m_Section);
    const auto found = _Find(texture);
    return found == m_Entries.end() ? 0 : (*found)->references;
}

CTexturePool::EntryList::iterator CTexturePool::_Find(CTextureMulti* texture) {
    return std::find_if(m_Entries.begin(), m_Entries.end(), [texture](const std::unique_ptr<Entry>& entry) {
        return &entry->texture == texture;
    });
}

void CTexturePool::_ReleaseAll() {
    CCriticalLock lock(&m_Section);
    ReleaseAllTexture();
    m_Entries.clear();
}

} // namespace QuonGameSDK4th::GameBase
