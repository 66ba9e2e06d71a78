// The display page's window-size preview: a miniature of the desktop with the chosen window's rectangle
// centred in it, tinted red when the window would not fit, and the window's size in digits.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

// The window-type selection screen has a preview of its own by the same name (game/app).
namespace ConfigScreen {

class CWindowSizeSelector {
public:
    CWindowSizeSelector();
    CWindowSizeSelector(const CWindowSizeSelector&) = delete;
    CWindowSizeSelector& operator=(const CWindowSizeSelector&) = delete;

    // The five pictures; alpha 0, row 0.
    void Load();
    void Release();
    // Laid out for window-size row 0-5 with the panel's top-left at (x, y) pixels; the desktop size is read
    // anew on every call. Another row keeps the last rectangle.
    void ShowPreview(int kind, float scale, float x, float y);
    void Draw();

    int32_t m_Alpha = 0;
    bool m_Visible = false;

    float GetMiniatureWidth() const { return m_MiniWidth; }
    float GetMiniatureHeight() const { return m_MiniHeight; }
    float GetDesktopX() const { return m_DesktopX; }
    float GetDesktopY() const { return m_DesktopY; }
    float GetWindowX() const { return m_WindowX; }
    float GetWindowY() const { return m_WindowY; }
    float GetWindowWidth() const { return m_RectWidth; }
    float GetWindowHeight() const { return m_RectHeight; }
    // The window image drawn larger than the desktop image on either axis.
    bool IsTooLarge() const;

private:
    Platform::Gpu::Matrix _PanelMatrix() const;

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Panel;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Desktop;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Window;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Separator;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Scale = 1.0f;
    int32_t m_DesktopWidth = 0;
    int32_t m_DesktopHeight = 0;
    float m_MiniWidth = 0.0f;
    float m_MiniHeight = 0.0f;
    float m_DesktopScaleX = 0.0f;
    float m_DesktopScaleY = 0.0f;
    float m_DesktopX = 0.0f;
    float m_DesktopY = 0.0f;
    float m_WindowScaleX = 0.0f;
    float m_WindowScaleY = 0.0f;
    float m_WindowX = 0.0f;
    float m_WindowY = 0.0f;
    float m_RectWidth = 0.0f;
    float m_RectHeight = 0.0f;
    int32_t m_Kind = 0;
};

} // namespace ConfigScreen
