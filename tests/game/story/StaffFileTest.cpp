// The staff file read as a thread: posts in order with their rows, headers or bodies cut by the end of the
// file, a word other than the four repeating the line before, more than three body lines, lines outside
// posts, and a missing file.
#include "game/story/StaffFile.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using Lines = std::vector<std::pair<std::string, int32_t>>;

// A post's height in rows is 1 for the headers, 1 for each text or link and 7 for each picture: a
// text, a link and a picture make 1 + 1 + 1 + 7 = 10.
struct ExpectedPost {
    std::string header1, header2, header3;
    Lines lines;
    int32_t rows;
};

// One staff file with the posts it should give. The picture count covers kept lines only, so a
// picture past the third line of a post does not add to it.
struct StaffCase {
    const char* name;
    std::string file;
    std::vector<ExpectedPost> posts;
    int pictures;
};

// Turns the body lines into plain pairs of text and kind, which can be compared whole with the
// expected list. Kind 0 is text, 1 a link and 2 a picture.
Lines LinesOf(const BBSPost& post) {
    Lines lines;
    for (const BBSPostLine& line : post.lines) {
        lines.emplace_back(line.text, line.kind);
    }
    return lines;
}

TEST(StaffFileTest, PostsAreReadAsTheThreadShowsThem) {
    // Only the first word of a header line is kept, as "1 Name" becomes "1". A repeated picture
    // line counts fully: the fourth case has 1 + 1 + 7 + 7 = 16 rows and two pictures.
    const std::vector<StaffCase> cases = {
        {"two whole posts, lines outside ignored",
         "// the thread\nnoise here\n#thread\n1 Name\nid:abc\n2026/12/15\nmsg Hello\nlink Link\nimg "
         "obj\\a.bmp\n"
         "##\nstray line\n#thread\nB1\nB2\nB3\n##\n",
         {{"1", "id:abc", "2026/12/15", {{"Hello", 0}, {"Link", 1}, {"obj\\a.bmp", 2}}, 10},
          {"B1", "B2", "B3", {}, 1}},
         1},
        {"headers cut by the end of the file drop the post",
         "#thread\nA1\nA2\nA3\nmsg x\n##\n#thread\nB1\nB2\n",
         {{"A1", "A2", "A3", {{"x", 0}}, 2}},
         0},
        {"a body cut by the end of the file keeps what was read",
         "#thread\nA1\nA2\nA3\nimg p.bmp\nmsg y\n",
         {{"A1", "A2", "A3", {{"p.bmp", 2}, {"y", 0}}, 9}},
         1},
        {"another word repeats the line before, or is an empty line first",
         "#thread\nA1\nA2\nA3\ntext first\nimg p.bmp\nwhat ever\n##\n",
         {{"A1", "A2", "A3", {{"", 0}, {"p.bmp", 2}, {"p.bmp", 2}}, 16}},
         2},
        {"more than three body lines keep the first three",
         "#thread\nA1\nA2\nA3\nmsg a\nmsg b\nlink c\nimg d.bmp\nmsg e\n##\n#thread\nB1\nB2\nB3\nmsg f\n##\n",
         {{"A1", "A2", "A3", {{"a", 0}, {"b", 0}, {"c", 1}}, 4}, {"B1", "B2", "B3", {{"f", 0}}, 2}},
         0},
        {"an empty file", "", {}, 0},
    };
    for (const StaffCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("staff.ini", c.file);
        // The list starts with a stale post, so the empty file's case also proves that reading
        // replaces the contents instead of adding to them.
        std::vector<BBSPost> posts(1);
        LogCapture log;
        // An empty file still counts as read. Only a file that cannot be opened gives false.
        ASSERT_TRUE(ReadStaffFile(folder.Windows("staff.ini"), &posts));
        // Has to stop the test on a mismatch, as the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(posts.size(), c.posts.size());
        for (size_t i = 0; i < posts.size(); ++i) {
            EXPECT_EQ(posts[i].header1, c.posts[i].header1);
            EXPECT_EQ(posts[i].header2, c.posts[i].header2);
            EXPECT_EQ(posts[i].header3, c.posts[i].header3);
            EXPECT_EQ(LinesOf(posts[i]), c.posts[i].lines);
            EXPECT_EQ(posts[i].rows, c.posts[i].rows);
        }
        EXPECT_EQ(CountStaffPictures(posts), c.pictures);
    }
}

TEST(StaffFileTest, TheLinesPastTheThirdAreLoggedOncePerPost) {
    TempFolder folder;
    // The first post has five body lines, two too many, and the second has one. A single message
    // is expected, naming the post by its first header.
    folder.Write("staff.ini", "#thread\nLong\nA2\nA3\nmsg a\nmsg b\nmsg c\nmsg d\nmsg e\n##\n"
                              "#thread\nShort\nB2\nB3\nmsg a\n##\n");
    std::vector<BBSPost> posts;
    LogCapture log;
    ASSERT_TRUE(ReadStaffFile(folder.Windows("staff.ini"), &posts));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"Long\" has more than 3 lines"), std::string::npos) << log.Lines()[0];
}

TEST(StaffFileTest, AMissingFileGivesAnEmptyList) {
    TempFolder folder;
    std::vector<BBSPost> posts(2);
    // A missing file also empties the list, so a caller that ignores the result is left with no
    // stale posts.
    EXPECT_FALSE(ReadStaffFile(folder.Windows("none.ini"), &posts));
    EXPECT_TRUE(posts.empty());
}

} // namespace
} // namespace CorvelTest
