// Key positions of a Linux PC keyboard, the Japanese layout's included, reach their virtual-key codes.
#include "platform/window/KeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Platform::Window {
namespace {

TEST(KeyMap, EveryKeyOfTheBoardReachesItsVirtualKey) {
    const std::pair<SDL_Scancode, int> keys[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_F13, 0x7C},
        {SDL_SCANCODE_F24, 0x87},
        {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
        {SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDL_SCANCODE_KP_MINUS, 0x6D},
        {SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
        {SDL_SCANCODE_SCROLLLOCK, 0x91},
        {SDL_SCANCODE_PAUSE, 0x13},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C},
        {SDL_SCANCODE_LGUI, 0x5B},
        {SDL_SCANCODE_RGUI, 0x5C},
        {SDL_SCANCODE_APPLICATION, 0x5D},
        {SDL_SCANCODE_INTERNATIONAL4, 0x1C},
        {SDL_SCANCODE_INTERNATIONAL5, 0x1D},
        {SDL_SCANCODE_INTERNATIONAL2, 0x15},
        {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
        {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
        {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_MUTE, 0},
    };
    for (const auto& [scancode, code] : keys) {
        EXPECT_EQ(VirtualKeyOf(scancode), code) << SDL_GetScancodeName(scancode);
    }
}

} // namespace
} // namespace Platform::Window
