// The two ways the story numbers its heroines. The interrogation, the devil picture, the rank-up, the mind
// voices and the per-heroine scenario values use the story's order; the vote screen, its behaviour files and
// the forecast's prediction use the vote's order. Convert through these, never by bare index.
#pragma once

#include <cstdint>

enum class StoryHeroine : int32_t { kKelune = 0, kTovala = 1, kPesri = 2 };
enum class VoteHeroine : int32_t { kTovala = 0, kKelune = 1, kPesri = 2 };

constexpr StoryHeroine ToStoryHeroine(VoteHeroine h) {
    switch (h) {
    case VoteHeroine::kTovala:
        return StoryHeroine::kTovala;
    case VoteHeroine::kKelune:
        return StoryHeroine::kKelune;
    default:
        return StoryHeroine::kPesri;
    }
}

constexpr VoteHeroine ToVoteHeroine(StoryHeroine h) {
    switch (h) {
    case StoryHeroine::kTovala:
        return VoteHeroine::kTovala;
    case StoryHeroine::kKelune:
        return VoteHeroine::kKelune;
    default:
        return VoteHeroine::kPesri;
    }
}
