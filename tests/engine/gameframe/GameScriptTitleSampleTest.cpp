// The sample title screen under scripts/ (Shift-JIS, CRLF, three files that include each other) played frame
// by frame from a game folder and from a pak: fade-in by counter, a key-driven cursor, a Japanese question.
#include "engine/base/file/PakBuilder.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"
#include "tests/engine/gameframe/ScriptDrawTest.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::ScriptHost;

using CorvelTest::kBlack;
constexpr uint32_t kGray = 0xFF808080;
using CorvelTest::kRed;
constexpr int kDown = 0x28, kUp = 0x26, kReturn = 0x0D;

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(CORVEL_GAMEFRAME_SCRIPTS) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameScriptTitleSampleTest : public Test::ScriptDrawTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScriptDrawTest::SetUp();
        WriteBmp("pic/back", 128, 96, std::vector<uint32_t>(128 * 96, kGray));
        WriteBmp("pic/cursor", 8, 8, std::vector<uint32_t>(8 * 8, kRed));
        m_Here.emplace(m_Folder.Host());
        Platform::Window::SetMessageBoxHandler(
            [this](const std::string& text, const std::string& caption, uint32_t type) {
                m_Asked.push_back(caption + ":" + text + ":" + std::to_string(type));
                return m_Answer;
            });
    }
    void TearDown() override {
        Platform::Window::SetMessageBoxHandler(nullptr);
        m_Here.reset();
        ScriptDrawTest::TearDown();
    }
    // The title screen's files in the game folder, or in "scr.pak" beside it; the name to load.
    std::string InstallSample(bool inPak) {
        const char* const names[] = {"title.nut", "lib/common.nut", "lib/menu.nut"};
        std::vector<Base::File::PakSourceFile> files;
        for (const char* name : names) {
            files.push_back({name, ReadSample(name)});
            EXPECT_FALSE(files.back().data.empty()) << name;
        }
        if (!inPak) {
            for (const auto& file : files) {
                m_Folder.Write(file.storedName, file.data);
            }
            return "title.nut";
        }
        std::string pak;
        EXPECT_TRUE(Base::File::BuildDirectoryPak(files, &pak));
        m_Folder.Write("scr.pak", pak);
        return "scr\\title.nut";
    }
    void Frames(ScriptHost& host, int count) {
        for (int frame = 0; frame < count; ++frame) {
            host.Frame();
        }
    }
    // Holds the key for one frame and lets it go in the next.
    void Press(ScriptHost& host, int key) {
        host.m_Keyboard.m_Next = {key};
        host.Frame();
        host.m_Keyboard.m_Next.clear();
        host.Frame();
    }
    std::optional<CorvelTest::CurrentFolder> m_Here;
    std::vector<std::string> m_Asked;
    int m_Answer = Platform::Window::IDNO;
};

TEST_P(GameScriptTitleSampleTest, TheTitleScreenFadesInMovesItsCursorAndAsksBeforeItEnds) {
    ScriptHost host(&m_Pool);
    ASSERT_TRUE(host.Start(InstallSample(GetParam())));
    EXPECT_EQ(host.Out("fade"), "0");
    Draw(host);
    EXPECT_EQ(At(100, 10), kBlack);

    Frames(host, 5);
    EXPECT_EQ(host.Out("fade"), "5");
    Draw(host);
    EXPECT_NEAR(static_cast<int>(At(100, 10) & 0xFF), 0x40, 2);
    Frames(host, 5);
    Draw(host);
    EXPECT_EQ(At(100, 10), kGray);

    // The menu starts on the first row; the cursor, id 1, is drawn over the background, id 10.
    host.Frame();
    EXPECT_EQ(host.Out("row"), "0");
    Draw(host);
    EXPECT_EQ(At(16, 40), kRed);
    std::string rows;
    for (int key : {kDown, kDown, kDown, kUp}) {
        Press(host, key);
        rows += host.Out("row");
    }
    EXPECT_EQ(rows, "1202");
    Draw(host);
    EXPECT_EQ(At(23, 79), kRed);
    EXPECT_EQ(At(16, 40), kGray);

    // "No" keeps the screen; "yes" ends the entry function, which releases both sprites.
    Press(host, kReturn);
    EXPECT_TRUE(host.m_Script.GetSquirrel().IsSuspended());
    EXPECT_EQ(host.Out("title"), "<none>");
    m_Answer = Platform::Window::IDYES;
    Press(host, kReturn);
    EXPECT_EQ(host.Out("title"), "終了");
    EXPECT_FALSE(host.m_Script.GetSquirrel().IsSuspended());
    EXPECT_TRUE(host.m_Script.GetSpritePool().GetEntries().empty());
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
    Draw(host);
    EXPECT_EQ(At(100, 10), kBlack);
    const std::string question = "確認:ソフトを終了しますか？:" + std::to_string(Platform::Window::MB_YESNO);
    EXPECT_EQ(m_Asked, (std::vector<std::string>{question, question}));
}

INSTANTIATE_TEST_SUITE_P(FolderAndPak, GameScriptTitleSampleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pak" : "Folder";
                         });

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
