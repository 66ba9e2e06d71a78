// The 24-bit refusal.
#include "game/app/DesktopDepth.h"

#include "platform/window/Constants.h"
#include "platform/window/Display.h"
#include "platform/window/MessageBox.h"

bool RefuseDesktopDepth() {
    // Only exactly 24 is refused. The box tells the player that the game cannot start in 24-bit
    // colour and asks for 16 or 32 bits and a restart.
    if (Platform::Window::GetDisplay().GetDesktopBits() != 24) {
        return false;
    }
    Platform::Window::MessageBox(nullptr,
                                 "画面解像度24bitカラーで起動することができません。\n"
                                 "16bitカラーか、32bitカラーに変更して、再度起動してください。",
                                 "警告", Platform::Window::MB_OK | Platform::Window::MB_ICONERROR);
    return true;
}
