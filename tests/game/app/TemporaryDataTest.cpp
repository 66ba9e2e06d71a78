// The snapshot an in-game screen writes before a window change and reads after it.
#include "game/app/TemporaryData.h"
#include "engine/base/appframe/UserDataDirectory.h"
#include "game/app/ChangeWindow.h"
#include "platform/fs/PathMapping.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace CorvelTest {
namespace {

using QuonGameSDK4th::GameLibrary::CGameData;

// Stands in for the story scene: the talk state it copies is a click count of 5 in scenario integer 1002.
class StoryStandIn : public IStorySnapshot {
public:
    explicit StoryStandIn(CApp* app) : m_App(app) {}
    void CopyTalkState() override { m_App->GetGameData().SetLocalSenarioData(1002, 5); }
    void ResumeSavedPosition() override {
        // Notes what scenario integer 7 holds at the moment of the call, so a test can tell
        // whether the data was already back when the story resumed.
        m_ResumedAt.push_back(m_App->GetGameData().GetLocalSenarioData(7));
    }

    // One entry for each resume, so the length also shows how often it was called.
    std::vector<int32_t> m_ResumedAt;

private:
    CApp* m_App;
};

// An in-game screen: writes the snapshot before the change and reads it after; what it saw between.
class SnapshotScreen : public IChangeWindow {
public:
    SnapshotScreen(CApp* app, IStorySnapshot* story) : m_App(app), m_Story(story) {}
    void OnBeforeChange() override {
        SaveTemporaryData(*m_App, m_Story);
        m_RunningWritten = std::filesystem::exists(Host("save00.sav"));
        m_SelectionWritten = std::filesystem::exists(Host("save00s.sav"));
        // Runs after the files are written and before they are read, so a test can change the
        // memory or the files in between. Left empty, it is skipped.
        if (m_BetweenNotices) {
            m_BetweenNotices();
        }
    }
    void OnAfterChange() override { LoadTemporaryData(*m_App, m_Story); }

    // Host path of a file in the save folder of the user data. With an empty name the path ends in
    // the separator, so its parent_path() is the folder itself.
    static std::filesystem::path Host(const std::string& name) {
        return Platform::Fs::ToHostPath(QuonGameSDK4th::Base::AppFrame::GetUserDataDirectory() + "\\save\\" +
                                        name);
    }

    bool m_RunningWritten = false;
    bool m_SelectionWritten = false;
    std::function<void()> m_BetweenNotices;

private:
    CApp* m_App;
    // May be null: one test runs the change without a story.
    IStorySnapshot* m_Story;
};

class TemporaryDataTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        MakeApp();
        CGameData& running = m_App->GetGameData();
        // The same slot 7 gets 77 here and 88 in the selection data, so mixing up the two files or
        // the two objects would show.
        running.SetLocalSenarioData(7, 77);
        running.SetLocalSystemString(3, "途中");
        running.SetComment("memo");
        m_App->GetSelectionGameData().SetLocalSenarioData(7, 88);
    }
    void TearDown() override {
        // The manager is a singleton and holds a plain pointer, so the screen has to leave its
        // list before it is destroyed. Every test must have filled m_Screen by now, since it is
        // dereferenced here.
        CChangeWindowManager::GetInstance()->RemoveListener(&*m_Screen);
        AppTest::TearDown();
    }
    // Runs a whole change: when it returns, the screen has had both notices. Tests that need
    // m_BetweenNotices do these steps themselves, because the callback must be set before the
    // change starts.
    void ChangeWith(IStorySnapshot* story) {
        m_Screen.emplace(m_App.get(), story);
        CChangeWindowManager::GetInstance()->AddListener(&*m_Screen);
        m_App->ChangeWindowType();
    }

    std::optional<SnapshotScreen> m_Screen;
};

TEST_F(TemporaryDataTest, TheRunningGameComesBackFromBothFilesWithTheTalkStateOfTheMomentAndTheFilesGo) {
    StoryStandIn story(m_App.get());
    ChangeWith(&story);
    EXPECT_TRUE(m_Screen->m_RunningWritten);
    EXPECT_TRUE(m_Screen->m_SelectionWritten);
    const CGameData& running = m_App->GetGameData();
    EXPECT_EQ(running.GetLocalSenarioData(7), 77);
    // Only CopyTalkState sets 1002, so the 5 shows that the talk state was copied during the
    // change.
    EXPECT_EQ(running.GetLocalSenarioData(1002), 5);
    EXPECT_EQ(running.GetLocalSystemString(3), "途中");
    // SetUp set "memo". The empty comment marks a running game that was read from its file;
    // without a story the file is not read and "memo" stays.
    EXPECT_EQ(running.GetComment(), "");
    EXPECT_TRUE(running.IsSaved());
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 88);
    // Resumed once, after the data came back.
    EXPECT_EQ(story.m_ResumedAt, (std::vector<int32_t>{77}));
    EXPECT_FALSE(std::filesystem::exists(SnapshotScreen::Host("save00.sav")));
    EXPECT_FALSE(std::filesystem::exists(SnapshotScreen::Host("save00s.sav")));
}

TEST_F(TemporaryDataTest, TheFilesReplaceWhatChangedInMemoryBetweenTheNotices) {
    StoryStandIn story(m_App.get());
    m_Screen.emplace(m_App.get(), &story);
    m_Screen->m_BetweenNotices = [&] {
        // Both values are overwritten after the files were written, so 77 and 88 can only come
        // back from the files.
        m_App->GetGameData().SetLocalSenarioData(7, 1);
        m_App->GetSelectionGameData().SetLocalSenarioData(7, 2);
    };
    CChangeWindowManager::GetInstance()->AddListener(&*m_Screen);
    m_App->ChangeWindowType();
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(7), 77);
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 88);
}

TEST_F(TemporaryDataTest, WithoutAStoryOnlyTheSelectionFileIsWrittenAndTheRunningGameStays) {
    LogCapture log;
    ChangeWith(nullptr);
    for (const std::string& line : log.Lines()) {
        // Both file names contain "save00", so this one search covers the two of them.
        EXPECT_EQ(line.find("save00"), std::string::npos) << "nothing failed: " << line;
    }
    EXPECT_FALSE(m_Screen->m_RunningWritten);
    EXPECT_TRUE(m_Screen->m_SelectionWritten);
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(7), 77);
    EXPECT_EQ(m_App->GetGameData().GetComment(), "memo");
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 88);
    EXPECT_FALSE(std::filesystem::exists(SnapshotScreen::Host("save00s.sav")));
}

TEST_F(TemporaryDataTest, AnUnwritableFolderKeepsTheGameInMemoryAndLogsBothFiles) {
    // A file where the "save" folder should be.
    const std::filesystem::path folder = SnapshotScreen::Host("").parent_path();
    // With the folder removed and a plain file put at its path, neither snapshot file can be
    // created in it. The temporary stream closes at the end of its statement, before the change
    // begins.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    LogCapture log;
    StoryStandIn story(m_App.get());
    ChangeWith(&story);
    EXPECT_FALSE(m_Screen->m_RunningWritten);
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(7), 77);
    // The talk state is copied into memory before the write is tried, so it is there even though
    // no file was made.
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(1002), 5);
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 88);
    int running = 0;
    int selection = 0;
    for (const std::string& line : log.Lines()) {
        // Adds 1 for each line that names the file. "save00.sav" is not part of "save00s.sav", so
        // the two counts never mix.
        running += line.find("save00.sav") != std::string::npos;
        selection += line.find("save00s.sav") != std::string::npos;
    }
    EXPECT_EQ(running, 2) << "not written, not read";
    EXPECT_EQ(selection, 2) << "not written, not read";
}

TEST_F(TemporaryDataTest, ADamagedFileKeepsItsGameDataInMemoryAndTheOtherOneLoads) {
    StoryStandIn story(m_App.get());
    m_Screen.emplace(m_App.get(), &story);
    m_Screen->m_BetweenNotices = [&] {
        // Cuts the file that was just written down to a few bytes. The temporary stream closes at
        // the end of the statement, so the damage is on disk before the read.
        std::ofstream(SnapshotScreen::Host("save00.sav"), std::ios::binary | std::ios::trunc) << "damaged";
        // With 2 in memory, the 88 expected below proves that the selection file was still loaded
        // after the running game's file failed.
        m_App->GetSelectionGameData().SetLocalSenarioData(7, 2);
    };
    CChangeWindowManager::GetInstance()->AddListener(&*m_Screen);
    LogCapture log;
    m_App->ChangeWindowType();
    // This 77 is the value that stayed in memory, not one read from the file.
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(7), 77);
    EXPECT_EQ(m_App->GetGameData().GetLocalSenarioData(1002), 5);
    EXPECT_EQ(m_App->GetSelectionGameData().GetLocalSenarioData(7), 88);
    bool logged = false;
    for (const std::string& line : log.Lines()) {
        logged = logged || line.find("save00.sav") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    // The damaged file is removed as well, not only the one that loaded.
    EXPECT_FALSE(std::filesystem::exists(SnapshotScreen::Host("save00.sav")));
    EXPECT_FALSE(std::filesystem::exists(SnapshotScreen::Host("save00s.sav")));
}

} // namespace
} // namespace CorvelTest
