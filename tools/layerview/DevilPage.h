// The layer viewer's devil page: a heroine's devil picture from the game folder in the current directory,
// drawn by the game's own control through the game's application object, with a break started by a key.
#pragma once

#include "tools/layerview/LayerViewOptions.h"

namespace Tools::LayerView {

// The page's keys, as virtual-key codes.
constexpr int kDevilBreakKey = 0x20;    // space: a break of the picture shown
constexpr int kDevilHeroineKeys = 0x31; // '1', '2', '3': Kelune, Tovala, Pesri at their stage

// Runs the page on the game thread until the window closes or the shot is written; 0 after a run that
// showed the picture and wrote its shot (when one was asked for), 1 otherwise.
int RunDevilPage(const Options& options);

} // namespace Tools::LayerView
