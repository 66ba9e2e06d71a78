// The recipe of a sample game: one output file a line, read from the UTF-8 text of "demodata.txt".
#pragma once

#include "tools/demodata/LabelledPicture.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

enum class Kind { Text, Copy, Talk, Picture, Sound, Pak };

struct RecipeLine {
    Kind kind = Kind::Text;
    int line = 0;       // in the recipe, from 1
    std::string out;    // relative, '/' separated; the folder for a pak line
    std::string source; // relative to the sources folder (text, copy, talk)
    int width = 0, height = 0, cols = 1, rows = 1;
    int alpha = -1; // a picture's ".alp" value, -1 for none
    PictureLook look;
    double seconds = 0.0, hz = 0.0;
    int channels = 2;
};

// A path the tool may write or read: relative, '/' separated, no empty, "." or ".." part, no '\' or ':'.
bool IsSafeRelativePath(std::string_view path);

// Parses the recipe. On a mistake false with "<fileName>:<line>: <reason>" in *error. Besides each line's own
// form, an output named twice, a pak folder inside another and a pak folder no output lies in are mistakes.
bool ReadRecipe(std::string_view text, const std::string& fileName, std::vector<RecipeLine>* lines,
                std::string* error);

} // namespace Tools::DemoData
