// The noise overlay's window, its changes and its stretched draw.
#include "engine/gamelibrary/effects/TalkCgImageNoise.h"

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

// Cuts a half-size piece out of a pooled noise picture and enlarges it over the window. Loading
// takes the texture from the manager's pool and _Release hands it back, so the manager must
// outlive the picture. Update picks the piece's random corner by counting frames; Draw reads that
// corner and chooses its scale from the window's width class.
CTalkCgImageNoise::~CTalkCgImageNoise() {
    _Release();
}

void CTalkCgImageNoise::_Release() {
    if (m_pTexture != nullptr && m_pManager != nullptr && m_pManager->GetTexturePool() != nullptr) {
        m_pManager->GetTexturePool()->Release(m_pTexture);
    }
    m_pTexture = nullptr;
    m_FrameCount = m_SourceX = m_SourceY = 0;
    m_Width = m_Height = 0;
}

bool CTalkCgImageNoise::Load(int32_t width, int32_t height) {
    return _Load("sys\\noise2_small.bmp", width, height);
}

bool CTalkCgImageNoise::_Load(const std::string& fileName, int32_t width, int32_t height) {
    // Has to run before the sizes are stored, because it zeroes them; the failure path below uses
    // that to report 0 x 0.
    _Release();
    m_Width = width;
    m_Height = height;
    GameBase::CTexturePool* pool = m_pManager != nullptr ? m_pManager->GetTexturePool() : nullptr;
    m_pTexture = pool != nullptr ? pool->Load(fileName, false) : nullptr;
    if (m_pTexture == nullptr) {
        _Release();
        return false;
    }
    return true;
}

void CTalkCgImageNoise::Update() {
    if (m_pTexture == nullptr || !m_pTexture->IsCreated()) {
        return;
    }
    // With a period of 4 the count runs 1, 2, 3, 0, so every fourth update picks a new corner.
    // Until the first wrap the piece starts at (0, 0).
    if (++m_FrameCount > m_Period - 1) {
        m_FrameCount = 0;
    }
    if (m_FrameCount == 0) {
        int w = 0, h = 0;
        m_pTexture->GetSize(&w, &h);
        m_SourceY = static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(h / 2)));
        m_SourceX = static_cast<int32_t>(m_Random.GetRand(static_cast<uint32_t>(w / 2)));
    }
}

void CTalkCgImageNoise::Draw() {
    if (!_IsScreenEffect() || m_pTexture == nullptr || !m_pTexture->IsCreated()) {
        return;
    }
    float factor = 1.0f;
    switch (_WindowWidthClass()) {
    case 0:
        break;
    case 1:
        factor = 0.8f;
        break;
    case 2:
        factor = 0.625f;
        break;
    default:
        return;
    }
    int w = 0, h = 0;
    m_pTexture->GetSize(&w, &h);
    // The two scales multiply: a picture 1280 wide gives a 640 piece, drawn 640 * 0.8 * 2 = 1024
    // wide in class 1 and 800 wide in class 2.
    const Matrix world =
        LayerTransforms::Then(LayerTransforms::Scaling(factor, factor), LayerTransforms::Scaling(2.0f, 2.0f));
    const auto x = static_cast<float>(m_SourceX), y = static_cast<float>(m_SourceY);
    const G3D::D3DRectF source{x, y, x + static_cast<float>(w / 2), y + static_cast<float>(h / 2)};
    const G3D::D3DRectF destination{0.0f, 0.0f, static_cast<float>(w / 2), static_cast<float>(h / 2)};
    const bool scaled = factor != 1.0f;
    if (scaled) {
        SetLinearTextureFilter();
    }
    m_pTexture->DrawMatrixStretch(&world, destination, source, 0xFFFFFFFFu);
    if (scaled) {
        SetLinearTextureFilter();
    }
}

bool CTalkCgImageNoise::DrawSmall() {
    Draw();
    return true;
}

CTalkCgImageNoise::SIZE CTalkCgImageNoise::GetSize(SIZE* size) {
    *size = {m_Width, m_Height};
    return *size;
}

} // namespace QuonGameSDK4th::GameLibrary
