// A comment line's rendering, scroll and draws.
#include "engine/gamelibrary/effects/CommentTexture.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamelibrary/effects/RenderedText.h"

#include <algorithm>
#include <limits>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Renders a line of text once into a texture, then moves it left by subtracting a growing scroll
// value from its start position. Create renders and arms the scroll, SetPos gives the start,
// Update advances the scroll, and the draws work out the drawn position that GetRight reads.
// Rendering unsets the positions, so SetPos has to follow Create.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int32_t kProportionalGothic = 1;
constexpr int32_t kTextOverShadow = 1;
constexpr uint32_t kUnmodulated = 0xFFFFFFFF;

// A sum or difference of positions held inside int32, so that no owner's position wraps round.
int32_t Held(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Platform::Gpu::Matrix Translated(const Platform::Gpu::Matrix& matrix, float x, float y) {
    Platform::Gpu::Matrix translation, out;
    G3D::MatrixTranslation(&translation, x, y, 0.0f);
    Base::Math::MatrixMultiply(&out, &matrix, &translation);
    return out;
}

} // namespace

bool CCommentTexture::_Render(const std::string& text, uint32_t textColor, uint32_t shadowColor,
                              int32_t fontWidth, int32_t fontHeight) {
    Clear();
    const TextLook look{kProportionalGothic, fontWidth, fontHeight, textColor, shadowColor, kTextOverShadow};
    // The texture is made inside the callback because its size is known only once the text has
    // been measured.
    const bool rendered = CopyRenderedText(text, look, [this](int width, int height) -> G3D::ITexture* {
        return m_Texture.Create(width, height, kFormatA8R8G8B8, G3D::kPoolManaged, false) ? &m_Texture
                                                                                          : nullptr;
    });
    if (!rendered) {
        Clear();
        return false;
    }
    // Stored only after a successful rendering; a failed one leaves the previous text, colours and
    // font sizes in these fields.
    m_Text = text;
    m_TextColor = textColor;
    m_ShadowColor = shadowColor;
    m_FontWidth = fontWidth;
    m_FontHeight = fontHeight;
    m_bFinished = false;
    return true;
}

bool CCommentTexture::Create(const std::string& text, uint32_t textColor, uint32_t shadowColor,
                             int32_t fontWidth, int32_t fontHeight) {
    if (!_Render(text, textColor, shadowColor, fontWidth, fontHeight)) {
        return false;
    }
    // The travel needs the texture's width, so the scroll can be set only after rendering.
    m_Scroll.Set(0, _Travel(), kScrollSteps);
    return true;
}

void CCommentTexture::Clear() {
    m_StartX = m_StartY = m_DrawnX = m_DrawnY = kUnset;
    m_Texture.Release();
}

void CCommentTexture::Update() {
    if (!m_Texture.IsCreated() || m_bFinished) {
        return;
    }
    // Tested before the step, so the end position lasts until one more update and can still be
    // drawn before the line counts as finished.
    if (m_Scroll.IsEnd()) {
        m_bFinished = true;
    }
    m_Scroll.Next();
}

void CCommentTexture::_Place() {
    m_DrawnX = Held(int64_t{m_StartX} - m_Scroll.GetValue());
    m_DrawnY = m_StartY;
}

void CCommentTexture::Draw(float scale) {
    _Place();
    Matrix scaling;
    G3D::MatrixScaling(&scaling, scale, scale, 1.0f);
    // The translation is applied after the scaling and is not scaled by it, so the position is
    // multiplied here: x 100 at scale 0.5 lands on pixel 50.
    const Matrix matrix =
        Translated(scaling, static_cast<float>(m_DrawnX) * scale, static_cast<float>(m_DrawnY) * scale);
    m_Texture.DrawMatrix(&matrix, 0.0f, 0.0f, kUnmodulated);
}

void CCommentTexture::DrawClip(const Matrix& matrix, float scale,
                               const Base::Graphics::Graphics2D::RECT& clip) {
    _Place();
    // The scale affects only the position here; the size of the text comes from the caller's
    // matrix alone.
    const Matrix placed =
        Translated(matrix, static_cast<float>(m_DrawnX) * scale, static_cast<float>(m_DrawnY) * scale);
    m_Texture.DrawMatrixClip(&placed, 0.0f, 0.0f, clip, kUnmodulated);
}

int32_t CCommentTexture::GetRight() {
    int width = 0, height = 0;
    m_Texture.GetSize(&width, &height);
    return Held(int64_t{m_DrawnX} + width);
}

void CCommentTexture::SetPos(int32_t x, int32_t y) {
    m_StartX = x;
    m_StartY = y;
}

int32_t CCommentTexture::_Travel() {
    int width = 0, height = 0;
    m_Texture.GetSize(&width, &height);
    // A 200 wide line starting at x 1280 travels 1480 and ends at -200, just past the left edge.
    return width + kScreenWidth;
}

} // namespace QuonGameSDK4th::GameLibrary
