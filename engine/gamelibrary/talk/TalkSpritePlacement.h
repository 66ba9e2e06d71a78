// Where the sprite-like commands put a picture, and how they bring it on screen.
#pragma once

#include "engine/gamelibrary/talk/ScriptCommand.h"

#include <cstdint>
#include <functional>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;

// How y is found for placement modes 1..3.
enum class TalkSpriteY {
    Plain,        // ints[2]
    Bottom,       // ints[2] - h + 720
    ScreenBottom, // ints[2] + screen height - h
    ScreenMiddle, // (screen height - h) / 2 + ints[2]
};

struct TalkSpritePlacement {
    int32_t shift = 272;      // d: how far modes 2 and 3 move left and right of the middle
    bool screenWidth = false; // W is the screen width, else 1280
    TalkSpriteY y = TalkSpriteY::Plain;
};

// Places the layer by the mode of ints[0] with the offsets ints[1] and ints[2]; a mode outside 0..3 leaves
// it where it is. False when nothing was placed.
bool PlaceTalkSprite(CTalkManager& owner, const ScriptCommand& command, int32_t layer,
                     const TalkSpritePlacement& placement);

// The show mode of ints[4]: 0 creates the picture for the next screen update and shows it at once; 1
// creates it now with the show motion ints[5] over ints[6] ms. create gets whether the picture is to appear
// now. Another mode creates nothing.
void ShowTalkSprite(CTalkManager& owner, const ScriptCommand& command, int32_t layer,
                    const std::function<bool(bool now)>& create);

// The low bytes of three values as an opaque colour.
uint32_t TalkColor(int32_t red, int32_t green, int32_t blue);

} // namespace QuonGameSDK4th::GameLibrary
