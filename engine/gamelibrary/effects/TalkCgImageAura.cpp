// The aura layer's loading, pulse and draws.
#include "engine/gamelibrary/effects/TalkCgImageAura.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/effects/AuraFileNames.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

// Loads a picture and then its optional companions, whose file names are derived from the
// picture's; if the outline texture does not load, the flames are not loaded either. Update hands
// the picture's position on to the outline and the flames, so after a move they follow only once
// Update has run. Both draws go from back to front: flames, picture, outline.
bool CTalkCgImageAura::LoadAura(const std::string& fileName, int32_t kind) {
    Release();
    if (!Load(fileName)) {
        return false;
    }
    const std::string sideFile = GetAuraSideFileName(fileName);
    const std::string outlineFile = GetAuraOutlineFileName(fileName);
    m_PulsePhase = 0;
    m_PulseLevel = 0;
    if (m_Outline.m_Texture.LoadFile(outlineFile, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                                     G3D::kPoolManaged, false)) {
        m_Aura.Load(sideFile, kind);
    }
    return true;
}

void CTalkCgImageAura::Update() {
    CTalkCgImage::Update();
    POINT pos;
    GetPos(&pos);
    m_OutlineX = pos.x;
    m_OutlineY = pos.y;
    if (m_Outline.m_Texture.IsCreated()) {
        // The phase wraps at 1024 and the table index at 512, so with steps of 4 the pulse repeats
        // every 128 updates.
        m_PulsePhase = (m_PulsePhase + 4) & 1023;
        const int32_t sine = Base::Math::CSinTable::Get(static_cast<uint32_t>(m_PulsePhase) & 511);
        // The level swings around 192: a table value of 32768 gives 192 + 32 = 224, and 65536
        // would give 256, which the clamp holds at 255.
        m_PulseLevel = std::clamp(192 + ((sine * 64) >> 16), 0, 255);
    }
    m_Aura.SetOffset(pos.x, pos.y);
    m_Aura.ClearGenerated();
}

void CTalkCgImageAura::Draw() {
    const bool effects = _IsScreenEffect();
    if (effects) {
        m_Aura.Draw();
    }
    CTalkCgImage::Draw();
    if (effects) {
        m_Outline.Draw(m_OutlineX, m_OutlineY, m_PulseLevel);
    }
}

bool CTalkCgImageAura::DrawSmall() {
    m_Aura.Draw();
    CTalkCgImage::DrawSmall();
    m_Outline.Draw(m_OutlineX, m_OutlineY, m_PulseLevel);
    return true;
}

void CTalkCgImageAura::Refresh() {
    m_Aura.Reload();
}

void CTalkCgImageAura::Release() {
    m_Aura.Clear();
    m_Outline.m_Texture.Release();
    CTalkCgImage::Release();
}

} // namespace QuonGameSDK4th::GameLibrary
