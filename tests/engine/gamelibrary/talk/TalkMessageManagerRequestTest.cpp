// The message manager's one-frame requests of window and text in their order, its queries, input with the
// log shown, the draw orders of the wide and the 4:3 screen, the message voice, reset, capture and restore.
#include "tests/engine/gamelibrary/talk/TalkMessageManagerFixture.h"
#include "tests/support/Colours.h"
#include "tests/support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using CorvelTest::kBlue;
using CorvelTest::kGreen;
using CorvelTest::kRed;
using CorvelTest::kYellow;

// The window's state, whether the text is visible and whether it still appears.
struct Seen {
    // 0 is a window that is not there, 1 one that is still moving in, and 2 one that stands.
    int window;
    bool text, showing;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the three fields by name where gtest would otherwise dump the
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "window " << seen.window << " text " << seen.text << " showing " << seen.showing;
}

class TalkMessageRequestTest : public TalkMessageManagerTest {
protected:
    // A 40x40 window at the origin with the show kind given; name and text laid out off the target.
    CTalkMessageManager& MakeWindow(int showKind, const std::string& more = "") {
        // With name and text at x 2000 no glyph can touch the points that the drawing tests
        // sample. The extra lines are appended last and must end in a line break of their own,
        // like the rest of the file.
        WriteIni(
            "MsgWinFilename " + Solid("w", 40, 40, kRed) + "\nMsgWinPosX 0\nMsgWinPosY 0\nMsgWinShowType " +
            std::to_string(showKind) +
            "\nMsgNamePosX 2000\nMsgStringPosX 2000\nMsgFontSize 20\nMsgMaxCharNum 40\nMsgMaxLineNum 3\n" +
            more);
        // The file has to be written before this, as the new manager is laid out from it. Make
        // destroys the manager before it, so a reference from an earlier MakeWindow call is dead
        // from here on.
        return Make();
    }
    MSG_INFO Voiced(const std::string& text = "voiced") {
        // 44100 bytes of 16 bit stereo are 11025 sample frames, a quarter of a second at 44100 Hz.
        // That is long enough to be caught playing after an update or two.
        m_Folder.Write("voice.wav", CorvelTest::Wave(2, 16, 44100, std::string(44100, '\x01')));
        MSG_INFO info = Message(text);
        info.m_VoiceFileName = m_Folder.Windows("voice.wav");
        info.m_VoiceVolume = 100;
        return info;
    }
    void VoiceOn() {
        // Indices below 30 are volumes and get 100; the others are switches and get 1.
        for (int index : {20, 24, 34, 36, 100}) {
            m_Config.SetConfigData(index, index < 30 ? 100 : 1);
        }
        m_Config.SetConfigData(100, 1);
    }
    // Asks the tasks themselves and not the manager, whose own queries also count requests that
    // have not been carried out yet.
    Seen Look() {
        return {m_Manager->GetWinTask().GetWindowState(), m_Manager->GetMsgTask().IsVisible(),
                m_Manager->GetMsgTask().GetMessageText().IsShowing()};
    }
};

TEST_F(TalkMessageRequestTest, RequestsOfAFrameTakeEffectAtTheNextUpdateInTheirFixedOrder) {
    struct Frame {
        std::function<void(CTalkMessageManager&)> calls;
        Seen after;
    };
    // Each case is a list of frames: the calls made before an update and what must be seen after
    // it. A new manager is made per case, so no request carries over from one case to the next.
    struct Case {
        const char* what;
        int showKind;
        std::vector<Frame> frames;
        // Laid out with the message, so set before it.
        int hideDelay = 0;
    };
    // The text request is written straight into its field, which leaves out whatever
    // ShowMessageNow would ask of the window.
    const auto showBoth = [](CTalkMessageManager& m) {
        m.ShowWindow();
        m.m_TextRequest = CTalkMessageManager::kTextShow;
    };
    const auto nothing = [](CTalkMessageManager&) {};
    const auto shownNow = [](CTalkMessageManager& m) { m.ShowMessageNow(); };
    // Builds the frames of a window that fades in. With a motion of 4 frames the states would be
    // 1, 1, 1, 2, followed by one more frame in which the text begins: the text is not started in
    // the update that completes the window.
    std::vector<Frame> fadeIn = {{showBoth, {1, false, false}}};
    for (int i = 1; i < CTalkMsgWinTask::kMotionFrames; ++i) {
        fadeIn.push_back({nothing, {i == CTalkMsgWinTask::kMotionFrames - 1 ? 2 : 1, false, false}});
    }
    fadeIn.push_back({nothing, {2, true, true}});
    // In the third case ShowMessageNow on its own starts the window's motion and leaves state 1.
    // ShowWindowNow in the next frame cuts the motion short, and the waiting text appears whole in
    // that same update.
    const std::vector<Case> cases = {
        {"window kind 0: the text shows in the same update", 0, {{showBoth, {2, true, true}}}},
        {"window kind 1: the text waits for the window's motion", 1, fadeIn},
        {"shown at once: window and whole text",
         1,
         {{shownNow, {1, false, false}},
          {[](CTalkMessageManager& m) { m.ShowWindowNow(); }, {2, true, false}}}},
        {"hide now with visible text: text and window in one update",
         0,
         {{shownNow, {2, true, false}},
          {[](CTalkMessageManager& m) { m.HideWindowNow(); }, {0, false, false}}}},
        {"erase and hide together: the hide waits for the text",
         0,
         {{shownNow, {2, true, false}},
          {[](CTalkMessageManager& m) {
               // With a hide delay of 2 the text is still visible after this update, so the window
               // has to keep state 2 although its hide was requested in the same frame.
               m.EraseMessage();
               m.m_WindowRequest = CTalkMessageManager::kWindowHide;
           },
           {2, true, false}}},
         2},
        {"erase at once before a window hide in the same frame",
         0,
         {{shownNow, {2, true, false}},
          {[](CTalkMessageManager& m) {
               // Text requests are carried out before the window looks at its own. The text is
               // therefore already gone when the hide is considered, and both disappear in one
               // update.
               m.m_TextRequest = CTalkMessageManager::kTextEraseNow;
               m.m_WindowRequest = CTalkMessageManager::kWindowHide;
           },
           {0, false, false}}}},
    };
    for (const Case& c : cases) {
        CTalkMessageManager& manager = MakeWindow(c.showKind);
        manager.GetMsgTask().GetMessageText().SetHideDelay(c.hideDelay);
        manager.SetMessage(Message("abc"));
        int frame = 0;
        for (const Frame& f : c.frames) {
            f.calls(manager);
            manager.Update();
            EXPECT_EQ(Look(), f.after) << c.what << ", frame " << frame;
            ++frame;
        }
    }
}

TEST_F(TalkMessageRequestTest, AWindowHideWaitsUntilTheHidingTextHasGone) {
    CTalkMessageManager& manager = MakeWindow(0);
    // Gives the text frames to hide over; without a delay it could be gone before the window's
    // waiting can be observed. It is set before the message, which is laid out with it.
    manager.GetMsgTask().GetMessageText().SetHideDelay(2);
    manager.SetMessage(Message("abc"));
    manager.ShowMessageNow();
    manager.Update();
    manager.EraseMessage();
    manager.m_WindowRequest = CTalkMessageManager::kWindowHide;
    manager.Update();
    EXPECT_TRUE(manager.IsMessageHiding());
    int frames = 0;
    // For as long as the text is visible the window must stay in state 2. The limit ends the loop
    // if the text does not go.
    for (; frames < 100 && manager.GetMsgTask().IsVisible(); ++frames) {
        EXPECT_EQ(manager.GetWinTask().GetWindowState(), 2) << frames;
        EXPECT_TRUE(manager.IsWindowVisible());
        manager.Update();
    }
    EXPECT_GT(frames, 1) << "the text hid over frames";
    // The update that removes the last of the text does not hide the window as well. The request
    // stays in its field and is carried out by the following update.
    EXPECT_EQ(manager.m_WindowRequest, CTalkMessageManager::kWindowHide) << "held until the next update";
    manager.Update();
    EXPECT_EQ(manager.GetWinTask().GetWindowState(), 0);
    EXPECT_FALSE(manager.CaptureData().m_WindowShow);
    EXPECT_FALSE(manager.CaptureData().m_TextShowAll);
}

TEST_F(TalkMessageRequestTest, CallsWithinAFrameLeaveOneRequest) {
    using M = CTalkMessageManager;
    struct Case {
        const char* what;
        std::function<void(M&)> calls;
        int window, text;
    };
    // A request to act at once wins over the slower one in either order. ShowMessageNow also asks
    // for the window when that is not up, and erasing or hiding what is not there leaves no
    // request behind.
    const std::vector<Case> cases = {
        {"show, then now", [](M& m) { m.ShowWindow(), m.ShowWindowNow(); }, M::kWindowShowNow, M::kTextNone},
        {"now, then show", [](M& m) { m.ShowWindowNow(), m.ShowWindow(); }, M::kWindowShowNow, M::kTextNone},
        {"show message now over a text show",
         [](M& m) { m.m_TextRequest = M::kTextShow, m.ShowMessageNow(); }, M::kWindowShow, M::kTextShowNow},
        {"erase with nothing shown", [](M& m) { m.EraseMessage(); }, M::kWindowNone, M::kTextNone},
        {"hide now with nothing shown", [](M& m) { m.HideWindowNow(); }, M::kWindowNone, M::kTextNone},
    };
    for (const Case& c : cases) {
        M& manager = MakeWindow(1);
        // No update follows, so the fields hold just what the calls left in them.
        c.calls(manager);
        EXPECT_EQ(manager.m_WindowRequest, c.window) << c.what;
        EXPECT_EQ(manager.m_TextRequest, c.text) << c.what;
    }
    // With window and text shown.
    M& manager = MakeWindow(0);
    manager.SetMessage(Message("abc"));
    manager.ShowMessageNow();
    manager.Update();
    // Both calls ask for what is already there: the window stands and the text is whole, so
    // neither places a request that the next update would have to carry out.
    manager.ShowWindow();
    manager.ShowMessageNow();
    EXPECT_EQ(manager.m_WindowRequest, M::kWindowNone) << "the window stands";
    EXPECT_EQ(manager.m_TextRequest, M::kTextNone) << "the text is complete";
    // Hiding the window at once brings an erase at once for the text. The plain erase after it
    // must not weaken that, or the text would outlast its window.
    manager.HideWindowNow();
    manager.EraseMessage();
    EXPECT_EQ(manager.m_WindowRequest, M::kWindowHideNow);
    EXPECT_EQ(manager.m_TextRequest, M::kTextEraseNow) << "an erase does not replace erase-at-once";
}

TEST_F(TalkMessageRequestTest, TheQueriesCountPendingRequests) {
    using M = CTalkMessageManager;
    struct Case {
        int window, text;
        bool visible, moving, showing, msgVisible, msgShowing, msgHiding;
    };
    // The answers describe where a request leads. A pending show already counts as visible and
    // moving, a show at once as visible but not moving, a hide as visible until it is done, and a
    // hide at once as gone already.
    for (const Case& c :
         {Case{M::kWindowNone, M::kTextNone, false, false, false, false, false, false},
          Case{M::kWindowShow, M::kTextShow, true, true, true, true, true, false},
          Case{M::kWindowShowNow, M::kTextShowNow, true, false, false, true, false, false},
          Case{M::kWindowHide, M::kTextErase, true, true, false, true, false, true},
          Case{M::kWindowHideNow, M::kTextEraseNow, false, false, false, false, false, false}}) {
        M& manager = MakeWindow(1);
        // The requests are written into the fields and no update is run. The window and the text
        // are both still hidden, so the differing answers come from the requests alone.
        manager.m_WindowRequest = c.window;
        manager.m_TextRequest = c.text;
        EXPECT_EQ(manager.IsWindowVisible(), c.visible) << c.window;
        EXPECT_EQ(manager.IsWindowMoving(), c.moving) << c.window;
        EXPECT_EQ(manager.IsWindowShowing(), c.showing) << c.window;
        EXPECT_EQ(manager.IsMessageVisible(), c.msgVisible) << c.text;
        EXPECT_EQ(manager.IsMessageShowing(), c.msgShowing) << c.text;
        EXPECT_EQ(manager.IsMessageHiding(), c.msgHiding) << c.text;
    }
}

TEST_F(TalkMessageRequestTest, TheWaitMarkComesWithTheCompleteTextAndGoesWithIt) {
    CTalkMessageManager& manager = MakeWindow(0);
    manager.SetMessage(Message("abc"));
    // Makes the three letters appear over several frames, so that there is a time in which the
    // mark must stay away.
    manager.SetShowDelay(2);
    manager.ShowWindow();
    manager.m_TextRequest = CTalkMessageManager::kTextShow;
    manager.Update();
    int frames = 0;
    for (; frames < 100 && !manager.GetWaitMarkTask().IsActive(); ++frames) {
        // An implication: while the text task is still typing, the manager's query has to say so
        // too. Once the typing is over the line passes whatever the query says.
        EXPECT_TRUE(manager.IsMessageShowing() || !manager.GetMsgTask().GetMessageText().IsShowing());
        manager.Update();
    }
    EXPECT_FALSE(manager.GetMsgTask().GetMessageText().IsShowing());
    EXPECT_GT(frames, 2) << "the text typed out first";
    EXPECT_EQ(manager.CaptureData().m_ShowDelay, 2);
    manager.EraseMessage();
    // A single update carries out the erase, takes the mark away and empties the task's message.
    manager.Update();
    EXPECT_FALSE(manager.GetWaitMarkTask().IsActive());
    EXPECT_TRUE(manager.GetMsgTask().GetMessage().m_Text.empty()) << "the task's message is cleared";
}

TEST_F(TalkMessageRequestTest, WhileTheLogIsShownTheWindowTakesNoInput) {
    const std::string b = Solid("b", 16, 16, kGreen);
    // The button is 16x16 at 4, 4 in a window at the origin, so the pointer at 8, 8 is on it.
    m_Folder.Write("decl.txt", Block("#inner", "Save", b, 0, 4, 4));
    CTalkMessageManager& manager =
        MakeWindow(0, "MsgButtonDeclFilename " + m_Folder.Windows("decl.txt") + "\n");
    manager.ShowWindowNow();
    manager.Update();
    // Shows first that the window does take input at this point; without that the refusal below
    // could just mean that the pointer missed the button.
    EXPECT_TRUE(manager.UpdateInput(false, 8, 8));
    manager.GetLogTask().Open();
    EXPECT_FALSE(manager.UpdateInput(true, 8, 8));
    // The click made while the log was shown must not have reached the button underneath either.
    EXPECT_FALSE(manager.GetWinTask().GetButton(20)->IsPush());
}

TEST_F(TalkMessageRequestTest, TheWideAndThe4To3ScreenDrawInTheirOwnOrder) {
    // Despite its name the picture is cyan here, so that the log screen can be told from a cleared
    // target. Cyan has a blue part and the red window has none, which is what the checks on blue
    // rely on.
    Solid("sys/black", 128, 96, 0xFF00FFFF);
    // The pictures overlap in steps: the window covers 0 to 40, the mark 10 to 30, the plate 20 to
    // 40 and the 4:3 image 0 to 60. So 5 shows the window alone, 15 the mark on it, 25 the plate
    // on both, and 50 lies outside the window but on the 4:3 image.
    const std::string more = "MsgWaitMarkFilename " + Solid("m", 20, 20, kGreen) +
                             "\nMsgWaitMarkPattern 1\nMsgWaitMarkPosX 10\nMsgWaitMarkPosY 10\n"
                             "MsgWinButtonPlateFilename " +
                             Solid("p", 20, 20, kBlue) +
                             "\nMsgWinButtonPlatePosX 20\nMsgWinButtonPlatePosY 20\nMsgWinSquareFilename " +
                             Solid("s", 60, 60, kYellow) + "\n";
    struct Case {
        int square;
        bool log;
        uint32_t window, mark, plate, outside;
    };
    const uint32_t red = kRed & 0xFFFFFF, green = kGreen & 0xFFFFFF, blue = kBlue & 0xFFFFFF;
    for (const Case& c : {Case{0, false, red, green, blue, 0}, Case{1, false, red, green, blue, 0xFFFF00}}) {
        // Setting 52 chooses the screen: 0 draws in the order of the wide one, 1 in that of the
        // 4:3 one.
        m_Config.SetConfigData(52, c.square);
        CTalkMessageManager& manager = MakeWindow(0, more);
        manager.Init();
        manager.SetMessage(Message("a"));
        manager.ShowMessageNow();
        manager.Update();
        // The first update shows the text whole and the second lets the wait mark become active;
        // the assertion below depends on both.
        manager.Update();
        manager.GetWinTask().ShowPlateNow();
        ASSERT_TRUE(manager.GetWaitMarkTask().IsActive());
        DrawWith([&] { manager.Draw(); });
        EXPECT_EQ(At(5, 5), c.window) << c.square;
        EXPECT_EQ(At(15, 15), c.mark) << c.square << ": the mark over the window";
        EXPECT_EQ(At(25, 25), c.plate) << c.square << ": the plate over the mark";
        EXPECT_EQ(At(50, 50), c.outside) << c.square << ": the 4:3 image only on 4:3";

        // The log screen: drawn last over everything on the wide screen, first under everything on 4:3, and
        // the mark is not drawn.
        manager.GetLogTask().Open();
        DrawWith([&] { manager.Draw(); });
        if (c.square == 0) {
            EXPECT_NE(At(5, 5), red);
            EXPECT_NE(At(5, 5) & 0x0000FF, 0u) << "the log over the window";
        } else {
            EXPECT_EQ(At(5, 5), red) << "the window over the log";
            EXPECT_EQ(At(15, 15), red) << "no mark while the log is shown";
            EXPECT_EQ(At(50, 50), 0xFFFF00u) << "the 4:3 image over the log";
            // The point 100, 80 is outside the window and the 60x60 image but inside the 128x96
            // log picture, so what is seen there comes from the log.
            EXPECT_NE(At(100, 80), 0u) << "the log itself";
        }
    }
}

TEST_F(TalkMessageRequestTest, DisableWaitMarkInTheDeclarationFileLeavesNoMarkToDraw) {
    const std::string mark = "MsgWaitMarkFilename " + Solid("m", 20, 20, kGreen) +
                             "\nMsgWaitMarkPattern 1\nMsgWaitMarkPosX 10\nMsgWaitMarkPosY 10\n";
    // An empty declaration file leaves the mark in place and green is seen; with the keyword the
    // red of the window shows through at the same point.
    for (const auto& [file, color] : {std::pair{"", kGreen}, {"DisableWaitMark\n", kRed}}) {
        m_Folder.Write("decl.txt", file);
        CTalkMessageManager& manager =
            MakeWindow(0, mark + "MsgButtonDeclFilename " + m_Folder.Windows("decl.txt") + "\n");
        manager.SetMessage(Message("a"));
        manager.ShowMessageNow();
        manager.Update();
        manager.Update();
        // The mark is active in both rounds. The keyword takes away its drawing and not its state,
        // so code that asks IsActive gets the same answer.
        ASSERT_TRUE(manager.GetWaitMarkTask().IsActive());
        DrawWith([&] { manager.Draw(); });
        EXPECT_EQ(At(15, 15), color & 0xFFFFFFu) << file;
    }
}

TEST_F(TalkMessageRequestTest, TheVoiceIsBusyFromTheStartAndStartsOncePerMessage) {
    VoiceOn();
    CTalkMessageManager& manager = MakeWindow(0);
    manager.SetMessage(Voiced());
    // A voice that is set but not started counts as busy, so whoever waits for the voice does not
    // run on in the frames before the message appears.
    EXPECT_TRUE(manager.IsVoiceBusy()) << "before it starts";
    manager.ShowMessageNow();
    manager.Update();
    EXPECT_TRUE(manager.GetMsgTask().GetVoice().IsPlay());
    manager.StopVoice();
    EXPECT_FALSE(manager.IsVoiceBusy());
    // Showing the same message again must not bring the voice back; it takes a new SetMessage to
    // make one due.
    manager.ShowMessageNow();
    manager.Update();
    EXPECT_FALSE(manager.GetMsgTask().GetVoice().IsPlay()) << "stopped voices stay stopped";

    m_Config.SetConfigData(24, 0);
    manager.SetMessage(Voiced());
    EXPECT_FALSE(manager.IsVoiceBusy()) << "voice volume 0";
    // The volume is put back first so that the type switch alone accounts for the last answer. No
    // new message is set in between, so IsVoiceBusy looks at the settings when it is asked and not
    // when the message was set.
    m_Config.SetConfigData(24, 100);
    m_Config.SetConfigData(100, 0);
    EXPECT_FALSE(manager.IsVoiceBusy()) << "voice type switched off";
}

TEST_F(TalkMessageRequestTest, AnEraseStopsTheVoiceOnlyWithAStopSetting) {
    VoiceOn();
    // Either of the settings 13 and 14 is enough to make an erase stop the voice. With both at 0
    // the voice plays on after its text has gone.
    for (const auto& [stop13, stop14, plays] : {std::tuple{0, 0, true}, {1, 0, false}, {0, 1, false}}) {
        m_Config.SetConfigData(13, stop13);
        m_Config.SetConfigData(14, stop14);
        CTalkMessageManager& manager = MakeWindow(0);
        manager.SetMessage(Voiced());
        manager.ShowMessageNow();
        manager.Update();
        manager.EraseMessage();
        manager.Update();
        EXPECT_EQ(manager.GetMsgTask().GetVoice().IsPlay(), plays) << stop13 << stop14;
    }
}

TEST_F(TalkMessageRequestTest, ResetEmptiesEverythingAndResetKeepLogKeepsTheLog) {
    for (bool keep : {false, true}) {
        CTalkMessageManager& manager = MakeWindow(0);
        // The log is held twice, as entries of the log task and in the manager's record. Both are
        // filled here because both resets are checked on both.
        for (const char* text : {"one", "two"}) {
            manager.GetLogTask().AddMessage(Message(text));
            manager.GetData().PushLog(Message(text));
        }
        manager.SetMessage(Message("abc"));
        manager.ShowMessageNow();
        manager.Update();
        // The second update brings the wait mark up, so that the reset has one to remove.
        manager.Update();
        manager.GetLogTask().Open();
        // Leaves a request pending on purpose: a reset that missed it would carry the erase into
        // the next message.
        manager.EraseMessage();
        keep ? manager.ResetKeepLog() : manager.Reset();
        EXPECT_EQ(manager.GetWinTask().GetWindowState(), 0) << keep;
        EXPECT_FALSE(manager.GetMsgTask().IsVisible()) << keep;
        EXPECT_FALSE(manager.GetWaitMarkTask().IsActive()) << keep;
        EXPECT_FALSE(manager.GetLogTask().IsShown()) << keep;
        EXPECT_EQ(manager.m_TextRequest, 0) << keep;
        EXPECT_EQ(manager.m_WindowRequest, 0) << keep;
        EXPECT_FALSE(manager.CaptureData().m_WindowShow) << keep;
        EXPECT_EQ(manager.GetLogTask().GetLogCount(), keep ? 2 : 0);
        EXPECT_EQ(manager.CaptureData().m_Log.size(), keep ? 2u : 0u);
    }
}

TEST_F(TalkMessageRequestTest, ARestoredMessageIsCompleteAndSilentAndTheLogKeepsItsOrder) {
    VoiceOn();
    TalkMessageManagerData saved;
    {
        CTalkMessageManager& manager = MakeWindow(1);
        manager.SetShowDelay(3);
        manager.SetShowMotion(1, 4);
        for (const char* text : {"a", "b", "c", "d", "e"}) {
            // With room for 3, pushing a to e drops a and b. The newest goes to the front, which
            // leaves e, d, c.
            manager.GetData().m_LogCapacity = 3;
            manager.GetData().PushLog(Message(text));
        }
        manager.SetMessage(Voiced("restored"));
        // A copy by value, since the manager it comes from is destroyed by the next MakeWindow.
        saved = manager.CaptureData();
        // The message was never shown, so the record is told by hand that window and text were up;
        // these flags are what make the restored manager show them.
        saved.m_WindowShow = true;
        saved.m_TextShowAll = true;
        saved.m_HideDelay = 2;
    }
    ASSERT_EQ(saved.m_Log.size(), 3u) << "the newest within the capacity";
    EXPECT_EQ(saved.m_Log.front().m_Text, "e");
    EXPECT_EQ(saved.m_Log.back().m_Text, "c");

    CTalkMessageManager& manager = MakeWindow(1);
    manager.RestoreData(saved);
    // The voice is switched on and the record names a voice file, so the silence is due to the
    // restore and not to the settings.
    EXPECT_FALSE(manager.IsVoiceBusy()) << "never speaks again";
    manager.Update();
    // The window is of kind 1 and would normally move in over several frames. After a restore it
    // stands, with its text whole, after a single update.
    EXPECT_EQ(Look(), (Seen{2, true, false})) << "window and text at once";
    EXPECT_FALSE(manager.GetMsgTask().GetVoice().IsPlay());
    const TalkMessageManagerData data = manager.CaptureData();
    EXPECT_EQ(data.m_Message.m_Text, "restored");
    EXPECT_EQ(data.m_ShowDelay, 3);
    EXPECT_EQ(data.m_ShowMotionKind, 1);
    EXPECT_EQ(data.m_ShowMotionTime, 4);
    EXPECT_EQ(data.m_HideDelay, 2);
    EXPECT_EQ(data.m_LogCapacity, 3);
    EXPECT_EQ(manager.GetLogTask().GetCapacity(), 3);
    ASSERT_EQ(data.m_Log.size(), 3u);
    ASSERT_EQ(manager.GetLogTask().GetLogCount(), 3);
    // Index 0 has to stay the newest entry both in the record and in the log task. Filling the
    // task from the record in the wrong direction would turn the order round and fail here, though
    // the counts would still match.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data.m_Log[static_cast<size_t>(i)].m_Text, saved.m_Log[static_cast<size_t>(i)].m_Text);
        EXPECT_EQ(manager.GetLogTask().GetEntry(i)->m_Text, saved.m_Log[static_cast<size_t>(i)].m_Text);
    }
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
