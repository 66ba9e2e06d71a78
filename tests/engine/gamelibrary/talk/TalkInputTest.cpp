// The talk manager's input, waits, skip and auto, driven frame by frame: each step gives one frame's input
// and the state seen after it.
#include "tests/engine/gamelibrary/talk/TalkManagerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using Base::Input::GK_NO;
using Base::Input::GK_PAGEDOWN;
using Base::Input::GK_PAGEUP;
using Base::Input::GK_SKIP;

// One frame: its input ("-" none, "click", "cancel", "wheel+", "wheel-", "pageup", "pagedown", "skipkey"
// held, "block" input blocked with a click, "block-wheel"), and what is seen after it.
struct Step {
    std::string input;
    // Compared as a whole string with Seen(), so the flag letters must stand in the order T, H, L,
    // S, A, W, after one space.
    std::string seen;
};

struct InputCase {
    const char* what;
    std::string script;
    // Called after the manager is made and before the script is played, so it can change both
    // settings and modes. It may be null when the defaults will do.
    std::function<void(CConfigData&, CTalkManager&)> setup;
    std::vector<Step> steps;
};

// Turns tables of frames into checks: Step feeds one frame's input to the fake mouse, keys or
// manager and runs the frame, Seen condenses the resulting state into a short string, and Run
// walks each case through both. Tests that need a finer look call Step and Frame themselves.
class TalkInputTest : public TalkManagerTest {
protected:
    // The text on screen ("-" for none), then flags: T typing, H window hidden by the player, L log open,
    // S skip mode, A auto mode, W waiting.
    std::string Seen() {
        std::string text = Shown();
        std::string flags;
        // An empty text is not counted as typing, so a closed message reads "-" without a T even
        // if the message part still reports showing.
        if (Messages().IsMessageShowing() && !text.empty()) {
            flags += 'T';
        }
        if (!m_Manager->m_WindowVisible) {
            flags += 'H';
        }
        if (m_Manager->IsLogOpen()) {
            flags += 'L';
        }
        if (m_Manager->IsSkipMode()) {
            flags += 'S';
        }
        if (m_Manager->IsAutoMode()) {
            flags += 'A';
        }
        if (m_Manager->IsWaiting()) {
            flags += 'W';
        }
        return (text.empty() ? "-" : text) + (flags.empty() ? "" : " " + flags);
    }
    // Inside the class this name hides the Step struct, which is why Run reaches the steps only
    // through the case. An input that matches nothing, such as "-", runs a plain frame.
    void Step(const std::string& input) {
        // "block" sets the click here and the blocked flag further down, so that one step covers a
        // click made while input is blocked.
        bool click = input == "click" || input == "block";
        // "blocked": input blocked without a click.
        bool cancel = input == "cancel";
        if (input == "wheel+") {
            m_Mouse.m_Wheel = 1;
        } else if (input == "wheel-") {
            m_Mouse.m_Wheel = -1;
        } else if (input == "pageup") {
            m_KeyDevice.m_Push.insert(GK_PAGEUP);
        } else if (input == "pagedown") {
            m_KeyDevice.m_Push.insert(GK_PAGEDOWN);
        } else if (input == "skipkey") {
            m_KeyDevice.m_Down.insert(GK_SKIP);
        } else if (input == "block" || input == "blocked" || input == "block-wheel") {
            m_Manager->m_InputBlocked = true;
            m_Mouse.m_Wheel = input == "block-wheel" ? 1 : 0;
        }
        Frame(click, cancel);
        // A held key lasts one step. To hold it over several frames, a case repeats "skipkey" in
        // each of them.
        m_KeyDevice.m_Down.clear();
    }
    void Run(const std::vector<InputCase>& cases) {
        for (const InputCase& c : cases) {
            // Settings and manager are made anew for each case, so no mode, log or setting of one
            // case reaches the next.
            ResetSettings();
            Make();
            if (c.setup) {
                c.setup(Config(), *m_Manager);
            }
            // A script that fails to start leaves Run at once, and the cases after it are not run;
            // a wrong frame, by contrast, is reported and the case goes on.
            ASSERT_TRUE(Play(c.script)) << c.what;
            for (size_t i = 0; i < c.steps.size(); ++i) {
                Step(c.steps[i].input);
                EXPECT_EQ(Seen(), c.steps[i].seen)
                    << c.what << ", frame " << i + 1 << " (" << c.steps[i].input << ")";
            }
        }
    }
};

// Message speed 100 shows a text whole at once, so that each click's effect is seen in its own frame.
void Instant(CConfigData& config, CTalkManager&) {
    config.SetConfigData(4, 100);
}

const std::string kTwo = "ShowMsg \"a\" \"one\"\nShowMsg \"a\" \"two\"\n";

// In each case the first frame still shows nothing and the message comes up in the second. A
// closed message leaves one empty frame before the next appears. With the log open, the wheel and
// page keys act on the log, so "wheel+" leaves "one" standing there but closes it once a cancel
// has shut the log.
TEST_F(TalkInputTest, ClicksCancelsTheWheelAndThePageKeysCompleteCloseHideAndOpenTheLog) {
    Run({
        {"a click while typing completes the text, the next closes it",
         kTwo,
         nullptr,
         {{"-", "-"}, {"-", "one T"}, {"click", "one"}, {"-", "one"}, {"click", "-"}, {"-", "two T"}}},
        {"a cancel hides the window; the next click brings it back and is used up",
         kTwo,
         Instant,
         {{"-", "-"}, {"-", "one"}, {"cancel", "one H"}, {"-", "one H"}, {"click", "one"}, {"-", "one"}}},
        {"the wheel forward closes the message, backward opens the log",
         kTwo,
         Instant,
         {{"-", "-"},
          {"-", "one"},
          {"wheel-", "one L"},
          {"wheel+", "one L"},
          {"cancel", "one"},
          {"wheel+", "-"},
          {"-", "two"}}},
        {"page up opens the log, page down scrolls it, a cancel closes it",
         kTwo,
         Instant,
         {{"-", "-"},
          {"-", "one"},
          {"pageup", "one L"},
          {"pagedown", "one L"},
          {"-", "one L"},
          {"cancel", "one"},
          {"pagedown", "-"},
          {"-", "two"}}},
        {"blocked input: the wheel does not advance, a click does",
         kTwo,
         Instant,
         {{"-", "-"}, {"-", "one"}, {"block-wheel", "one"}, {"block", "-"}, {"-", "two"}}},
    });
}

TEST_F(TalkInputTest, TheWheelAndThePageKeysScrollAnOpenLogAndACaptureKeepsItsPosition) {
    Config().SetConfigData(4, 100);
    ASSERT_TRUE(Play(kTwo));
    // Older entries are pushed straight into the log so that there is enough above the newest
    // message to scroll through.
    for (int i = 0; i < 12; ++i) {
        MSG_INFO info;
        info.m_Text = "old " + std::to_string(i);
        m_Manager->PushMessageLog(info);
    }
    Frames(2);
    ASSERT_EQ(Seen(), "one");
    Step("wheel-");
    ASSERT_TRUE(m_Manager->IsLogOpen());
    const CTalkMsgLogTask& log = Messages().GetLogTask();
    // The wheel turn that opens the log does not scroll it as well, so the index starts at 0. The
    // next wheel step and page up each add 1, giving 2, and page down takes it back to 1.
    EXPECT_EQ(log.GetScrollIndex(), 0);
    Step("wheel-");
    Step("pageup");
    EXPECT_EQ(log.GetScrollIndex(), 2);
    Step("pagedown");
    EXPECT_EQ(log.GetScrollIndex(), 1);
    // The capture is taken while the log is open and scrolled by one, so both state words have to
    // be 1 here.
    const TalkManagerData data = m_Manager->CaptureData();
    EXPECT_EQ(data.m_State[TalkManagerData::kStateLogOpen], 1);
    EXPECT_EQ(data.m_State[TalkManagerData::kStateLogScroll], 1);
    Step("wheel+");
    EXPECT_EQ(log.GetScrollIndex(), 0);
    Step("cancel");
    EXPECT_FALSE(m_Manager->IsLogOpen());
    EXPECT_EQ(Seen(), "one");
}

TEST_F(TalkInputTest, SkipAndAutoModeCloseMessagesByThemselvesAndACancelEndsThem) {
    // Setting 7 at 0 is needed because nothing in these scripts has been read yet; skipping only
    // what was read would stop at once.
    auto skipAll = [](CConfigData& config, CTalkManager& manager) {
        config.SetConfigData(7, 0);
        manager.SetSkipMode(true);
    };
    // Auto speed 100 makes the countdown zero and message speed 100 shows the text whole, so a
    // message is closed in the frame after it appears.
    auto autoFast = [](CConfigData& config, CTalkManager& manager) {
        config.SetConfigData(5, 100);
        config.SetConfigData(4, 100);
        manager.SetAutoMode(true);
    };
    Run({
        {"skip mode runs through the messages",
         kTwo + "ShowMsg \"a\" \"three\"\n",
         skipAll,
         {{"-", "- S"}, {"-", "one S"}, {"-", "- S"}}},
        {"the skip key skips while held",
         kTwo,
         [](CConfigData& config, CTalkManager&) { config.SetConfigData(7, 0); },
         {{"-", "-"}, {"-", "one T"}, {"skipkey", "one"}, {"skipkey", "-"}, {"-", "two"}}},
        {"auto mode at speed 100 closes a message once it is whole",
         kTwo,
         autoFast,
         {{"-", "- A"}, {"-", "one A"}, {"-", "- A"}}},
        {"a cancel in auto mode ends auto mode and leaves the window",
         kTwo,
         autoFast,
         {{"-", "- A"}, {"-", "one A"}, {"cancel", "one"}, {"-", "one"}}},
        {"blocked input turns skip off and stops the auto countdown",
         kTwo,
         [&](CConfigData& config, CTalkManager& manager) {
             // autoFast is called for its speed settings; auto mode is switched off again below,
             // which leaves skip mode as the only thing that could close the message. In the
             // blocked frame "one" stays although S is still set, and the next free frame closes
             // it.
             autoFast(config, manager);
             config.SetConfigData(7, 0);
             manager.SetSkipMode(true);
             manager.SetAutoMode(false);
         },
         {{"-", "- S"}, {"-", "one S"}, {"blocked", "one S"}, {"-", "- S"}}},
    });
}

TEST_F(TalkInputTest, ACancelInSkipModeNeitherHidesTheWindowNorClosesTheMessage) {
    Config().SetConfigData(4, 100);
    Config().SetConfigData(7, 0);
    ASSERT_TRUE(Play(kTwo));
    Frames(2);
    ASSERT_EQ(Seen(), "one");
    // Skip mode is turned on only once "one" is up, or it would run past the message before the
    // cancel. The cancel ends skip mode and does nothing else, and the extra frame shows that no
    // late close follows.
    m_Manager->SetSkipMode(true);
    Step("cancel");
    EXPECT_EQ(Seen(), "one");
    Step("-");
    EXPECT_EQ(Seen(), "one");
}

TEST_F(TalkInputTest, TheAutoCountdownFollowsTheTextLengthAndWaitsForAnAudibleVoice) {
    Config().SetConfigData(4, 100);
    Config().SetConfigData(5, 0);
    Make();
    m_Manager->SetAutoWait(std::string(32, 'x'));
    // The same 32 characters give 225 frames at auto speed 0 and none at 100.
    EXPECT_EQ(m_Manager->GetAutoWait(), 225);
    Config().SetConfigData(5, 100);
    m_Manager->SetAutoWait(std::string(32, 'x'));
    EXPECT_EQ(m_Manager->GetAutoWait(), 0);

    WriteVoice("voice/va001.ogg", 2.0);
    m_Manager->SetAutoMode(true);
    ASSERT_TRUE(Play("ShowMsg \"a\" \"spoken\" \"va001\" 100\nShowMsg \"a\" \"next\"\n"));
    Frames(3);
    ASSERT_TRUE(Messages().GetMsgTask().GetVoice().IsPlay());
    // The countdown is zero at speed 100, so the voice still playing is the only thing that holds
    // auto mode back here.
    EXPECT_FALSE(m_Manager->IsAutoReady());
    // A voice nobody hears is not waited for.
    Config().SetConfigData(100, 0);
    EXPECT_TRUE(m_Manager->IsAutoReady());
    Config().SetConfigData(100, 1);
    Messages().GetMsgTask().GetVoice().Stop();
    EXPECT_TRUE(m_Manager->IsAutoReady());
    // Blocked input outranks the rest: text, voice and countdown are all ready, yet auto mode must
    // not go on.
    m_Manager->m_InputBlocked = true;
    EXPECT_FALSE(m_Manager->IsAutoReady());
}

TEST_F(TalkInputTest, SkipOnlyWhatWasReadStopsAtTheFirstCommandWhoseSuccessorIsUnread) {
    Config().SetConfigData(7, 1);
    Config().SetConfigData(4, 100);
    const std::string script = "ShowMsg \"a\" \"one\"\nShowMsg \"a\" \"two\"\nShowMsg \"a\" \"three\"\n";
    ASSERT_TRUE(Play(script));
    // Read up to the second message once.
    Frames(2);
    // The click closes the first message and the frames after it bring up the second, so "one" and
    // "two" count as read while "three" has never been reached. The read marks must survive the
    // new manager made below.
    Frame(true);
    for (int i = 0; i < 10 && Shown() != "two"; ++i) {
        Frame();
    }
    ASSERT_EQ(Shown(), "two");
    Make();
    m_Manager->SetSkipMode(true);
    ASSERT_TRUE(Play(script));
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(Shown(), "two");
    // Skip mode stays switched on while the actual skipping has stopped; callers have to tell the
    // mode apart from its effect.
    EXPECT_TRUE(m_Manager->IsSkipMode());
    EXPECT_FALSE(m_Manager->IsSkipping());
}

TEST_F(TalkInputTest, WaitsEndByTheirLengthByClickCancelOrTheMovieAndTheSlashWaitOverridesThem) {
    struct Case {
        const char* what;
        std::string wait;
        std::string input;
        bool ends;
    };
    // 60 frames per second: 1000 ms are 62 frames.
    for (const Case& c : std::vector<Case>{{"click ends", "Wait 1000 0 0 1", "click", true},
                                           {"click not allowed", "Wait 1000 0 0 0 1", "click", false},
                                           {"cancel ends", "Wait 1000 0 0 0 1", "cancel", true},
                                           {"input only", "Wait 0 0 1", "click", false}}) {
        Make();
        ASSERT_TRUE(Play(c.wait + "\nShowMsg \"a\" \"after\"\n"));
        Frame();
        ASSERT_TRUE(m_Manager->IsWaiting()) << c.what;
        Step(c.input);
        EXPECT_EQ(!m_Manager->IsWaiting(), c.ends) << c.what;
    }

    Make();
    ASSERT_TRUE(Play("Wait 1000\nShowMsg \"a\" \"after\"\n"));
    Frame();
    // The frame that starts the wait does not count it down, so all 62 frames are left. The loop
    // below uses up 61 of them and the single frame after it ends the wait.
    EXPECT_EQ(m_Manager->GetData().m_WaitFrames, 62);
    for (int i = 0; i < 61; ++i) {
        Frame();
    }
    EXPECT_TRUE(m_Manager->IsWaiting());
    Frame();
    EXPECT_FALSE(m_Manager->IsWaiting());

    // The movie ends its wait once both of its end flags are up.
    Make();
    CWaitLayer* movie = PlaceLayer(CTalkManager::kMovieLayer);
    ASSERT_TRUE(Play("Wait 10000 0 0 0 0 1\n"));
    Frame();
    movie->m_Finished = true;
    Frame();
    EXPECT_TRUE(m_Manager->IsWaiting());
    movie->m_NearEnd = true;
    Frame();
    EXPECT_FALSE(m_Manager->IsWaiting());

    // Once the slash wait is asked for, only the slash effect holds the script.
    CWaitLayer* slash = PlaceLayer(CTalkManager::kSlashLayer);
    // One hundred frames are left on purpose: they no longer matter once the slash wait is set, so
    // the script is free as soon as the slash has ended or its layer has no effect.
    m_Manager->SetWait(true, 100, false, false, false, false);
    m_Manager->GetData().m_SlashWait = true;
    EXPECT_TRUE(m_Manager->IsWaiting());
    slash->m_End = true;
    EXPECT_FALSE(m_Manager->IsWaiting());
    slash->m_End = false;
    slash->m_Effect = false;
    EXPECT_FALSE(m_Manager->IsWaiting());
}

TEST_F(TalkInputTest, WaitsScaleByTheEffectSpeedUnlessAbsoluteAndEndAtOnceWithWaitsOff) {
    Make();
    struct Case {
        int speed, frames;
        bool absolute;
        int expected;
    };
    for (const Case& c : std::vector<Case>{
             {50, 100, false, 50}, {150, 100, false, 150}, {33, 7, false, 2}, {50, 100, true, 100}}) {
        Config().SetConfigData(9, c.speed);
        m_Manager->SetWait(c.absolute, c.frames, false, false, false, false);
        EXPECT_EQ(m_Manager->GetData().m_WaitFrames, c.expected) << c.speed << " " << c.frames;
    }
    Config().SetConfigData(9, 100);
    // Setting 2 at 0 turns waits off. The scaled wait then ends in the next frame, while the
    // absolute one keeps counting its 10 frames.
    Config().SetConfigData(2, 0);
    for (bool absolute : {false, true}) {
        m_Manager->SetWait(absolute, 10, false, false, false, false);
        Frame();
        EXPECT_EQ(m_Manager->IsWaiting(), absolute) << absolute;
    }
    // A wait for input with neither click nor cancel allowed is ended by skipping.
    Config().SetConfigData(2, 1);
    Config().SetConfigData(7, 0);
    m_Manager->SetWait(false, 0, true, false, false, false);
    Step("click");
    EXPECT_TRUE(m_Manager->IsWaiting());
    Step("skipkey");
    EXPECT_FALSE(m_Manager->IsWaiting());
}

TEST_F(TalkInputTest, AClickAfterATimedWaitRanOutIsNotTakenByItsLeftFlags) {
    Config().SetConfigData(4, 100);
    // This wait has zero length and allows a click. It runs out without one, so its click flag is
    // left behind, and the click below must still go to the message "one".
    ASSERT_TRUE(Play("Wait 0 1 0 1\nShowMsg \"a\" \"one\"\nShowMsg \"a\" \"two\"\n"));
    for (int i = 0; i < 10 && Shown() != "one"; ++i) {
        Frame();
    }
    ASSERT_EQ(Shown(), "one");
    Frame(true);
    Frame();
    EXPECT_NE(Shown(), "one");
}

// Header, image, type, position, a 1x1 grid, its five cells, then an early "##".
std::string Block(const std::string& name, const std::string& file, int x) {
    return "#inner " + name + "\n" + file + "\n0\n" + std::to_string(x) +
           ",0\n1,1\n0,0\n0,0\n0,0\n0,0\n0,0\n##\n";
}

TEST_F(TalkInputTest, TheWindowButtonsShowTheModesTheLogTheVoiceAndTheComments) {
    const std::string picture = Solid("b", 8, 8, 0xFFFF0000);
    // The buttons stand 10 pixels apart and are 8 wide, so none overlaps another. Both files are
    // written before Make(), so that the manager made there finds them.
    m_Folder.Write("decl.txt", Block("Skip", picture, 0) + Block("Auto", picture, 10) +
                                   Block("LogMode", picture, 20) + Block("Voice", picture, 30) +
                                   Block("Comment", picture, 40));
    m_Folder.Write("cfg/init.ini", "FPS 60\nMsgMaxLineNum 3\nMsgMaxCharNum 40\nMsgFontSize 20\n"
                                   "MsgButtonDeclFilename " +
                                       m_Folder.Windows("decl.txt") + "\n");
    WriteVoice("voice/va001.ogg", 2.0);
    Config().SetConfigData(4, 100);
    Make();
    Frame();
    // Nothing has been said, spoken or commented yet, so the buttons for the log, the voice and
    // the comments have nothing to act on and are disabled.
    EXPECT_TRUE(m_Manager->IsDisableMsgWinButton(CTalkManager::kLogModeButton));
    EXPECT_TRUE(m_Manager->IsDisableMsgWinButton(CTalkManager::kVoiceButton));
    EXPECT_TRUE(m_Manager->IsDisableMsgWinButton(CTalkManager::kCommentButton));
    EXPECT_FALSE(m_Manager->IsPushMsgWinButton(CTalkManager::kSkipButton));
    // An id without a button answers false.
    EXPECT_FALSE(m_Manager->IsDisableMsgWinButton(0));

    ASSERT_TRUE(Play("ShowMsg \"a\" \"spoken\" \"va001\" 100\nWait 0 0 1\n"));
    m_Manager->SetAutoMode(true);
    // Auto speed 0 gives a long countdown, so auto mode stays on without closing the spoken
    // message during the checks.
    Config().SetConfigData(5, 0);
    Frames(3);
    EXPECT_TRUE(m_Manager->IsPushMsgWinButton(CTalkManager::kAutoButton));
    EXPECT_FALSE(m_Manager->IsDisableMsgWinButton(CTalkManager::kLogModeButton));
    EXPECT_FALSE(m_Manager->IsPushMsgWinButton(CTalkManager::kLogModeButton));
    EXPECT_FALSE(m_Manager->IsDisableMsgWinButton(CTalkManager::kVoiceButton));
    // The voice button follows setting 36 as well as the message: switching it off disables the
    // button although the message still has its voice.
    Config().SetConfigData(36, 0);
    Frame();
    EXPECT_TRUE(m_Manager->IsDisableMsgWinButton(CTalkManager::kVoiceButton));
    m_Manager->OpenLog();
    Frame();
    EXPECT_TRUE(m_Manager->IsPushMsgWinButton(CTalkManager::kLogModeButton));

    m_Folder.Write("comments.txt", "");
    // An empty comment file is enough to enable the button. Whether it looks pressed depends on
    // the hide switch in the local scenario data, set below.
    m_Manager->GetCommentManager()->LoadCommentFile(m_Folder.Windows("comments.txt"));
    Frame();
    EXPECT_FALSE(m_Manager->IsPushMsgWinButton(CTalkManager::kCommentButton));
    EXPECT_FALSE(m_Manager->IsDisableMsgWinButton(CTalkManager::kCommentButton));
    m_GameData.SetLocalSenarioData(CCommentManager::kHideSwitch, 1);
    Frame();
    EXPECT_TRUE(m_Manager->IsPushMsgWinButton(CTalkManager::kCommentButton));
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
