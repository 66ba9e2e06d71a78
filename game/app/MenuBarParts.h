// What the two menu bars share: a frame's input, their pictures, buttons and hints, and the sounds of the
// pointer and the click.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/FadeMotionTexture.h"

class CApp;

// The top-level kinds of the system screens the bars lead to.
enum MenuBarScene : int {
    kMenuBarLoadScene = 7,
    kMenuBarSaveScene = 8,
    kMenuBarCgViewScene = 9,
    kMenuBarPlayViewScene = 11,
    kMenuBarSoundViewScene = 12,
    kMenuBarConfigScene = 13,
};

// The OK and NO game keys pushed this frame and the pointer.
struct MenuBarInput {
    bool ok = false;
    bool no = false;
    int x = 0;
    int y = 0;
};

MenuBarInput ReadMenuBarInput(CApp& app);

// Window width / 1280.
float MenuBarScale(CApp& app);

bool LoadMenuBarPicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, const char* path);

// Button i of a row of cols drawn from column i of the picture's five state rows, hit while released and not
// while pushed, released by hand.
void CreateMenuBarButton(QuonGameSDK4th::GameBase::CButton* button,
                         QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, int cols, int i);

// At (x, y) in window pixels, hit over its cell at the screen scale.
void PlaceMenuBarButton(QuonGameSDK4th::GameBase::IButton* button, int x, int y, float s);

// Column i of cols equal columns of the picture, at (x, y), opaque, over 15 frames.
void SetUpMenuBarHint(QuonGameSDK4th::GameBase::CFadeMotionTexture* hint,
                      QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, int cols, int i,
                      int x, int y);

// The pointer entering the button plays system sound 2, a click system sound 0; true for the click.
bool MenuBarButtonSounds(CApp& app, QuonGameSDK4th::GameBase::IButton& button);
