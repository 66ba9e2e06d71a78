// The behaviour file of the vote: every command word with its arguments where the show reads them, codes and
// keywords carried over from the line before, comments and blank lines, and a missing file.
#include "game/story/VoteCommand.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected command, laid out so that a table row can be written as a brace list in field
// order. The integers and the speed are compared by value, and an argument the command word does
// not take is written as 0 or as an empty text.
struct Expected {
    int frame, heroine, code, a1, a2, a3, a4, a5, a6;
    float speed;
    const char* text1;
    const char* text2;
};

// The folder lives only inside this call. The file is parsed into the returned vector before the
// folder goes out of scope, so a test holds plain commands and no path.
std::vector<VoteCommand> Read(const std::string& text) {
    CorvelTest::TempFolder folder;
    folder.Write("behavior.txt", text);
    return ReadVoteCommands(folder.Windows("behavior.txt"));
}

void ExpectCommands(const std::vector<VoteCommand>& commands, const std::vector<Expected>& expected) {
    // The sizes must match before the loop indexes commands by the expected count. A failed ASSERT
    // leaves only this helper, so the calling test carries on after it.
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const VoteCommand& c = commands[i];
        const Expected& e = expected[i];
        // The number is the index among the parsed commands, counted from 0. Comments and blank
        // lines give no command, so it can differ from the line in the text.
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(c.frame, e.frame);
        EXPECT_EQ(c.heroine, e.heroine);
        EXPECT_EQ(c.code, e.code);
        EXPECT_EQ(c.a1, e.a1);
        EXPECT_EQ(c.a2, e.a2);
        EXPECT_EQ(c.a3, e.a3);
        EXPECT_EQ(c.a4, e.a4);
        EXPECT_EQ(c.a5, e.a5);
        EXPECT_EQ(c.a6, e.a6);
        EXPECT_FLOAT_EQ(c.speed, e.speed);
        EXPECT_EQ(c.text1, e.text1);
        EXPECT_EQ(c.text2, e.text2);
    }
}

TEST(VoteCommandTest, EveryCommandWordStoresItsArgumentsWhereTheShowReadsThem) {
    // Spaces, tabs and commas all separate fields, and a trailing // comment is dropped.
    const std::vector<VoteCommand> commands = Read("// the first vote\n"
                                                   "\n"
                                                   "0 TVL up_move L 2.5\n"
                                                   "10\tKLN\tdown_move\tM\n"
                                                   "20,PSR,fall_move,L\n"
                                                   "30 TVL coffin_swing 5 60 20\n"
                                                   "40 KLN coffin_shake S_R 3 30 // shaken\n"
                                                   "50 PSR face 4\n"
                                                   "60 TVL face_shake S_X 2 15\n"
                                                   "70 KLN message 7 LB S 10 -5 POP obj\\t.bmp voice\\v.ogg\n"
                                                   "80 PSR msg_shake 7 3 40\n"
                                                   "90 TVL comment 2\n"
                                                   "100 TVL com_stop 1\n"
                                                   "110 KLN se_shake se\\a.ogg LOOP 800\n"
                                                   "120 KLN se_stop\n"
                                                   "130 PSR end\n");
    // TVL, KLN and PSR become 0, 1 and 2; the words take codes 0 to 12 in the order listed, and
    // end takes 99. Arguments do not simply fill a1 onwards: "message 7 LB S 10 -5 POP" puts its
    // leading 7 in a6, while LB, S, 10, -5 and POP give a1 to a5 as 3, 1, 10, -5 and 1. For the
    // moves, L is 2 and M is 1 in a1, and the last number goes to speed, which stays 0 when left
    // out.
    ExpectCommands(commands, {
                                 {0, 0, 0, 2, 0, 0, 0, 0, 0, 2.5f, "", ""},
                                 {10, 1, 1, 1, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {20, 2, 2, 2, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {30, 0, 3, 5, 60, 20, 0, 0, 0, 0.0f, "", ""},
                                 {40, 1, 4, 1, 3, 30, 0, 0, 0, 0.0f, "", ""},
                                 {50, 2, 5, 4, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {60, 0, 6, 0, 2, 15, 0, 0, 0, 0.0f, "", ""},
                                 {70, 1, 7, 3, 1, 10, -5, 1, 7, 0.0f, "obj\\t.bmp", "voice\\v.ogg"},
                                 {80, 2, 8, 7, 3, 40, 0, 0, 0, 0.0f, "", ""},
                                 {90, 0, 9, 2, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {100, 0, 10, 1, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {110, 1, 11, 1, 800, 0, 0, 0, 0, 0.0f, "se\\a.ogg", ""},
                                 {120, 1, 12, 0, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {130, 2, 99, 0, 0, 0, 0, 0, 0, 0.0f, "", ""},
                             });
}

TEST(VoteCommandTest, UnknownCodesAndKeywordsKeepTheLineBefore) {
    const std::vector<VoteCommand> commands = Read("7 ZZZ jump Q 4\n"
                                                   "8 KLN up_move L 2\n"
                                                   "9 ABC wobble X 3\n"
                                                   "x PSR message 4 LB S 1 2 POP a b\n"
                                                   "11 PSR message 5 UP N 0 0 FLY c d\n"
                                                   "12 TVL se_shake s LOOP 1\n"
                                                   "13 TVL se_shake s TWICE 1\n");
    // Only unknown words inherit; numbers are read afresh. In "9 ABC wobble X 3" the heroine 1,
    // code 0 and size 2 come from the line before, but the speed becomes 3. The frame "x" reads as
    // 0, not as the earlier 9. UP and FLY keep 3 and 1 from the previous message, while the known
    // N sets a2 to 0. Arguments a command does not use return to 0, as a6 does between frames 11
    // and 12.
    ExpectCommands(commands, {
                                 // The first line has nothing to keep: heroine 0 and "end".
                                 {7, 0, 99, 0, 0, 0, 0, 0, 0, 0.0f, "", ""},
                                 {8, 1, 0, 2, 0, 0, 0, 0, 0, 2.0f, "", ""},
                                 {9, 1, 0, 2, 0, 0, 0, 0, 0, 3.0f, "", ""},
                                 {0, 2, 7, 3, 1, 1, 2, 1, 4, 0.0f, "a", "b"},
                                 {11, 2, 7, 3, 0, 0, 0, 1, 5, 0.0f, "c", "d"},
                                 {12, 0, 11, 1, 1, 0, 0, 0, 0, 0.0f, "s", ""},
                                 {13, 0, 11, 1, 1, 0, 0, 0, 0, 0.0f, "s", ""},
                             });
}

TEST(VoteCommandTest, NumbersBeyond32BitsReadAsTheNearestEndOfTheRange) {
    const std::vector<VoteCommand> commands =
        Read("4294967297 TVL coffin_swing 99999999999999999999 -4294967297 12x\n");
    // 4294967297 is 2^32 + 1, so a wrapping read would give 1 instead of the upper limit. The
    // twenty nines exceed 64 bits as well. "12x" keeps its leading digits. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int literal.
    ExpectCommands(commands, {{2147483647, 0, 3, 2147483647, -2147483647 - 1, 12, 0, 0, 0, 0.0f, "", ""}});
}

TEST(VoteCommandTest, AMissingFileGivesNoCommands) {
    // The folder exists but nothing is written into it, so only the file itself is absent.
    CorvelTest::TempFolder folder;
    EXPECT_TRUE(ReadVoteCommands(folder.Windows("none.txt")).empty());
}

} // namespace
