// Settings and progress: defaults, "cfg.sav" with its six blocks, packs, listeners, sound factors, window
// types, the four tables, the one-time import of a trial edition's saves, and saves cut off at any step.
#include "engine/gamelibrary/talk/ConfigData.h"

#include "engine/base/appframe/AppInitializer.h"
#include "engine/base/file/Archive.h"
#include "platform/window/Constants.h"
#include "tests/engine/gamelibrary/talk/TalkFolders.h"
#include "tests/support/DiskStepFault.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::File::CArchive;
using CorvelTest::TalkFolders;

// A packed stream of a CConfigData as written, for placing where a test wants it.
std::string PackedConfig(CConfigData& config) {
    // The archive is in storing mode, so Serialize writes into it. The file's raw bytes are read
    // back while scratch still exists.
    CorvelTest::TempFolder scratch;
    CArchive archive(true);
    config.Serialize(archive);
    EXPECT_TRUE(archive.Save(scratch.Windows("cfg.sav")));
    return scratch.Read("cfg.sav");
}

TEST(ConfigData, DefaultsAreTheTableAndEverythingElseZero) {
    TalkFolders folders;
    CConfigData config;
    EXPECT_EQ(config.GetConfigData(4), 0); // no defaults before Initialize or Load
    // Set beforehand so that Initialize is seen to clear the progress as well as to fill in the
    // settings.
    config.SetGlobalData(9, 5);
    config.SetGlobalString(3, "x");
    config.Initialize();
    std::map<int, int> expected = {
        {1, 1},  {2, 1},  {4, 50},   {5, 50},  {6, 100}, {7, 1},   {9, 100}, {10, 1},  {11, 1},  {12, 2},
        {13, 1}, {19, 1}, {20, 100}, {21, 60}, {22, 60}, {23, 60}, {24, 80}, {25, 80}, {26, 60}, {30, 1},
        {31, 1}, {32, 1}, {33, 1},   {34, 1},  {35, 1},  {36, 1},  {42, 1},  {43, 1},  {50, -1}, {55, 1},
    };
    for (int voice = 100; voice <= 199; ++voice) {
        expected[voice] = 1;
    }
    for (int index = 0; index < CConfigData::kConfigCount; ++index) {
        // count is asked first because operator[] would add each missing index to the map.
        EXPECT_EQ(config.GetConfigData(index), expected.count(index) ? expected[index] : 0) << index;
    }
    EXPECT_EQ(config.GetGlobalData(9), 0);
    EXPECT_EQ(config.GetGlobalString(3), "");

    // Outside the blocks: reads give nothing, writes go nowhere.
    config.SetConfigData(1000, 7);
    config.SetConfigData(-1, 7);
    EXPECT_EQ(config.GetConfigData(1000), 0);
    EXPECT_EQ(config.GetConfigData(-1), 0);
    EXPECT_EQ(config.GetGlobalString(1000), "");
    EXPECT_FALSE(config.IsCgViewed(10000));
    EXPECT_FALSE(config.IsSoundHeard(-1));
}

TEST(ConfigData, StreamHoldsTheSixBlocksInOrder) {
    TalkFolders folders;
    CConfigData config;
    // Filling the first and last places of a block makes its offsets checkable: setting 999 lies
    // at 999 * 4 = 3996, and the global data runs from 4000 to 43999.
    config.SetConfigData(999, 0x11);
    config.SetGlobalData(0, 0x22);
    config.SetGlobalData(9999, 0x33);
    config.SetGlobalString(1, "ab");
    config.SetCgViewed("none"); // no table: nothing
    CArchive archive(true);
    config.Serialize(archive);
    const std::vector<unsigned char>& bytes = archive.GetBuffer();
    // 1000 settings and 10000 global numbers of 4 bytes each, then 1000 strings as 4-byte lengths
    // plus the 2 bytes of "ab", then blocks of 40000, 4000 and 4000: 96002 bytes in all. A change
    // in any block's size makes older saves unreadable at the right offsets.
    ASSERT_EQ(bytes.size(), 4000u + 40000 + 1000 * 4 + 2 + 40000 + 4000 + 4000);
    // Copied with memcpy because the text pushes later numbers off 4-byte boundaries: the strings
    // end at 44000 + 4002 = 48002.
    auto intAt = [&](size_t offset) {
        int32_t value;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(intAt(3996), 0x11);
    EXPECT_EQ(intAt(4000), 0x22);
    EXPECT_EQ(intAt(4000 + 39996), 0x33);
    EXPECT_EQ(intAt(44000), 0); // string 0: empty
    EXPECT_EQ(intAt(44004), 2); // string 1: its length, then its bytes
    EXPECT_EQ(bytes[44008], 'a');
    EXPECT_EQ(intAt(44000 + 4002), 0); // string 2

    // Read back into another object: only the blocks.
    config.SetConfigData(0, 16);
    CArchive again(true);
    config.Serialize(again);
    // Turns the same archive round, so that the next Serialize reads what the last one stored.
    again.SetStoring(false);
    CConfigData loaded;
    loaded.Serialize(again);
    EXPECT_EQ(loaded.GetConfigData(0), 16);
    EXPECT_EQ(loaded.GetGlobalData(9999), 0x33);
    EXPECT_EQ(loaded.GetGlobalString(1), "ab");
    // Ending exactly at the end shows that loading takes as many bytes as storing wrote.
    EXPECT_EQ(again.GetPosition(), again.GetBuffer().size());
}

// Notes its id in a list shared with the other listeners, so that order and repeats can be
// checked. It then runs onCall if one is set, which lets a test change the registration in the
// middle of a round.
struct Listener : INotifyUpdateConfig {
    Listener(std::vector<int>* calls, int id) : calls(calls), id(id) {}
    void OnUpdateConfig(const CConfigData& config) override {
        calls->push_back(id);
        if (onCall) {
            onCall(config);
        }
    }
    std::vector<int>* calls;
    int id;
    std::function<void(const CConfigData&)> onCall;
};

TEST(ConfigData, ListenersAreToldInOrderOnce) {
    TalkFolders folders;
    CConfigData config;
    std::vector<int> calls;
    Listener a(&calls, 1), b(&calls, 2), c(&calls, 3);
    config.AddNotifyUpdateConfig(&b);
    config.AddNotifyUpdateConfig(&a);
    // The second registration is ignored and b keeps its first place, hence 2, 1, 3 below.
    config.AddNotifyUpdateConfig(&b); // already there
    config.AddNotifyUpdateConfig(&c);
    config.NotifyUpdateConfig();
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 3}));

    calls.clear();
    config.RemoveNotifyUpdateConfig(&a);
    config.RemoveNotifyUpdateConfig(&a); // not there: nothing
    config.NotifyUpdateConfig();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));

    // One listener removing the next while it is told: the removed one is not told.
    calls.clear();
    // With a added again the order is b, c, a. b takes out c, the very next one, and the round
    // must still go on to a.
    b.onCall = [&](const CConfigData&) { config.RemoveNotifyUpdateConfig(&c); };
    config.AddNotifyUpdateConfig(&a);
    config.NotifyUpdateConfig();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));

    // The copy of the settings takes no listeners.
    CConfigData copy;
    // Assignment carries the settings over but not the registered listeners, so changing and
    // announcing a copy tells nobody.
    copy = config;
    calls.clear();
    copy.NotifyUpdateConfig();
    EXPECT_TRUE(calls.empty());
}

TEST(ConfigData, SoundFactorsDivideAsFloats) {
    TalkFolders folders;
    struct Case {
        std::map<int, int> values; // settings changed from the defaults
        float scale[6];            // kinds 0-5
        float volume[6];
    };
    // Percentages are divided by 100 as floats, since whole-number division would turn each one
    // below 100 into 0. Setting 20 scales all kinds and 22 is the volume of kind 1, so the third
    // case gives 0.99 * 0.10 = 0.099. Setting 36 at 0 silences everything, while 32 and 35 at 0
    // silence just kinds 1 and 4.
    const Case cases[] = {
        {{}, {1, 1, 1, 1, 1, 1}, {0.6f, 0.6f, 0.6f, 0.8f, 0.8f, 0}},
        {{{20, 50}}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.3f, 0.4f, 0.4f, 0}},
        {{{20, 99}, {22, 10}},
         {0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f},
         {0.594f, 0.099f, 0.594f, 0.792f, 0.792f, 0}},
        {{{36, 0}}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {{{32, 0}, {35, 0}}, {1, 0, 1, 1, 0, 1}, {0.6f, 0, 0.6f, 0.8f, 0, 0}},
    };
    for (const Case& test : cases) {
        CConfigData config;
        config.Initialize();
        for (const auto& [index, value] : test.values) {
            config.SetConfigData(index, value);
        }
        for (int kind = 0; kind < 6; ++kind) {
            EXPECT_FLOAT_EQ(config.GetSoundScale(kind), test.scale[kind]) << kind;
            EXPECT_FLOAT_EQ(config.GetSoundVolume(kind), test.volume[kind]) << kind;
        }
        // A kind outside the list answers like kind 5: it follows the overall scale but has no
        // volume of its own.
        EXPECT_FLOAT_EQ(config.GetSoundScale(-1), test.scale[5]);
        EXPECT_EQ(config.GetSoundVolume(-1), 0.0f);
    }
}

TEST(ConfigData, WindowTypesSetTheScreenSize) {
    TalkFolders folders;
    CConfigData config;
    // This size holds before any window type has been applied.
    EXPECT_EQ(config.GetScreenWidth(), 1280);
    EXPECT_EQ(config.GetScreenHeight(), 720);
    const struct {
        int type, width, height;
    } cases[] = {{1, 1024, 576}, {2, 800, 450}, {10, 1280, 960}, {11, 1024, 768},
                 {12, 800, 600}, {3, 800, 600}, {-1, 800, 600},  {0, 1280, 720}};
    // Types 3 and -1 are not in the list of known ones and fall back to 800 by 600. Type 0 comes
    // last, so its 1280 by 720 has to be set anew and cannot be left over from the start.
    for (const auto& test : cases) {
        config.SetConfigData(50, test.type);
        config.ApplyWindowType();
        EXPECT_EQ(config.GetScreenWidth(), test.width) << test.type;
        EXPECT_EQ(config.GetScreenHeight(), test.height) << test.type;
    }
}

TEST(ConfigData, FrameRateComesFromTheStartUpSettings) {
    TalkFolders folders;
    // No initializer exists yet, so there are no start-up settings to take a rate from and the
    // answer is 0.
    EXPECT_EQ(CConfigData().GetFrameRate(), 0);
    folders.WriteGame("cfg/init.ini", "FPS 30\n");
    // Declared before the initializer and therefore destroyed after it.
    CorvelTest::CurrentFolder stay(std::filesystem::current_path());
    Base::AppFrame::CAppInitializer initializer("corvel");
    // Constructed while the initializer is alive, which has taken FPS 30 from cfg/init.ini.
    CConfigData config;
    EXPECT_EQ(config.GetFrameRate(), 30);
}

// One installation: what to create in the game folder, and the flags then expected in global data
// 6, where 1 is the first pack, 2 the second and 3 both.
struct PackCase {
    const char* what;
    std::vector<const char*> files;
    std::vector<const char*> folders;
    int32_t flags;
};

// A pack is either a .pak file or a folder of the same name without the ending; a folder's letter
// case does not matter, and the wrong kind of entry under either name does not count. Other tests
// pick cases by position, such as 2, 7 and 8, so a new case belongs at the end.
const PackCase kPackCases[] = {
    {"none", {}, {}, 0},
    {"first pak", {"sys_1.pak"}, {}, 1},
    {"first folder", {}, {"SYS_1"}, 1},
    {"a folder named like the pak", {}, {"sys_1.pak"}, 0},
    {"a file named like the folder", {"sys_1"}, {}, 0},
    {"second pak", {"sys_2.pak"}, {}, 2},
    {"both", {"sys_2.pak"}, {"sys_1"}, 3},
    {"second folder", {}, {"sys_2"}, 2},
    {"both folders", {}, {"sys_1", "sys_2"}, 3},
};

// Has to run before a CConfigData is constructed, because the constructor already looks for the
// packs.
void MakePacks(TalkFolders& folders, const PackCase& test) {
    for (const char* file : test.files) {
        folders.WriteGame(file, "p");
    }
    for (const char* folder : test.folders) {
        // The folder comes into being with the file written into it.
        folders.WriteGame(std::string(folder) + "/.keep", "");
    }
}

TEST(ConfigData, PackFlagsAreThisInstallationsAfterEveryLoad) {
    std::string elsewhere;
    {
        // The stream is saved where both packs are installed, so it carries the flags 3. Loading
        // it in an installation with fewer packs must not bring that value along.
        TalkFolders other;
        MakePacks(other, kPackCases[6]);
        CConfigData config;
        config.Initialize();
        EXPECT_EQ(config.GetGlobalData(6), 3);
        elsewhere = PackedConfig(config);
    }
    for (const PackCase& test : kPackCases) {
        SCOPED_TRACE(test.what);
        TalkFolders folders;
        MakePacks(folders, test);
        CConfigData config;
        EXPECT_EQ(config.GetGlobalData(6), test.flags);
        // The 99 is planted before Initialize and again before Load, so that flags merely left
        // alone would be noticed.
        config.SetGlobalData(6, 99);
        config.Initialize();
        EXPECT_EQ(config.GetGlobalData(6), test.flags);
        folders.WriteData("Corvel/save/cfg.sav", elsewhere);
        config.SetGlobalData(6, 99);
        ASSERT_TRUE(config.Load());
        EXPECT_EQ(config.GetGlobalData(6), test.flags);
    }
}

// Gallery lines: an entry per "#p" line, then its pictures up to "##".
const char kGallery[] = "// page 0\n"
                        "#p 0 thumb_a.bmp hover_a.bmp t3 t4\n"
                        "x y cg\\a1.bmp\n"
                        "x y cg\\a2.bmp cg\\a2_shown.bmp\n"
                        "##\n"
                        "#p 0 thumb_b.bmp\n"
                        "x y cg\\b1.bmp\n"
                        "x y cg\\b2.bmp\n"
                        "x y cg\\b3.bmp\n"
                        "##\n"
                        "#p 1 thumb_empty.bmp\n"
                        "##\n"
                        "#p 1 thumb_c.bmp\n"
                        "x y cg\\c1.bmp\n"
                        "##\n"
                        "outside an entry\n";

TEST(ConfigData, GalleryNumbersPicturesByPageAndPosition) {
    TalkFolders folders;
    folders.WriteGame("cfg/cg_view.ini", kGallery);
    CConfigData config;
    EXPECT_EQ(config.GetCgViewPageCount(), 2);
    EXPECT_EQ(config.GetCgViewEntryCount(0), 2);
    // Because the dropped entry takes up no place, thumb_c is entry 0 of page 1.
    EXPECT_EQ(config.GetCgViewEntryCount(1), 1); // the entry without pictures is dropped
    EXPECT_EQ(config.GetCgViewEntryCount(2), 0);
    const CConfigData::CgViewEntry* a = config.GetCgViewEntry(0, 0);
    const CConfigData::CgViewEntry* b = config.GetCgViewEntry(0, 1);
    const CConfigData::CgViewEntry* c = config.GetCgViewEntry(1, 0);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(config.GetCgViewEntry(0, 2), nullptr);
    EXPECT_EQ(a->texts[0], "thumb_a.bmp");
    EXPECT_EQ(a->texts[3], "t4");
    ASSERT_EQ(a->pictures.size(), 2u);
    EXPECT_EQ(a->pictures[1].name1, "cg\\a2.bmp");
    EXPECT_EQ(a->pictures[1].name2, "cg\\a2_shown.bmp");
    // A picture's number is page * 1000 plus its place among the pictures of that page, counted on
    // from entry to entry: a has 0 and 1, b goes on with 2, 3 and 4, and page 1 starts at 1000.
    // These numbers index the viewed flags in the save, so moving a picture within the gallery
    // file changes which flag it uses.
    std::vector<int32_t> numbers;
    for (const auto* entry : {a, b, c}) {
        for (const auto& picture : entry->pictures) {
            numbers.push_back(picture.number);
        }
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 3, 4, 1000}));

    // The shown name is the second one when there is one.
    config.SetCgViewed("cg\\a2.bmp");
    // Picture 1 is known by its second name, so the first one marks nothing. c1 has a single name
    // and is marked by that.
    EXPECT_FALSE(config.IsCgViewed(1));
    config.SetCgViewed("cg\\a2_shown.bmp");
    config.SetCgViewed("cg\\c1.bmp");
    EXPECT_TRUE(config.IsCgViewed(1));
    EXPECT_TRUE(config.IsCgViewed(1000));
    EXPECT_FALSE(config.IsCgViewed(0));
}

// Writes the file below the game folder unless it lies in a pack folder the case does not have.
void WriteIfPackPresent(TalkFolders& folders, const PackCase& packs, const std::string& file,
                        const std::string& text) {
    // Writing such a file would create the folder sys_1 or sys_2, which by itself counts as a pack
    // and would turn the case into a different one.
    if ((file.starts_with("sys_1/") && (packs.flags & 1) == 0) ||
        (file.starts_with("sys_2/") && (packs.flags & 2) == 0)) {
        return;
    }
    folders.WriteGame(file, text);
}

TEST(ConfigData, GalleryFileFollowsThePacks) {
    // The second pack brings two gallery files: cg_view_1.ini is used when it stands alone and
    // cg_view_2.ini when the first pack is there too.
    const struct {
        int packCase;
        const char* file;
    } cases[] = {{0, "cfg/cg_view.ini"},
                 {2, "sys_1/cfg/cg_view.ini"},
                 {7, "sys_2/cfg/cg_view_1.ini"},
                 {8, "sys_2/cfg/cg_view_2.ini"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file);
        TalkFolders folders;
        const PackCase& packs = kPackCases[test.packCase];
        MakePacks(folders, packs);
        for (const char* file : {"cfg/cg_view.ini", "sys_1/cfg/cg_view.ini", "sys_2/cfg/cg_view_1.ini",
                                 "sys_2/cfg/cg_view_2.ini"}) {
            // Each candidate carries its own path as the first text, so the loaded entry tells
            // which file was read.
            WriteIfPackPresent(folders, packs, file, std::string("#p 0 ") + file + "\nx y pic\n##\n");
        }
        CConfigData config;
        ASSERT_EQ(config.GetCgViewEntryCount(0), 1);
        EXPECT_EQ(config.GetCgViewEntry(0, 0)->texts[0], test.file);
    }
}

TEST(ConfigData, SecondPackAloneSkipsTwoNumbersBeforeTheThreeLeftOutPictures) {
    const char gallery[] = "#p 3 sys_2\\cg\\thumb.bmp\nx y p1\n##\n"
                           "#p 3 sys_2\\cg\\cg_300_001_s.bmp\nx y p2\n##\n"
                           "#p 3 other\\cg_300_003.bmp\nx y p3\n##\n"
                           "#p 4 sys_2\\cg_300_000.bmp\nx y p4\n##\n";
    // After p1 the count on page 3 stands at 1. With the second pack alone the second entry moves
    // it two further, so p2 gets 3003 and p3, which adds no step, gets 3004. With both packs
    // nothing is skipped and they get 3001 and 3002.
    for (int packCase : {7, 8}) {
        TalkFolders folders;
        MakePacks(folders, kPackCases[packCase]);
        folders.WriteGame(packCase == 7 ? "sys_2/cfg/cg_view_1.ini" : "sys_2/cfg/cg_view_2.ini", gallery);
        CConfigData config;
        std::vector<int32_t> numbers;
        for (int page : {3, 4}) {
            for (int n = 0; n < config.GetCgViewEntryCount(page); ++n) {
                numbers.push_back(config.GetCgViewEntry(page, n)->pictures[0].number);
            }
        }
        // The advance comes before the page test, so a new page still starts at its first number.
        EXPECT_EQ(numbers, packCase == 7 ? (std::vector<int32_t>{3000, 3003, 3004, 4000})
                                         : (std::vector<int32_t>{3000, 3001, 3002, 4000}));
    }
}

TEST(ConfigData, PicturesAndMusicOutsideTheFlagsHaveNone) {
    TalkFolders folders;
    // Flags exist for the numbers 0 to 9999, so page 9 is the last that fits. Page 10 would begin
    // at 10000, page -1 lies below 0, and 2147483647 * 1000 is too large for an int32_t.
    folders.WriteGame("cfg/cg_view.ini", "#p 10 t\nx y ten.bmp\n##\n#p -1 t\nx y minus.bmp\n##\n"
                                         "#p 9 t\nx y nine.bmp\n##\n#p 2147483647 t\nx y huge.bmp\n##\n");
    std::string music;
    // 1002 names and then the first one again make 1003 entries. Those at 1000, 1001 and 1002 lie
    // past the 1000 flags.
    for (int n = 0; n < 1002; ++n) {
        music += "bgm\\" + std::to_string(n) + ".ogg\n";
    }
    music += "bgm\\0.ogg\n";
    folders.WriteGame("cfg/sound_view.ini", music);
    // The capture has to be in place before the settings are constructed, since the constructor
    // reads the tables and logs. Three pictures and three pieces of music make six lines.
    CorvelTest::LogCapture log;
    CConfigData config;
    // Each such line is logged once, when the table is read.
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(
        log.Contains("CConfigData::_LoadSoundViewTable() 1001番目の曲は範囲外のため既聴フラグがありません"
                     "[cfg\\sound_view.ini: bgm\\1001.ogg]"));
    EXPECT_TRUE(
        log.Contains("CConfigData::_LoadCgViewTable() 絵の番号10000は範囲外のため既読フラグがありません"
                     "[cfg\\cg_view.ini: x,y,ten.bmp]"));
    EXPECT_EQ(config.GetCgViewPageCount(), 2147483647); // held at the largest count, not wrapped
    EXPECT_EQ(config.GetCgViewEntryCount(10), 1);       // the entry keeps its place
    EXPECT_EQ(config.GetCgViewEntry(10, 0)->pictures[0].number, -1);
    config.SetCgViewed("ten.bmp");
    config.SetCgViewed("minus.bmp");
    config.SetCgViewed("huge.bmp");
    config.SetCgViewed("nine.bmp");
    EXPECT_TRUE(config.IsCgViewed(9000));
    // Pictures without a flag carry the number -1, and marking them must not touch the first or
    // the last flag instead.
    EXPECT_FALSE(config.IsCgViewed(0));
    EXPECT_FALSE(config.IsCgViewed(9999));

    EXPECT_EQ(config.GetSoundViewCount(), 1003);
    EXPECT_EQ(config.GetSoundViewFileName(1001), "bgm\\1001.ogg");
    config.SetSoundHeard("bgm\\1001.ogg");
    // The name is found at entry 1001, but that entry has no flag, so still nothing counts as
    // heard.
    EXPECT_TRUE(config.IsNoSoundHeard());
    config.SetSoundHeard("bgm\\0.ogg"); // every entry of the file: 0 and the last, which has no flag
    EXPECT_FALSE(config.IsNoSoundHeard());
    EXPECT_TRUE(config.IsSoundHeard(0));
}

TEST(ConfigData, ReplayAndMusicTables) {
    TalkFolders folders;
    folders.WriteGame("cfg/play_view_room.ini",
                      "#p 0 a.bmp a_h.bmp\nignored line\n#p 2 b.bmp\n#p 0 c.bmp c_h.bmp x\n");
    folders.WriteGame("cfg/sound_view.ini",
                      "bgm\\01.ogg title.bmp btn.bmp 5 1 0 0 1 0 2 0 3 0 4 0\n// comment\nbgm\\02.ogg\n");
    CConfigData config;
    EXPECT_EQ(config.GetPlayViewEntryCount(0), 2);
    EXPECT_EQ(config.GetPlayViewEntryCount(2), 1);
    const CConfigData::PlayViewEntry* c = config.GetPlayViewEntry(0, 1);
    ASSERT_NE(c, nullptr);
    // Replay entries are numbered through the whole file, not per page: c is the second on page 0
    // but the third #p line, so its number is 2.
    EXPECT_EQ(c->number, 2);
    EXPECT_EQ(c->texts[0], "c.bmp");
    EXPECT_EQ(c->texts[1], "c_h.bmp");
    EXPECT_EQ(config.GetPlayViewEntry(2, 1), nullptr);

    // The remark between the two lines takes up no entry, so 02.ogg is entry 1.
    EXPECT_EQ(config.GetSoundViewCount(), 2);
    EXPECT_EQ(config.GetSoundViewFileName(1), "bgm\\02.ogg");
    EXPECT_EQ(config.GetSoundViewFileName(2), "");
    EXPECT_EQ(config.GetSoundViewTitle(0), "title.bmp");
    const CConfigData::SoundViewEntry* first = config.GetSoundViewEntry(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->buttonFile, "btn.bmp");
    EXPECT_EQ(first->buttonCols, 5);
    EXPECT_EQ(first->buttonRows, 1);
    // The cells follow the column and row counts: in 0 0 1 0 2 0 3 0 4 0, place 6 holds 3 and
    // place 9 holds 0.
    EXPECT_EQ(first->buttonCells[6], 3);
    EXPECT_EQ(first->buttonCells[9], 0);
    // A line of the file name alone leaves the rest empty.
    EXPECT_EQ(config.GetSoundViewTitle(1), "");
    EXPECT_EQ(config.GetSoundViewEntry(1)->buttonFile, "");
    EXPECT_EQ(config.GetSoundViewEntry(2), nullptr);
    EXPECT_TRUE(config.IsNoSoundHeard());
    config.SetSoundHeard("bgm\\02.OGG");
    EXPECT_TRUE(config.IsNoSoundHeard()); // names compare exactly
    config.SetSoundHeard("bgm\\02.ogg");
    EXPECT_TRUE(config.IsSoundHeard(1));
    EXPECT_FALSE(config.IsNoSoundHeard());
}

TEST(ConfigData, VoiceTypeIsTheLongestPrefixOfTheFileName) {
    TalkFolders folders;
    folders.WriteGame("cfg/voice_type.ini", "#type 1\na\nab\n##\n#type 2\nabc\n##\n#type 3\nab\nxyz\n##\n");
    CConfigData config;
    // The folder is cut off before comparing, so abc\q.ogg is looked up as q and matches nothing.
    // For abcd the prefixes a, ab and abc all fit, and the longest decides for type 2. For abx the
    // prefix ab is listed under types 1 and 3, and the earlier one holds.
    const struct {
        const char* path;
        int type;
    } cases[] = {{"voice\\abcd.ogg", 2}, {"voice\\abx.ogg", 1}, {"voice\\a.ogg", 1},
                 {"xyz.ogg", 3},         {"abc\\q.ogg", 0},     {"", 0}};
    for (const auto& test : cases) {
        EXPECT_EQ(config.GetVoiceType(test.path), test.type) << test.path;
    }
}

TEST(ConfigData, VoiceTypeFileFollowsThePacks) {
    // One file is used, not a mixture: with both packs the second pack's file wins. Unlike the
    // gallery, it is the same file whether or not the first pack is there.
    for (int packCase : {0, 2, 7, 8}) {
        TalkFolders folders;
        const PackCase& packs = kPackCases[packCase];
        MakePacks(folders, packs);
        WriteIfPackPresent(folders, packs, "cfg/voice_type.ini", "#type 10\nv\n##\n");
        WriteIfPackPresent(folders, packs, "sys_1/cfg/voice_type.ini", "#type 11\nv\n##\n");
        WriteIfPackPresent(folders, packs, "sys_2/cfg/voice_type.ini", "#type 12\nv\n##\n");
        // A new object for each case, because the table is read during construction.
        EXPECT_EQ(CConfigData().GetVoiceType("v.ogg"), packCase == 0   ? 10
                                                       : packCase == 2 ? 11
                                                                       : 12)
            << packCase;
    }
}

// The trial edition's save folder below the Application Data folder, as a host path.
const char kTrialSave[] = u8"Corvel/Pernowa体験版/save/";

// Holds the answer the message box will give, Yes unless a test changes it, and records what was
// asked. A count of 0 shows that no box was raised.
struct Question {
    int asked = 0;
    int answer = Platform::Window::IDYES;
    std::string text;
    std::string caption;
    uint32_t type = 0;
};

void Answer(Question* question) {
    // The handler keeps the pointer, so the Question has to outlive each box raised until another
    // handler is set.
    Platform::Window::SetMessageBoxHandler(
        [question](const std::string& text, const std::string& caption, uint32_t type) {
            ++question->asked;
            question->text = text;
            question->caption = caption;
            question->type = type;
            return question->answer;
        });
}

TEST(ConfigData, FirstStartWithoutSavesKeepsDefaultsAndWritesNothing) {
    TalkFolders folders;
    Question question;
    Answer(&question);
    CConfigData config;
    // Changed first, so that the 50 below shows that a failed load puts the defaults back.
    config.SetConfigData(4, 3);
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.GetConfigData(4), 50);
    EXPECT_EQ(question.asked, 0);
    // A start without any saves leaves the disk as it was and does not even create the folder.
    EXPECT_FALSE(folders.DataExists("Corvel"));

    // A damaged trial "cfg.sav" counts as none.
    folders.WriteData(std::string(kTrialSave) + "cfg.sav", "damaged");
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(question.asked, 0);
    EXPECT_FALSE(folders.DataExists("Corvel/save"));
}

TEST(ConfigData, DecliningTheTrialImportWritesTheDefaultsAtOnce) {
    TalkFolders folders;
    CConfigData trial;
    trial.Initialize();
    // Differs from the default of 50, so settings imported against the answer would show.
    trial.SetConfigData(4, 7);
    folders.WriteData(std::string(kTrialSave) + "cfg.sav", PackedConfig(trial));
    for (int answer : {Platform::Window::IDNO, Platform::Window::IDCANCEL}) {
        // The first round has written its own saves, and with those in place the second would not
        // ask. The trial's folder stays.
        std::filesystem::remove_all(folders.DataHost("Corvel/save"));
        Question question;
        question.answer = answer;
        Answer(&question);
        CConfigData config;
        // This mark has to outlast the refusal: the settings go back to their defaults, but the
        // read-marks in memory are kept and written to read.sav.
        config.GetReadChecker().Mark("a", 1);
        // False says that no save was loaded, although both files have been written by the time it
        // returns.
        EXPECT_FALSE(config.Load());
        EXPECT_EQ(question.asked, 1);
        EXPECT_EQ(question.text, "体験版のセーブデータを発見しました。\n体験版のセーブデータを使用しますか?");
        EXPECT_EQ(question.caption, "");
        EXPECT_EQ(question.type, Platform::Window::MB_YESNO | Platform::Window::MB_ICONQUESTION);
        EXPECT_EQ(config.GetConfigData(4), 50);
        EXPECT_TRUE(folders.DataExists("Corvel/save/cfg.sav"));
        EXPECT_TRUE(folders.DataExists("Corvel/save/read.sav"));

        // The next start finds its own "cfg.sav" and asks nothing.
        CConfigData next;
        EXPECT_TRUE(next.Load());
        EXPECT_EQ(next.GetConfigData(4), 50);
        EXPECT_TRUE(next.GetReadChecker().IsRead(1, "a"));
        EXPECT_EQ(question.asked, 1);
    }
}

TEST(ConfigData, AcceptingTheTrialImportCopiesItsSavesAndLoadsThem) {
    TalkFolders folders;
    CConfigData trial;
    trial.Initialize();
    trial.SetConfigData(4, 7);
    // Marked with a backslash and asked for with a slash after the import; both name the same
    // script.
    trial.GetReadChecker().Mark("scr\\a.bin", 5);
    const std::string packed = PackedConfig(trial);
    const std::string trialSave = kTrialSave;
    folders.WriteData(trialSave + "cfg.sav", packed);
    {
        CorvelTest::TempFolder scratch;
        ASSERT_TRUE(trial.GetReadChecker().Save(scratch.Windows("read.sav")));
        folders.WriteData(trialSave + "read.sav", scratch.Read("read.sav"));
    }
    // Slots 3 and 10 load; slot 5 has only a picture; slot 7's save is damaged; slot 10 has no "s" file.
    for (const char* name : {"save003.sav", "save003s.sav", "save003.bmp", "save010.sav", "save010.bmp"}) {
        // A packed stream of settings stands in for each slot's save, which is enough for it to
        // open. The pictures need no valid contents.
        folders.WriteData(trialSave + name, std::string(name).ends_with(".sav") ? packed : std::string("BM"));
    }
    folders.WriteData(trialSave + "save005.bmp", "BM");
    folders.WriteData(trialSave + "save007.sav", "damaged");
    folders.WriteData(trialSave + "save007.bmp", "BM");
    // The user's old slot 3 is replaced; a slot the trial lacks stays.
    folders.WriteData("Corvel/save/save003.bmp", "old");
    folders.WriteData("Corvel/save/save050.sav", "mine");

    Question question;
    Answer(&question);
    CConfigData config;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(config.GetConfigData(4), 7);
    EXPECT_TRUE(config.GetReadChecker().IsRead(5, "scr/a.bin"));
    std::vector<std::string> saved;
    // The whole folder is listed, so a stray copy from slot 5 or slot 7 would fail the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(folders.DataHost("Corvel/save"))) {
        saved.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string>{"cfg.sav", "read.sav", "save003.bmp", "save003.sav",
                                               "save003s.sav", "save010.bmp", "save010.sav", "save050.sav"}));
    EXPECT_EQ(folders.ReadData("Corvel/save/save003.bmp"), "BM");
    EXPECT_EQ(folders.ReadData("Corvel/save/save050.sav"), "mine");

    // Nothing is written back now; the next start loads the copy without asking.
    EXPECT_EQ(folders.ReadData("Corvel/save/cfg.sav"), packed);
    CConfigData next;
    EXPECT_TRUE(next.Load());
    EXPECT_EQ(question.asked, 1);
}

TEST(ConfigData, AcceptedImportThatStillDoesNotLoadFallsBackToDefaults) {
    TalkFolders folders;
    CConfigData trial;
    trial.Initialize();
    folders.WriteData(std::string(kTrialSave) + "cfg.sav", PackedConfig(trial));
    // A folder where the copy should go: the copy fails and nothing loads.
    folders.WriteData("Corvel/save/cfg.sav/.keep", "");
    Question question;
    Answer(&question);
    CConfigData config;
    // As in the first-start test, this value has to give way to the default of 50 when the load
    // fails.
    config.SetConfigData(4, 3);
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(config.GetConfigData(4), 50);
    // Unlike a refused import, a failed one does not write the defaults and read-marks out.
    EXPECT_FALSE(folders.DataExists("Corvel/save/read.sav"));
}

TEST(ConfigData, SaveReportsEitherFileThatWasNotWritten) {
    TalkFolders folders;
    CConfigData config;
    config.Initialize();
    config.SetConfigData(4, 9);
    EXPECT_TRUE(config.Save());
    CConfigData loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetConfigData(4), 9);

    // Each file is blocked in turn by a folder of its name. Save then returns false and logs that
    // file alone, but does not stop: with read.sav blocked, which is written first, cfg.sav must
    // still appear.
    for (const char* blocked : {"read.sav", "cfg.sav"}) {
        SCOPED_TRACE(blocked);
        // Clears the files of the round before, so the other file found at the end was written by
        // this Save.
        std::filesystem::remove_all(folders.DataHost("Corvel/save"));
        folders.WriteData(std::string("Corvel/save/") + blocked + "/.keep", ""); // a folder in the way
        CorvelTest::LogCapture log;
        EXPECT_FALSE(config.Save());
        const std::string path = folders.SaveFolder() + "\\" + blocked;
        EXPECT_TRUE(log.Contains("CConfigData::Save() " + path + "の書き込みに失敗しました"));
        EXPECT_EQ(log.Lines().size(), 1u);
        const char* other =
            std::string(blocked) == "read.sav" ? "Corvel/save/cfg.sav" : "Corvel/save/read.sav";
        EXPECT_TRUE(std::filesystem::is_regular_file(folders.DataHost(other))); // the other is still written
    }
}

// The exit's save killed at each of its steps in turn: the next start reads each file as it was or whole
// anew, and finds nothing else left beside them.
TEST(ConfigData, ASaveKilledAtAnyStepLeavesWholeFilesAndTheNextLoadClearsUp) {
    TalkFolders folders;
    CConfigData config;
    config.Initialize();
    int n = 1;
    // n is the step at which the save is killed, one later each round, until a save finishes
    // without reaching it. The number of steps therefore need not be known here.
    for (;; ++n) {
        SCOPED_TRACE(n);
        std::filesystem::remove_all(folders.DataHost("Corvel/save"));
        config.SetConfigData(4, 9);
        config.GetReadChecker().Clear();
        config.GetReadChecker().Mark("a", 1);
        ASSERT_TRUE(config.Save());
        config.SetConfigData(4, 10);
        config.GetReadChecker().Mark("a", 2);
        const CorvelTest::StepOutcome outcome =
            CorvelTest::RunWithStepFault(CorvelTest::StepFault::kKill, n, [&] { return config.Save(); });
        ASSERT_NE(outcome, CorvelTest::StepOutcome::kLost);
        if (outcome == CorvelTest::StepOutcome::kNotReached) {
            break;
        }
        // Loaded before the folder is listed, because loading is what removes the leftovers of the
        // killed save.
        CConfigData next;
        ASSERT_TRUE(next.Load());
        const int32_t setting = next.GetConfigData(4);
        // Either value is right, as the kill may fall before or after cfg.sav is replaced. Old
        // settings with new read-marks can occur when it falls between the two files; the reverse
        // must not.
        EXPECT_TRUE(setting == 9 || setting == 10) << setting;
        EXPECT_TRUE(next.GetReadChecker().IsRead(1, "a"));
        // The read-marks are written first: new settings come with new read-marks.
        EXPECT_TRUE(setting == 9 || next.GetReadChecker().IsRead(2, "a"));
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folders.DataHost("Corvel/save"))) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::set<std::string>{"cfg.sav", "read.sav"}));
    }
    // n ends at the first step not reached, so this demands at least eight killed saves. If the
    // faults did not take hold, the loop would end at n = 1 with nothing tested.
    EXPECT_GT(n, 8);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
