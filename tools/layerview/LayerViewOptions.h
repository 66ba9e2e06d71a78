// The layer viewer's command line: the window type, the shot to write, and the layers to make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::LayerView {

// One layer as the talk engine makes it: kind, layer number, the kind's creation arguments, position, and
// optionally a show motion and a keyframe motion script.
struct LayerSpec {
    // "picture", "color", "text", "strip" and "fade" (a strip switching or cross-fading), "animtext", "eye",
    // "body", or an effect kind (EffectLayers.h)
    std::string kind;
    int number = 0;
    std::string fileName; // picture and the animation kinds
    int width = 0;        // color
    int height = 0;       // color; text: the font height
    uint32_t color = 0;   // color and text, 0xAARRGGBB
    int face = 0;         // text: the font face
    std::string text;     // text, in UTF-8
    int frames = 0;       // strip, fade: frame count; animtext: time step in thousandths
    int interval = 0;     // strip, fade: updates per frame
    int x = 0;
    int y = 0;
    int showKind = -1; // picture: -1 shows at once
    int showFrames = 0;
    std::string motionFile; // a motion script file, played by the second loader form
    bool motionLoop = false;
    std::vector<int> values; // an effect kind's integers
};

// A key pressed before the update of a frame (counted from 1), as if typed.
struct KeyPress {
    int frame = 0;
    int code = 0; // virtual-key code
};

struct Options {
    int windowType = 0;
    bool screenEffects = true;
    bool headless = false;
    std::string shotFile;
    int shotFrames = 0;
    std::vector<LayerSpec> layers;
    // Comment lines in UTF-8, started one after another over the layers, round and round.
    std::vector<std::string> comments;
    // The devil page in place of layers: heroine 0 to 2, or -1 for none, and her stage (0 to 16).
    int devilHeroine = -1;
    int devilStage = 0;
    std::vector<KeyPress> presses;
};

// The usage text.
const char* Usage();
// False, with the reason, for an unknown word, a missing or malformed value, or an unknown window type.
bool ParseArguments(const std::vector<std::string>& args, Options* options, std::string* error);
// The window size of a window type (0, 1, 2, 10, 11, 12); false for any other.
bool GetWindowSize(int type, int* width, int* height);

} // namespace Tools::LayerView
