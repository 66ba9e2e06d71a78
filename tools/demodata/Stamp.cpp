// The stamp: each input's hash on a line of its own, and the hash of those lines.
#include "tools/demodata/Stamp.h"

#include "tools/demodata/GameFolder.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

namespace Tools::DemoData {

namespace fs = std::filesystem;

// Reduces the inputs of a game folder to one 16-digit string, so that comparing two strings tells
// whether any of them changed. InputStamp writes a text with a line for the recipe, one for each
// source that a Text, Copy or Talk line reads and one for each maker file, each carrying that
// input's ContentHash, and then hashes the text itself. LoadedProgramFiles lists the files mapped
// into the running process.
std::string ContentHash(std::string_view bytes) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64,
                  static_cast<uint64_t>(std::hash<std::string_view>{}(bytes)));
    return text;
}

std::vector<fs::path> LoadedProgramFiles() {
    // Every mapping of a file names it after the address, rights, offset, device and inode.
    std::ifstream maps("/proc/self/maps");
    // A library usually has several mappings, one line each. The set keeps its path once and
    // sorted, so the list does not depend on the order of the mappings.
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        if (path != std::string::npos) {
            files.insert(line.substr(path));
        }
    }
    return {files.begin(), files.end()};
}

std::string InputStamp(const fs::path& sources, std::string_view recipeText,
                       const std::vector<RecipeLine>& recipe, bool plain,
                       const std::vector<fs::path>& makerFiles) {
    std::string inputs = std::string("recipe ") + ContentHash(recipeText) + (plain ? " plain\n" : " paks\n");
    std::string bytes;
    for (const RecipeLine& line : recipe) {
        if (line.kind == Kind::Text || line.kind == Kind::Copy || line.kind == Kind::Talk) {
            if (!ReadWholeFile(sources / line.source, &bytes)) {
                return "";
            }
            inputs += "source " + line.source + " " + ContentHash(bytes) + "\n";
        }
    }
    for (const fs::path& file : makerFiles) {
        if (!ReadWholeFile(file, &bytes)) {
            return "";
        }
        inputs += "maker " + file.string() + " " + ContentHash(bytes) + "\n";
    }
    return ContentHash(inputs);
}

} // namespace Tools::DemoData
