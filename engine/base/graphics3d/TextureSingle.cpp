// The one-texture picture and the non-owning picture face.
#include "engine/base/graphics3d/TextureSingle.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace G2 = Graphics2D;

namespace {

void SizeOf(CD3DTexture* texture, bool textureSize, int* width, int* height) {
    G2::SIZE size;
    if (texture != nullptr) {
        size = textureSize ? texture->GetTextureSize() : texture->GetSize();
    }
    *width = size.cx;
    *height = size.cy;
}

} // namespace

CTextureSingle::CTextureSingle() {
    m_Texture.SetAutoRestore(false);
}

CTextureSingle::~CTextureSingle() {
    Release();
}

bool CTextureSingle::Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) {
    Release();
    const bool created = m_Texture.Create(width, height, format, pool, renderTarget);
    RegisterIfAutoRestore();
    return created;
}

bool CTextureSingle::LoadImage(G2::IImageFile* image, int32_t format, int32_t pool, bool colorKey) {
    Release();
    m_Texture.SetColorKey(GetColorKeyInFormat());
    return m_Texture.LoadImage(image, format, pool, colorKey);
}

bool CTextureSingle::LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey) {
    Release();
    m_Texture.SetColorKey(GetColorKeyInFormat());
    return m_Texture.LoadFile(path, format, pool, colorKey);
}

void CTextureSingle::Release() {
    UnregisterRestore3DResource(this);
    m_Texture.Release();
}

bool CTextureSingle::IsCreated() {
    return m_Texture.IsCreated();
}

int32_t CTextureSingle::GetFormat() {
    return m_Texture.GetFormat();
}

int32_t CTextureSingle::GetPool() {
    return m_Texture.GetPool();
}

void CTextureSingle::GetTileCount(int* columns, int* rows) {
    *columns = 1;
    *rows = 1;
}

void CTextureSingle::GetTileSize(int* width, int* height, int, int) {
    SizeOf(&m_Texture, false, width, height);
}

void CTextureSingle::GetSize(int* width, int* height) {
    SizeOf(&m_Texture, false, width, height);
}

void CTextureSingle::GetTileTextureSize(int* width, int* height, int, int) {
    SizeOf(&m_Texture, true, width, height);
}

void CTextureSingle::GetTextureSize(int* width, int* height) {
    SizeOf(&m_Texture, true, width, height);
}

CD3DTexture* CTextureSingle::GetTile(int, int) {
    return &m_Texture;
}

void CTextureSingle::Invalidate() {
    m_Texture.Invalidate();
}

void CTextureSingle::Revalidate() {
    m_Texture.Revalidate();
}

void CTextureSingle::OnDeviceLost() {
    m_Texture.OnDeviceLost();
}

void CTextureSingle::OnDeviceRestore() {
    m_Texture.OnDeviceRestore();
}

void CTextureSingle::OnDeviceDestroy() {
    Release();
}

bool CTextureSingleInD3DWrapperNonOwner::IsCreated() {
    return m_pTexture != nullptr && m_pTexture->IsCreated();
}

int32_t CTextureSingleInD3DWrapperNonOwner::GetFormat() {
    return m_pTexture != nullptr ? m_pTexture->GetFormat() : 0;
}

int32_t CTextureSingleInD3DWrapperNonOwner::GetPool() {
    return m_pTexture != nullptr ? m_pTexture->GetPool() : 0;
}

void CTextureSingleInD3DWrapperNonOwner::GetTileCount(int* columns, int* rows) {
    *columns = 1;
    *rows = 1;
}

void CTextureSingleInD3DWrapperNonOwner::GetTileSize(int* width, int* height, int, int) {
    SizeOf(m_pTexture, false, width, height);
}

void CTextureSingleInD3DWrapperNonOwner::GetSize(int* width, int* height) {
    SizeOf(m_pTexture, false, width, height);
}

void CTextureSingleInD3DWrapperNonOwner::GetTileTextureSize(int* width, int* height, int, int) {
    SizeOf(m_pTexture, true, width, height);
}

void CTextureSingleInD3DWrapperNonOwner::GetTextureSize(int* width, int* height) {
    SizeOf(m_pTexture, true, width, height);
}

CD3DTexture* CTextureSingleInD3DWrapperNonOwner::GetTile(int, int) {
    return m_pTexture;
}

void CTextureSingleInD3DWrapperNonOwner::Invalidate() {
    if (m_pTexture != nullptr) {
        m_pTexture->Invalidate();
    }
}

void CTextureSingleInD3DWrapperNonOwner::Revalidate() {
    if (m_pTexture != nullptr) {
        m_pTexture->Revalidate();
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
