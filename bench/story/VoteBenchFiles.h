// What both vote benchmarks set up: the running vote's pictures at sizes near the game's and a comment file
// of one block of 60 lines; and how many comment lines are on screen.
#pragma once

#include "bench/app/BenchGameApp.h"
#include "game/story/VoteCommentManager.h"

#include <span>
#include <string>

namespace CorvelBench {

struct BenchPicture {
    const char* name;
    int width, height;
};

// Cells of the grids side by side.
inline constexpr BenchPicture kVotePictures[] = {
    {"obj/o010_000.bmp", 400, 560},     {"obj/o012_000.bmp", 30, 24},
    {"obj/o012_001.bmp", 220, 440},     {"obj/o012_002.bmp", 3 * 130, 170},
    {"obj/o012_003.bmp", 12, 300},      {"obj/o012_004.bmp", 220, 440},
    {"obj/o012_005.bmp", 3 * 130, 170}, {"obj/o013_000.bmp", 7 * 60, 110},
    {"obj/o013_001.bmp", 9 * 60, 100},  {"obj/o013_002.bmp", 7 * 60, 100},
    {"obj/o013_003.bmp", 7 * 60, 100},  {"obj/o013_004.bmp", 6 * 60, 100},
    {"obj/o013_005.bmp", 8 * 60, 100},  {"obj/o013_006.bmp", 6 * 120, 180},
    {"obj/o013_007.bmp", 6 * 120, 180}, {"obj/o014_000.bmp", 10 * 90, 90},
    {"obj/o014_001.bmp", 12 * 90, 90},  {"obj/o014_002.bmp", 10 * 90, 90},
    {"obj/o008_001.bmp", 6 * 200, 560},
};

inline void WriteRampPictures(const CorvelTest::TempFolder& folder, std::span<const BenchPicture> pictures) {
    for (const BenchPicture& picture : pictures) {
        WriteRampPicture(folder, picture.name, picture.width, picture.height);
    }
}

// The pictures and "cfg/comment.txt".
inline void WriteVoteBenchFiles(const CorvelTest::TempFolder& folder) {
    constexpr int kCommentLines = 60;
    WriteRampPictures(folder, kVotePictures);
    std::string comments = "#p 0 1 1\n";
    for (int n = 0; n < kCommentLines; ++n) {
        comments += "comment_line_" + std::to_string(n) + "\n";
    }
    folder.Write("cfg/comment.txt", comments + "##\n");
}

inline int CommentsOnScreen(CVoteCommentManager& comments) {
    int count = 0;
    for (int n = 0; n < CVoteCommentManager::kSlots; ++n) {
        count += comments.GetSlot(n).comment.IsCreated() ? 1 : 0;
    }
    return count;
}

// One frame a round, then the comment lines on screen as a counter.
template <class Bench>
void RunVoteFrames(benchmark::State& state) {
    Bench bench;
    if (RunOnDevice(state, bench, [&] { bench.Frame(); })) {
        state.counters["comments"] = bench.CommentsOnScreen();
    }
}

} // namespace CorvelBench
