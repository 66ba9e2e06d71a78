// What the configuration screen's parts share: layout units scaled to the window, their buttons and help
// texts, and the fade of a page.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/ScreenDraw.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

class CApp;
class CTutorialManager;

// Window width / 1280, and a layout length in whole pixels.
float ConfigScale(CApp& app);
int ConfigPixels(float layout, float s);

// Cell col of the strip's first row with its top-left at the layout place under the matrix.
void ConfigDrawCell(QuonGameSDK4th::GameBase::CDivideTexture& strip, const Platform::Gpu::Matrix& m, int col,
                    float x, float y, uint32_t color);

bool LoadConfigPicture(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, const char* path);

// Column col of cols of the picture's five state rows, at the layout place; hit while released, and also
// while pushed when it is a toggle; released by hand unless autoUp.
void MakeConfigButton(QuonGameSDK4th::GameBase::CButton* button,
                      QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, int cols, int col,
                      float x, float y, float s, bool toggle, bool autoUp);

// Help text i of cols side by side at (218, textY), shown while the pointer is in the row's area from 219 to
// 1045 across and top to bottom down.
void AddConfigHelp(CTutorialManager& tutorial, QuonGameSDK4th::GameBase::CFadeMotionTexture* help,
                   QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture, int cols, int i,
                   int textY, int top, int bottom, float s);

// A button's pointer entry plays the hover sound, a push the click sound. Answers whether it was pushed (1),
// released (-1, the caller's sound) or neither (0) this frame; for buttons released by hand.
int ConfigButtonSounds(CApp& app, QuonGameSDK4th::GameBase::IButton& button);

// Pushed down or up as the setting says.
void SetConfigButton(QuonGameSDK4th::GameBase::IButton& button, bool pushed);
