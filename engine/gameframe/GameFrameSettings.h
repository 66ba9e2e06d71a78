// The script frame's start-up settings from "cfg\init.ini": the entry-point and title scripts, the save
// thumbnail size and the phase window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

struct GameFrameSettings {
    static constexpr int kPhaseWinNameCount = 200;

    std::string entryPointFile;
    std::string entryPointFunction;
    std::string titleFile;
    std::string titleFunction;
    // Below 1 when absent: no thumbnail is taken then.
    int32_t saveSmallImageWidth = 0;
    int32_t saveSmallImageHeight = 0;
    int32_t phaseWinX = 0;
    int32_t phaseWinY = 0;
    std::vector<std::string> phaseWinNames = std::vector<std::string>(kPhaseWinNameCount);

    // Reads the file over the values held: keys in any order, a later line winning; keys not in the file
    // keep their values. A "#PhaseWinFilename" block stores its first 200 names and logs the rest; a block
    // never closed by "##" ends with the file. False, with nothing changed, when the file cannot be read.
    bool Load(const std::string& path);
    // Empty outside 0 .. 199.
    std::string GetPhaseWinName(int index) const;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
