// What the menu screens outside the story share: the menu bar with its confirmation window, the flickering
// background and the pictures framing the page (the header's cells, the upper and lower frames, the band).
// Each screen draws them in its own order among its own pieces.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/BGTask.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBar.h"

#include <memory>

struct CMenuScreenParts {
    CMenuScreenParts();

    // The bar and its window, the screen's own button selected.
    void InitMenuBar(CApp& app, int selectedButton);
    // The background at its flicker stage and the frame pictures.
    void InitPictures(CApp& app);

    std::unique_ptr<CConfirmationWindow> m_ConfirmationWindow;
    CMenuBar m_MenuBar;
    CBGTask m_Background;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HeaderPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Header;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_UpperFrame;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_LowerFrame;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
};
