// The devil picture's fragment table against its invariants and lookups, and the heroines' parameter files
// written by the tests.
#include "game/story/DevilScPieces.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace CorvelTest {
namespace {

// Walks every heroine and stage through the lookup and gathers the picture numbers per heroine,
// then compares them with hand-kept totals. Adding or removing a fragment therefore means changing
// the heroine's row here and the sum at the end.
TEST(DevilScPiecesTest, TheTableHoldsEachHeroinesPicturesOnceWithinTheScreenBounds) {
    const auto table = DevilScPieceTable();
    // The key is heroine, then stage, so the entries of one pair stand side by side. The picture
    // number is left out of the key, so within a stage the numbers need not rise.
    ASSERT_TRUE(std::ranges::is_sorted(table, {},
                                       [](const DevilScPiece& p) { return std::pair(p.heroine, p.stage); }));
    struct Heroine {
        int total;
        int highest;
        std::set<int> unused;
    };
    // In each row the total is the highest number plus one, less the unused ones: 91 + 1 - 2 = 90,
    // 116 + 1 - 3 = 114, 132 + 1 - 6 = 127.
    const Heroine heroines[] = {
        {90, 91, {53, 70}},
        {114, 116, {87, 103, 107}},
        {127, 132, {82, 83, 103, 113, 124, 125}},
    };
    for (int h = 0; h < 3; ++h) {
        std::set<int> numbers;
        int total = 0;
        for (int stage = 0; stage < 16; ++stage) {
            const auto pieces = DevilScPieces(h, stage);
            EXPECT_LE(pieces.size(), 19u) << h << " " << stage;
            total += static_cast<int>(pieces.size());
            for (const DevilScPiece& piece : pieces) {
                // The set lives across all stages of one heroine, so a picture reused in another
                // stage fails too, while two heroines may share a number.
                EXPECT_TRUE(numbers.insert(piece.number).second) << h << " uses " << piece.number << " twice";
                EXPECT_GE(piece.x, 66);
                EXPECT_LE(piece.x, 491);
                EXPECT_GE(piece.y, 44);
                EXPECT_LE(piece.y, 711);
            }
        }
        EXPECT_EQ(total, heroines[h].total) << h;
        // Every number from 0 to the highest is used but the unused ones.
        for (int n = 0; n <= heroines[h].highest; ++n) {
            EXPECT_EQ(numbers.count(n) == 0, heroines[h].unused.count(n) == 1) << h << " number " << n;
        }
        // The loop above stops at the highest number, so a picture numbered beyond it shows up
        // only in this count.
        EXPECT_EQ(numbers.size() + heroines[h].unused.size(), static_cast<size_t>(heroines[h].highest + 1));
    }
    // Entries with a heroine outside 0..2 or a stage outside 0..15 are missed by the loops and
    // would show only as a table larger than 331.
    EXPECT_EQ(table.size(), 90u + 114u + 127u);
}

TEST(DevilScPiecesTest, LookupsByHeroineAndStage) {
    struct Case {
        int heroine;
        int stage;
        size_t count;
        DevilScPiece first;
    };
    for (const Case& c : {
             // Rows with a count of 0 leave the first piece empty, since it is not compared. The
             // last ones show that a stage or heroine out of range gives an empty result.
             Case{0, 0, 0, {}},
             Case{1, 0, 0, {}},
             Case{2, 0, 1, {2, 0, 0, 389, 410}},
             Case{0, 4, 4, {0, 4, 5, 393, 578}},
             Case{0, 13, 16, {0, 13, 69, 300, 58}},
             Case{0, 14, 19, {0, 14, 89, 240, 149}},
             Case{2, 14, 18, {2, 14, 112, 172, 175}},
             Case{1, 14, 10, {1, 14, 105, 395, 190}},
             Case{0, 15, 0, {}},
             Case{2, 16, 0, {}},
             Case{1, -1, 0, {}},
             Case{3, 1, 0, {}},
             Case{-1, 1, 0, {}},
         }) {
        const auto pieces = DevilScPieces(c.heroine, c.stage);
        ASSERT_EQ(pieces.size(), c.count) << c.heroine << " " << c.stage;
        if (c.count > 0) {
            EXPECT_EQ(pieces[0].heroine, c.heroine);
            EXPECT_EQ(pieces[0].stage, c.stage);
            EXPECT_EQ(pieces[0].number, c.first.number);
            EXPECT_EQ(pieces[0].x, c.first.x);
            EXPECT_EQ(pieces[0].y, c.first.y);
        }
    }
    // Kelune's stage 4 ends with the picture numbered out of order.
    EXPECT_EQ(DevilScPieces(0, 4)[3].number, 90);
    // The heroine is the digit after l10, and the number is padded to three digits, so 7 becomes
    // 007.
    EXPECT_EQ(DevilScPiecePicture(0, 90), "obj\\l100_090.bmp");
    EXPECT_EQ(DevilScPiecePicture(1, 7), "obj\\l101_007.bmp");
    EXPECT_EQ(DevilScPiecePicture(2, 132), "obj\\l102_132.bmp");
}

class DevilScParametersTest : public testing::Test {
protected:
    // The folder must be declared before m_Here, which is built from its path and is destroyed
    // before it.
    TempFolder m_Folder;
    CurrentFolder m_Here{m_Folder.Host()};
    CScriptData m_Reader;
};

TEST_F(DevilScParametersTest, TheEightyKeysOfTheStageNumberAbsentOnesZero) {
    EXPECT_STREQ(DevilScParameterFile(0), "cfg\\DSCont_K.ini");
    EXPECT_STREQ(DevilScParameterFile(1), "cfg\\DSCont_T.ini");
    EXPECT_STREQ(DevilScParameterFile(2), "cfg\\DSCont_P.ini");
    EXPECT_EQ(DevilScParameterFile(3), nullptr);
    EXPECT_EQ(DevilScParameterFile(-1), nullptr);

    // A key ends in the fragment number, counted from 01, and the stage number. Space, comma and
    // tab all part a key from its value.
    m_Folder.Write("cfg/DSCont_T.ini", "// stage 3 left\r\n"
                                       "XRote01_04 90\r\n"
                                       "YRote01_04,-45\r\n"
                                       "ZRote01_04\t360\r\n"
                                       "FallSpeed01_04 20\r\n"
                                       "FallSpeed02_04 0\r\n"
                                       "ZRote20_04 -7\r\n"
                                       "FallSpeed20_04 33\r\n"
                                       "FallSpeed01_03 99\r\n");
    LoadDevilScParameters(&m_Reader, 1);
    // The stage number in the keys is one above the stage index of the fragment table, so 4
    // belongs to index 3.
    const DevilScPieceParams params = ReadDevilScParameters(m_Reader, 4);
    EXPECT_EQ(params.xTurn[0], 90);
    EXPECT_EQ(params.yTurn[0], -45);
    EXPECT_EQ(params.zTurn[0], 360);
    EXPECT_EQ(params.fallTime[0], 20);
    EXPECT_EQ(params.fallTime[1], 0);
    EXPECT_EQ(params.zTurn[19], -7);
    EXPECT_EQ(params.fallTime[19], 33);
    // The OR is zero only if all four values are, negative ones included.
    for (int p = 2; p < 19; ++p) {
        EXPECT_EQ(params.xTurn[p] | params.yTurn[p] | params.zTurn[p] | params.fallTime[p], 0) << p;
    }
    // One load holds every stage's keys; the stage is picked on reading.
    EXPECT_EQ(ReadDevilScParameters(m_Reader, 3).fallTime[0], 99);

    // Another heroine's missing file empties the reader; one outside 0..2 keeps what it held.
    LoadDevilScParameters(&m_Reader, 7);
    EXPECT_EQ(ReadDevilScParameters(m_Reader, 4).xTurn[0], 90);
    LoadDevilScParameters(&m_Reader, 0);
    EXPECT_EQ(ReadDevilScParameters(m_Reader, 4).xTurn[0], 0);
}

} // namespace
} // namespace CorvelTest
