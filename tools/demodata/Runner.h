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

// Every file of the recipe made in memory, in recipe order (a picture's ".alp" after it), and the manifest of
// what the folder will hold: paks as the pak unless plain. False with "<file>:<line>: <reason>" in *error
// for a source that is missing or wrong.
bool MakeOutputs(const std::filesystem::path& sources, const std::vector<RecipeLine>& recipe, bool plain,
                 std::vector<Output>* outputs, Manifest* manifest, std::string* error);

// Writes the outputs into the game folder after removing an earlier run's, packs the pak folders unless
// plain, and writes the manifest last.
bool WriteGame(const std::filesystem::path& game, const std::vector<RecipeLine>& recipe, bool plain,
               const std::vector<Output>& outputs, const Manifest& manifest, std::string* error);

// The command line: "<sources-folder> <game-folder> [--plain]". Returns the exit code; messages go to the
// streams as "demodata: <what>".
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Tools::DemoData
