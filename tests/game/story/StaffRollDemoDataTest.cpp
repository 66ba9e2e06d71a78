// The sample game's staff roll: its first staff file, made by the recipe, reads as a thread whose posts all
// show, with their pictures and the roll's own pictures and music in the game folder.
#include "game/story/StaffFile.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/File.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/demodata/DemoGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvelTest {
namespace {

// Found as the game finds it, loose or in its pak.
bool InGame(const std::string& path) {
    QuonGameSDK4th::Base::File::CFile file;
    return file.Load(path) == 1;
}

TEST(StaffRollDemoDataTest, TheFirstStaffFileIsAThreadOfShortPostsWithItsPictures) {
    CurrentFolder game(DemoGame());
    std::vector<BBSPost> posts;
    LogCapture log;
    ASSERT_TRUE(ReadStaffFile("cfg\\staff1.ini", &posts));
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_GE(posts.size(), 3u);
    EXPECT_GE(CountStaffPictures(posts), 1);
    for (const BBSPost& post : posts) {
        // Each fits below the thread's top with room for the next.
        EXPECT_LE(post.rows, 10) << post.header1;
        for (const BBSPostLine& line : post.lines) {
            if (line.kind == BBSPostLine::kPicture) {
                EXPECT_TRUE(InGame(line.text)) << line.text;
            }
        }
    }
    for (int n = 0; n < 11; ++n) {
        EXPECT_TRUE(InGame(QuonGameSDK4th::Base::Auxiliary::FormatString("obj\\s001_%03d.bmp", n))) << n;
    }
    for (const char* name : {"obj\\s000_000.bmp", "obj\\s000_001.bmp", "obj\\s000_002.bmp",
                             "obj\\k000_000.bmp", "bgm\\bgm11.ogg"}) {
        EXPECT_TRUE(InGame(name)) << name;
    }
}

} // namespace
} // namespace CorvelTest
