// The window-size preview.
#include "game/menus/WindowSizeSelector.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/ScreenDraw.h"
#include "game/app/WindowTypes.h"
#include "game/menus/ConfigParts.h"
#include "platform/window/Display.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

float Width(G3D::CTextureMulti& picture) {
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    return static_cast<float>(w);
}

float Height(G3D::CTextureMulti& picture) {
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    return static_cast<float>(h);
}

// A size over zero, so that a missing picture gives no division by zero.
float Ratio(float length, float pictureLength) {
    return pictureLength > 0.0f ? length / pictureLength : 0.0f;
}

} // namespace

namespace ConfigScreen {

// The strip is one row of thirteen cells. Draw passes a digit's own value as the cell number, so
// cells 0 to 9 have to hold the digits in order.
CWindowSizeSelector::CWindowSizeSelector() {
    m_Digits.m_Cols = 13;
    m_Digits.m_Rows = 1;
}

void CWindowSizeSelector::Load() {
    LoadConfigPicture(&m_Panel, "obj\\h003_001.bmp");
    LoadConfigPicture(&m_Desktop, "obj\\a004_001.bmp");
    LoadConfigPicture(&m_Window, "obj\\a004_000.bmp");
    LoadConfigPicture(&m_DigitPicture, "obj\\e004_001.bmp");
    // The cells keep a pointer to a member of this object, so the picture has to stay at the same
    // address while they are drawn.
    m_Digits.m_pTexture = &m_DigitPicture;
    LoadConfigPicture(&m_Separator, "obj\\h003_002.bmp");
    m_Alpha = 0;
    m_Kind = 0;
}

void CWindowSizeSelector::Release() {
    m_Panel.Release();
    m_Desktop.Release();
    m_Window.Release();
    m_DigitPicture.Release();
    m_Separator.Release();
}

// Computes the layout that Draw and IsTooLarge read. Call it after Load, since the stretch factors
// and the centring come from the picture sizes.
void CWindowSizeSelector::ShowPreview(int kind, float scale, float x, float y) {
    m_Scale = scale == 0.0f ? 1.0f : scale;
    m_X = x;
    m_Y = y;
    const Platform::Window::DisplayMode desktop = Platform::Window::GetDisplay().GetDesktopMode();
    m_DesktopWidth = desktop.width;
    m_DesktopHeight = desktop.height;
    const float w = static_cast<float>(m_DesktopWidth);
    const float h = static_cast<float>(m_DesktopHeight);
    // The miniature is a tenth of the desktop, held to 160 by 150 with its proportions kept. For
    // 1920 by 1080, the width 192 is over 160, so f becomes 160 / 1920 = 1/12 and the height 90.
    float mw = w / 10.0f;
    float mh = h / 10.0f;
    float f = w > 0.0f ? mw / w : 0.0f;
    if (mw > 160.0f) {
        mw = 160.0f;
        f = 160.0f / w;
        mh = h * f;
    }
    // Tested on the height left by the width limit. A 1080 by 1920 desktop starts at 108 by 192
    // and ends at 84.375 by 150. This step can only narrow the width further, so both limits hold
    // afterwards.
    if (mh > 150.0f) {
        mh = 150.0f;
        f = 150.0f / h;
        mw = w * f;
    }
    mw *= m_Scale;
    mh *= m_Scale;
    m_MiniWidth = mw;
    m_MiniHeight = mh;
    m_DesktopScaleX = Ratio(mw, Width(m_Desktop));
    m_DesktopScaleY = Ratio(mh, Height(m_Desktop));
    m_DesktopX = x + Width(m_Panel) * 0.5f * m_Scale - mw / 2.0f;
    m_DesktopY = y + Height(m_Panel) * 0.5f * m_Scale - mh / 2.0f + 12.0f * m_Scale;
    // f maps desktop pixels to miniature pixels before m_Scale, so the rectangle takes both
    // factors. With f at 1/12 and m_Scale 1, a window 1200 wide becomes 100.
    if (kind >= 0 && kind < kWindowTypeCount) {
        m_Kind = kind;
        m_RectWidth = f * static_cast<float>(kWindowTypeWidths[kind]) * m_Scale;
        m_RectHeight = f * static_cast<float>(kWindowTypeHeights[kind]) * m_Scale;
    }
    m_WindowScaleX = Ratio(m_RectWidth, Width(m_Window));
    m_WindowScaleY = Ratio(m_RectHeight, Height(m_Window));
    m_WindowX = m_DesktopX + (mw - m_RectWidth) / 2.0f;
    m_WindowY = m_DesktopY + (mh - m_RectHeight) / 2.0f;
}

// Stretch factors are compared, not lengths, so the answer matches the real sizes only while both
// pictures have the same dimensions. An exact fit is not too large.
bool CWindowSizeSelector::IsTooLarge() const {
    return m_WindowScaleX > m_DesktopScaleX || m_WindowScaleY > m_DesktopScaleY;
}

// Panel units scaled, from the panel's top-left.
Matrix CWindowSizeSelector::_PanelMatrix() const {
    Matrix scale, shift, placed;
    // Scaling comes before the shift, so the panel's position stays in unscaled pixels.
    G3D::MatrixScaling(&scale, m_Scale, m_Scale, 1.0f);
    G3D::MatrixTranslation(&shift, m_X, m_Y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &scale, &shift);
    return placed;
}

void CWindowSizeSelector::Draw() {
    // Only the low eight bits of m_Alpha survive the shift, so it has to stay within 0 to 255.
    const uint32_t color = static_cast<uint32_t>(m_Alpha) << 24 | 0xFFFFFFu;
    if (m_Panel.IsCreated()) {
        DrawPictureAt(m_Panel, _PanelMatrix(), 0.0f, 0.0f, color);
    }
    DrawScaled(m_Desktop, m_DesktopScaleX, m_DesktopScaleY, m_DesktopX, m_DesktopY, color);
    DrawScaled(m_Window, m_WindowScaleX, m_WindowScaleY, m_WindowX, m_WindowY, color);
    // The red desktop goes over the window rectangle at half the alpha, so the rectangle shows
    // through the tint.
    if (IsTooLarge()) {
        DrawScaled(m_Desktop, m_DesktopScaleX, m_DesktopScaleY, m_DesktopX, m_DesktopY,
                   static_cast<uint32_t>(m_Alpha / 2) << 24 | 0xFF8080u);
    }
    const Matrix panel = _PanelMatrix();
    const int width = kWindowTypeWidths[m_Kind];
    const int height = kWindowTypeHeights[m_Kind];
    // A width below 1000 leaves the first column blank, and the other digits keep their places
    // beside the separator.
    if (width / 1000 % 10 != 0) {
        ConfigDrawCell(m_Digits, panel, width / 1000 % 10, 41.0f, 48.0f, color);
    }
    ConfigDrawCell(m_Digits, panel, width / 100 % 10, 54.0f, 48.0f, color);
    ConfigDrawCell(m_Digits, panel, width / 10 % 10, 67.0f, 48.0f, color);
    ConfigDrawCell(m_Digits, panel, width % 10, 80.0f, 48.0f, color);
    DrawPictureAt(m_Separator, panel, 93.0f, 48.0f, color);
    // The height is aligned on its left instead: 720 puts 7 at 108, 2 at 121 and 0 at 134, while
    // 1080 puts 1 at 108 and the rest from 121.
    float x = 108.0f;
    if (height / 1000 % 10 != 0) {
        ConfigDrawCell(m_Digits, panel, height / 1000 % 10, x, 48.0f, color);
        x += 13.0f;
    }
    ConfigDrawCell(m_Digits, panel, height / 100 % 10, x, 48.0f, color);
    ConfigDrawCell(m_Digits, panel, height / 10 % 10, x + 13.0f, 48.0f, color);
    ConfigDrawCell(m_Digits, panel, height % 10, x + 26.0f, 48.0f, color);
}

} // namespace ConfigScreen
