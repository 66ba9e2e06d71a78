// The commands of a vote behaviour file: one timed order to one heroine's group a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VoteCommand {
    enum Code : int32_t {
        kUpMove = 0,
        kDownMove = 1,
        kFallMove = 2,
        kCoffinSwing = 3,
        kCoffinShake = 4,
        kFace = 5,
        kFaceShake = 6,
        kMessage = 7,
        kMsgShake = 8,
        kComment = 9,
        kComStop = 10,
        kSeShake = 11,
        kSeStop = 12,
        kEnd = 99,
    };

    int32_t frame = 0;
    int32_t heroine = 0;
    int32_t code = kEnd;
    int32_t a1 = 0;
    int32_t a2 = 0;
    int32_t a3 = 0;
    int32_t a4 = 0;
    int32_t a5 = 0;
    int32_t a6 = 0;
    float speed = 0.0f;
    std::string text1;
    std::string text2;
};

// Every line in file order. A heroine code, command word or keyword the tables do not know keeps the value
// of the line before (heroine 0, "end" and 0 on the first line). A missing file gives an empty list.
std::vector<VoteCommand> ReadVoteCommands(const std::string& path);
