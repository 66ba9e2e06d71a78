// The test button the program shows over its screens until the game's own shell replaces them.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/SparkTexture.h"

// The button of "testbutton.bmp", which run.sh puts beside the test picture, over whichever scene shows: a
// click toggles it, so it shows its pointer-over and pushed cells, and every click adds a spark where it
// landed. Without the sheet no button shows; without the spark pictures the sparks draw nothing.
class CTestButtonLayer {
public:
    static constexpr int kX = 40;
    static constexpr int kY = 40;

    // Needs the window's device.
    CTestButtonLayer();
    // Once a frame with the pointer in client coordinates.
    void Update(int mouseX, int mouseY, bool clicked);
    void Draw();
    // After the device was restored.
    void Refresh();

private:
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Sheet;
    QuonGameSDK4th::GameBase::CButton m_Button;
    QuonGameSDK4th::GameLibrary::CSparkTexture m_Sparks;
};
