// The message, wait and window commands run by a talk manager from compiled scripts, and their light forms.
#include "tests/engine/gamelibrary/talk/TalkManagerFixture.h"

#include "engine/gamelibrary/talk/TalkMessageCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using TalkMessageCommandsTest = TalkManagerTest;

TEST_F(TalkMessageCommandsTest, AWaitIsItsTimeInFramesPlusTwoWithAFlagForEveryNonZeroValue) {
    Make();
    struct Case {
        std::vector<int32_t> ints;
        int frames;
        bool absolute, input, click, cancel, movie;
    };
    // At 60 frames a second 1000 ms are 60 + 2 = 62 frames, 500 ms are 30 + 2 = 32 and 100 ms are
    // 6 + 2 = 8. The values after the time are the flags in the order of the struct; those left
    // out count as 0, and -1 sets a flag just as 1 or 5 does.
    for (const Case& c : std::vector<Case>{{{0}, 2, false, false, false, false, false},
                                           {{1000}, 62, false, false, false, false, false},
                                           {{500, 1, 2, 3, 4, 5}, 32, true, true, true, true, true},
                                           {{100, 0, 0, 0, 0, -1}, 8, false, false, false, false, true}}) {
        EXPECT_EQ(Object(2).Execute(Command(2, c.ints)), 1);
        const TalkManagerData& data = m_Manager->GetData();
        EXPECT_EQ(data.m_WaitFrames, c.frames) << c.ints[0];
        EXPECT_EQ(data.m_WaitAbsolute, c.absolute) << c.ints[0];
        EXPECT_EQ(data.m_WaitInput, c.input) << c.ints[0];
        EXPECT_EQ(data.m_WaitClick, c.click) << c.ints[0];
        EXPECT_EQ(data.m_WaitCancel, c.cancel) << c.ints[0];
        EXPECT_EQ(data.m_WaitMovie, c.movie) << c.ints[0];
        // The light form never waits for the movie.
        EXPECT_EQ(Object(2).Evaluate(Command(2, c.ints)), 1);
        EXPECT_FALSE(m_Manager->GetData().m_WaitMovie);
    }
    // The effect speed scales a wait that is not absolute.
    Config().SetConfigData(9, 50);
    // The two extra frames are scaled as well: 62 at 50 percent is 31, whereas scaling the 60
    // alone would give 32.
    Object(2).Execute(Command(2, {1000}));
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 31);
}

TEST(TalkVoiceName, TheFolderAndTheExtensionAreAddedWhereTheyAreMissing) {
    struct Case {
        const char* given;
        const char* completed;
    };
    // The folder and the extension are tested separately, so a name that has one of them gets just
    // the other. A name with nothing between the two comes out empty, which stands for no voice. A
    // subfolder is kept and goes below the voice folder.
    for (const Case& c : {Case{"a001", "voice\\a001.ogg"}, Case{"voice\\a001", "voice\\a001.ogg"},
                          Case{"a001.ogg", "voice\\a001.ogg"}, Case{"voice\\a001.ogg", "voice\\a001.ogg"},
                          Case{"voice\\.ogg", ""}, Case{"", ""}, Case{"sub\\a", "voice\\sub\\a.ogg"}}) {
        EXPECT_EQ(CompleteVoiceName(c.given), c.completed) << c.given;
    }
}

TEST_F(TalkMessageCommandsTest, AVoiceFoundOnlyOutsideTheVoiceFolderIsTakenFromThere) {
    WriteVoice("voice/inside.ogg");
    WriteVoice("outside.ogg");
    // The name in the voice folder is tried first, then the same name without that folder. If
    // neither exists the name comes back as it was given, so a result is no proof that there is
    // such a file.
    EXPECT_EQ(FindVoiceFile("voice\\inside.ogg"), "voice\\inside.ogg");
    EXPECT_EQ(FindVoiceFile("voice\\outside.ogg"), "outside.ogg");
    EXPECT_EQ(FindVoiceFile("voice\\nowhere.ogg"), "voice\\nowhere.ogg");

    // The bare name passes through both steps: "outside" is completed to "voice\outside.ogg", and
    // since the file lies outside that folder the message ends up with "outside.ogg".
    ASSERT_TRUE(Play("ShowMsg \"b\" \"text\" \"outside\" 90 -20\n"));
    Frame();
    const MSG_INFO& message = Messages().GetMsgTask().GetMessage();
    EXPECT_EQ(message.m_Name, "b");
    EXPECT_EQ(message.m_Text, "text");
    EXPECT_EQ(message.m_VoiceFileName, "outside.ogg");
    EXPECT_EQ(message.m_VoiceVolume, 90);
    EXPECT_EQ(message.m_VoicePan, -20);
    // The message is in the window's log and in the record's.
    EXPECT_EQ(Messages().GetLogTask().GetLogCount(), 1);
    ASSERT_EQ(Messages().GetData().m_Log.size(), 1u);
    EXPECT_EQ(Messages().GetData().m_Log.front().m_Text, "text");
}

TEST_F(TalkMessageCommandsTest, WithMessageSpeed100OrWhileSkippingTheTextAppearsWholeWithTheWindow) {
    for (int setup = 0; setup < 2; ++setup) {
        // The two rounds must reach the same result by different roads, so the message speed set
        // in the first is taken back before the second turns on skipping.
        ResetSettings();
        Make();
        if (setup == 0) {
            Config().SetConfigData(4, 100);
        } else {
            Config().SetConfigData(7, 0);
            m_Manager->SetSkipMode(true);
        }
        // The third value of Wait is the input flag, so this wait belongs to those that input can
        // end.
        ASSERT_TRUE(Play("ShowMsg \"a\" \"whole at once\"\nWait 0 0 1\n"));
        Frame();
        Frame();
        EXPECT_EQ(Shown(), "whole at once") << setup;
        EXPECT_FALSE(Messages().IsMessageShowing()) << setup;
        // The window the player hid comes back with the message.
        m_Manager->m_WindowVisible = false;
        // Runs the command on its object directly, without the script, so the window flag can be
        // checked before a frame has passed.
        EXPECT_EQ(Object(5).Execute(Command(5, {}, {"a", "again"})), 1);
        EXPECT_TRUE(m_Manager->m_WindowVisible) << setup;
    }
}

TEST_F(TalkMessageCommandsTest, HidingTheWindowIsAtOnceWhenSkippingOrWithoutEffectsAndAMotionOtherwise) {
    struct Case {
        const char* what;
        bool effects, skip;
        int32_t request;
    };
    // The window goes by a motion in just one of the combinations, with effects on and skipping
    // off. Either effects off or skipping on is enough to make it vanish at once.
    for (const Case& c : {Case{"effects off", false, false, CTalkMessageManager::kWindowHideNow},
                          Case{"skipping", true, true, CTalkMessageManager::kWindowHideNow},
                          Case{"effects on", true, false, CTalkMessageManager::kWindowHide}}) {
        ResetSettings();
        Config().SetConfigData(4, 100);
        Config().SetConfigData(7, 0);
        Make();
        ASSERT_TRUE(Play("ShowMsgWindow\nShowMsg \"a\" \"text\"\nHideMsgWindow\nWait 0 0 1\n"));
        Frames(3);
        // The message holds the script here, so its own HideMsgWindow has not run yet and the
        // command executed below is the first to hide the window.
        ASSERT_EQ(Shown(), "text") << c.what;
        // Effects and skipping are set after the message is up, so they bear on the hiding and not
        // on how the text was shown.
        Config().SetConfigData(1, c.effects ? 1 : 0);
        m_Manager->SetSkipMode(c.skip);
        // An open log is set up so that the command can be seen to close it.
        m_Manager->PushMessageLog(MSG_INFO{});
        m_Manager->OpenLog();
        EXPECT_EQ(Object(4).Execute(Command(4, {})), 1);
        EXPECT_FALSE(m_Manager->IsLogOpen()) << c.what;
        EXPECT_EQ(Messages().m_WindowRequest, c.request) << c.what;
        // The text request follows the window's: a window that goes by a motion has its text
        // erased by one too, and a window hidden at once takes its text along at once.
        EXPECT_EQ(Messages().m_TextRequest, c.request == CTalkMessageManager::kWindowHide
                                                ? CTalkMessageManager::kTextErase
                                                : CTalkMessageManager::kTextEraseNow)
            << c.what;
        m_Manager->SetSkipMode(false);
        // Both kinds of hiding have to arrive at state 0. The one with a motion needs several
        // frames, and the limit of 100 keeps a window that stays from hanging the test.
        for (int i = 0; i < 100 && Messages().GetWinTask().GetWindowState() != 0; ++i) {
            Frame();
        }
        EXPECT_EQ(Messages().GetWinTask().GetWindowState(), 0) << c.what;
    }
}

TEST_F(TalkMessageCommandsTest, TheBalloonAndLogCommandsShowNothingAndOnlyTheBalloonShowCostsAFrame) {
    Make();
    // The return value decides how the script goes on: after 1 it stops for this frame, after 2
    // the next command runs in the same one.
    EXPECT_EQ(Object(6).Execute(Command(6, {})), 1);
    EXPECT_EQ(Object(7).Execute(Command(7, {})), 2);
    EXPECT_EQ(Object(8).Execute(Command(8, {})), 2);
    // The voice name consists of the folder and the extension alone, so it is completed to an
    // empty name and the entry is logged without a voice.
    EXPECT_EQ(Object(89).Execute(Command(89, {100, 5}, {"n", "logged", "voice\\.ogg"})), 2);
    EXPECT_EQ(Object(89).Evaluate(Command(89, {}, {"n", "light"})), 2);
    ASSERT_EQ(Messages().GetLogTask().GetLogCount(), 2);
    const std::deque<MSG_INFO>& log = Messages().GetData().m_Log;
    ASSERT_EQ(log.size(), 2u);
    // The newest entry is at the front of the record's log, so "logged", which was pushed first,
    // is at the back behind "light".
    EXPECT_EQ(log.back().m_Text, "logged");
    EXPECT_EQ(log.back().m_VoiceFileName, "");
    EXPECT_EQ(log.back().m_VoiceVolume, 100);
    Frame();
    EXPECT_EQ(Shown(), "");
    // A script with every one of them ends after the one frame the balloon show costs.
    ASSERT_TRUE(Play("ShowBalloon\nHideBalloon\nHideAllBalloon\nPushMessageLog \"n\" \"t\"\n"));
    // ShowBalloon uses up the first frame, the other three commands run together in the second,
    // and the third reports the end.
    Frame();
    EXPECT_FALSE(m_Manager->m_ScriptEnded);
    Frame();
    Frame();
    EXPECT_TRUE(m_Manager->m_ScriptEnded);
    EXPECT_EQ(Shown(), "");
}

TEST_F(TalkMessageCommandsTest, TheLightFormsSetTheMessageAndTheWindowWithoutShowingOrSpeaking) {
    Config().SetConfigData(5, 0);
    Make();
    EXPECT_EQ(Object(5).Evaluate(Command(5, {}, {"n", std::string(16, 'x'), "x"})), 1);
    // The light form keeps the voice name as it was given: "x" gets neither the folder nor the
    // extension.
    EXPECT_EQ(Messages().GetMsgTask().GetMessage().m_VoiceFileName, "x");
    EXPECT_FALSE(Messages().IsVoiceStarted());
    EXPECT_EQ(m_Manager->GetAutoWait(), 125);
    // The light form of ShowMsg adds nothing to the log, unlike the light form of PushMessageLog.
    EXPECT_EQ(Messages().GetLogTask().GetLogCount(), 0);

    m_Manager->m_WindowVisible = false;
    EXPECT_EQ(Object(3).Evaluate(Command(3, {})), 1);
    EXPECT_TRUE(m_Manager->m_WindowVisible);
    // The command just places a request; the window's state changes when the manager updates.
    Frame();
    EXPECT_NE(Messages().GetWinTask().GetWindowState(), 0);
    EXPECT_EQ(Object(4).Evaluate(Command(4, {})), 1);
    // One frame is enough for the light hide: the window is gone without a motion to wait for.
    Frame();
    EXPECT_EQ(Messages().GetWinTask().GetWindowState(), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
