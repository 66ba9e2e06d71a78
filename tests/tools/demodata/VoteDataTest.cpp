// The sample game's live votes: every behaviour and comment file of demo/demodata.txt reads back through the
// vote's own readers with every command word and keyword in use, and everything they and the show load is
// there.
#include "tests/tools/demodata/DemoGame.h"

#include "tests/support/TempFolder.h"

#include "game/story/VoteCommand.h"
#include "game/story/VoteCommentManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr int kVotes = 5;

std::string VoteFile(const char* kind, int vote) {
    char name[40];
    std::snprintf(name, sizeof name, "cfg\\vote_%s%02d.txt", kind, vote);
    return name;
}

class VoteDataTest : public CorvelTest::DemoGameTest {};

// Each file uses every word and keyword, each move goes from a height it can leave (so none stays pending),
// every comment block the script asks for exists, and the files its message and se_shake lines name load.
TEST_F(VoteDataTest, BehaviourFilesUseEveryWordAndNameWhatExists) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    for (int vote = 1; vote <= kVotes; ++vote) {
        SCOPED_TRACE(vote);
        const std::vector<VoteCommand> commands = ReadVoteCommands(VoteFile("behavior", vote));
        ASSERT_FALSE(commands.empty());
        CVoteCommentManager comments;
        comments.Load(VoteFile("comment", vote));
        std::set<int32_t> codes, heroines, heights, shakes, positions, styles, appearances, repeats, blocks;
        int32_t height[3] = {0, 0, 0};
        int32_t lastFrame = 0;
        for (const VoteCommand& c : commands) {
            EXPECT_GE(c.frame, lastFrame) << "lines out of frame order";
            lastFrame = c.frame;
            codes.insert(c.code);
            heroines.insert(c.heroine);
            switch (c.code) {
            case VoteCommand::kUpMove:
            case VoteCommand::kDownMove:
            case VoteCommand::kFallMove: {
                heights.insert(c.a1);
                const bool up = c.code == VoteCommand::kUpMove;
                EXPECT_TRUE(up ? c.a1 < height[c.heroine] : c.a1 > height[c.heroine])
                    << "frame " << c.frame << ": a move that does nothing";
                EXPECT_TRUE(c.code == VoteCommand::kFallMove || c.speed != 0.0f) << "frame " << c.frame;
                height[c.heroine] = c.a1;
                break;
            }
            case VoteCommand::kCoffinShake:
            case VoteCommand::kFaceShake:
                shakes.insert(c.a1);
                break;
            case VoteCommand::kMessage:
                positions.insert(c.a1);
                styles.insert(c.a2);
                appearances.insert(c.a5);
                ExpectPicture(c.text1, 1);
                ExpectSound(c.text2);
                break;
            case VoteCommand::kSeShake:
                repeats.insert(c.a1);
                ExpectSound(c.text1);
                break;
            case VoteCommand::kComment:
                blocks.insert(c.a1);
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(codes, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}));
        EXPECT_EQ(heroines, (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(heights, (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(shakes, (std::set<int32_t>{0, 1}));
        EXPECT_EQ(positions, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(styles, (std::set<int32_t>{0, 1}));
        EXPECT_EQ(appearances, (std::set<int32_t>{0, 1}));
        EXPECT_EQ(repeats, (std::set<int32_t>{0, 1}));
        for (int32_t id : blocks) {
            EXPECT_TRUE(std::any_of(comments.GetBlocks().begin(), comments.GetBlocks().end(),
                                    [id](const VoteCommentBlock& b) { return b.id == id; }))
                << "block " << id;
        }
    }
}

// Block 0 runs before the script picks one, so it must be there; ids are unique, intervals in order, and a
// line is one field (a blank or comma would cut it short).
TEST_F(VoteDataTest, CommentFilesHoldBlockZeroAndWholeLines) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    for (int vote = 1; vote <= kVotes; ++vote) {
        SCOPED_TRACE(vote);
        CVoteCommentManager comments;
        comments.Load(VoteFile("comment", vote));
        const auto& blocks = comments.GetBlocks();
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks.front().id, 0);
        EXPECT_FALSE(comments.GetOrder().empty()) << "block 0 not prepared";
        std::set<int32_t> ids;
        for (const VoteCommentBlock& block : blocks) {
            EXPECT_TRUE(ids.insert(block.id).second) << "block " << block.id << " twice";
            EXPECT_GT(block.minimum, 0);
            EXPECT_LE(block.minimum, block.maximum);
            EXPECT_GE(block.lines.size(), 3u);
            for (const VoteCommentLine& line : block.lines) {
                EXPECT_FALSE(line.text.empty());
                EXPECT_EQ(line.text.find_first_of(" \t,"), std::string::npos) << line.text;
            }
        }
    }
}

// Every picture the show loads, with the grid it cuts it by, and its sounds.
TEST_F(VoteDataTest, ThePicturesAndSoundsOfTheShowLoad) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    const std::pair<const char*, int> pictures[] = {
        {"obj\\o010_000.bmp", 1},  {"obj\\o012_000.bmp", 1},  {"obj\\o012_001.bmp", 1},
        {"obj\\o012_002.bmp", 3},  {"obj\\o012_003.bmp", 1},  {"obj\\o012_004.bmp", 1},
        {"obj\\o012_005.bmp", 3},  {"obj\\o013_000.bmp", 7},  {"obj\\o013_001.bmp", 9},
        {"obj\\o013_002.bmp", 7},  {"obj\\o013_003.bmp", 7},  {"obj\\o013_004.bmp", 6},
        {"obj\\o013_005.bmp", 8},  {"obj\\o013_006.bmp", 6},  {"obj\\o013_007.bmp", 6},
        {"obj\\o014_000.bmp", 10}, {"obj\\o014_001.bmp", 12}, {"obj\\o014_002.bmp", 10},
        {"obj\\o014_003.bmp", 6},  {"obj\\o014_004.bmp", 6},  {"obj\\o014_005.bmp", 6},
        {"obj\\o014_006.bmp", 6},  {"obj\\o014_007.bmp", 6},  {"obj\\o014_008.bmp", 6},
        {"obj\\o008_001.bmp", 6},
    };
    for (const auto& [file, cols] : pictures) {
        ExpectPicture(file, cols);
    }
    for (const char* file : {"sys\\se_zarvo001.ogg", "se\\se_zarvo_votelimit.ogg", "se\\se_zarvo005.ogg",
                             "se_vote\\se_664.ogg", "se_vote\\se_663b.ogg", "se_vote\\se_zarvo009.ogg"}) {
        ExpectSound(file);
    }
}

} // namespace
