// The sprite placement modes and show modes.
#include "engine/gamelibrary/talk/TalkSpritePlacement.h"

#include "engine/gamelibrary/talk/TalkManager.h"

namespace QuonGameSDK4th::GameLibrary {

namespace {

// Works out where a layer's picture goes and how it appears, for the sprite-like commands.
// ShowTalkSprite runs the caller's creation function and shows the layer; PlaceTalkSprite then
// reads the picture's size and sets its position, so it has to be called after the picture exists.
// Both take their modes from the command's ints.
constexpr int32_t kStageWidth = 1280;
constexpr int32_t kStageHeight = 720;

} // namespace

bool PlaceTalkSprite(CTalkManager& owner, const ScriptCommand& command, int32_t layer,
                     const TalkSpritePlacement& placement) {
    const int32_t mode = command.ints[0];
    if (mode < 0 || mode > 3) {
        return false;
    }
    const CTalkCgImageManager::SIZE size = owner.GetCgSize(layer);
    const CConfigData& config = *owner.GetConfig();
    if (mode == 0) {
        owner.SetCgPos(layer, command.ints[1], command.ints[2]);
        return true;
    }
    const int32_t width = placement.screenWidth ? config.GetScreenWidth() : kStageWidth;
    // Centres the picture, then adds the script's offset. With a 1280 stage, a width of 400 and no
    // offset, x is 440; a shift of 272 makes it 168 in mode 2 and 712 in mode 3.
    int32_t x = (width - size.cx) / 2 + command.ints[1];
    if (mode == 2) {
        x -= placement.shift;
    } else if (mode == 3) {
        x += placement.shift;
    }
    int32_t y = command.ints[2];
    switch (placement.y) {
    case TalkSpriteY::Plain:
        break;
    case TalkSpriteY::Bottom:
        // Lines the lower edge up with the stage's bottom: a height of 600 and an offset of 20
        // give y = 140.
        y = command.ints[2] - size.cy + kStageHeight;
        break;
    case TalkSpriteY::ScreenBottom:
        y = command.ints[2] + config.GetScreenHeight() - size.cy;
        break;
    case TalkSpriteY::ScreenMiddle:
        y = (config.GetScreenHeight() - size.cy) / 2 + command.ints[2];
        break;
    }
    owner.SetCgPos(layer, x, y);
    return true;
}

void ShowTalkSprite(CTalkManager& owner, const ScriptCommand& command, int32_t layer,
                    const std::function<bool(bool now)>& create) {
    CTalkCgImageManager& images = *owner.GetCgImageManager();
    if (command.ints[4] == 0) {
        create(false);
        images.ShowNow(layer);
    } else if (command.ints[4] == 1) {
        create(true);
        // The length is turned from milliseconds into whole frames, rounded down: 250 ms at 60
        // frames a second is 15.
        images.SetShowMotion(layer, command.ints[5],
                             owner.GetConfig()->GetFrameRate() * command.ints[6] / 1000);
        owner.ShowCg(layer);
        // A skip shows the picture at once, after the motion was set up in the usual way.
        if (owner.IsSkipping()) {
            images.ShowNow(layer);
        }
    }
}

// Each value is masked before it is shifted, so an out-of-range one cannot spill into its
// neighbour: 300 becomes 44 and -1 becomes 255. TalkColor(255, 128, 0) gives 0xFFFF8000.
uint32_t TalkColor(int32_t red, int32_t green, int32_t blue) {
    return 0xFF000000u | (static_cast<uint32_t>(red) & 0xFF) << 16 |
           (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
}

} // namespace QuonGameSDK4th::GameLibrary
