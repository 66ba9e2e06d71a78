// Reading the script frame's start-up settings.
#include "engine/gameframe/GameFrameSettings.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Each line is split into a key and a value, and the key picks the member to fill. A key that
// matches no branch is passed over, and a missing number keeps the value held before.
bool GameFrameSettings::Load(const std::string& path) {
    Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[2];
    while (reader.ReadLine(fields, 2)) {
        // This is a reference into the array that the block loop below refills, so after that loop
        // it no longer holds the key of this line.
        const std::string& key = fields[0];
        if (key == "EntryPointScriptFilename") {
            entryPointFile = fields[1];
            // The file names just the script; its function is set along with it, so both stay
            // empty when the key is absent.
            entryPointFunction = "scene";
        } else if (key == "TitleSceneScriptFilename") {
            titleFile = fields[1];
            titleFunction = "scene";
        } else if (key == "SaveSmallImageSizeW") {
            saveSmallImageWidth = Base::Auxiliary::StringToInt(fields[1]);
        } else if (key == "SaveSmallImageSizeH") {
            saveSmallImageHeight = Base::Auxiliary::StringToInt(fields[1]);
        } else if (key == "PhaseWinPosX") {
            phaseWinX = Base::Auxiliary::StringToInt(fields[1]);
        } else if (key == "PhaseWinPosY") {
            phaseWinY = Base::Auxiliary::StringToInt(fields[1]);
        } else if (key == "#PhaseWinFilename") {
            int index = 0;
            int dropped = 0;
            // The block is read from the same reader, so its lines never reach the key tests
            // above, even if one reads like a key.
            while (reader.ReadLine(fields, 2) && fields[0] != "##") {
                // Counting starts at 0 for each block, so a second block overwrites the first from
                // the front. With 203 names, 200 are stored and 3 are counted as dropped.
                if (index < kPhaseWinNameCount) {
                    phaseWinNames[static_cast<size_t>(index++)] = fields[0];
                } else {
                    ++dropped;
                }
            }
            if (dropped > 0) {
                Base::Auxiliary::ErrorPrint(
                    "%s: #PhaseWinFilename holds %d names past the first %d; they are ignored", path.c_str(),
                    dropped, kPhaseWinNameCount);
            }
        }
    }
    return true;
}

std::string GameFrameSettings::GetPhaseWinName(int index) const {
    return index >= 0 && index < kPhaseWinNameCount ? phaseWinNames[static_cast<size_t>(index)]
                                                    : std::string();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
