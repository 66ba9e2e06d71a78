// The mind-voice files' reader and the choice of lines.
#include "game/story/MindVoiceFile.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

#include <algorithm>

using QuonGameSDK4th::Base::Auxiliary::StringToInt;

namespace {

// Turns a mind-voice script into id-tagged blocks, then filters one block into the entries to
// play. Nothing is shared between the two steps except the vector of blocks, which the selection
// only reads, so one reading can serve many selections. Both give an empty vector when they find
// nothing.
constexpr int kFields = 10;

} // namespace

std::vector<MindVoiceBlock> ReadMindVoiceFile(const std::string& path) {
    std::vector<MindVoiceBlock> blocks;
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return blocks;
    }
    std::string fields[kFields];
    bool open = false;
    while (reader.ReadLine(fields, kFields)) {
        if (fields[0] == "#p") {
            blocks.push_back(MindVoiceBlock{StringToInt(fields[1]), {}});
            open = true;
        } else if (fields[0] == "##") {
            // Only the flag changes; the block stays last in the vector, so back() is valid
            // whenever open is true.
            open = false;
        } else if (open) {
            blocks.back().lines.push_back(
                MindVoiceLine{StringToInt(fields[0]), StringToInt(fields[1]), fields[2], fields[3]});
        }
    }
    return blocks;
}

std::vector<MindVoiceEntry> SelectMindVoiceLines(const std::vector<MindVoiceBlock>& blocks, int32_t heroine,
                                                 int32_t id, int32_t rank, bool interrogation) {
    std::vector<MindVoiceEntry> entries;
    const auto block =
        std::find_if(blocks.begin(), blocks.end(), [id](const MindVoiceBlock& b) { return b.id == id; });
    if (block == blocks.end()) {
        return entries;
    }
    for (const MindVoiceLine& line : block->lines) {
        const bool chosen = interrogation
                                ? (line.heroine == heroine && line.rank == rank) || line.heroine == 0
                                : line.heroine == heroine && line.heroine != 0;
        if (chosen) {
            // The size is taken before the push, so the third member counts chosen lines, not file
            // lines: if the second and fifth lines are chosen, they get 0 and 1.
            entries.push_back(MindVoiceEntry{line.picture, line.voice, static_cast<int32_t>(entries.size())});
        }
    }
    return entries;
}
