// The demo-data maker: a complete small game folder from the text sources of a recipe.
#pragma once

#include "tools/demodata/GameFolder.h"
#include "tools/demodata/Recipe.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Tools::DemoData {

// The recipe's name in the sources folder.
constexpr char kRecipeName[] = "demodata.txt";

struct Output {
    std::string path; // relative, '/' separated
    std::string bytes;
};

// Every file of the recipe made in memory on all cores, the costliest lines first, in recipe order (a
// picture's ".alp" after it), each pak folder's files as the folder's pak (unless plain) at the pak line's
// place; and the manifest of what the folder will hold. False with "<file>:<line>: <reason>" in *error for
// the first source that is missing or wrong, or "cannot pack <folder>.pak: <why>" for a pak that cannot be
// made.
bool MakeOutputs(const std::filesystem::path& sources, const std::vector<RecipeLine>& recipe, bool plain,
                 std::vector<Output>* outputs, Manifest* manifest, std::string* error);
// Writes the outputs into the game folder after removing an earlier run's, and writes the manifest with each
// file's hash last.
bool WriteGame(const std::filesystem::path& game, const std::vector<Output>& outputs, Manifest manifest,
               std::string* error);
// The command line: "<sources-folder> <game-folder> [--plain]". Returns the exit code; messages go to the
// streams as "demodata: <what>". A folder made from the same recipe, sources and maker whose files are as
// they were written is left as it is ("demodata: <game-folder> is up to date").
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// The same with the files that stand for the maker given, instead of the running program's.
int Run(const std::vector<std::string>& arguments, const std::vector<std::filesystem::path>& makerFiles,
        std::ostream& out, std::ostream& err);

} // namespace Tools::DemoData
