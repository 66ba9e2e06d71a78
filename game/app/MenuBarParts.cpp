// The menu bars' shared parts.
#include "game/app/MenuBarParts.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/App.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;

// These helpers let the menu bars share one way of reading input, loading pictures, and laying out
// and sounding their buttons. Input is taken as a plain struct, so a bar can also be stepped with
// values of the caller's choice. Order matters in setup: a picture must be loaded before a hint is
// cut from it, and a button created before it is placed, because both steps ask for sizes.
MenuBarInput ReadMenuBarInput(CApp& app) {
    MenuBarInput input;
    input.ok = app.GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_OK);
    input.no = app.GetVirtualKey().IsPush(QuonGameSDK4th::Base::Input::GK_NO);
    app.GetMouse().GetPos(&input.x, &input.y);
    return input;
}

float MenuBarScale(CApp& app) {
    return static_cast<float>(app.GetConfigData().GetScreenWidth()) / 1280.0f;
}

bool LoadMenuBarPicture(G3D::CTextureMulti* picture, const char* path) {
    return picture->LoadFile(path, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                             G3D::kPoolManaged, false);
}

void CreateMenuBarButton(QuonGameSDK4th::GameBase::CButton* button, G3D::CTextureMulti* picture, int cols,
                         int i) {
    // The picture is a sheet of cols columns and 5 rows, and button i uses its own column for all
    // five cells: button 2 takes (2, 0) to (2, 4).
    button->Create(picture, cols, 5, i, 0, i, 1, i, 2, i, 3, i, 4);
    button->SetAutoPushUp(false);
    button->SetEnableIntersect(true);
    button->SetEnablePushIntersect(false);
}

void PlaceMenuBarButton(QuonGameSDK4th::GameBase::IButton* button, int x, int y, float s) {
    int width = 0, height = 0;
    button->GetSize(&width, &height);
    button->SetPos(x, y);
    // The hit rectangle is scaled here because GetSize is taken as the unscaled size: 100 by 60 at
    // a scale of 1.5 covers 150 by 90 pixels.
    button->SetRect(x, y, x + static_cast<int>(static_cast<float>(width) * s),
                    y + static_cast<int>(static_cast<float>(height) * s));
}

void SetUpMenuBarHint(QuonGameSDK4th::GameBase::CFadeMotionTexture* hint, G3D::CTextureMulti* picture,
                      int cols, int i, int x, int y) {
    int width = 0, height = 0;
    picture->GetSize(&width, &height);
    // The division drops any remainder, so leftover pixels at the right edge go unused: a width of
    // 1180 with 9 columns gives 131 each and ends at 1179.
    const int column = width / cols;
    hint->SetTexture(picture);
    hint->SetSrcRect({column * i, 0, column * (i + 1), height});
    hint->SetPos(x, y);
    hint->SetAlpha(255);
    hint->SetMotionTime(15);
}

// Besides playing the sounds, this tells the caller whether to act: touching a button only sounds,
// and true comes back for a push alone.
bool MenuBarButtonSounds(CApp& app, QuonGameSDK4th::GameBase::IButton& button) {
    if (button.IsIntersectFirst()) {
        app.GetSystemSound(2)->Play(false, 0.0);
    }
    if (!button.IsPushDown()) {
        return false;
    }
    app.PlaySystemSE1();
    return true;
}
