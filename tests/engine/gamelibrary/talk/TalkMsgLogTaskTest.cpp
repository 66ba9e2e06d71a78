// The message log screen on the headless device with its images and sounds in the current folder and the
// sound layer's null output: the layout, scrolling by line, page, track and thumb with a fake mouse, the
// scroll buttons at either end, the capacity, the replay button and voice, and the empty and short logs.
#include "engine/gamelibrary/talk/TalkMsgLogTask.h"

#include "engine/base/sound/DirectSoundManager.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"
#include "tests/support/FakeMouse.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using Base::Sound::CDirectSoundManager;

// The images are made with an alpha byte, but At returns colour without it, so the checks mask
// these constants with 0xFFFFFF.
constexpr uint32_t kThumb = 0xFF00FF00;
constexpr uint32_t kTrack = 0xFF0000FF;
constexpr uint32_t kRowColor = 0xFFFF0000;

// The number in the name and text identifies a message after the log has reordered or dropped
// some. Volume 80 and pan -50 return in the replay test, where the pan level is ten times as
// large, -500. Without a voice file the replay button is disabled.
MSG_INFO Message(int n, const std::string& voice = "") {
    MSG_INFO info;
    info.m_Name = "n" + std::to_string(n);
    info.m_Text = "t" + std::to_string(n);
    info.m_VoiceFileName = voice;
    info.m_VoiceVolume = 80;
    info.m_VoicePan = -50;
    return info;
}

class TalkMsgLogTaskTest : public TalkDrawTest {
protected:
    // The target size is set in the constructor so that it is already in place when the base
    // class's SetUp runs.
    TalkMsgLogTaskTest() {
        m_TargetWidth = 1280;
        m_TargetHeight = 720;
    }
    // The order matters: the null output is selected before the sound device is opened, and the
    // folder is made current and filled before the log is built, because the log looks up its
    // images and sounds by relative path.
    void SetUp() override {
        TalkDrawTest::SetUp();
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
        m_Current = std::make_unique<CorvelTest::CurrentFolder>(m_Folder.Host());
        Solid("sys/black", 16, 9, 0xFF000000);
        Solid("obj/i000_001", 24, 40, 0xFFFFFFFF);
        Solid("obj/j000_003", 20, 4, kRowColor);
        Solid("obj/j000_000", 10, 504, kTrack);
        Solid("obj/j000_001", 6, 10, kThumb);
        Solid("obj/j000_002", 64, 80, 0xFF808080);
        // The wave holds 44100 bytes of 16-bit stereo, which is 11025 frames or a quarter of a
        // second. The ogg sounds hold 8820 samples over two channels, a tenth of a second.
        const std::string beep = CorvelTest::Wave(2, 16, 44100, std::string(44100, '\x01'));
        m_Folder.Write("sys/004.ogg", CorvelTest::EncodeOgg(std::vector<int16_t>(8820, 100), 2, 44100));
        m_Folder.Write("sys/001.ogg", CorvelTest::EncodeOgg(std::vector<int16_t>(8820, 100), 2, 44100));
        m_Folder.Write("voice.wav", beep);
        m_Voice = m_Folder.Windows("voice.wav");
        // Settings 20, 24 and 34 all have to be on for a voice to be replayed; the replay test
        // switches them off one at a time.
        m_Config.SetConfigData(20, 100);
        m_Config.SetConfigData(24, 100);
        m_Config.SetConfigData(34, 1);
        m_Config.SetConfigData(36, 1);
        m_Log = std::make_unique<CTalkMsgLogTask>(nullptr, &m_Config);
        MsgTextStyle style;
        style.m_FontSize = 20;
        style.m_Color = 0xFFFFFFFF;
        style.m_MaxCharNum = 40;
        style.m_MaxLineNum = 3;
        m_Log->SetStyles(style, style);
        m_Log->SetMouse(&m_Mouse);
        m_Log->Init();
    }
    // Undoes SetUp backwards. The log owns sounds and goes before the sound manager is released,
    // and the current folder is restored before the base class cleans up. The output is
    // process-wide, so it is set back for the tests that follow.
    void TearDown() override {
        m_Log.reset();
        m_Current.reset();
        CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        TalkDrawTest::TearDown();
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            m_Log->AddMessage(Message(i));
        }
    }
    // One frame: the pointer and the left button as given, the input step, the update.
    bool Frame(int x, int y, bool left) {
        m_Mouse.SetPos(x, y);
        // m_Next holds the coming button state, which only takes effect in m_Mouse.Update. Input
        // is handled before the log's own update, so a scroll starts moving in the same frame. The
        // result is true on the frame in which a replay button is pushed.
        m_Mouse.m_Next[0] = left;
        m_Mouse.Update();
        const bool replayed = m_Log->UpdateInput();
        m_Log->Update();
        return replayed;
    }
    // Besides letting the scroll counter run, an idle frame releases the left button away from the
    // controls, so that a later press counts as a new push.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame(0, 0, false);
        }
    }

    // The log keeps a pointer to this mouse, so it is declared first and outlives the log.
    CorvelTest::FakeMouse m_Mouse;
    // Built once the thread belongs to the window, whose sound device the sounds use.
    std::unique_ptr<CTalkMsgLogTask> m_Log;
    std::unique_ptr<CorvelTest::CurrentFolder> m_Current;
    std::string m_Voice;
};

// Rows are 174 apart and four fit on the page. A single message sits at the top, 33; with four the
// newest is at 33 + 3 * 174 = 555 and stays there for longer logs. The thumb is the visible share
// of 500: for ten messages 500 * 4 / 10 = 200. The remaining 300 are divided among the 6 scroll
// positions, a step of 50. Up to four messages the thumb is full and the step 0.
TEST_F(TalkMsgLogTaskTest, LaysOutOneFourAndManyMessagesNewestAtTheBottom) {
    struct Case {
        int count;
        float nameY0, textY0;
        float thumbLength, step;
    };
    for (const Case& c :
         std::vector<Case>{{1, 33, 63, 500, 0}, {4, 555, 585, 500, 0}, {10, 555, 585, 200, 50}}) {
        m_Log->ClearLog();
        Fill(c.count);
        m_Log->Open();
        ASSERT_EQ(m_Log->GetRowCount(), c.count);
        EXPECT_FLOAT_EQ(m_Log->GetRow(0)->nameY, c.nameY0) << c.count;
        EXPECT_FLOAT_EQ(m_Log->GetRow(0)->textY, c.textY0) << c.count;
        EXPECT_FLOAT_EQ(m_Log->GetRow(0)->nameX, 138);
        EXPECT_EQ(m_Log->GetRow(0)->text.GetText(), "t" + std::to_string(c.count - 1)) << "newest first";
        if (c.count > 1) {
            EXPECT_FLOAT_EQ(m_Log->GetRow(1)->nameY, c.nameY0 - 174);
        }
        const auto thumb = m_Log->GetThumbRect();
        EXPECT_FLOAT_EQ(thumb.bottom - thumb.top, c.thumbLength) << c.count;
        EXPECT_FLOAT_EQ(m_Log->GetThumbStep(), c.step) << c.count;
        EXPECT_FLOAT_EQ(thumb.bottom, 612);
        // Closing drops the rows but not the messages, so the log can be opened again below with
        // the ten messages of the last case.
        m_Log->Close();
        EXPECT_EQ(m_Log->GetRowCount(), 0);
    }

    // Messages added while open enter the log, not the rows.
    m_Log->Open();
    m_Log->AddMessage(Message(99));
    EXPECT_EQ(m_Log->GetRowCount(), 10);
    EXPECT_EQ(m_Log->GetLogCount(), 11);
    EXPECT_EQ(m_Log->GetEntry(0)->m_Name, "n99");
    // Eleven messages have the indices 0 to 10, so 11 is the first index past the end.
    EXPECT_EQ(m_Log->GetEntry(11), nullptr);
}

TEST_F(TalkMsgLogTaskTest, DrawsTrackThumbAndRowImagesAtTheirPlaces) {
    Fill(10);
    m_Log->Open();
    Idle(1);
    DrawWith([&] { m_Log->Draw(); });
    // With ten messages the thumb covers y 412 to 612, so 500 is on it and 300 is on bare track.
    // The row image is looked for 136 below the row's name, at 691 for row 0 and 517 for row 1.
    EXPECT_EQ(At(1130, 500), kThumb & 0xFFFFFF);
    EXPECT_EQ(At(1130, 300), kTrack & 0xFFFFFF);
    EXPECT_EQ(At(100, 555 + 136), kRowColor & 0xFFFFFF);
    EXPECT_EQ(At(100, 555 - 174 + 136), kRowColor & 0xFFFFFF);

    // Scrolled by one row the rows move down by 174 once the counter has run.
    m_Log->ScrollOlder();
    // The scroll index changes at once while the offset follows frame by frame; sixteen frames are
    // enough for it to reach the full 174.
    Idle(16);
    EXPECT_EQ(m_Log->GetScrollOffset(), 174);
    DrawWith([&] { m_Log->Draw(); });
    // Row 1 has moved from 381 down to 555, and the thumb one step of 50 up, to 362 to 562.
    EXPECT_EQ(At(100, 555 - 174 + 174 + 136), kRowColor & 0xFFFFFF);
    EXPECT_EQ(At(1130, 500 - 50), kThumb & 0xFFFFFF);
}

// With ten messages and four on a page the index runs from 0, the newest, to 6. The page calls
// return whether anything moved, and a step larger than what is left is shortened rather than
// refused.
TEST_F(TalkMsgLogTaskTest, ScrollsByLineAndByPageAndDisablesTheButtonsAtEitherEnd) {
    Fill(10);
    EXPECT_TRUE(m_Log->CanScrollOlder()) << "closed: any message";
    // On a closed log this call is spent on opening it, so the index remains 0.
    m_Log->ScrollOlder();
    EXPECT_TRUE(m_Log->IsShown()) << "scrolling a closed log opens it";
    EXPECT_EQ(m_Log->GetScrollIndex(), 0);
    // The buttons are enabled and disabled during the frame update, not by the scroll call, so
    // frames must pass before their state is read.
    Idle(2);
    EXPECT_TRUE(m_Log->GetScrollButton(CTalkMsgLogTask::kLineNewer).IsDisable());
    EXPECT_TRUE(m_Log->GetScrollButton(CTalkMsgLogTask::kPageNewer).IsDisable());
    EXPECT_FALSE(m_Log->GetScrollButton(CTalkMsgLogTask::kLineOlder).IsDisable());

    // Two more calls than there are rows left to scroll; the index must stop at 6.
    for (int i = 0; i < 8; ++i) {
        m_Log->ScrollOlder();
    }
    EXPECT_EQ(m_Log->GetScrollIndex(), 6);
    Idle(16);
    EXPECT_TRUE(m_Log->GetScrollButton(CTalkMsgLogTask::kLineOlder).IsDisable());
    EXPECT_TRUE(m_Log->GetScrollButton(CTalkMsgLogTask::kPageOlder).IsDisable());
    EXPECT_FALSE(m_Log->GetScrollButton(CTalkMsgLogTask::kLineNewer).IsDisable());

    EXPECT_TRUE(m_Log->PageNewer(4));
    EXPECT_EQ(m_Log->GetScrollIndex(), 2);
    EXPECT_TRUE(m_Log->PageNewer(4));
    EXPECT_EQ(m_Log->GetScrollIndex(), 0) << "fewer rows when fewer remain";
    EXPECT_FALSE(m_Log->PageNewer(4));
    EXPECT_TRUE(m_Log->PageOlder(4));
    EXPECT_EQ(m_Log->GetScrollIndex(), 4);
    EXPECT_TRUE(m_Log->PageOlder(4));
    EXPECT_EQ(m_Log->GetScrollIndex(), 6);
    EXPECT_FALSE(m_Log->PageOlder(INT_MAX)) << "at the oldest page; no walk down from a huge step";
    // A step of INT_MAX must be cut to the rows that remain before it is used, since adding to it
    // would overflow an int.
    EXPECT_TRUE(m_Log->PageNewer(INT_MAX));
    EXPECT_EQ(m_Log->GetScrollIndex(), 0);
    m_Log->SetScroll(100);
    EXPECT_EQ(m_Log->GetScrollIndex(), 6);
    m_Log->SetScroll(-5);
    EXPECT_EQ(m_Log->GetScrollIndex(), 0);
}

TEST_F(TalkMsgLogTaskTest, TheMouseScrollsByButtonTrackAndThumbWithTheirSounds) {
    Fill(10);
    m_Log->Open();
    Idle(2);

    // Line-older button: hover sound on entering, press sound and one row on the push.
    Frame(1124, 62, false);
    EXPECT_TRUE(m_Log->GetHoverSound().IsPlay());
    Frame(1124, 62, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 1);
    EXPECT_TRUE(m_Log->GetPressSound().IsPlay());
    // The button is still down from the frame before, so there is no new push and no second row.
    Frame(1124, 62, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 1) << "a held button scrolls once";
    // Releases the button and lets the scroll finish. At index 1 the thumb lies at 362 to 562,
    // which puts the next click, at y 150, above it. At index 5 it starts at 162, so 115 is above
    // it too, with only one row left to page. At index 6 it ends at 312, well above 605.
    Idle(16);

    // A push on the track above the thumb pages up to four rows older, fewer when fewer remain.
    Frame(1130, 150, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 5);
    Idle(1);
    Frame(1130, 115, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 6);
    Idle(1);
    // Below the thumb, four newer.
    Frame(1130, 605, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 2);
    Idle(1);

    // Grab the thumb and drag it past the top: the oldest page; then past the bottom: the newest.
    const auto thumb = m_Log->GetThumbRect();
    // The thumb's place depends on the index, so the grab point is taken from the current
    // rectangle, 5 pixels below its top edge.
    const int grabY = static_cast<int>(thumb.top) + 5;
    Frame(1130, grabY, true);
    // The left button stays down from the grab on, which keeps these frames one drag. Positions
    // far outside the window must stop at the ends of the range.
    Frame(1130, -300, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 6);
    Frame(1130, 2000, true);
    EXPECT_EQ(m_Log->GetScrollIndex(), 0);
    Frame(1130, 2000, false);
    Frame(1130, -300, false);
    EXPECT_EQ(m_Log->GetScrollIndex(), 0) << "released, the thumb no longer follows";
}

// Four or fewer messages leave nothing to scroll. The thumb then fills the track and its step is
// 0, so a drag has no distance that stands for a row and the index must stay 0.
TEST_F(TalkMsgLogTaskTest, AShortOrEmptyLogHasAFullThumbThatDragsNowhere) {
    for (int count : {0, 3}) {
        m_Log->ClearLog();
        Fill(count);
        m_Log->Close();
        m_Log->ScrollOlder(); // opens without a check, as the wheel does
        ASSERT_TRUE(m_Log->IsShown());
        EXPECT_EQ(m_Log->GetThumbStep(), 0.0f);
        const auto thumb = m_Log->GetThumbRect();
        EXPECT_FLOAT_EQ(thumb.bottom - thumb.top, 500.0f) << count;
        Idle(1);
        // The full thumb covers y 112 to 612, so this press grabs it and the next two frames drag
        // it past either end.
        Frame(1130, 300, true);
        Frame(1130, -300, true);
        Frame(1130, 900, true);
        EXPECT_EQ(m_Log->GetScrollIndex(), 0) << count;
        EXPECT_FALSE(m_Log->PageOlder(4));
        m_Log->ScrollOlder();
        EXPECT_EQ(m_Log->GetScrollIndex(), 0);
        // In the round with no messages there are no rows either, and drawing still has to
        // complete.
        DrawWith([&] { m_Log->Draw(); });
    }
}

// Entry 0 is the newest, n60. After n0 is dropped, the last entry, 59, is n1.
TEST_F(TalkMsgLogTaskTest, TheSixtyFirstMessageDropsTheOldest) {
    Fill(61);
    EXPECT_EQ(m_Log->GetLogCount(), 60);
    EXPECT_EQ(m_Log->GetEntry(59)->m_Name, "n1");
    m_Log->SetCapacity(2);
    m_Log->AddMessage(Message(100));
    EXPECT_EQ(m_Log->GetLogCount(), 2);
    // A damaged record's capacity below zero empties the log rather than failing.
    m_Log->SetCapacity(-3);
    // A new message is added and the log then cut to its capacity, so with no room at all the new
    // message is dropped as well.
    m_Log->AddMessage(Message(101));
    EXPECT_EQ(m_Log->GetLogCount(), 0);
}

// The voiced message is added first and is therefore the older one, in row 1. Whether a row's
// replay button works is decided when the log opens, while the volumes and the voice type's switch
// are checked again at the moment of replay.
TEST_F(TalkMsgLogTaskTest, TheReplayButtonAndVoiceFollowTheSettings) {
    m_Log->AddMessage(Message(0, m_Voice));
    m_Log->AddMessage(Message(1));
    m_Log->Open();
    Idle(1);
    CTalkMsgLogTask::Row* voiced = m_Log->GetRow(1);
    CTalkMsgLogTask::Row* silent = m_Log->GetRow(0);
    EXPECT_FALSE(voiced->replay.IsDisable());
    EXPECT_TRUE(silent->replay.IsDisable());
    EXPECT_LT(silent->replay.GetRect().left, 0) << "off screen";

    const auto rect = voiced->replay.GetRect();
    EXPECT_EQ(rect.left, 1046);
    // The pointer rests on the button for a frame before the push, so that the hover sound can be
    // seen apart from the replay.
    Frame(rect.left + 2, rect.top + 2, false);
    EXPECT_TRUE(m_Log->GetHoverSound().IsPlay());
    EXPECT_TRUE(Frame(rect.left + 2, rect.top + 2, true));
    EXPECT_TRUE(m_Log->GetReplayVoice().IsPlay());
    // The switch of a voice type is setting 100 plus the type. These messages have type 0, so
    // setting 100 is a factor in the level.
    EXPECT_EQ(m_Log->GetReplayVoice().GetVolumeLevel(),
              static_cast<int>(80 * m_Config.GetSoundVolume(3) * m_Config.GetConfigData(100) * 10.0));
    EXPECT_EQ(m_Log->GetReplayVoice().GetPanLevel(), -500);

    // The voice-kind setting off disables the button at the next opening.
    m_Log->Close();
    m_Config.SetConfigData(34, 0);
    m_Log->Open();
    EXPECT_TRUE(m_Log->GetRow(1)->replay.IsDisable());

    // Master volume, voice volume or the voice type's switch at 0: no replay.
    struct Case {
        int index, value, voiceType;
    };
    // The last case needs type 5 because setting 105 belongs to that type only; the first two use
    // type 0 and fail on the volumes alone.
    for (const Case& c : std::vector<Case>{{20, 0, 0}, {24, 0, 0}, {105, 0, 5}}) {
        // The voice replayed earlier may still be running and would make IsPlay true for the wrong
        // reason.
        m_Log->StopReplayVoice();
        m_Log->ClearLog();
        // Puts back what the previous case switched off, so that a single setting is 0 in each
        // round.
        for (int index : {20, 24, 105}) {
            m_Config.SetConfigData(index, 100);
        }
        m_Config.SetConfigData(c.index, c.value);
        MSG_INFO info = Message(0, m_Voice);
        info.m_VoiceType = c.voiceType;
        m_Log->AddMessage(info);
        m_Log->Open();
        m_Log->ReplayVoice(0);
        EXPECT_FALSE(m_Log->GetReplayVoice().IsPlay()) << c.index;
    }
    m_Log->ReplayVoice(0);
    // A negative row must be ignored instead of being used as an index.
    m_Log->ReplayVoice(-1);
    EXPECT_FALSE(m_Log->GetReplayVoice().IsPlay());
}

TEST_F(TalkMsgLogTaskTest, AVoiceTypeFromADamagedSaveReadsItsSwitchAsOff) {
    // The switch's index is 100 plus the type: 900 gives 1000, -101 gives -1, and INT_MAX would
    // overflow in the addition itself. The range therefore has to be checked on the type before
    // the sum is used. The voice file exists, so silence here comes from the switch and not from a
    // failed load.
    for (int type : {900, 1000, INT_MAX, -101, INT_MIN}) {
        m_Log->ClearLog();
        MSG_INFO info = Message(0, m_Voice);
        info.m_VoiceType = type;
        info.m_VoiceVolume = INT_MAX;
        info.m_VoicePan = INT_MIN;
        m_Log->AddMessage(info);
        m_Log->Open();
        m_Log->ReplayVoice(0);
        EXPECT_FALSE(m_Log->GetReplayVoice().IsPlay()) << type;
    }
    // A type inside the settings with the switch on plays, its damaged levels clamped.
    m_Config.SetConfigData(101, 1);
    m_Log->ClearLog();
    MSG_INFO info = Message(0, m_Voice);
    info.m_VoiceType = 1;
    info.m_VoiceVolume = INT_MAX;
    info.m_VoicePan = INT_MIN;
    m_Log->AddMessage(info);
    m_Log->Open();
    m_Log->ReplayVoice(0);
    EXPECT_TRUE(m_Log->GetReplayVoice().IsPlay());
    // The level is ten times the pan, so a pan of INT_MIN has to be limited first; it ends at
    // -1000, as a pan of -100 would.
    EXPECT_EQ(m_Log->GetReplayVoice().GetPanLevel(), -1000);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
