// The preview of a window type's size against the desktop on the window-type selection screen.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"

#include <cstdint>

// A screen picture scaled to a fifth of the desktop (at most 300 x 170) with the window picture scaled to the
// window's share of it and centred on it; a window larger than the desktop tints the screen red.
class CWindowSizeSelector {
public:
    // The two pictures; alpha and kind 0.
    void Load();
    // Before a window change: the pictures go.
    void Release();
    // Places the preview of kind 0..5 (the selection's button order) against the desktop's size now; q scales
    // the whole preview, 0 meaning 1.
    void SetKind(int kind, float q);
    void Draw();

    int32_t GetAlpha() const { return m_Alpha; }
    void SetAlpha(int32_t alpha) { m_Alpha = alpha; }
    int32_t GetKind() const { return m_Kind; }
    float GetScreenScaleX() const { return m_ScreenScaleX; }
    float GetScreenScaleY() const { return m_ScreenScaleY; }
    float GetScreenX() const { return m_ScreenX; }
    float GetScreenY() const { return m_ScreenY; }
    float GetScreenWidth() const { return m_ScreenWidth; }
    float GetScreenHeight() const { return m_ScreenHeight; }
    float GetWindowScaleX() const { return m_WindowScaleX; }
    float GetWindowScaleY() const { return m_WindowScaleY; }
    float GetWindowX() const { return m_WindowX; }
    float GetWindowY() const { return m_WindowY; }
    // The window picture is larger than the screen picture on either axis.
    bool IsTooLarge() const { return m_WindowScaleX > m_ScreenScaleX || m_WindowScaleY > m_ScreenScaleY; }

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Screen;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Window;
    int32_t m_Alpha = 0;
    int32_t m_Kind = 0;
    int m_DesktopWidth = 0;
    int m_DesktopHeight = 0;
    float m_Scale = 1.0f;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    float m_ScreenScaleX = 0.0f;
    float m_ScreenScaleY = 0.0f;
    float m_ScreenX = 0.0f;
    float m_ScreenY = 0.0f;
    float m_WindowScaleX = 0.0f;
    float m_WindowScaleY = 0.0f;
    float m_WindowX = 0.0f;
    float m_WindowY = 0.0f;
};
