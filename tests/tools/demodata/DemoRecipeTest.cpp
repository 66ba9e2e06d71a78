// The bundled sample game: demo/demodata.txt builds into a game folder whose settings, chapter table and
// story scripts the engine reads back from where the game starts, through its paks.
#include "tests/tools/demodata/DemoGame.h"

#include "engine/base/file/File.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "engine/gamelibrary/talk/ScriptCommandControl.h"
#include "game/app/ScriptData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using QuonGameSDK4th::GameLibrary::CGameData;
using QuonGameSDK4th::GameLibrary::CScriptCommandControl;

constexpr uint32_t kShowMsg = 5;
constexpr uint32_t kStartKey = 1;

using DemoRecipeTest = CorvelTest::DemoGameTest;

TEST_F(DemoRecipeTest, SettingsNameFilesTheGameHolds) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    CScriptData settings;
    ASSERT_TRUE(settings.Load("cfg\\init.ini"));
    EXPECT_EQ(settings.GetInt("WindowWidth"), 1280);
    EXPECT_EQ(settings.GetInt("WindowHeight"), 720);
    EXPECT_GT(settings.GetInt("FPS"), 0);
    EXPECT_NE(settings.GetString("DownLoadURL"), "");
    // The message window's pictures come from a pak, its button declarations from a plain file.
    for (const char* key : {"MsgWinFilename", "MsgWaitMarkFilename", "MsgButtonDeclFilename"}) {
        QuonGameSDK4th::Base::File::CFile file;
        EXPECT_EQ(file.Load(settings.GetString(key)), 1) << key << " " << settings.GetString(key);
    }
}

// Every chapter the story's step machine and screens can select is there, in the table's order, and its
// sections open through the paks and walk from their start to their end over at least one message: the
// prologue (0), the first day (1) and its choice's ways (10, 20), the mornings of days 2 to 5, every level's
// questions, what the elapsed-time and rank-up screens choose, the vote's results, the ending's chapters and
// the replays.
TEST_F(DemoRecipeTest, ChaptersAndTheirScriptsReadBack) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    CGameData data;
    struct Expected {
        int32_t number;
        size_t sections;
    };
    std::vector<Expected> expected = {{0, 3},   {1, 2},   {10, 1},  {20, 1},
                                      {100, 1}, {200, 1}, {300, 1}, {400, 1}};
    // The questions: 1000 (heroine + 1) + 100 level + 10 rank + panel.
    for (int32_t level = 0; level < 5; ++level) {
        for (int32_t heroine = 1; heroine <= 3; ++heroine) {
            for (int32_t rank = 0; rank < 3; ++rank) {
                for (int32_t panel = 0; panel < 3; ++panel) {
                    expected.push_back({1000 * heroine + 100 * level + 10 * rank + panel, 1});
                }
            }
        }
    }
    for (int32_t number : {50,   900,  910,  920,  930,  4500, 4600, 4700, 4800, 4900, 4510, 4520, 4000,
                           4100, 4200, 4300, 4400, 4010, 500,  503,  600,  602,  610,  612,  620,  622}) {
        expected.push_back({number, 1});
    }
    for (const Expected& replay :
         {Expected{5000, 3}, {5001, 1}, {5002, 1}, {5003, 1}, {5004, 1}, {5005, 1}}) {
        expected.push_back(replay);
    }
    ASSERT_EQ(data.GetChapters().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& chapter = data.GetChapters()[i];
        EXPECT_EQ(chapter.number, expected[i].number);
        ASSERT_EQ(chapter.sections.size(), expected[i].sections) << chapter.number;
        EXPECT_EQ(data.SetChapter(chapter.number), static_cast<int>(expected[i].sections));
        for (const auto& section : data.GetChapters()[i].sections) {
            EXPECT_GT(section.size, 0) << section.playFile;
            CScriptCommandControl control(nullptr);
            ASSERT_TRUE(control.Load(section.playFile)) << section.playFile;
            int messages = 0;
            int steps = 0;
            for (uint32_t key = kStartKey; key != 0 && steps < 1000; key = control.GetNextKey(key), ++steps) {
                const auto* command = control.FindCommand(key);
                ASSERT_NE(command, nullptr) << section.playFile << " key " << key;
                messages += command->id == kShowMsg;
            }
            EXPECT_LT(steps, 1000) << section.playFile << " does not end";
            EXPECT_GT(messages, 0) << section.playFile;
        }
    }
}

} // namespace
