// The pak maker's work: packing a folder or a file into a pak, a file into a bare payload, listing and
// extracting paks. Paths are host paths; names inside paks are Shift-JIS.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tools::PakMaker {

struct ListedEntry {
    std::string storedName; // Shift-JIS, as stored
    uint32_t offset = 0;
    uint32_t size = 0; // of the payload
};

struct FileToPack {
    std::filesystem::path relative; // below the folder the pak stands for
    std::string data;
};

// A directory pak of files held in memory, stored as PackFolder stores a folder's: in name order, under
// their relative paths with '\' separators. The payloads are packed on all cores.
bool BuildFolderPak(std::vector<FileToPack> files, std::string* pak, std::string* error);

// Every file below folder, in name order, stored under its path relative to folder with '\' separators.
bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& pak, std::string* error);
// One file; pak empty means the name the engine looks for beside the file.
bool PackFile(const std::filesystem::path& file, std::filesystem::path pak, std::string* error);
// One file as a bare payload, the form of a save file.
bool PackPayload(const std::filesystem::path& file, const std::filesystem::path& payload, std::string* error);

// The entries of either kind of pak.
bool ListPak(const std::filesystem::path& pak, std::vector<ListedEntry>* entries, std::string* error);
// Unpacks every entry below folder; a name that would leave the folder is refused.
bool ExtractPak(const std::filesystem::path& pak, const std::filesystem::path& folder, std::string* error);

// The command line of the tool: returns the exit code, messages go to the streams.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Tools::PakMaker
