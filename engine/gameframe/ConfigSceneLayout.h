// The layout of the settings screen, "cfg\ConfigScene.ini": pictures, buttons, sliders and number displays
// as blocks of one item per line.
#pragma once

#include "engine/gameframe/ConfigMater.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

struct ConfigSceneLayout {
    static constexpr int kButtonCount = 100;
    static constexpr int kMaterCount = 7;
    static constexpr int kGlyphCount = 12;
    static constexpr int kNumberPosCount = 4;

    struct Help {
        std::string file;
        int32_t x = 0;
        int32_t y = 0;
        int32_t motionKind = 0;
    };
    struct Glyph {
        std::string file;
        int32_t cols = 0;
        int32_t rows = 0;
        int32_t column = 0;
        int32_t row = 0;
    };
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    enum class Kind { Object, Button, Mater, Number };

    // One block; an item its lines did not reach keeps the value it starts with.
    struct Block {
        Kind kind = Kind::Object;
        // The button's place in the button table, or the slider's and the number's in theirs.
        int32_t index = 0;
        std::string file;
        int32_t x = 0;
        int32_t y = 0;
        int32_t cols = 0;
        int32_t rows = 0;
        // The object's cell, or the button's five state cells.
        int32_t cells[10] = {};
        CConfigMater::Layout mater;
        Help help;
        Glyph glyphs[kGlyphCount];
        Point positions[kNumberPosCount];
    };

    // The button type the tag loads its button with, by index; -1 where the table has no tag.
    static int ButtonType(int index);

    // The blocks in file order. A line "##", or the end of the file, ends a block early; lines after a
    // block's last item are skipped up to its "##"; lines outside a block that do not open one are skipped.
    // False, with no blocks, when the file cannot be read.
    bool Read(const std::string& path);

    std::vector<Block> blocks;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
