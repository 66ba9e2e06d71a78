// The replay gallery under the application: its list file and lines, the unlock by end marks, its pages and
// cells, the snapshots and the scene call of a replay, a snapshot that cannot be written, the return, the
// menu music brought back, and what leaving undoes.
#include "game/menus/PlayViewScene.h"

#include "game/app/SceneFactory.h"
#include "game/app/SoundLevels.h"
#include "platform/fs/PathMapping.h"
#include "tests/game/app/MenuBarFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::kSceneCallFast;
using QuonGameSDK4th::GameBase::kSceneTransition;
using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CGameData;
using QuonGameSDK4th::GameLibrary::CScriptReadChecker;

// Category 0: nine entries, the first unlocked by its third script, the ninth by its first; category 1: none;
// category 2: one entry starting at step 1211; lines that add nothing; category 5 without a tab.
std::string List() {
    // The fields are category, thumbnail, name, start step and up to three scripts. The second
    // script is empty here and the third is the one the tests mark as ended, so unlocking has to
    // look past a gap.
    std::string text = "0,obj\\t0.bmp,name,5,talk\\a0,,talk\\end0\n";
    for (int i = 1; i < 9; ++i) {
        // The two commas after the name leave the start step empty, which has to read as 0. With i
        // from 1 to 8 the last line, talk\a8, becomes the ninth entry and spills over to the
        // second page.
        text += "0,obj\\t0.bmp,name,," + std::string("talk\\a") + std::to_string(i) + "\n";
    }
    text += "2,obj\\t0.bmp,any,1211,talk\\b\n";
    // An empty category must not be read as 0, or category 0 would count ten entries; 8 and -1 lie
    // just outside the range 0 to 7.
    text += ",obj\\t0.bmp,x,7,talk\\a0\n";
    text += "8,obj\\t0.bmp,x,7,talk\\a0\n";
    text += "-1,obj\\t0.bmp,x,7,talk\\a0\n";
    text += "5,obj\\t5.bmp,x,3,talk\\c\n";
    return text;
}

class PlayViewSceneTest : public MenuBarTestBase {
protected:
    void SetUp() override {
        m_Folder.Write("cfg/play_view2.ini", List());
        MenuBarTestBase::SetUp();
        WriteButtons("obj/f001_000", 5);
        WriteButtons("obj/e003_001", 10);
        WriteButtons("obj/f000_000", 1);
        // A strip of thirteen cells, 10 pixels wide, told apart by their blue value: x = 25 falls
        // in cell 2 and gets 2 * 16 + 8 = 40. Digit() repeats this formula, so the two must change
        // together.
        WriteGamePicture(m_Folder, "obj/e004_001", 13 * 10, 10,
                         [](int x, int) { return Rgb(200, 0, x / 10 * 16 + 8); });
        WriteGamePicture(m_Folder, "obj/t0", 20, 20, kThumbnail);
        WriteSound("bgm/bgm01.ogg");
        WriteSound("bgm/bgm02.ogg");
    }
    // The scene made inside one frame, with the end of these scripts marked first.
    void WithScene(const std::vector<std::string>& ended,
                   const std::function<void(CSceneTaskControl&)>& body) {
        // The marks are set before Init, so the scene finds them when it first works out which
        // cells are unlocked.
        InLoop(kScaledWidth, 1, [&](CSceneTaskControl& scenes) {
            for (const std::string& name : ended) {
                m_App->GetConfigData().GetReadChecker().Mark(name, CScriptReadChecker::kEndKey);
            }
            m_Scene = std::make_unique<CPlayViewScene>();
            m_Scene->SetOwner(m_App.get());
            m_Scene->Init();
            body(scenes);
            m_Scene.reset();
        });
    }
    void Frame(const MenuBarInput& input = {}) { m_Scene->UpdateWith(input); }
    static MenuBarInput ClickOn(CButton& button) {
        int x = 0, y = 0, w = 0, h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // The position is already in window pixels while the size is in layout units, so half the
        // size is scaled by 5/8. A button 160 wide is drawn 100 wide and is hit 50 pixels from its
        // left edge.
        return {true, false, x + w * 5 / 16, y + h * 5 / 16};
    }
    static bool OffScreen(CButton& button) {
        int x = 0, y = 0;
        button.GetPos(&x, &y);
        // Hidden buttons are parked at this position. Being disabled is a separate state: a locked
        // cell is disabled but stays on the screen.
        return x == -9999 && y == -9999;
    }
    static std::filesystem::path Host(const std::string& windowsPath) {
        return Platform::Fs::ToHostPath(windowsPath);
    }
    // Draws the scene alone on black and reads one pixel, given in layout coordinates. (105, 155)
    // becomes (65, 96) on the target, as the division drops the remainder.
    uint32_t DrawnAt(int layoutX, int layoutY) {
        auto* device = m_App->GetDrawFrame().GetDevice();
        EXPECT_TRUE(device->BeginScene());
        device->ClearTarget(0xFF000000u);
        m_Scene->Draw();
        device->EndScene();
        return TargetPixelOfApp(layoutX * 5 / 8, layoutY * 5 / 8);
    }
    static uint32_t Digit(int cell) { return Rgb(200, 0, cell * 16 + 8); }
    CConfigData& Config() { return m_App->GetConfigData(); }

    std::unique_ptr<CPlayViewScene> m_Scene;
};

TEST(PlayViewList, TheListFileFollowsThePackFlags) {
    // Bits 0 and 1 decide together. With bit 1 set the folder is sys_2 whatever bit 0 says, but
    // bit 1 without bit 0 also changes the file's name.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "cfg\\play_view2.ini"},        {1, "sys_1\\cfg\\play_view2.ini"},
        {3, "sys_2\\cfg\\play_view2.ini"}, {2, "sys_2\\cfg\\play_view2_2.ini"},
        {4, "cfg\\play_view2.ini"}, // other bits do not count
    };
    for (const auto& [flags, file] : cases) {
        EXPECT_EQ(CPlayViewList::FileName(flags), file) << flags;
    }
}

TEST(PlayViewList, AnEntryUnlocksByTheEndMarkOfAnyOfItsScriptsAndNeverByAnEmptyName) {
    CScriptReadChecker marks;
    marks.Mark("talk\\ended", CScriptReadChecker::kEndKey);
    // A script that was begun has a mark as well, but under another key, and must not unlock
    // anything.
    marks.Mark("talk\\started", 5);
    // Gives the empty name an end mark on purpose: unused script fields are empty, so a plain
    // lookup could unlock entries whose real scripts have not ended.
    marks.Mark("", CScriptReadChecker::kEndKey);
    const auto unlocked = [&](const std::string& a, const std::string& b, const std::string& c) {
        PlayViewEntry entry;
        entry.scripts[0] = a;
        entry.scripts[1] = b;
        entry.scripts[2] = c;
        return CPlayViewList::IsUnlocked(entry, marks);
    };
    EXPECT_TRUE(unlocked("talk\\ended", "", ""));
    EXPECT_TRUE(unlocked("talk\\other", "", "talk\\ended"));
    // Marked with a backslash and asked for with a slash: both spellings have to lead to the same
    // mark.
    EXPECT_TRUE(unlocked("", "talk/ended", ""));
    EXPECT_FALSE(unlocked("talk\\started", "", ""));
    EXPECT_FALSE(unlocked("", "", ""));
}

TEST_F(PlayViewSceneTest, ListLinesGoToTheirCategoryWithTheirFields) {
    WithScene({}, [&](CSceneTaskControl&) {
        const CPlayViewList& list = m_Scene->GetList();
        EXPECT_EQ(list.GetEntryCount(0), 9);
        EXPECT_EQ(list.GetEntryCount(1), 0);
        // A category without a tab of its own is still kept in the list.
        EXPECT_EQ(list.GetEntryCount(5), 1);
        for (int category : {3, 4, 6, 7}) {
            EXPECT_EQ(list.GetEntryCount(category), 0) << category;
        }
        ASSERT_EQ(list.GetEntryCount(2), 1);
        const PlayViewEntry* entry = list.GetEntry(2, 0);
        EXPECT_EQ(entry->thumbnail, "obj\\t0.bmp");
        EXPECT_EQ(entry->name, "any");
        EXPECT_EQ(entry->step, 1211);
        EXPECT_EQ(entry->scripts[0], "talk\\b");
        EXPECT_EQ(entry->scripts[1], "");
        EXPECT_EQ(list.GetEntry(0, 0)->step, 5);
        EXPECT_EQ(list.GetEntry(0, 1)->step, 0); // empty start step
        // Nine entries end at index 8; the first index past them gives null instead of an entry.
        EXPECT_EQ(list.GetEntry(0, 9), nullptr);
    });
}

TEST_F(PlayViewSceneTest, PageButtonsAndCellsFollowTheListAndTheEndMarks) {
    // talk\end0 is the third script of entry 0 and talk\a8 the first of entry 8, which leaves the
    // entries between them locked.
    WithScene({"talk\\end0", "talk\\a8"}, [&](CSceneTaskControl&) {
        CPageFrame& frame = m_Scene->GetFrame();
        // Nine entries at eight cells a page need two pages, so the third page button has nothing
        // to show and is parked.
        EXPECT_FALSE(frame.GetPageButton(0).IsDisable());
        EXPECT_FALSE(frame.GetPageButton(1).IsDisable());
        EXPECT_TRUE(OffScreen(frame.GetPageButton(2)));
        EXPECT_TRUE(m_Scene->IsUnlocked(0));
        EXPECT_FALSE(frame.GetCell(0).IsDisable());
        EXPECT_FALSE(m_Scene->IsUnlocked(1));
        EXPECT_TRUE(frame.GetCell(1).IsDisable());
        EXPECT_FALSE(OffScreen(frame.GetCell(1)));
        // Cell 0 with its frame at (90, 139): the thumbnail and number 01; cell 1 number 02, no thumbnail.
        EXPECT_TRUE(NearColour(DrawnAt(105, 155), kThumbnail));
        // The two digits stand 11 layout units apart, and the next column begins 224 further
        // right. A locked cell still shows its number, though not its thumbnail.
        EXPECT_TRUE(NearColour(DrawnAt(135, 264), Digit(0)));
        EXPECT_TRUE(NearColour(DrawnAt(146, 264), Digit(1)));
        EXPECT_TRUE(NearColour(DrawnAt(224 + 146, 264), Digit(2)));
        EXPECT_FALSE(NearColour(DrawnAt(224 + 105, 155), kThumbnail));
        // No seen and total digits where the picture gallery puts them.
        EXPECT_FALSE(NearColour(DrawnAt(224 + 238, 295), Digit(12)));

        frame.SetPage(1);
        // Cell 0 now stands for entry 8, since cell numbers count from the start of the page
        // shown; the seven cells behind it have no entry.
        EXPECT_TRUE(m_Scene->IsUnlocked(0));
        for (int cell = 1; cell < CPageFrame::kCellCount; ++cell) {
            EXPECT_TRUE(OffScreen(frame.GetCell(cell))) << cell;
        }

        frame.SelectTab(1); // empty: no page button at all
        for (int page = 0; page < CPageFrame::kPageCount; ++page) {
            EXPECT_TRUE(frame.GetPageButton(page).IsDisable()) << page;
            EXPECT_TRUE(OffScreen(frame.GetPageButton(page))) << page;
        }
    });
}

TEST_F(PlayViewSceneTest, AReplayWritesBothSnapshotsAndSetsItsValuesBeforeTheCall) {
    WithScene({"talk\\b"}, [&](CSceneTaskControl& scenes) {
        // Different values in the two sets of game data, so that snapshots written to each other's
        // files would be noticed.
        m_App->GetGameData().SetLocalSenarioData(3, 333);
        m_App->GetSelectionGameData().SetLocalSenarioData(3, 444);
        ASSERT_NE(m_App->GetTalkManager(), nullptr);
        // Set in the talk manager alone. It can reach the snapshot only if the click first
        // captures the talk state into the game data.
        m_App->GetTalkManager()->SetSoundName(0, 2, "bgm\\captured.ogg");
        CPageFrame& frame = m_Scene->GetFrame();
        frame.SelectTab(2);
        Frame(ClickOn(frame.GetCell(0)));
        // The scene call has to come before the transition; the comparison checks the order of the
        // posted requests as well as their values.
        EXPECT_EQ(Drop(scenes), (std::vector<Posted>{{kSceneCallFast, CPlayViewScene::kReplayScene, 0},
                                                     {kSceneTransition, 1, 30}}));
        EXPECT_EQ(Config().GetGlobalData(CPlayViewScene::kReplayRunning), 1);
        // The start step of the entry in category 2 of the list.
        EXPECT_EQ(Config().GetGlobalData(CPlayViewScene::kReplayStep), 1211);
        // 100 plus the cell's number 0. The entry thus holds 100 and more while a replay runs, the
        // bare number once it has returned, and -1 when no cell is open.
        EXPECT_EQ(Config().GetConfigData(CPlayViewScene::kOpenCellEntry), 100);
        // Loaded into fresh objects, so the checks see what was written to the file and not what
        // is still in memory.
        CGameData running;
        ASSERT_TRUE(running.Load(CPlayViewScene::RunningSnapshotFile()));
        EXPECT_EQ(running.GetLocalSenarioData(3), 333);
        EXPECT_TRUE(running.IsSaved());
        EXPECT_NE(running.GetLocalSystemData(0), 0); // the year stamped
        EXPECT_EQ(running.GetTalkManagerData().m_SoundData.m_Sound[0][2].m_FileName, "bgm\\captured.ogg");
        CGameData selection;
        ASSERT_TRUE(selection.Load(CPlayViewScene::SelectionSnapshotFile()));
        EXPECT_EQ(selection.GetLocalSenarioData(3), 444);
        // The game data in memory hold the captured talk state too, but are not marked saved by the
        // snapshots.
        EXPECT_EQ(m_App->GetGameData().GetTalkManagerData().m_SoundData.m_Sound[0][2].m_FileName,
                  "bgm\\captured.ogg");
        EXPECT_FALSE(m_App->GetGameData().IsSaved());

        // The story scene took the 100 off as the replay returned.
        EXPECT_TRUE(frame.GetCell(0).IsPush());
        // Plays the part of the story scene. The next frame sees a number below 100, lets the cell
        // come up and clears the entry to -1.
        Config().SetConfigData(CPlayViewScene::kOpenCellEntry, 0);
        Frame();
        EXPECT_FALSE(frame.GetCell(0).IsPush());
        EXPECT_EQ(Config().GetConfigData(CPlayViewScene::kOpenCellEntry), -1);
    });
}

TEST_F(PlayViewSceneTest, ASnapshotThatCannotBeWrittenStartsNoReplayAndKeepsTheGame) {
    const std::filesystem::path folder = Host(CPlayViewScene::RunningSnapshotFile()).parent_path();
    // A file where the save folder belongs, or a folder where the second snapshot belongs.
    const std::vector<std::function<void()>> blocks = {
        [&] {
            // With a plain file under the folder's name the folder cannot be created, so the first
            // snapshot already fails.
            std::filesystem::create_directories(folder.parent_path());
            std::ofstream(folder) << "x";
        },
        [&] { std::filesystem::create_directories(folder / "play_view2.sav" / "inside"); },
    };
    for (size_t n = 0; n < blocks.size(); ++n) {
        // Clears away the block of the case before and whatever earlier tests saved; otherwise the
        // first case's file would stand in the way of the second case's folders.
        std::filesystem::remove_all(folder);
        blocks[n]();
        WithScene({"talk\\end0"}, [&](CSceneTaskControl& scenes) {
            // Silences what is still sounding, so that Played(1) below speaks for this click.
            StopSounds();
            m_App->GetGameData().SetLocalSenarioData(3, 333);
            Config().SetGlobalData(CPlayViewScene::kReplayRunning, 0);
            // 77 differs from the entry's own start step 5, so a step written before the failure
            // would show.
            Config().SetGlobalData(CPlayViewScene::kReplayStep, 77);
            LogCapture log;
            Frame(ClickOn(m_Scene->GetFrame().GetCell(0)));
            const std::string file =
                n == 0 ? CPlayViewScene::RunningSnapshotFile() : CPlayViewScene::SelectionSnapshotFile();
            const std::vector<std::string> lines = log.Lines();
            // The log has to name the file that failed, which also tells that the second case got
            // past the first snapshot.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(file + " was not written (") != std::string::npos;
            })) << n;
            EXPECT_TRUE(Drop(scenes).empty()) << n;
            EXPECT_TRUE(Played(1)) << n;
            EXPECT_EQ(Config().GetGlobalData(CPlayViewScene::kReplayRunning), 0) << n;
            EXPECT_EQ(Config().GetGlobalData(CPlayViewScene::kReplayStep), 77) << n;
            EXPECT_EQ(Config().GetConfigData(CPlayViewScene::kOpenCellEntry), -1) << n;
            EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(3), 333) << n;
            // Writing a snapshot sets the saved flag and the stamped year. After a failure neither
            // may remain in the game data in memory, even when the first file was written.
            EXPECT_FALSE(m_App->GetGameData().IsSaved()) << n;
            EXPECT_FALSE(m_App->GetSelectionGameData().IsSaved()) << n;
            EXPECT_EQ(m_App->GetGameData().GetLocalSystemData(0), 0) << n;
        });
    }
    // The last case leaves a folder under a save file's name, which would block a later test that
    // writes snapshots.
    std::filesystem::remove_all(folder);
}

TEST_F(PlayViewSceneTest, TheMenuMusicComesBackOnlyWhenItPlayedAtOpening) {
    struct Case {
        bool playing;
        int stories;
        const char* expected; // null: stays off
    };
    // The track brought back depends on the number of stories, not on what was playing: the second
    // case opens with bgm01 and gets bgm02. Without music at opening nothing starts, although both
    // files exist.
    const Case cases[] = {{true, 0, "bgm\\bgm01.ogg"}, {true, 1, "bgm\\bgm02.ogg"}, {false, 0, nullptr}};
    for (const Case& c : cases) {
        InLoop(kScaledWidth, 1, [&](CSceneTaskControl&) {
            Config().SetConfigData(21, 60);
            m_App->m_GameMainCount = c.stories;
            auto& bgm = m_App->GetBgm();
            // The application is shared by the cases, so the music and, further down, the story
            // count are put back by hand.
            bgm.Stop();
            if (c.playing) {
                ASSERT_TRUE(bgm.Load("bgm\\bgm01.ogg"));
                ASSERT_TRUE(bgm.Play(true, 0.0));
            }
            m_Scene = std::make_unique<CPlayViewScene>();
            m_Scene->SetOwner(m_App.get());
            // Init notes whether music plays, so the music has to be started before it and may be
            // stopped after it.
            m_Scene->Init();
            EXPECT_EQ(m_Scene->WasMusicPlaying(), c.playing);
            bgm.Stop(); // a replay stopped it
            // The music is brought back by an ordinary frame that finds it silent, not by a call
            // from the replay.
            Frame();
            EXPECT_EQ(bgm.IsPlay(), c.expected != nullptr) << c.stories;
            if (c.expected != nullptr) {
                EXPECT_EQ(bgm.GetName(), c.expected);
                EXPECT_TRUE(bgm.IsLoop());
                EXPECT_EQ(bgm.GetVolumeLevel(), BgmLevel(Config()));
            }
            m_Scene.reset();
            m_App->m_GameMainCount = 0;
            bgm.Stop();
        });
    }
}

TEST_F(PlayViewSceneTest, OpeningMakesTheReplayTalkManagerAndLeavingDeletesItAndClearsTheReplayMark) {
    WithScene({}, [&](CSceneTaskControl&) {
        EXPECT_NE(m_App->GetPlayViewTalkManager(), nullptr);
        // Set as if a replay had been running, since a mark that was 0 already could not show that
        // leaving clears it.
        Config().SetGlobalData(CPlayViewScene::kReplayRunning, 1);
        // Destroyed early to look at what remains; the reset at the end of WithScene then meets a
        // null pointer.
        m_Scene.reset();
        EXPECT_EQ(m_App->GetPlayViewTalkManager(), nullptr);
        EXPECT_EQ(Config().GetGlobalData(CPlayViewScene::kReplayRunning), 0);
    });
}

TEST_F(PlayViewSceneTest, TheFactoryMakesTheGalleryForKindEleven) {
    CSceneFactory factory(m_App.get());
    QuonGameSDK4th::GameBase::ITask* scene = factory.Create(CSceneFactory::kPlayViewScene);
    EXPECT_NE(dynamic_cast<CPlayViewScene*>(scene), nullptr);
    // The factory made the scene, so it is handed back to the factory instead of being deleted
    // here. It is never initialised.
    factory.Release(scene);
}

} // namespace
} // namespace CorvelTest
