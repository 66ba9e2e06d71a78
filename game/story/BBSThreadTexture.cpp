// The post's pieces, its fade and scroll, and its draw.
#include "game/story/BBSThreadTexture.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/math/MathHelpers.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr int kFontHeight = 24;
constexpr int kFontType = 1;
constexpr int kTextStyle = 0;
constexpr int kTextLevel = 2;
constexpr int kAppearFrames = 5;
// Offsets from the post's top-left in the 1280-wide layout; DrawAt turns them into window pixels.
constexpr float kLineIndent = 50.0f;
constexpr float kLineTop = 26.0f;
constexpr float kLineStep = 26.0f;
const char* const kSeparator = " ： ";

// The text rendered and copied into the target at its own size.
bool MakeTextPiece(G3D::CTextureMulti* target, const std::string& text, uint32_t colour) {
    // Released before the empty test, so that a reused slot with an empty text does not keep the
    // previous post's piece.
    target->Release();
    if (text.empty()) {
        return true;
    }
    G3D::CTextureText rendered;
    rendered.GetFont().SetFontType(kFontType);
    rendered.GetFont().m_Height = kFontHeight;
    rendered.GetFont().m_Width = 0;
    rendered.SetTextColor(colour);
    if (!rendered.Create(text, kTextStyle, kTextLevel, FORMAT_A8R8G8B8, G3D::kPoolManaged)) {
        return false;
    }
    int width = 0;
    int height = 0;
    rendered.GetSize(&width, &height);
    return target->Create(width, height, FORMAT_A8R8G8B8, G3D::kPoolManaged, false) &&
           target->CopyFromITexture(&rendered, 0, 0, 0, 0, width, height);
}

// The piece is scaled first and then moved, so the position needs its own factor of s: at s = 0.5,
// x = 50 lands on pixel 25.
void DrawAt(G3D::CTextureMulti& piece, float s, float x, float y, uint32_t colour) {
    Matrix scaling;
    Matrix translation;
    Matrix matrix;
    G3D::MatrixScaling(&scaling, s, s, 1.0f);
    G3D::MatrixTranslation(&translation, s * x, s * y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&matrix, &scaling, &translation);
    piece.DrawMatrix(&matrix, 0.0f, 0.0f, colour);
}

int Width(G3D::CTextureMulti& piece) {
    int width = 0;
    int height = 0;
    piece.GetSize(&width, &height);
    return width;
}

} // namespace

// Fills the slot but leaves m_X, m_Y, m_PostsAbove and m_AppearState to the owner. m_Rows is
// cleared at the end, so the owner has to set it after this call.
bool CBBSThreadTexture::Create(BBSPost post) {
    m_PictureLine = -1;
    // The separators are joined to the outer texts so that they take the black colour and the
    // middle piece alone is blue.
    if (!MakeTextPiece(&m_Header[0], post.header1 + kSeparator, kBlack) ||
        !MakeTextPiece(&m_Header[1], post.header2, kBlue) ||
        !MakeTextPiece(&m_Header[2], kSeparator + post.header3, kBlack)) {
        return false;
    }
    // Only three line textures exist: a longer post shows its first three.
    m_LineCount = static_cast<int32_t>(std::min<size_t>(post.lines.size(), kLines));
    for (int32_t i = 0; i < m_LineCount; ++i) {
        const BBSPostLine& line = post.lines[i];
        // A picture line makes no text piece, so the old texture has to go here.
        m_Line[i].Release();
        if (line.kind == BBSPostLine::kPicture) {
            if (!m_Picture.LoadFile(line.text, FORMAT_A8R8G8B8, G3D::kPoolManaged, false)) {
                return false;
            }
            // There is one m_Picture. With two picture lines the later one replaces the earlier,
            // whose line then draws its own empty texture.
            m_PictureLine = i;
        } else if (!MakeTextPiece(&m_Line[i], line.text, line.kind == BBSPostLine::kLink ? kBlue : kBlack)) {
            return false;
        }
    }
    // The fade advances in Update only while m_AppearState is kAppearing.
    m_AlphaCounter.Set(0, 255, kAppearFrames);
    m_ScrollState = kIdle;
    m_ScrollFinished = 0;
    m_ScrollAmount = 0;
    m_Rows = 0;
    return true;
}

// Empties the slot for reuse. The alpha counter, m_AppearState and m_Rows keep their values, so a
// slot that has reached kShown fades in again only if the owner puts it back to kAppearing.
void CBBSThreadTexture::Reset() {
    for (G3D::CTextureMulti& piece : m_Header) {
        piece.Release();
    }
    for (G3D::CTextureMulti& piece : m_Line) {
        piece.Release();
    }
    m_Picture.Release();
    m_X = 0.0f;
    m_Y = 0.0f;
    m_LineCount = 0;
    m_ScrollState = kIdle;
    m_ScrollFinished = 0;
    m_ScrollAmount = 0;
    m_PictureLine = -1;
    m_PostsAbove = -1;
    m_ScrollCounter.Set(0, 0, 0);
}

void CBBSThreadTexture::Update() {
    if (m_AppearState == kAppearing) {
        if (m_AlphaCounter.IsEnd()) {
            m_AppearState = kShown;
        }
        m_AlphaCounter.Next();
    }
    if (m_ScrollState == kScrolling) {
        // The end is tested before the step, so a scroll closes in stages: one update moves to
        // kScrolled, and the next raises m_ScrollFinished. The flag then stays up until EndScroll,
        // Reset or a successful Create clears it.
        if (m_ScrollCounter.IsEnd()) {
            m_ScrollState = kScrolled;
        } else {
            m_ScrollCounter.Next();
        }
    } else if (m_ScrollState == kScrolled) {
        m_ScrollFinished = 1;
    }
}

void CBBSThreadTexture::Draw(float scale) {
    const uint32_t colour = static_cast<uint32_t>(m_AlphaCounter.GetValue()) << 24 | 0xFFFFFFu;
    // The scroll is only an offset while it runs; m_Y itself changes in EndScroll.
    const float top = m_Y - static_cast<float>(m_ScrollCounter.GetValue());
    const float w1 = static_cast<float>(Width(m_Header[0]));
    const float w2 = static_cast<float>(Width(m_Header[1]));
    DrawAt(m_Header[0], scale, m_X, top, colour);
    DrawAt(m_Header[1], scale, m_X + w1, top, colour);
    DrawAt(m_Header[2], scale, m_X + w1 + w2, top, colour);
    for (int32_t i = 0; i < m_LineCount; ++i) {
        G3D::CTextureMulti& piece = i == m_PictureLine ? m_Picture : m_Line[i];
        // Line i sits at 26 + 26 * i below the header's top, so the third line is at 78.
        DrawAt(piece, scale, m_X + kLineIndent, top + kLineTop + kLineStep * static_cast<float>(i), colour);
    }
}

// Both ends are 255, so the post is opaque at once and a later step of the fade cannot dim it.
void CBBSThreadTexture::ShowNow() {
    m_AlphaCounter.Set(255, 255, 0);
}

// Makes the scroll permanent. The offset is dropped and m_Y lowered in the same call so that the
// post does not jump: with m_Y 500 and both counter and amount at 54, the top is 446 before and
// after.
void CBBSThreadTexture::EndScroll() {
    m_ScrollCounter.Set(0, 0, 0);
    m_Y -= static_cast<float>(m_ScrollAmount);
    m_ScrollAmount = 0;
    m_ScrollState = kIdle;
    m_ScrollFinished = 0;
}
