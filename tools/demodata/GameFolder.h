// The game folder the tool writes: its manifest, the check that it is the tool's own, and the files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

// The manifest's name in the game folder, and the folder in it where pak contents are gathered.
constexpr char kManifestName[] = "demodata.manifest";
constexpr char kStagingName[] = ".demodata-pak";

// Every file written ("file <path>", paks as the pak) and every picture cell's fill ("cell <picture>
// <index> <rrggbb>", cells numbered row by row from 0).
struct Manifest {
    struct Cell {
        std::string picture;
        int index = 0;
        uint32_t colour = 0;
    };
    std::vector<std::string> files;
    std::vector<Cell> cells;
};

std::string FormatManifest(const Manifest& manifest);
// False with the line that is wrong in *error.
bool ParseManifest(std::string_view text, Manifest* manifest, std::string* error);

// The folder may be written when it does not exist, is empty, or holds a manifest of an earlier run.
bool CheckGameFolder(const std::filesystem::path& folder, std::string* error);
// Removes what an earlier run wrote: the files its manifest lists (a listed path that is not plain and
// relative is left alone), the folders they leave empty, the pak gathering folder and the manifest.
bool RemoveEarlierOutput(const std::filesystem::path& folder, std::string* error);
// Writes bytes at a relative path below the folder, making the folders on the way.
bool WriteGameFile(const std::filesystem::path& folder, const std::string& relative, std::string_view bytes,
                   std::string* error);

} // namespace Tools::DemoData
