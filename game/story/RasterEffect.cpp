// The raster ripple's phase, fades and strips.
#include "game/story/RasterEffect.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/SinTable.h"
#include "game/app/ScreenDraw.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using QuonGameSDK4th::Base::Math::CSinTable;

namespace {

constexpr int kStripHeight = 2;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;

uint32_t Faded(int32_t alpha) {
    return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu;
}

// Whether the place's pixels under the matrix (scaled and moved, not turned) all lie inside hidden: a pixel's
// centre may fall up to a pixel beyond the place's edges once they are moved half a pixel and rounded.
bool IsHidden(const QuonGameSDK4th::Base::Graphics::Graphics3D::D3DRectF& place,
              const Platform::Gpu::Matrix& m,
              const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT& hidden) {
    const float left = place.left * m.m[0][0] + m.m[3][0], right = place.right * m.m[0][0] + m.m[3][0];
    const float top = place.top * m.m[1][1] + m.m[3][1], bottom = place.bottom * m.m[1][1] + m.m[3][1];
    return (hidden.left == INT32_MIN || std::floor(left) - 1.0f >= static_cast<float>(hidden.left)) &&
           std::ceil(right) < static_cast<float>(hidden.right) &&
           std::floor(top) - 1.0f >= static_cast<float>(hidden.top) &&
           std::ceil(bottom) < static_cast<float>(hidden.bottom);
}

} // namespace

void CRasterEffect::Init(const std::string& picture) {
    m_Texture.Release();
    m_Texture.LoadFile(picture, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                       G3D::kPoolManaged, false);
    m_OpaqueRows = OpaqueTopRows(m_Texture);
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

bool CRasterEffect::OpaqueCover(const Platform::Gpu::Matrix& matrix,
                                QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* covered) {
    int width = 0;
    int height = 0;
    m_Texture.GetSize(&width, &height);
    const bool steady = m_Wobble != 0 && m_State == kSteady;
    if (!steady && Faded(m_AlphaCounter.GetValue()) >> 24 != 255) {
        return false;
    }
    // A strip moves at most the amplitude either way, so the columns that far in from both edges are covered
    // whatever the phase.
    const int32_t amplitude =
        m_Wobble == 0 ? 0 : std::abs(steady ? m_Amplitude : m_AmplitudeCounter.GetValue());
    return ::OpaqueCover(MatrixAt(matrix, static_cast<float>(amplitude), 0.0f), width - 2 * amplitude,
                         m_OpaqueRows, covered);
}

void CRasterEffect::Draw(const Platform::Gpu::Matrix& matrix,
                         const QuonGameSDK4th::Base::Graphics::Graphics2D::RECT* hidden) {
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
    // Hidden strips are told only under a matrix that neither turns nor mirrors.
    const bool upright = hidden != nullptr && IsUpright(matrix);
    m_StripPlaces.clear();
    m_StripSources.clear();
    for (int y = 0; y < height; y += kStripHeight) {
        const uint32_t angle = static_cast<uint32_t>(y * m_RowFactor + m_Phase) & (kPhaseSteps - 1);
        const float s = static_cast<float>(CSinTable::Get(angle)) / 65536.0f;
        const float a = static_cast<float>(static_cast<int32_t>(s * amplitude));
        const float top = static_cast<float>(y);
        const float bottom = static_cast<float>(y + kStripHeight);
        const QuonGameSDK4th::Base::Graphics::Graphics3D::D3DRectF place{a, top, a + w, bottom};
        if (upright && IsHidden(place, matrix, *hidden)) {
            continue;
        }
        m_StripPlaces.push_back(place);
        m_StripSources.push_back({0.0f, top, w, bottom});
    }
    // The strips lie on rows of their own, so no two meet on the screen.
    m_Texture.DrawMatrixStretchRects(&matrix, m_StripPlaces.data(), m_StripSources.data(),
                                     static_cast<int>(m_StripPlaces.size()), color);
}
