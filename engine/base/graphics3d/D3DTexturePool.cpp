// The render-target texture pool.
#include "engine/base/graphics3d/D3DTexturePool.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/auxiliary/DebugPrint.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Auxiliary::ErrorPrint;

namespace {

bool IsDebugMode() {
    const AppFrame::CAppInitializer* initializer = AppFrame::CAppInitializer::GetInstance();
    return initializer != nullptr && initializer->GetInitializerScript().GetInt("DebugMode") != 0;
}

} // namespace

CD3DTexturePool::~CD3DTexturePool() {
    _ReleaseAllTexture();
}

CD3DTexture* CD3DTexturePool::CreateTexture(int32_t format, bool keep, int width, int height) {
    if (IsDebugMode()) {
        keep = false;
    }
    D3DPooledTexture* entry = _CreateTexture(format, keep, width, height);
    if (entry == nullptr) {
        ErrorPrint("CD3DTexturePool::CreateTexture() プールサイズオーバー");
        return nullptr;
    }
    if (++entry->m_RefCount > 1) {
        ErrorPrint("CD3DTexturePool::CreateTexture() 2重参照されている");
    }
    return entry;
}

D3DPooledTexture* CD3DTexturePool::_FindFreeTexture(int32_t format, int width, int height) {
    for (const std::unique_ptr<D3DPooledTexture>& entry : m_Textures) {
        if (entry->m_RefCount == 0 && entry->m_AskedWidth == width && entry->m_AskedHeight == height &&
            entry->m_AskedFormat == format && entry->m_PoolKind == kPoolDefault && entry->m_RenderTarget) {
            return entry.get();
        }
    }
    return nullptr;
}

D3DPooledTexture* CD3DTexturePool::_CreateTexture(int32_t format, bool keep, int width, int height) {
    if (D3DPooledTexture* found = _FindFreeTexture(format, width, height)) {
        return found;
    }
    if (m_Total >= m_Limit) {
        return nullptr;
    }
    auto entry = std::make_unique<D3DPooledTexture>();
    entry->SetAutoRestore(true);
    if (!entry->Create(width, height, format, kPoolDefault, true)) {
        return nullptr;
    }
    entry->m_AskedWidth = width;
    entry->m_AskedHeight = height;
    entry->m_AskedFormat = format;
    entry->m_Keep = keep;
    const Graphics2D::SIZE size = entry->GetTextureSize();
    entry->m_ByteSize = size.cx * size.cy * 4;
    m_Total += static_cast<uint32_t>(entry->m_ByteSize);
    m_Textures.push_back(std::move(entry));
    return m_Textures.back().get();
}

void CD3DTexturePool::ReleaseTexture(CD3DTexture* texture) {
    auto found =
        std::find_if(m_Textures.begin(), m_Textures.end(),
                     [texture](const std::unique_ptr<D3DPooledTexture>& e) { return e.get() == texture; });
    if (found == m_Textures.end()) {
        ErrorPrint("CD3DTexturePool::ReleaseTexture() 2重解放されようとしている");
        return;
    }
    D3DPooledTexture* entry = found->get();
    if (entry->m_RefCount == 0) {
        ErrorPrint("CD3DTexturePool::ReleaseTexture()2重解放された");
    } else {
        --entry->m_RefCount;
    }
    if (entry->m_Keep || entry->m_RefCount > 0) {
        return;
    }
    m_Total -= static_cast<uint32_t>(entry->m_ByteSize);
    entry->Release();
    m_Textures.erase(found);
}

void CD3DTexturePool::_ReleaseAllTexture() {
    for (const std::unique_ptr<D3DPooledTexture>& entry : m_Textures) {
        if (entry->m_RefCount != 0) {
            ErrorPrint("CD3DTexturePool::_ReleaseAllTexture() まだ解放されていないテクスチャが存在する");
        }
        entry->Release();
    }
    m_Textures.clear();
    m_Total = 0;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
