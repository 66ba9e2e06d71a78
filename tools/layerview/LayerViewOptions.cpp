// The layer viewer's command line.
#include "tools/layerview/LayerViewOptions.h"

#include "tools/layerview/EffectLayers.h"

#include <cctype>
#include <charconv>

namespace Tools::LayerView {

namespace {

bool ToInt(const std::string& text, int* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// A letter or digit as its virtual-key code (its upper-case character), or "space".
bool ToKey(const std::string& text, int* code) {
    if (text == "space") {
        *code = 0x20;
        return true;
    }
    if (text.size() != 1 || std::isalnum(static_cast<unsigned char>(text[0])) == 0) {
        return false;
    }
    *code = std::toupper(static_cast<unsigned char>(text[0]));
    return true;
}

bool ToColor(const std::string& text, uint32_t* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value, 16);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Reads the arguments of one word; false with the reason when they run out or do not parse.
class Cursor {
public:
    Cursor(const std::vector<std::string>& args, std::string* error) : m_Args(args), m_Error(error) {}

    bool AtEnd() const { return m_Next >= m_Args.size(); }
    const std::string& Peek() const { return m_Args[m_Next]; }
    bool Word(std::string* word, const char* what) {
        if (AtEnd()) {
            *m_Error = std::string("missing ") + what;
            return false;
        }
        *word = m_Args[m_Next++];
        return true;
    }
    bool Int(int* value, const char* what) {
        std::string word;
        if (!Word(&word, what)) {
            return false;
        }
        if (!ToInt(word, value)) {
            *m_Error = std::string("not a number for ") + what + ": " + word;
            return false;
        }
        return true;
    }
    bool Color(uint32_t* value) {
        std::string word;
        if (!Word(&word, "colour")) {
            return false;
        }
        if (!ToColor(word, value)) {
            *m_Error = "not an AARRGGBB colour: " + word;
            return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& m_Args;
    std::string* m_Error;
    size_t m_Next = 0;
};

} // namespace

const char* Usage() {
    return "usage: layerview [--window-type N] [--no-effects] [--headless] [--shot FILE FRAMES] LAYER...\n"
           "       layerview [--window-type N] [--headless] [--shot FILE FRAMES] [--press FRAME KEY]...\n"
           "                 devil HEROINE STAGE\n"
           "  LAYER: picture NUMBER FILE X Y | color NUMBER WIDTH HEIGHT AARRGGBB X Y\n"
           "         | text NUMBER FACE HEIGHT AARRGGBB X Y TEXT\n"
           "       | strip NUMBER FILE FRAMES INTERVAL X Y | fade NUMBER FILE FRAMES INTERVAL X Y\n"
           "       | animtext NUMBER FILE STEP X Y | eye NUMBER FILE X Y | body NUMBER FILE X Y\n"
           "         | noise NUMBER | noiseex NUMBER FILE | scrollx|scrolly NUMBER FILE SPEED/1000\n"
           "         | sand|rain NUMBER SPEED ANGLE COUNT | rainex NUMBER SPEED COUNT X Y\n"
           "         | particle NUMBER KIND A/1000 B/1000 C D E F G\n"
           "         | zangeki NUMBER KIND A B | aura NUMBER FILE COLOUR | movie NUMBER FILE LOOP\n"
           "  after a layer: --show KIND FRAMES (picture), --motion SCRIPT [--loop]\n"
           "  --comment TEXT (repeatable): comment lines streamed over the layers\n"
           "  devil: the devil page, run in a game folder made by tools/demodata: heroine HEROINE's devil\n"
           "    picture (0 Kelune, 1 Tovala, 2 Pesri) at STAGE (0 to 16); keys: space breaks it (a stage\n"
           "    on), 1 2 3 show a heroine at her stage\n"
           "  --press FRAME KEY (repeatable): KEY (a letter, a digit or space) pressed before frame FRAME\n";
}

bool GetWindowSize(int type, int* width, int* height) {
    struct Size {
        int type, width, height;
    };
    constexpr Size kSizes[] = {{0, 1280, 720},  {1, 1024, 576},  {2, 800, 450},
                               {10, 1280, 960}, {11, 1024, 768}, {12, 800, 600}};
    for (const Size& size : kSizes) {
        if (size.type == type) {
            *width = size.width;
            *height = size.height;
            return true;
        }
    }
    return false;
}

bool ParseArguments(const std::vector<std::string>& args, Options* options, std::string* error) {
    Cursor cursor(args, error);
    std::string word;
    int width = 0, height = 0;
    while (!cursor.AtEnd()) {
        cursor.Word(&word, "");
        if (word == "--window-type") {
            if (!cursor.Int(&options->windowType, "--window-type")) {
                return false;
            }
            if (!GetWindowSize(options->windowType, &width, &height)) {
                *error = "unknown window type " + std::to_string(options->windowType);
                return false;
            }
        } else if (word == "--no-effects") {
            options->screenEffects = false;
        } else if (word == "--headless") {
            options->headless = true;
        } else if (word == "--shot") {
            if (!cursor.Word(&options->shotFile, "shot file") ||
                !cursor.Int(&options->shotFrames, "shot frames")) {
                return false;
            }
        } else if (word == "picture" || word == "color") {
            LayerSpec layer;
            layer.kind = word;
            if (!cursor.Int(&layer.number, "layer number")) {
                return false;
            }
            const bool created = word == "picture"
                                     ? cursor.Word(&layer.fileName, "picture file")
                                     : cursor.Int(&layer.width, "width") &&
                                           cursor.Int(&layer.height, "height") && cursor.Color(&layer.color);
            if (!created || !cursor.Int(&layer.x, "x") || !cursor.Int(&layer.y, "y")) {
                return false;
            }
            options->layers.push_back(layer);
        } else if (word == "text") {
            LayerSpec layer;
            layer.kind = word;
            if (!cursor.Int(&layer.number, "layer number") || !cursor.Int(&layer.face, "font face") ||
                !cursor.Int(&layer.height, "font height") || !cursor.Color(&layer.color) ||
                !cursor.Int(&layer.x, "x") || !cursor.Int(&layer.y, "y") ||
                !cursor.Word(&layer.text, "text")) {
                return false;
            }
            options->layers.push_back(layer);
        } else if (word == "--comment") {
            options->comments.emplace_back();
            if (!cursor.Word(&options->comments.back(), "comment text")) {
                return false;
            }
        } else if (word == "strip" || word == "fade" || word == "animtext" || word == "eye" ||
                   word == "body") {
            LayerSpec layer;
            layer.kind = word;
            const bool strip = word == "strip" || word == "fade";
            if (!cursor.Int(&layer.number, "layer number") || !cursor.Word(&layer.fileName, "file") ||
                (strip &&
                 (!cursor.Int(&layer.frames, "frames") || !cursor.Int(&layer.interval, "interval"))) ||
                (word == "animtext" && !cursor.Int(&layer.frames, "time step")) ||
                !cursor.Int(&layer.x, "x") || !cursor.Int(&layer.y, "y")) {
                return false;
            }
            options->layers.push_back(layer);
        } else if (const EffectForm* form = FindEffectForm(word)) {
            LayerSpec layer;
            layer.kind = word;
            if (!cursor.Int(&layer.number, "layer number") ||
                (form->file && !cursor.Word(&layer.fileName, "picture file"))) {
                return false;
            }
            layer.values.resize(static_cast<size_t>(form->values));
            for (int& value : layer.values) {
                if (!cursor.Int(&value, "effect value")) {
                    return false;
                }
            }
            options->layers.push_back(layer);
        } else if (word == "devil") {
            if (!cursor.Int(&options->devilHeroine, "heroine") ||
                !cursor.Int(&options->devilStage, "stage")) {
                return false;
            }
            if (options->devilHeroine < 0 || options->devilHeroine > 2 || options->devilStage < 0 ||
                options->devilStage > 16) {
                *error = "devil takes heroine 0 to 2 and stage 0 to 16";
                return false;
            }
        } else if (word == "--press") {
            KeyPress press;
            std::string key;
            if (!cursor.Int(&press.frame, "press frame") || !cursor.Word(&key, "key")) {
                return false;
            }
            if (press.frame < 1 || !ToKey(key, &press.code)) {
                *error = "--press takes a frame from 1 and a letter, a digit or space";
                return false;
            }
            options->presses.push_back(press);
        } else if (word == "--show" && !options->layers.empty()) {
            LayerSpec& layer = options->layers.back();
            if (!cursor.Int(&layer.showKind, "show kind") || !cursor.Int(&layer.showFrames, "show frames")) {
                return false;
            }
        } else if (word == "--motion" && !options->layers.empty()) {
            if (!cursor.Word(&options->layers.back().motionFile, "motion script")) {
                return false;
            }
        } else if (word == "--loop" && !options->layers.empty()) {
            options->layers.back().motionLoop = true;
        } else {
            *error = "unexpected " + word;
            return false;
        }
    }
    const bool devil = options->devilHeroine >= 0;
    if (devil && (!options->layers.empty() || !options->comments.empty())) {
        *error = "devil shows no layers";
        return false;
    }
    if (!devil && !options->presses.empty()) {
        *error = "only the devil page takes keys";
        return false;
    }
    if (!devil && options->layers.empty() && options->comments.empty()) {
        *error = "no layer";
        return false;
    }
    return true;
}

} // namespace Tools::LayerView
