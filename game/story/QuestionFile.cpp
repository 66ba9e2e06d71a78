// The interrogation files' names and answer keys.
#include "game/story/QuestionFile.h"

#include "engine/base/auxiliary/StringHelpers.h"

using QuonGameSDK4th::Base::Auxiliary::FormatString;

namespace {

// Maps a level, heroine and rank to case figures, file names and keys, testing each heroine or
// level before it indexes a table. LoadQuestionFile must fill the reader before
// QuestionAnswerPanel asks it. Indices are 0-based here and 1-based in the files.
constexpr const char* kHeroineKeys[kQuestionHeroines] = {"Kelune", "Tovala", "Pesri"};

constexpr QuestionCase kCases[kQuestionLevels] = {{1, 26}, {2, 25}, {3, 23}, {4, 22}, {5, 19}};

} // namespace

QuestionCase QuestionCaseOf(int32_t level) {
    return IsQuestionLevel(level) ? kCases[level] : QuestionCase{0, 0};
}

std::string QuestionHeroineKey(int32_t h) {
    return IsQuestionHeroine(h) ? kHeroineKeys[h] : std::string();
}

void LoadQuestionFile(CScriptData& reader, int32_t level) {
    if (IsQuestionLevel(level)) {
        reader.Load(FormatString("cfg\\question_%02d.ini", level + 1));
    }
}

int32_t QuestionAnswerPanel(const CScriptData& reader, int32_t h, int32_t level, int r) {
    if (!IsQuestionHeroine(h) || !IsQuestionLevel(level)) {
        return 0;
    }
    // Heroine 1, level 2, rank 0 reads "TovalaLevel03Rank01AnsNum".
    return reader.GetInt(FormatString("%sLevel%02dRank%02dAnsNum", kHeroineKeys[h], level + 1, r + 1));
}
