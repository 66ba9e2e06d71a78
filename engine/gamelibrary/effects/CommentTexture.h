// A comment line: a line of text rendered once that scrolls from right to left across the 1280-wide screen
// and reports when it has crossed it.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Owned by the comment overlay and the vote screen, which place, step, draw and clear it. Positions are in
// the coordinates of the 1280-wide screen.
class CCommentTexture {
public:
    using Matrix = Platform::Gpu::Matrix;

    // The four positions while unset.
    static constexpr int32_t kUnset = -9999;
    // Updates a line takes to move its width plus the screen's.
    static constexpr int32_t kScrollSteps = 360;
    static constexpr int32_t kScreenWidth = 1280;

    CCommentTexture() = default;
    CCommentTexture(const CCommentTexture&) = delete;
    CCommentTexture& operator=(const CCommentTexture&) = delete;
    virtual ~CCommentTexture() = default;

    // Renders the Shift-JIS text in the proportional gothic face, the text over a drop shadow of the shadow
    // colour; font width 0 takes the face's own. The scroll starts at 0 towards texture width + 1280 and the
    // positions are unset. False, with the line cleared, when the text cannot be rendered or the texture
    // not made.
    bool Create(const std::string& text, uint32_t textColor, uint32_t shadowColor, int32_t fontWidth,
                int32_t fontHeight);
    // Unsets the positions and lets the texture go.
    void Clear();
    // One scroll step; the line is finished on the update after the scroll reached its end. Nothing for a
    // line without a texture or already finished.
    void Update();
    // At (start x - scroll, start y) under a scaling of s, s = window width / 1280, unmodulated.
    void Draw(float scale);
    // As Draw, under the caller's matrix in place of the scaling and inside its clip rectangle (window
    // pixels).
    void DrawClip(const Matrix& matrix, float scale, const Base::Graphics::Graphics2D::RECT& clip);
    // The right edge at the last draw: meaningless before the first.
    int32_t GetRight();

    // Where the owner puts the line: its left edge while the scroll is 0, and its top.
    void SetPos(int32_t x, int32_t y);
    int32_t GetStartX() const { return m_StartX; }
    int32_t GetStartY() const { return m_StartY; }
    int32_t GetDrawnX() const { return m_DrawnX; }
    int32_t GetDrawnY() const { return m_DrawnY; }
    int32_t GetScroll() { return m_Scroll.GetValue(); }
    bool IsFinished() const { return m_bFinished; }
    // Whether the line holds a rendered text.
    bool IsCreated() { return m_Texture.IsCreated(); }
    Base::Graphics::Graphics3D::CTextureMulti& GetTexture() { return m_Texture; }
    // The row the overlay gave the line; -1 for none.
    int32_t GetLane() const { return m_Lane; }
    void SetLane(int32_t lane) { m_Lane = lane; }

protected:
    // Renders into the texture and unsets the positions; false, cleared, on failure.
    bool _Render(const std::string& text, uint32_t textColor, uint32_t shadowColor, int32_t fontWidth,
                 int32_t fontHeight);
    // Texture width + 1280.
    int32_t _Travel();
    // The drawn position from the start and the scroll.
    void _Place();

    Base::Graphics::Graphics3D::CTextureMulti m_Texture;
    std::string m_Text;
    uint32_t m_TextColor = 0;
    uint32_t m_ShadowColor = 0;
    int32_t m_FontWidth = 0;
    int32_t m_FontHeight = 0;
    Base::Math::CLinearCounter m_Scroll;
    bool m_bFinished = false;
    int32_t m_StartX = kUnset;
    int32_t m_StartY = kUnset;
    int32_t m_DrawnX = kUnset;
    int32_t m_DrawnY = kUnset;
    int32_t m_Lane = -1;
};

} // namespace QuonGameSDK4th::GameLibrary
