// Making payloads and pak files in the layouts the readers take; the pak maker and the tests build with
// these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QuonGameSDK4th::Base::File {

struct PakSourceFile {
    std::string storedName; // Shift-JIS; a path relative to the pak's folder, '\' or '/' between folders
    std::string data;
};

// The bytes packed as one payload; false for empty data (which has no payload) or when packing fails.
bool BuildPayload(std::string_view data, std::string* payload);

// A directory pak of the files in the given order, the directory first and the payloads after it. False
// when a name is empty or too long for the layout, or a file cannot be packed.
bool BuildDirectoryPak(const std::vector<PakSourceFile>& files, std::string* pak);

// The same pak from payloads packed already (BuildPayload), so that a caller can pack them side by side;
// data holds each file's payload. False when a name cannot be stored or the offsets pass 32 bits.
bool AssembleDirectoryPak(const std::vector<PakSourceFile>& payloads, std::string* pak);

// A single-file pak; the stored name must be the file's name without any folder.
bool BuildSingleFilePak(const PakSourceFile& file, std::string* pak);

} // namespace QuonGameSDK4th::Base::File
