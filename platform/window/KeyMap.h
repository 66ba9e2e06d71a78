// Desktop key positions to virtual-key codes. Internal to the window layer.
#pragma once

namespace Platform::Window {

// 0 for keys the engine has no code for.
int VirtualKeyOf(int scancode);

} // namespace Platform::Window
