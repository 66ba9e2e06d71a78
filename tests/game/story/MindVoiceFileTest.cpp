// The mind-voice files read through CMindVoice::Load: the interrogation's set by heroine and rank with the
// lines for every heroine, the forecast's by heroine alone, the first of two blocks with one id, a block cut
// by the end of the file or by the next "#p", numbers that are not decimal, and a missing file.
#include "game/story/MindVoice.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvelTest {
namespace {

const std::string kFile = "// level 3, then level 1, then level 3 again (never read)\n"
                          "2 1 outside.bmp outside.ogg\n"
                          "#p 3\n"
                          "2 1 a.bmp a.ogg\n"
                          "2 0 b.bmp b.ogg\n"
                          "0 7 c.bmp c.ogg\n"
                          "1 1 d.bmp d.ogg\n"
                          "2,1,e.bmp,e.ogg,ignored\n"
                          "3 1 f.bmp\n"
                          "##\n"
                          "#p 1\n"
                          "2 1 g.bmp g.ogg\n"
                          "##\n"
                          "#p 3\n"
                          "2 1 h.bmp h.ogg\n"
                          "##\n";

struct LoadCase {
    const char* name;
    std::string file;
    int32_t heroine, id, rank, set;
    std::vector<std::string> pictures;
};

TEST(MindVoiceFileTest, LoadTakesTheLinesOfTheHeroineInTheFirstBlockOfTheId) {
    const LoadCase cases[] = {
        {"interrogation: her rank and every heroine", kFile, 2, 3, 1, 0, {"a.bmp", "c.bmp", "e.bmp"}},
        {"interrogation: another rank", kFile, 2, 3, 0, 0, {"b.bmp", "c.bmp"}},
        {"interrogation: another block", kFile, 2, 1, 1, 0, {"g.bmp"}},
        {"interrogation: no such block", kFile, 2, 4, 1, 0, {}},
        {"forecast: her lines at any rank, none for every heroine",
         kFile,
         2,
         3,
         0,
         1,
         {"a.bmp", "b.bmp", "e.bmp"}},
        {"forecast: no heroine", kFile, 0, 3, 0, 1, {}},
        {"forecast: a line without a voice", kFile, 3, 3, 0, 1, {"f.bmp"}},
        {"without \"##\" to the end", "#p 0\n1 0 a.bmp\n\n1 0 b.bmp\n", 1, 0, 0, 0, {"a.bmp", "b.bmp"}},
        {"\"#p\" inside ends the block", "#p 0\n1 0 a.bmp\n#p 1\n1 0 b.bmp\n", 1, 0, 0, 1, {"a.bmp"}},
        {"\"#p\" inside opens the next", "#p 0\n1 0 a.bmp\n#p 1\n1 0 b.bmp\n", 1, 1, 0, 1, {"b.bmp"}},
        {"no id reads 0", "#p\n1 0 a.bmp\n##\n", 1, 0, 0, 0, {"a.bmp"}},
        {"numbers as \"%d\" reads them",
         "#p 2x\nx 9 a.bmp\n1z +4 b.bmp\n0x1 0 c.bmp\n##\n",
         1,
         2,
         4,
         0,
         {"a.bmp", "b.bmp", "c.bmp"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write(c.set == 0 ? "cfg/mind_syu.ini" : "cfg/mind.ini", c.file);
        CurrentFolder current(folder.Host());
        CMindVoice voice;
        voice.Load(c.heroine, c.id, c.rank, c.set);
        std::vector<std::string> pictures;
        for (const MindVoiceEntry& entry : voice.GetEntries()) {
            pictures.push_back(entry.picture);
            EXPECT_EQ(entry.key, static_cast<int32_t>(pictures.size()) - 1);
        }
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(voice.GetEntryCount(), static_cast<int32_t>(c.pictures.size()));
        EXPECT_EQ(voice.GetOrder().size(), c.pictures.size());
        EXPECT_EQ(voice.GetTimer().GetSteps(), 20);
    }
}

TEST(MindVoiceFileTest, EachLineKeepsItsVoiceAndAMissingFileGivesNoLines) {
    TempFolder folder;
    folder.Write("cfg/mind_syu.ini", kFile);
    CurrentFolder current(folder.Host());
    CMindVoice voice;
    voice.Load(2, 3, 1, 0);
    ASSERT_EQ(voice.GetEntries().size(), 3u);
    EXPECT_EQ(voice.GetEntries()[1].voice, "c.ogg");
    // The forecast's file is not there: the lines loaded before are replaced by none.
    voice.Load(2, 3, 1, 1);
    EXPECT_TRUE(voice.GetEntries().empty());
    EXPECT_EQ(voice.GetEntryCount(), 0);
    EXPECT_TRUE(voice.GetOrder().empty());
}

} // namespace
} // namespace CorvelTest
