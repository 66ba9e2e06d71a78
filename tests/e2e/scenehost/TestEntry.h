// A text entry box over a dark strip at the top right, enabled from the start, so that what is typed into
// the window shows, until the game's own screens own the box.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/EditTextTexture.h"

class CTestEntry {
public:
    static constexpr int kX = 420;
    static constexpr int kY = 24;
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 32;

    // Needs the window's device, on the application's thread.
    CTestEntry();
    ~CTestEntry() { m_Box.Disable(); }
    // Once a frame.
    void Update();
    void Draw();
    // After the device was restored.
    void Refresh();

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Strip;
    QuonGameSDK4th::GameBase::CEditTextTexture m_Box;
};
