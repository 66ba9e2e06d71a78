// What decides whether a game folder must be made again: a stamp of everything its bytes come from.
#pragma once

#include "tools/demodata/Recipe.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

// A hash of the bytes as 16 hex digits.
std::string ContentHash(std::string_view bytes);

// The files the running program is made of: its own and every library and module it has loaded so far.
std::vector<std::filesystem::path> LoadedProgramFiles();

// The stamp of the recipe's text, every source it reads, whether paks are made, and the maker's own files
// (a maker built anew, or a library of it updated, makes other bytes). Empty when one of them cannot be
// read.
std::string InputStamp(const std::filesystem::path& sources, std::string_view recipeText,
                       const std::vector<RecipeLine>& recipe, bool plain,
                       const std::vector<std::filesystem::path>& makerFiles);

} // namespace Tools::DemoData
