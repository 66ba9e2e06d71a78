// The settings screen's layout file.
#include "engine/gameframe/ConfigSceneLayout.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

#include <functional>
#include <string_view>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Block = ConfigSceneLayout::Block;
using Kind = ConfigSceneLayout::Kind;
using Item = std::function<void(const std::string*)>;

constexpr std::string_view kBlockEnd = "##";
// The voice buttons take the indices 40 to 59, apart from the tagged ones, which end at 33; 34 to
// 39 belong to no button.
constexpr int kVoiceFirst = 40;
constexpr int kVoiceCount = 20;
// Also the size of the field array in Read, so no line may ask for more.
constexpr int kGlyphFields = 5;

// The position in this table is the button's index, and ButtonType sorts by ranges of it. A tag
// put in the middle moves all later ones into other ranges.
constexpr const char* kButtonTags[] = {
    "#button_gotosave",
    "#button_gotoload",
    "#button_gotocgview",
    "#button_gotoplayview",
    "#button_gotosoundview",
    "#button_gotoconfig",
    "#button_gototitle",
    "#button_gotoexit",
    "#button_init",
    "#button_cancel",
    "#button_ok",
    "#cfg_button_window",
    "#cfg_button_full",
    "#cfg_button_16bit",
    "#cfg_button_24bit",
    "#cfg_button_32bit",
    "#cfg_button_effect_on",
    "#cfg_button_effect_off",
    "#cfg_button_wait_on",
    "#cfg_button_wait_off",
    "#cfg_button_tutorial_on",
    "#cfg_button_tutorial_off",
    "#cfg_button_confirm_win_on",
    "#cfg_button_confirm_win_off",
    "#cfg_button_skip_part",
    "#cfg_button_skip_all",
    "#cfg_button_rclick_win",
    "#cfg_button_rclick_skip",
    "#cfg_button_rclick_save",
    "#cfg_button_rclick_load",
    "#cfg_button_rclick_config",
    "#button_bgm_preview",
    "#button_se_preview",
    "#button_voice_preview",
};
constexpr int kTaggedButtons = static_cast<int>(std::size(kButtonTags));

// In the same order as kNumberTags, so a slider and the number that belongs to it share one index.
constexpr const char* kMaterTags[ConfigSceneLayout::kMaterCount] = {
    "#mater_win_bright", "#mater_msg_speed", "#mater_auto_speed",   "#mater_wait_speed",
    "#mater_bgm_volume", "#mater_se_volume", "#mater_voice_volume",
};
constexpr const char* kNumberTags[ConfigSceneLayout::kMaterCount] = {
    "#number_win_bright", "#number_msg_speed", "#number_auto_speed",   "#number_wait_speed",
    "#number_bgm_volume", "#number_se_volume", "#number_voice_volume",
};

std::string VoiceTag(int n) {
    // Two digits with a leading zero: 1 gives "#cfg_button_voice01".
    return Base::Auxiliary::FormatString("#cfg_button_voice%02d", n);
}

// The block a tag opens, with its kind and index; false for any other field.
bool OpenBlock(const std::string& tag, Block* block) {
    // Starts from a fresh Block, so nothing of the block opened before is carried over.
    auto open = [block](Kind kind, int index) {
        *block = Block();
        block->kind = kind;
        block->index = index;
        return true;
    };
    if (tag == "#object") {
        return open(Kind::Object, 0);
    }
    for (int i = 0; i < kTaggedButtons; ++i) {
        if (tag == kButtonTags[i]) {
            return open(Kind::Button, i);
        }
    }
    for (int n = 1; n <= kVoiceCount; ++n) {
        if (tag == VoiceTag(n)) {
            // The tags count from 1: voice 1 becomes index 40, voice 20 index 59.
            return open(Kind::Button, kVoiceFirst + n - 1);
        }
    }
    for (int i = 0; i < ConfigSceneLayout::kMaterCount; ++i) {
        if (tag == kMaterTags[i]) {
            return open(Kind::Mater, i);
        }
        if (tag == kNumberTags[i]) {
            return open(Kind::Number, i);
        }
    }
    return false;
}

int32_t Int(const std::string& field) {
    return Base::Auxiliary::StringToInt(field);
}

// The help picture's lines: the picture, its place, two pairs nobody reads, the motion kind.
void AddHelpItems(ConfigSceneLayout::Help& help, std::vector<Item>& items) {
    items.push_back([&help](const std::string* f) { help.file = f[0]; });
    items.push_back([&help](const std::string* f) { help.x = Int(f[0]), help.y = Int(f[1]); });
    // The two unread lines still need their place in the list, or the motion kind would be taken
    // from the wrong line.
    items.push_back([](const std::string*) {});
    items.push_back([](const std::string*) {});
    items.push_back([&help](const std::string* f) { help.motionKind = Int(f[0]); });
}

// The fields of a block have no names in the file; only their order tells them apart. The result
// holds one function for each line, in that order, and each writes straight into the block, so the
// block must neither move nor end while the list is in use.
std::vector<Item> ItemsOf(Block& block) {
    std::vector<Item> items;
    switch (block.kind) {
    case Kind::Object:
        items.push_back([&block](const std::string* f) { block.file = f[0]; });
        items.push_back([&block](const std::string* f) { block.x = Int(f[0]), block.y = Int(f[1]); });
        items.push_back([&block](const std::string* f) { block.cols = Int(f[0]), block.rows = Int(f[1]); });
        items.push_back(
            [&block](const std::string* f) { block.cells[0] = Int(f[0]), block.cells[1] = Int(f[1]); });
        break;
    case Kind::Button:
        items.push_back([&block](const std::string* f) { block.file = f[0]; });
        items.push_back([&block](const std::string* f) { block.x = Int(f[0]), block.y = Int(f[1]); });
        items.push_back([&block](const std::string* f) { block.cols = Int(f[0]), block.rows = Int(f[1]); });
        // One line for each of five cells, stored as pairs: cell 2 goes to cells[4] and cells[5].
        // The cell number is captured by value because the loop variable is gone when the function
        // runs.
        for (int cell = 0; cell < 5; ++cell) {
            items.push_back([&block, cell](const std::string* f) {
                block.cells[cell * 2] = Int(f[0]);
                block.cells[cell * 2 + 1] = Int(f[1]);
            });
        }
        AddHelpItems(block.help, items);
        break;
    case Kind::Mater: {
        // The functions below refer to block.mater itself, so they stay good after this local name
        // ends.
        CConfigMater::Layout& mater = block.mater;
        items.push_back([&mater](const std::string* f) { mater.frameFile = f[0]; });
        items.push_back([&mater](const std::string* f) { mater.barFile = f[0]; });
        items.push_back([&mater](const std::string* f) { mater.knobFile = f[0]; });
        items.push_back(
            [&mater](const std::string* f) { mater.frameX = Int(f[0]), mater.frameY = Int(f[1]); });
        items.push_back([&mater](const std::string* f) { mater.barX = Int(f[0]), mater.barY = Int(f[1]); });
        items.push_back([&mater](const std::string* f) { mater.knobX = Int(f[0]), mater.knobY = Int(f[1]); });
        // Taken as it stands; CConfigMater::Load replaces 0 or less by its default.
        items.push_back([&mater](const std::string* f) { mater.max = Int(f[0]); });
        AddHelpItems(block.help, items);
        break;
    }
    case Kind::Number:
        // All glyph lines come before the positions; Read counts on this when it decides how many
        // fields a line has.
        for (ConfigSceneLayout::Glyph& glyph : block.glyphs) {
            items.push_back([&glyph](const std::string* f) {
                glyph = {f[0], Int(f[1]), Int(f[2]), Int(f[3]), Int(f[4])};
            });
        }
        for (ConfigSceneLayout::Point& pos : block.positions) {
            items.push_back([&pos](const std::string* f) { pos = {Int(f[0]), Int(f[1])}; });
        }
        break;
    }
    return items;
}

} // namespace

// Sorts by index only: 0 to 7 give 3, 8 to 10 give 4, 11 to 30 give 0, and 31 to 33 together with
// the voices 40 to 59 give 2. Everything else, the gap from 34 to 39 included, gives -1.
int ConfigSceneLayout::ButtonType(int index) {
    if (index >= 0 && index <= 7) {
        return 3;
    }
    if (index >= 8 && index <= 10) {
        return 4;
    }
    if (index >= 11 && index <= 30) {
        return 0;
    }
    if ((index >= 31 && index < kTaggedButtons) ||
        (index >= kVoiceFirst && index < kVoiceFirst + kVoiceCount)) {
        return 2;
    }
    return -1;
}

// Scans for a tag that opens a block, then feeds the lines after it to that block's functions
// until the end mark. The old blocks are dropped first, so a file that cannot be loaded leaves the
// list empty; a file without any known tag still returns true.
bool ConfigSceneLayout::Read(const std::string& path) {
    blocks.clear();
    Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[kGlyphFields];
    Block opened;
    while (reader.ReadLine(fields, 2)) {
        // Lines between blocks and unknown tags are passed over, and so are the lines after an
        // unknown tag as long as none of them is a known one.
        if (!OpenBlock(fields[0], &opened)) {
            continue;
        }
        blocks.push_back(opened);
        // The functions write into the stored block, not into opened. The reference holds because
        // the next push_back comes only after this block is finished.
        Block& block = blocks.back();
        const std::vector<Item> items = ItemsOf(block);
        size_t next = 0;
        for (;;) {
            // A number block's glyph lines carry five fields; every other line two.
            const bool glyphLine = block.kind == Kind::Number && next < static_cast<size_t>(kGlyphCount);
            // The end of the file closes a block like the mark does. The line is read first, so
            // the comparison sees the new field.
            if (!reader.ReadLine(fields, glyphLine ? kGlyphFields : 2) || fields[0] == kBlockEnd) {
                break;
            }
            // Surplus lines are read and dropped up to the end mark; a block that ends early keeps
            // the defaults in the fields it did not reach.
            if (next < items.size()) {
                items[next++](fields);
            }
        }
    }
    return true;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
