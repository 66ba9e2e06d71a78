// The desktop colour depth the game refuses to start on.
#pragma once

// True, after the warning box, on a desktop of 24 bits per pixel.
bool RefuseDesktopDepth();
