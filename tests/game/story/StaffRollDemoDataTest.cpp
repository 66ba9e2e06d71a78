// The sample game's staff roll: its first staff file, made by the recipe, reads as a thread whose posts all
// show, with their pictures and the roll's own pictures and music in the game folder.
#include "game/story/StaffFile.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tools/demodata/Runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

TEST(StaffRollDemoDataTest, TheFirstStaffFileIsAThreadOfShortPostsWithItsPictures) {
    TempFolder folder;
    std::ostringstream out, err;
    ASSERT_EQ(Tools::DemoData::Run({CORVEL_DEMO_DIR, (folder.Host() / "game").string(), "--plain"}, out, err),
              0)
        << err.str();
    const std::filesystem::path game = folder.Host() / "game";
    std::vector<BBSPost> posts;
    LogCapture log;
    ASSERT_TRUE(ReadStaffFile(folder.Windows("game\\cfg\\staff1.ini"), &posts));
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_GE(posts.size(), 3u);
    EXPECT_GE(CountStaffPictures(posts), 1);
    for (const BBSPost& post : posts) {
        // Each fits below the thread's top with room for the next.
        EXPECT_LE(post.rows, 10) << post.header1;
        for (const BBSPostLine& line : post.lines) {
            if (line.kind == BBSPostLine::kPicture) {
                std::string host = line.text;
                std::replace(host.begin(), host.end(), '\\', '/');
                EXPECT_TRUE(std::filesystem::exists(game / host)) << line.text;
            }
        }
    }
    for (int n = 0; n < 11; ++n) {
        EXPECT_TRUE(std::filesystem::exists(
            game / QuonGameSDK4th::Base::Auxiliary::FormatString("obj/s001_%03d.bmp", n)))
            << n;
    }
    for (const char* name :
         {"obj/s000_000.bmp", "obj/s000_001.bmp", "obj/s000_002.bmp", "obj/k000_000.bmp", "bgm/bgm11.ogg"}) {
        EXPECT_TRUE(std::filesystem::exists(game / name)) << name;
    }
}

} // namespace
} // namespace CorvelTest
