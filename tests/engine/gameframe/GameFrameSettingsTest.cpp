// The script frame's init.ini settings.
#include "engine/gameframe/GameFrameSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

class GameFrameSettingsTest : public ::testing::Test {
protected:
    // Writes the text as init.ini and loads it into m_Settings, which keeps what it held before;
    // the result is that of the load itself.
    bool Load(const std::string& text) {
        m_Folder.Write("init.ini", text);
        return m_Settings.Load(m_Folder.Windows("init.ini"));
    }

    CorvelTest::TempFolder m_Folder;
    GameFrameSettings m_Settings;
};

// Two keys come twice: the entry point ends as entry.txt and the width as 128, both from the later
// line. "AppName" belongs to no setting here and does not disturb the rest.
TEST_F(GameFrameSettingsTest, KeysComeInAnyOrderAndALaterLineWins) {
    ASSERT_TRUE(Load("PhaseWinPosY 40\r\n"
                     "TitleSceneScriptFilename scene\\title.txt\r\n"
                     "SaveSmallImageSizeW 160\r\n"
                     "EntryPointScriptFilename scene\\first.txt\r\n"
                     "SaveSmallImageSizeH 90\r\n"
                     "AppName Other\r\n"
                     "PhaseWinPosX 12\r\n"
                     "EntryPointScriptFilename scene\\entry.txt\r\n"
                     "SaveSmallImageSizeW 128\r\n"));
    EXPECT_EQ(m_Settings.entryPointFile, "scene\\entry.txt");
    // No line names a function: a file name by itself brings the function "scene". Without the
    // file key the function stays empty too.
    EXPECT_EQ(m_Settings.entryPointFunction, "scene");
    EXPECT_EQ(m_Settings.titleFile, "scene\\title.txt");
    EXPECT_EQ(m_Settings.titleFunction, "scene");
    EXPECT_EQ(m_Settings.saveSmallImageWidth, 128);
    EXPECT_EQ(m_Settings.saveSmallImageHeight, 90);
    EXPECT_EQ(m_Settings.phaseWinX, 12);
    EXPECT_EQ(m_Settings.phaseWinY, 40);
}

TEST_F(GameFrameSettingsTest, MissingKeysStayEmptyOrZero) {
    ASSERT_TRUE(Load("AppName Corvel\r\n"));
    EXPECT_EQ(m_Settings.entryPointFile, "");
    EXPECT_EQ(m_Settings.entryPointFunction, "");
    EXPECT_EQ(m_Settings.titleFile, "");
    EXPECT_EQ(m_Settings.saveSmallImageWidth, 0);
    EXPECT_EQ(m_Settings.saveSmallImageHeight, 0);
    EXPECT_EQ(m_Settings.phaseWinX, 0);
    EXPECT_EQ(m_Settings.phaseWinY, 0);
}

// The names lie between the "#PhaseWinFilename" line and "##", one a line, and are numbered from 0
// in file order.
TEST_F(GameFrameSettingsTest, APhaseBlockFillsNamesFromZeroUpToItsEnd) {
    ASSERT_TRUE(Load("#PhaseWinFilename\r\nphase\\a.bmp\r\nphase\\b.bmp\r\nphase\\c.bmp\r\n##\r\n"
                     "PhaseWinPosX 5\r\n"));
    EXPECT_EQ(m_Settings.GetPhaseWinName(0), "phase\\a.bmp");
    EXPECT_EQ(m_Settings.GetPhaseWinName(2), "phase\\c.bmp");
    EXPECT_EQ(m_Settings.GetPhaseWinName(3), "");
    // The last valid index is 199. An unfilled slot and an index outside 0 to 199 both give an
    // empty name.
    EXPECT_EQ(m_Settings.GetPhaseWinName(199), "");
    EXPECT_EQ(m_Settings.GetPhaseWinName(200), "");
    EXPECT_EQ(m_Settings.GetPhaseWinName(-1), "");
    // The key after the block is read as a key again.
    EXPECT_EQ(m_Settings.phaseWinX, 5);
}

// The names p0 to p202 are 203, so p199 is the last one kept and three are counted as surplus. The
// reader still has to go on to "##", or the key after it would be lost.
TEST_F(GameFrameSettingsTest, APhaseBlockOfMoreThan200NamesKeepsTheFirst200AndLogsTheRest) {
    std::string text = "#PhaseWinFilename\r\n";
    for (int i = 0; i < 203; ++i) {
        text += "p" + std::to_string(i) + ".bmp\r\n";
    }
    text += "##\r\nPhaseWinPosY 7\r\n";
    CorvelTest::LogCapture log;
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(m_Settings.GetPhaseWinName(199), "p199.bmp");
    EXPECT_EQ(m_Settings.phaseWinNames.size(), 200u);
    EXPECT_EQ(m_Settings.phaseWinY, 7);
    bool logged = false;
    for (const std::string& line : log.Lines()) {
        logged =
            logged || line.find("#PhaseWinFilename holds 3 names past the first 200") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// Inside a block each line is a name, even one that looks like a key. "PhaseWinPosX 9" becomes
// name 1, cut at the blank, and the setting keeps the 3 read before the block.
TEST_F(GameFrameSettingsTest, ABlockNeverClosedEndsWithTheFile) {
    ASSERT_TRUE(Load("PhaseWinPosX 3\r\n#PhaseWinFilename\r\na.bmp\r\nPhaseWinPosX 9\r\n"));
    EXPECT_EQ(m_Settings.GetPhaseWinName(0), "a.bmp");
    EXPECT_EQ(m_Settings.GetPhaseWinName(1), "PhaseWinPosX");
    EXPECT_EQ(m_Settings.phaseWinX, 3);
}

TEST_F(GameFrameSettingsTest, AnUnreadableFileChangesNothing) {
    // A value that is not the default, so a load that cleared the settings before opening the file
    // would be noticed.
    m_Settings.saveSmallImageWidth = 4;
    EXPECT_FALSE(m_Settings.Load(m_Folder.Windows("none.ini")));
    EXPECT_EQ(m_Settings.saveSmallImageWidth, 4);
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
