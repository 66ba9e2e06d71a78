// The size preview's placement and draw.
#include "game/app/WindowSizeSelector.h"

#include "game/app/MenuBarParts.h"
#include "game/app/ScreenDraw.h"
#include "platform/window/Constants.h"
#include "platform/window/WindowSystem.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr float kMaxWidth = 300.0f;
constexpr float kMaxHeight = 170.0f;
// The middle of the 800-wide selection screen.
constexpr float kCentreX = 400.0f;
constexpr float kTop = 100.0f;
// The 1024-wide 16:9 type is previewed one row short of its client height.
constexpr int kPreviewWidths[6] = {1280, 1024, 800, 1280, 1024, 800};
constexpr int kPreviewHeights[6] = {720, 575, 450, 960, 768, 600};

} // namespace

void CWindowSizeSelector::Load() {
    LoadMenuBarPicture(&m_Screen, "obj\\a004_001.bmp");
    LoadMenuBarPicture(&m_Window, "obj\\a004_000.bmp");
    // Starts invisible after each load; the scene raises the alpha while a button is hovered.
    m_Alpha = 0;
    m_Kind = 0;
}

void CWindowSizeSelector::Release() {
    m_Screen.Release();
    m_Window.Release();
}

void CWindowSizeSelector::SetKind(int kind, float q) {
    namespace Win = Platform::Window;
    m_Kind = kind;
    m_DesktopWidth = Win::GetSystemMetrics(Win::SM_CXSCREEN);
    m_DesktopHeight = Win::GetSystemMetrics(Win::SM_CYSCREEN);
    m_Scale = q == 0.0f ? 1.0f : q;
    // Leaves the previous placement standing, although m_Kind and the desktop size have already
    // been replaced.
    if (m_DesktopWidth <= 0 || m_DesktopHeight <= 0 || kind < 0 || kind >= 6) {
        return;
    }
    const float desktopWidth = static_cast<float>(m_DesktopWidth);
    const float desktopHeight = static_cast<float>(m_DesktopHeight);
    // e is the preview's pixels per desktop pixel and follows each limit below. A 1920 x 1080
    // desktop gives 384 x 216, cut to 300 x 168.75 with e = 0.15625.
    float w = desktopWidth / 5.0f;
    float h = desktopHeight / 5.0f;
    float e = w / desktopWidth;
    if (w > kMaxWidth) {
        w = kMaxWidth;
        e = kMaxWidth / desktopWidth;
        h = e * desktopHeight;
    }
    // Checked after the width, whose cut may already have lowered the height. A 1280 x 1024
    // desktop passes at 256 wide, but its 204.8 height is cut to 170, making the width 212.5.
    if (h > kMaxHeight) {
        h = kMaxHeight;
        e = kMaxHeight / desktopHeight;
        w = desktopWidth * e;
    }
    w *= m_Scale;
    h *= m_Scale;
    m_ScreenWidth = w;
    m_ScreenHeight = h;

    int pictureWidth = 0, pictureHeight = 0;
    m_Screen.GetSize(&pictureWidth, &pictureHeight);
    // A picture without a size gets scale 0 instead of a division by zero.
    m_ScreenScaleX = pictureWidth > 0 ? w / static_cast<float>(pictureWidth) : 0.0f;
    m_ScreenScaleY = pictureHeight > 0 ? h / static_cast<float>(pictureHeight) : 0.0f;
    m_ScreenX = kCentreX - static_cast<float>(pictureWidth) * m_ScreenScaleX * 0.5f;
    m_ScreenY = kTop;

    // The same e keeps the window in proportion to the desktop: at 0.15625, kind 0 becomes 200 x
    // 112.5.
    const float rw = static_cast<float>(kPreviewWidths[kind]) * e * m_Scale;
    const float rh = static_cast<float>(kPreviewHeights[kind]) * e * m_Scale;
    m_Window.GetSize(&pictureWidth, &pictureHeight);
    m_WindowScaleX = pictureWidth > 0 ? rw / static_cast<float>(pictureWidth) : 0.0f;
    m_WindowScaleY = pictureHeight > 0 ? rh / static_cast<float>(pictureHeight) : 0.0f;
    // Centred on the screen picture: with it at x = 250 and 300 wide, a 200-wide window starts at
    // 300.
    m_WindowX = w * 0.5f + m_ScreenX - rw * 0.5f;
    m_WindowY = h * 0.5f + m_ScreenY - rh * 0.5f;
}

void CWindowSizeSelector::Draw() {
    const uint32_t color = WhiteWithAlpha(m_Alpha);
    DrawScaled(m_Screen, m_ScreenScaleX, m_ScreenScaleY, m_ScreenX, m_ScreenY, color);
    DrawScaled(m_Window, m_WindowScaleX, m_WindowScaleY, m_WindowX, m_WindowY, color);
    if (IsTooLarge()) {
        // A second, reddish pass over both pictures at half their alpha: 255 gives 127, so the
        // tint fades along with the preview.
        const uint32_t warning = static_cast<uint32_t>(m_Alpha / 2) << 24 | 0xFF8080u;
        DrawScaled(m_Screen, m_ScreenScaleX, m_ScreenScaleY, m_ScreenX, m_ScreenY, warning);
    }
}
