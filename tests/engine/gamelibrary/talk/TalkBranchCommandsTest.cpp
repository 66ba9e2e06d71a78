// The branch commands in both talk managers and in the click walk, junctions in and out of range, the
// comment-overlay commands and the commands that do nothing.
#include "tests/engine/gamelibrary/talk/TalkCommandsFixture.h"

#include "engine/gamelibrary/talk/TalkBranchCommands.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

class TalkBranchCommandsTest : public TalkCommandsTest {
protected:
    // The text of the first message the script shows.
    std::string FirstMessage() {
        for (int i = 0; i < 3 && Shown().empty(); ++i) {
            Frame();
        }
        return Shown();
    }
};

constexpr char kPlayViewScript[] = "IsPlayView b0=replay\n"
                                   "ShowMsg \"a\" \"x\"\n"
                                   "ShowMsg \"a\" \"y\" end\n"
                                   "replay: ShowMsg \"a\" \"z\" end\n";

TEST_F(TalkBranchCommandsTest, ThePlayViewBranchIsTakenOnlyByTheSceneReplayManagerAndItsClickWalk) {
    ASSERT_TRUE(Play(kPlayViewScript));
    EXPECT_EQ(m_Manager->GetCommandControl()->GetTotalClickCount(), 2);
    EXPECT_EQ(FirstMessage(), "x");

    m_Manager =
        std::make_unique<CTalkManager>(m_Settings.get(), &m_Pool, &m_Keys, &m_Mouse, true, &m_GameData);
    m_Manager->Init();
    ASSERT_TRUE(m_Manager->PlayScript(Compile(std::string("start\n") + kPlayViewScript)));
    EXPECT_EQ(m_Manager->GetCommandControl()->GetTotalClickCount(), 1);
    EXPECT_EQ(FirstMessage(), "z");
}

constexpr char kJunctionScript[] = "RootJunction 4 b0=w0 b3=w3 b15=w15\n"
                                   "ShowMsg \"a\" \"none\" end\n"
                                   "w0: ShowMsg \"a\" \"zero\" end\n"
                                   "w3: ShowMsg \"a\" \"three\"\n"
                                   "ShowMsg \"a\" \"three again\" end\n"
                                   "w15: ShowMsg \"a\" \"fifteen\" end\n";

TEST_F(TalkBranchCommandsTest, TheJunctionFollowsTheBranchOfItsValueInPlayAndInTheClickWalk) {
    struct Case {
        int32_t value;
        const char* shown;
        int clicks;
    };
    for (const Case& c : {Case{0, "zero", 1}, Case{3, "three", 2}, Case{15, "fifteen", 1}}) {
        m_GameData.SetLocalSenarioData(5006, c.value);
        Make();
        ASSERT_TRUE(Play(kJunctionScript));
        EXPECT_EQ(m_Manager->GetCommandControl()->GetTotalClickCount(), c.clicks) << c.value;
        EXPECT_EQ(FirstMessage(), c.shown) << c.value;
    }
    // The result is 5 + the value.
    m_GameData.SetLocalSenarioData(5002, 3);
    ScriptCommand junction = Command(61, {0});
    junction.branchKeys[3] = 77;
    EXPECT_EQ(Object(61).Execute(junction), 8);
    EXPECT_EQ(Object(61).Evaluate(junction), 8);
}

TEST_F(TalkBranchCommandsTest, AJunctionOutOfRangeEndsTheScriptWithALogLine) {
    struct Case {
        int32_t index; // ints[0]
        int32_t value;
        std::string line;
    };
    const std::vector<Case> cases = {
        {4, 16, "junction branch 16 is out of range"},
        {4, -1, "junction branch -1 is out of range"},
        {4998, 3, "junction value 10000 is out of range"},
        {-5003, 3, "junction value -1 is out of range"},
        {INT_MAX, 3, "junction value 2147488649 is out of range"},
    };
    for (const Case& c : cases) {
        m_GameData.SetLocalSenarioData(5006, c.value);
        Make();
        CorvelTest::LogCapture log;
        std::string script = kJunctionScript;
        script.replace(script.find("RootJunction 4"), 14, "RootJunction " + std::to_string(c.index));
        ASSERT_TRUE(Play(script));
        EXPECT_EQ(m_Manager->GetCommandControl()->GetTotalClickCount(), 0) << c.line;
        Frames(3);
        EXPECT_TRUE(m_Manager->m_ScriptEnded) << c.line;
        EXPECT_TRUE(Shown().empty()) << c.line;
        EXPECT_TRUE(log.Contains("<" + m_Script + "> key:2 " + c.line)) << c.line;
    }
}

TEST_F(TalkBranchCommandsTest, TheCommentCommandsDriveTheOverlayAndInlineLinesWaitWhileSkipping) {
    Config().SetConfigData(7, 0);
    MakeRecording();
    CCommentManager& comments = *m_Manager->GetCommentManager();
    Run("BeginComment \"comment.txt\"\nStartComment 5\n");
    EXPECT_TRUE(comments.IsRunning());
    EXPECT_EQ(comments.GetCurrentBlock(), 5);
    Run("EndComment\n");
    EXPECT_FALSE(comments.IsRunning());

    m_Manager->SetSkipMode(true);
    Run("KyoucyouComment \"one\\ntwo\"\n");
    EXPECT_TRUE(comments.IsRunning());
    EXPECT_TRUE(comments.CaptureData().m_On);
    EXPECT_TRUE(comments.GetInlineComments().empty());
    m_Manager->SetSkipMode(false);
    Run("KyoucyouComment \"one\"\n");
    EXPECT_EQ(comments.GetInlineComments().size(), 1u);

    // Their light forms do nothing but the pre-step.
    comments.Release();
    EXPECT_EQ(Object(110).Evaluate(Command(110, {}, {"comment.txt"})), 2);
    EXPECT_EQ(Object(113).Evaluate(Command(113, {}, {"three"})), 2);
    EXPECT_FALSE(comments.IsRunning());
}

TEST_F(TalkBranchCommandsTest, CommentsAndNumbersOutsideTheTablePassInTheSameFrame) {
    Make();
    EXPECT_EQ(m_Factory.Create(-1), m_Factory.Create(0));
    EXPECT_EQ(m_Factory.Create(200), m_Factory.Create(0));
    EXPECT_NE(m_Factory.Create(1), nullptr);
    ASSERT_TRUE(Play("Comment\n1\n4294967295\n250\nShowMsg \"a\" \"after\"\n"));
    Frame();
    EXPECT_EQ(Messages().GetMsgTask().GetMessage().m_Text, "after");
}

TEST(TalkCommandTable, EveryNumberOfTheTableHasItsObjectAndNoOtherDoes) {
    std::vector<int> expected = {0, 1, 60, 61, 71, 72, 73, 74, 75, 88, 89, 110, 111, 112, 113};
    for (int id = 2; id <= 22; ++id) {
        expected.push_back(id);
    }
    for (int id = 30; id <= 54; ++id) {
        if (id != 49) {
            expected.push_back(id);
        }
    }
    for (int id = 80; id <= 87; ++id) {
        expected.push_back(id);
    }
    for (int id = 90; id <= 101; ++id) {
        expected.push_back(id);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<int> found;
    for (int id = 0; id < CTalkTranslatorCreator::kCommandCount; ++id) {
        if (CTalkTranslatorCreator::GetInstance().Find(id) != nullptr) {
            found.push_back(id);
        }
    }
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
