// The raster ripple's phase, fades and strips.
#include "game/story/RasterEffect.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/SinTable.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::Base::Math::CSinTable;

namespace {

constexpr int kStripHeight = 2;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

uint32_t Faded(int32_t alpha) {
    return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu;
}

} // namespace

void CRasterEffect::Init(const std::string& picture) {
    m_Texture.Release();
    m_Texture.LoadFile(picture, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                       G3D::kPoolManaged, false);
    m_Speed = 1;
    m_RowFactor = 6;
    m_Amplitude = 20;
    m_Phase = 0;
    m_AlphaCounter.Set(0, 255, 300);
    m_AmplitudeCounter.Set(20, 0, 300);
    m_State = kSteady;
}

void CRasterEffect::Update() {
    m_Phase += m_Speed;
    if (m_Phase < 0) {
        m_Phase += kPhaseSteps;
    } else if (m_Phase > kPhaseSteps) {
        m_Phase -= kPhaseSteps;
    }
    if (m_State != kFadingIn && m_State != kFadingOut) {
        return;
    }
    if (m_AlphaCounter.IsEnd() && m_AmplitudeCounter.IsEnd()) {
        ++m_State;
        m_Wobble = 0;
    } else {
        m_AlphaCounter.Next();
        m_AmplitudeCounter.Next();
    }
}

void CRasterEffect::FadeOut() {
    m_AlphaCounter.Set(255, 0, 120);
    m_AmplitudeCounter.Set(0, 20, 120);
    m_Wobble = 1;
    m_State = kFadingOut;
}

void CRasterEffect::Draw(const Platform::Gpu::Matrix& matrix) {
    if (m_Wobble == 0) {
        m_Texture.DrawMatrix(&matrix, 0.0f, 0.0f, Faded(m_AlphaCounter.GetValue()));
        return;
    }
    int width = 0;
    int height = 0;
    m_Texture.GetSize(&width, &height);
    const bool steady = m_State == kSteady;
    const float amplitude = static_cast<float>(steady ? m_Amplitude : m_AmplitudeCounter.GetValue());
    const uint32_t color = steady ? kOpaque : Faded(m_AlphaCounter.GetValue());
    const float w = static_cast<float>(width);
    m_StripPlaces.clear();
    m_StripSources.clear();
    for (int y = 0; y < height; y += kStripHeight) {
        const uint32_t angle = static_cast<uint32_t>(y * m_RowFactor + m_Phase) & (kPhaseSteps - 1);
        const float s = static_cast<float>(CSinTable::Get(angle)) / 65536.0f;
        const float a = static_cast<float>(static_cast<int32_t>(s * amplitude));
        const float top = static_cast<float>(y);
        const float bottom = static_cast<float>(y + kStripHeight);
        m_StripPlaces.push_back({a, top, a + w, bottom});
        m_StripSources.push_back({0.0f, top, w, bottom});
    }
    // The strips lie on rows of their own, so no two meet on the screen.
    m_Texture.DrawMatrixStretchRects(&matrix, m_StripPlaces.data(), m_StripSources.data(),
                                     static_cast<int>(m_StripPlaces.size()), color);
}
