// The interrogation files: which file holds a level's questions, the heroines' key prefixes in it, and the
// answer panel of a rank. The interrogation and the rank-up judgement read the answers through these alone.
#pragma once

#include "game/app/ScriptData.h"

#include <cstdint>
#include <string>

inline constexpr int32_t kQuestionLevels = 5;
inline constexpr int32_t kQuestionHeroines = 3;

inline constexpr bool IsQuestionLevel(int32_t level) {
    return level >= 0 && level < kQuestionLevels;
}
inline constexpr bool IsQuestionHeroine(int32_t h) {
    return h >= 0 && h < kQuestionHeroines;
}

// The case an interrogation is about, shown in the screens' headers.
struct QuestionCase {
    int32_t number;
    int32_t figure;
};
// The case of the level's interrogation (0 to 4); (0, 0) for any other.
QuestionCase QuestionCaseOf(int32_t level);

// "Kelune", "Tovala" or "Pesri" for the story's heroines 0 to 2; empty for any other.
std::string QuestionHeroineKey(int32_t h);

// Loads "cfg\question_01.ini" for level 0 up to "cfg\question_05.ini" for level 4 into the reader; another
// level loads nothing and leaves the reader as it was.
void LoadQuestionFile(CScriptData& reader, int32_t level);

// The panel (0-based) of the answer question of rank r (0-based) of heroine h at the level, as the file says;
// 0 when the key is absent or the heroine or level unknown.
int32_t QuestionAnswerPanel(const CScriptData& reader, int32_t h, int32_t level, int r);
