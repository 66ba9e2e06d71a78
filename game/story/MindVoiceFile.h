// The mind-voice files: "#p <id>" blocks of "heroine rank picture voice" lines up to "##", and the choice of
// a block's lines for a heroine.
#pragma once

#include "game/story/MindVoice.h"

#include <cstdint>
#include <string>
#include <vector>

struct MindVoiceLine {
    int32_t heroine = 0; // heroine index + 1; 0 for every heroine (the interrogation's set only)
    int32_t rank = 0;
    std::string picture;
    std::string voice;
};

struct MindVoiceBlock {
    int32_t id = 0;
    std::vector<MindVoiceLine> lines;
};

// The file's blocks in file order; none when it cannot be opened. Numbers read as "%d" reads them (0 when a
// field does not begin with one), a block without "##" runs to the end of the file, and a "#p" line inside a
// block ends it and opens the next. Lines outside blocks are skipped.
std::vector<MindVoiceBlock> ReadMindVoiceFile(const std::string& path);

// The lines of the first block with the id, in file order. The interrogation's set takes the heroine's lines
// of the rank and every heroine-0 line; the forecast's set takes the heroine's lines whatever their rank, and
// never a heroine-0 line.
std::vector<MindVoiceEntry> SelectMindVoiceLines(const std::vector<MindVoiceBlock>& blocks, int32_t heroine,
                                                 int32_t id, int32_t rank, bool interrogation);
