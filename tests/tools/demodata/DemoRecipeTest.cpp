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

// Every chapter's sections open through the paks and walk from their start to their end over at least one
// message; chapter 0 plays first, 1 follows the day change, 10 and 20 are the choice's two ways, 4000 to 4400
// and 4010 the vote's results.
TEST_F(DemoRecipeTest, ChaptersAndTheirScriptsReadBack) {
    CorvelTest::CurrentFolder current(CorvelTest::DemoGame());
    CGameData data;
    struct Expected {
        int32_t number;
        size_t sections;
    };
    std::vector<Expected> expected = {{0, 3},    {1, 2},    {10, 1},   {20, 1},   {5000, 3}, {5001, 1},
                                      {4000, 1}, {4100, 1}, {4200, 1}, {4300, 1}, {4400, 1}, {4010, 1}};
    // The questions of the first level's interrogation: 1000 (heroine + 1) + 10 rank + panel.
    for (int32_t heroine = 1; heroine <= 3; ++heroine) {
        for (int32_t rank = 0; rank < 3; ++rank) {
            for (int32_t panel = 0; panel < 3; ++panel) {
                expected.push_back({1000 * heroine + 10 * rank + panel, 1});
            }
        }
    }
    // What the elapsed-time and rank-up screens choose: the hours' chapters, the devil pictures' last stages
    // and the truths of levels 0 to 4.
    for (int32_t number : {50, 900, 910, 920, 930, 4500, 4600, 4700, 4800, 4900}) {
        expected.push_back({number, 1});
    }
    // The first route's ending before and after the staff roll.
    for (int32_t number : {600, 602}) {
        expected.push_back({number, 1});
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
