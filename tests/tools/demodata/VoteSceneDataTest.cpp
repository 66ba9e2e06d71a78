// The sample game's vote screen: "cfg\vote_base.ini" names for each vote a length the behaviour file's last
// line fits in, a heroine or two to elect and files that exist; every picture the screen loads is there in
// its grid, every sound decodes, and each result's chapter is in the chapter table.
#include "tests/tools/demodata/DemoGame.h"

#include "tests/support/TempFolder.h"

#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/ScriptData.h"
#include "game/story/VoteCommand.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Fills the format's one integer conversion with n, so "AllTime%02d" and 3 give "AllTime03". The
// buffer keeps at most 63 characters of the result.
std::string Key(const char* format, int n) {
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return key;
}

class VoteSceneDataTest : public CorvelTest::DemoGameTest {};

// Takes the file names from the ini instead of building them as VoteDataTest does, so a wrong
// entry there fails here even when the file itself is sound.
TEST_F(VoteSceneDataTest, EachVoteHasItsLengthItsElectedHeroinesAndFilesThatExist) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    CScriptData base;
    ASSERT_TRUE(base.Load("cfg\\vote_base.ini"));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::vector<VoteCommand> commands =
            ReadVoteCommands(base.GetString(Key("BehaviorFilename%02d", n)));
        // Stops the test before back() below, which is undefined on an empty vector.
        ASSERT_FALSE(commands.empty());
        // The last command stands for the latest frame only because the lines are in frame order,
        // which VoteDataTest checks. Equality passes: a last line at frame 900 needs a length of
        // 900 or more.
        EXPECT_GE(base.GetInt(Key("AllTime%02d", n)), commands.back().frame);
        const int elected = base.GetInt(Key("ElectedNum%02d", n));
        EXPECT_TRUE(elected >= 0 && elected <= 2);
        QuonGameSDK4th::Base::File::CScriptReader reader;
        // Only loading is checked here; the blocks and lines of the comment files are
        // VoteDataTest's.
        EXPECT_TRUE(reader.Load(base.GetString(Key("VoteComment%02d", n))));
    }
    // Vote 4 has a second elected heroine under a key of its own, outside the numbered pattern,
    // and she must differ from the first.
    const int second = base.GetInt("ElectedNum04_2");
    EXPECT_TRUE(second >= 0 && second <= 2);
    EXPECT_NE(second, base.GetInt("ElectedNum04"));
    for (const char* key : {"TovalaSCImage", "KeluneSCImage", "PesriSCImage"}) {
        ExpectPicture(base.GetString(key), 1);
    }
}

TEST_F(VoteSceneDataTest, ThePicturesAndSoundsOfTheScreenAreThere) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    const struct {
        const char* file;
        // Cells side by side. Pictures also listed in other tests carry the same count there, such
        // as o000_000 with 10 in QuestionDataTest and o008_001 with 6 in VoteDataTest, so a new
        // grid has to be changed in each.
        int cols;
    } pictures[] = {
        {"obj\\l000_003.bmp", 1},
        {"obj\\o000_002.bmp", 1},
        {"obj\\o000_001.bmp", 1},
        {"obj\\o000_000.bmp", 10},
        {"obj\\o003_000.bmp", 1},
        {"obj\\o006_000.bmp", 5},
        {"obj\\o005_000.bmp", 1},
        {"obj\\o002_000.bmp", 1},
        {"obj\\k000_000.bmp", 1},
        {"obj\\o001_000.bmp", 1},
        {"obj\\o200_000.bmp", 1},
        {"obj\\o007_000.bmp", 1},
        {"obj\\o005_001.bmp", 10},
        {"obj\\o007_001.bmp", 1},
        {"obj\\o007_003.bmp", 1},
        {"obj\\o004_000.bmp", 3},
        {"obj\\o008_000.bmp", 1},
        {"obj\\o008_001.bmp", 6},
        {"obj\\o009_000.bmp", 1},
        {"obj\\o009_001.bmp", 1},
        {"obj\\o009_002.bmp", 4},
        {"sc\\sc_001_001_000_000_005.bmp", 1},
        {"sc\\sc_000_001_000_000_005.bmp", 1},
        {"sc\\sc_002_001_000_000_005.bmp", 1},
    };
    for (const auto& picture : pictures) {
        ExpectPicture(picture.file, picture.cols);
    }
    // The table above gives only columns, so the five rows of these two are checked by height: 500
    // divides evenly, 502 leaves 2 and fails.
    for (const char* file : {"obj\\o001_000.bmp", "obj\\o200_000.bmp"}) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(file));
        EXPECT_EQ(image.GetSize().cy % 5, 0) << file;
    }
    for (const char* file :
         {"bgm\\bgm10.ogg", "se_vote\\se_887.ogg", "se_vote\\se_888.ogg", "se_vote\\se_end.ogg",
          "se_vote\\se_zarvo010.ogg", "voice\\tvl5_0014.ogg", "voice\\tvl5_0025.ogg", "voice\\kln5_0029.ogg",
          "voice\\kln5_0039.ogg", "voice\\psr5_0029.ogg", "voice\\psr5_0043.ogg"}) {
        ExpectSound(file);
    }
    // The chapter table is read straight after construction, with no load call. A chapter that is
    // listed but has no sections counts as absent.
    QuonGameSDK4th::GameLibrary::CGameData data;
    for (int chapter : {4000, 4100, 4200, 4300, 4400, 4010}) {
        const auto& chapters = data.GetChapters();
        EXPECT_TRUE(std::any_of(chapters.begin(), chapters.end(), [chapter](const auto& c) {
            return c.number == chapter && !c.sections.empty();
        })) << chapter;
    }
}

} // namespace
