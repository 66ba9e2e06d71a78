// The configuration screen's shared parts.
#include "game/menus/ConfigParts.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/App.h"
#include "game/app/MenuBarParts.h"
#include "game/app/TutorialManager.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr int kHelpTextX = 218;
constexpr int kHelpLeft = 219;
constexpr int kHelpRight = 1045;

} // namespace

float ConfigScale(CApp& app) {
    return MenuBarScale(app);
}

// Cuts off the fraction: 557 at scale 0.5 is 278.5 and becomes 278. Buttons and help areas both
// use this, so their edges round alike.
int ConfigPixels(float layout, float s) {
    return static_cast<int>(layout * s);
}

// Draws one column of a single-row strip at a place measured under m.
void ConfigDrawCell(QuonGameSDK4th::GameBase::CDivideTexture& strip, const Matrix& m, int col, float x,
                    float y, uint32_t color) {
    const Matrix placed = MatrixAt(m, x, y);
    strip.DrawMatrix(&placed, 0.0f, 0.0f, color, col, 0);
}

bool LoadConfigPicture(G3D::CTextureMulti* picture, const char* path) {
    return LoadMenuBarPicture(picture, path);
}

// The strip has one column per button and five rows, one per button state, so a button stays in
// its column and changes only the row. With toggle set, a button that is down can still be pushed.
void MakeConfigButton(QuonGameSDK4th::GameBase::CButton* button, G3D::CTextureMulti* picture, int cols,
                      int col, float x, float y, float s, bool toggle, bool autoUp) {
    button->Create(picture, cols, 5, col, 0, col, 1, col, 2, col, 3, col, 4);
    button->SetAutoPushUp(autoUp);
    button->SetEnableIntersect(true);
    button->SetEnablePushIntersect(toggle);
    PlaceMenuBarButton(button, ConfigPixels(x, s), ConfigPixels(y, s), s);
}

// The text's place is passed on in layout units, while the pointer area is converted to screen
// pixels with s, because it is compared with the pointer.
void AddConfigHelp(CTutorialManager& tutorial, QuonGameSDK4th::GameBase::CFadeMotionTexture* help,
                   G3D::CTextureMulti* picture, int cols, int i, int textY, int top, int bottom, float s) {
    SetUpMenuBarHint(help, picture, cols, i, kHelpTextX, textY);
    tutorial.AddArea(help, ConfigPixels(kHelpLeft, s), ConfigPixels(static_cast<float>(top), s),
                     ConfigPixels(kHelpRight, s), ConfigPixels(static_cast<float>(bottom), s));
}

// Returns 1 for a push, -1 for a release and 0 for no change; a push wins if both are reported.
int ConfigButtonSounds(CApp& app, QuonGameSDK4th::GameBase::IButton& button) {
    if (MenuBarButtonSounds(app, button)) {
        return 1;
    }
    return button.IsPushUp() ? -1 : 0;
}

void SetConfigButton(QuonGameSDK4th::GameBase::IButton& button, bool pushed) {
    if (pushed) {
        button.PushDown();
    } else {
        button.PushUp();
    }
}
