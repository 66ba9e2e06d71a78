// The game folder the tool writes: its manifest, the check that it is the tool's own, and the files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DemoData {

// The manifest's name in the game folder.
constexpr char kManifestName[] = "demodata.manifest";

// What the folder was made from ("made <stamp>"), every file written ("file <path> <hash>", paks as the pak,
// the hash of the bytes written) and every picture cell's fill ("cell <picture> <index> <rrggbb>", cells
// numbered row by row from 0).
struct Manifest {
    struct Cell {
        std::string picture;
        int index = 0;
        uint32_t colour = 0;
    };
    std::string made;
    std::vector<std::string> files;
    std::map<std::string, std::string> hashes; // by file; a file without one was never checked
    std::vector<Cell> cells;
};

std::string FormatManifest(const Manifest& manifest);
// False with the line that is wrong in *error.
bool ParseManifest(std::string_view text, Manifest* manifest, std::string* error);

// A file's bytes; false when it is not a regular file or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes);

// The folder may be written when it does not exist, is empty, or holds a manifest of an earlier run.
bool CheckGameFolder(const std::filesystem::path& folder, std::string* error);
// True when the folder's manifest says it was made from stamp and every file it lists still holds the bytes
// it was written with.
bool IsUpToDate(const std::filesystem::path& folder, const std::string& stamp);
// Removes what an earlier run wrote: the files its manifest lists (a listed path that is not plain and
// relative is left alone), the folders they leave empty, and the manifest.
bool RemoveEarlierOutput(const std::filesystem::path& folder, std::string* error);
// Writes bytes at a relative path below the folder, making the folders on the way.
bool WriteGameFile(const std::filesystem::path& folder, const std::string& relative, std::string_view bytes,
                   std::string* error);

} // namespace Tools::DemoData
