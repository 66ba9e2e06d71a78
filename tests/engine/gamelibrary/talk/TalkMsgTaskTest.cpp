// The message task on the headless device with the sound layer's null output: the styles reaching the name
// and the text, laying out, showing and clearing a message, and the voice's level, pan, switches and stop on
// erase.
#include "engine/gamelibrary/talk/TalkMsgTask.h"

#include "engine/base/auxiliary/DebugWindow.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/talk/TalkDrawTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using Base::Sound::CDirectSoundManager;

// Drives the message task with a real WAV file on the null sound output, so play state, volume and
// pan can be read without audio hardware. Each test builds a message, usually with Voiced(), hands
// it to SetMessage and then plays, clears or draws it. The task gets the address of m_Config once
// in SetUp, so a test changes a setting by writing to m_Config rather than by configuring the task
// again. The task lives between the sound manager's Initialize and Release.
class TalkMsgTaskTest : public TalkDrawTest {
protected:
    void SetUp() override {
        TalkDrawTest::SetUp();
        // The null output is chosen before the sound manager starts, so the manager comes up on
        // it; TearDown selects Sdl again only after the manager is released.
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
        m_Current = std::make_unique<CorvelTest::CurrentFolder>(m_Folder.Host());
        // Two 16-bit channels take 4 bytes a frame, so 44100 data bytes are 11025 frames, a
        // quarter of a second at 44100 Hz. The IsPlay checks right after PlayVoice rely on the
        // voice not having ended yet.
        m_Folder.Write("voice.wav", CorvelTest::Wave(2, 16, 44100, std::string(44100, '\x01')));
        // Master and voice volume at 100 and both on: a volume factor of 1.
        m_Config.SetConfigData(20, 100);
        m_Config.SetConfigData(24, 100);
        m_Config.SetConfigData(34, 1);
        m_Config.SetConfigData(36, 1);
        // The switch of a voice type sits at index 100 + type, so this one belongs to type 0, the
        // default of Voiced().
        m_Config.SetConfigData(100, 1);
        m_Task = std::make_unique<CTalkMsgTask>();
        m_Task->SetConfigData(&m_Config);
        MsgTextStyle style;
        style.m_FontSize = 20;
        style.m_Color = 0xFFFFFFFF;
        style.m_MaxCharNum = 40;
        style.m_MaxLineNum = 3;
        m_Task->SetNameStyle(style);
        m_Task->SetTextStyle(style);
    }
    // Undoes SetUp in reverse. The task goes first because it holds a voice of the sound manager,
    // and the base teardown goes last because Release still needs the application's handle.
    void TearDown() override {
        m_Task.reset();
        m_Current.reset();
        CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        TalkDrawTest::TearDown();
    }
    // The defaults give a volume and a pan that are neither zero nor at a limit, so a value that
    // is lost or clamped shows up in a test. The type picks the switch that must be on for the
    // voice to play.
    MSG_INFO Voiced(int type = 0, int volume = 50, int pan = -50) {
        MSG_INFO info;
        info.m_VoiceType = type;
        info.m_Name = "name";
        info.m_Text = "text";
        info.m_VoiceFileName = m_Folder.Windows("voice.wav");
        info.m_VoiceVolume = volume;
        info.m_VoicePan = pan;
        return info;
    }

    std::unique_ptr<CTalkMsgTask> m_Task;
    std::unique_ptr<CorvelTest::CurrentFolder> m_Current;
};

TEST_F(TalkMsgTaskTest, EachStyleReachesItsOwnText) {
    // The two styles differ in every field, so a value that reaches the wrong text fails its
    // comparison. The initializers go by position: reordering the fields of MsgTextStyle silently
    // changes what these numbers mean.
    MsgTextStyle name{1, 3, 2, 24, 0xFF112233, 2, 3, 0xFF445566, 7, 1, 4, 10, 1, 100, 200};
    MsgTextStyle text{0, 4, 0, 30, 0xFFAABBCC, 1, 1, 0xFF000000, 5, 2, 6, 40, 3, 150, 500};
    m_Task->SetNameStyle(name);
    m_Task->SetTextStyle(text);
    struct Case {
        GameBase::CStringTexture& texture;
        const MsgTextStyle& style;
    };
    for (const Case& c : {Case{m_Task->GetNameText(), name}, Case{m_Task->GetMessageText(), text}}) {
        EXPECT_EQ(c.texture.GetFontQuality(), c.style.m_FontQuality);
        EXPECT_EQ(c.texture.GetFontType(), c.style.m_FontType);
        // A style carries a single font size, which becomes the height; the width is expected to
        // stay 0 for both sizes, 24 and 30.
        EXPECT_EQ(c.texture.GetFontInfo().m_Width, 0);
        EXPECT_EQ(c.texture.GetFontInfo().m_Height, c.style.m_FontSize);
        EXPECT_EQ(c.texture.GetColor(), c.style.m_Color);
        EXPECT_EQ(c.texture.GetEdgeSizeSetting().x, c.style.m_EdgeSizeX);
        EXPECT_EQ(c.texture.GetEdgeSizeSetting().y, c.style.m_EdgeSizeY);
        EXPECT_EQ(c.texture.GetShadowColor(), c.style.m_ShadowColor);
        EXPECT_EQ(c.texture.GetShadowBright(), c.style.m_ShadowBright);
        EXPECT_EQ(c.texture.GetCharInterval(), c.style.m_CharInterval);
        EXPECT_EQ(c.texture.GetLineInterval(), c.style.m_LineInterval);
        EXPECT_EQ(c.texture.GetMaxCharNum(), c.style.m_MaxCharNum);
        EXPECT_EQ(c.texture.GetMaxLineNum(), c.style.m_MaxLineNum);
        EXPECT_EQ(c.texture.GetPos().x, c.style.m_PosX);
        EXPECT_EQ(c.texture.GetPos().y, c.style.m_PosY);
    }
}

// SetMessage only fills the two texts and keeps the message; it neither shows anything nor starts
// the voice. The task counts as visible through its texts, which the test shows one by one.
TEST_F(TalkMsgTaskTest, AMessageIsLaidOutHiddenShownThroughItsTextsAndClearedAtOnce) {
    m_Task->SetMessage(Voiced());
    EXPECT_EQ(m_Task->GetNameText().GetText(), "name");
    EXPECT_EQ(m_Task->GetMessageText().GetText(), "text");
    EXPECT_EQ(m_Task->GetMessage().m_VoicePan, -50);
    EXPECT_FALSE(m_Task->IsVisible()) << "laid out, not shown";
    EXPECT_FALSE(m_Task->GetVoice().IsPlay());

    m_Task->GetNameText().ShowNow();
    m_Task->GetMessageText().SetShowDelay(1);
    m_Task->GetMessageText().Show();
    EXPECT_TRUE(m_Task->IsVisible());
    // The limit of 20 frames keeps a text that never completes from hanging the test; the check
    // after the loop tells completion from running out of frames.
    for (int frame = 0; frame < 20 && m_Task->GetMessageText().IsShowing(); ++frame) {
        m_Task->Update();
    }
    EXPECT_FALSE(m_Task->GetMessageText().IsShowing()) << "complete";

    m_Task->ClearNow();
    EXPECT_FALSE(m_Task->IsVisible());
    EXPECT_FALSE(m_Task->GetNameText().IsVisible());
    EXPECT_TRUE(m_Task->GetMessage().m_VoiceFileName.empty());
    EXPECT_TRUE(m_Task->GetMessage().m_Text.empty());
}

TEST_F(TalkMsgTaskTest, TheVoicePlaysAtTheMessagesLevelAndPanTimesTheSettings) {
    struct Case {
        int volume, pan, voiceVolume, voiceSwitch;
        int level, panLevel;
    };
    // The level is volume x 10 x voice volume / 100 x switch value, at most 1000: 100 x 10 x 0.5
    // gives 500, and 40 x 10 with switch 2 gives 800. Pan is only multiplied by 10 and held within
    // -1000 to 1000, so the halved voice volume in the second row leaves it at 1000. The INT_MAX
    // and INT_MIN row must end at the limits instead of overflowing.
    for (const Case& c : std::vector<Case>{{50, -50, 100, 1, 500, -500},
                                           {100, 100, 50, 1, 500, 1000},
                                           {40, 0, 100, 2, 800, 0},
                                           {INT_MAX, INT_MIN, 100, 1, 1000, -1000}}) {
        m_Config.SetConfigData(24, c.voiceVolume);
        m_Config.SetConfigData(100, c.voiceSwitch);
        m_Task->SetMessage(Voiced(0, c.volume, c.pan));
        ASSERT_TRUE(m_Task->HasVoice());
        m_Task->PlayVoice();
        EXPECT_TRUE(m_Task->GetVoice().IsPlay()) << c.volume;
        EXPECT_FALSE(m_Task->GetVoice().IsLoop());
        EXPECT_EQ(m_Task->GetVoice().GetVolumeLevel(), c.level) << c.volume;
        EXPECT_EQ(m_Task->GetVoice().GetPanLevel(), c.panLevel) << c.volume;
        // Stopping here keeps the next row's IsPlay check from passing on the voice of this row.
        m_Task->GetVoice().Stop();
    }
}

TEST_F(TalkMsgTaskTest, NoVoiceWithoutAFileTheVoiceVolumeOrTheTypesSwitch) {
    struct Case {
        const char* what;
        int type, voiceVolume, switch105;
        bool file;
    };
    // Index 105 is the switch of type 5, so switch105 decides only the "switch 0" row; type 0 uses
    // index 100, which SetUp turned on. The last four rows have types whose index 100 + type falls
    // outside 0 to 999, and for INT_MAX the sum does not even fit an int.
    for (const Case& c : std::vector<Case>{{"no file", 0, 100, 1, false},
                                           {"voice volume 0", 0, 0, 1, true},
                                           {"switch 0", 5, 100, 0, true},
                                           {"type 900", 900, 100, 1, true},
                                           {"type -101", -101, 100, 1, true},
                                           {"type INT_MAX", INT_MAX, 100, 1, true},
                                           {"type INT_MIN", INT_MIN, 100, 1, true}}) {
        m_Config.SetConfigData(24, c.voiceVolume);
        m_Config.SetConfigData(105, c.switch105);
        MSG_INFO info = Voiced(c.type);
        if (!c.file) {
            info.m_VoiceFileName.clear();
        }
        m_Task->SetMessage(info);
        EXPECT_FALSE(m_Task->HasVoice()) << c.what;
        m_Task->PlayVoice();
        EXPECT_FALSE(m_Task->GetVoice().IsPlay()) << c.what << ": not busy from the start";
    }
    // The lowest and highest types inside the settings have switches of their own.
    for (int type : {-100, 899}) {
        m_Config.SetConfigData(24, 100);
        // Type -100 maps to index 0 and type 899 to index 999, the two ends of the accepted range.
        m_Config.SetConfigData(100 + type, 1);
        m_Task->SetMessage(Voiced(type));
        EXPECT_TRUE(m_Task->HasVoice()) << type;
    }
}

TEST_F(TalkMsgTaskTest, AVoiceThatDoesNotLoadPlaysNothingAndIsNamedOnlyWhileTheDebugWindowIsShown) {
    MSG_INFO info = Voiced();
    info.m_VoiceFileName = m_Folder.Windows("missing.ogg");
    m_Task->SetMessage(info);
    // HasVoice answers from the file name and the settings, so it is true even for a file that
    // does not exist; the failure appears only when PlayVoice tries to load it.
    EXPECT_TRUE(m_Task->HasVoice());
    {
        CorvelTest::LogCapture log;
        m_Task->PlayVoice();
        EXPECT_FALSE(m_Task->GetVoice().IsPlay());
        EXPECT_FALSE(log.Contains(info.m_VoiceFileName));
    }
    // The process's debug window stays shown once shown, so this runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation in the child is not seen by the parent, so it is turned into exit code
    // 1, which the parent's check for code 0 then reports.
    const auto shown = [&] {
        Base::Auxiliary::CDebugWindow::GetInstance()->Show();
        CorvelTest::LogCapture log;
        m_Task->PlayVoice();
        EXPECT_TRUE(log.Contains(info.m_VoiceFileName));
        return HasFailure() ? 1 : 0;
    };
    // Ends without the exit handlers, which would tear the device down under the still open window.
    EXPECT_EXIT(std::_Exit(shown()), ::testing::ExitedWithCode(0), "");
}

TEST_F(TalkMsgTaskTest, TheStopOnEraseSettingsDecideWhetherTheVoicePlaysOn) {
    struct Case {
        int value13, value14;
        bool playsOn;
    };
    // Either setting alone stops the voice. The first row also shows that ClearNow by itself
    // leaves the voice playing, although it empties the message.
    for (const Case& c : std::vector<Case>{{0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, false}}) {
        m_Config.SetConfigData(13, c.value13);
        m_Config.SetConfigData(14, c.value14);
        m_Task->SetMessage(Voiced());
        m_Task->PlayVoice();
        ASSERT_TRUE(m_Task->GetVoice().IsPlay());
        m_Task->ClearNow();
        m_Task->StopVoiceOnErase();
        EXPECT_EQ(m_Task->GetVoice().IsPlay(), c.playsOn) << c.value13 << c.value14;
        m_Task->GetVoice().Stop();
    }
}

TEST_F(TalkMsgTaskTest, DrawsTheNameAndTheTextEachAtItsStylesPosition) {
    MsgTextStyle style;
    style.m_FontSize = 16;
    style.m_Color = 0xFFFFFFFF;
    style.m_MaxCharNum = 10;
    style.m_MaxLineNum = 1;
    style.m_PosX = 4;
    style.m_PosY = 4;
    m_Task->SetNameStyle(style);
    // The same style object is changed and used again; the name is still expected at y 4, so
    // SetNameStyle must have taken over the values.
    style.m_PosY = 60;
    m_Task->SetTextStyle(style);
    MSG_INFO info = Voiced();
    info.m_Name = "MMMM";
    info.m_Text = "WWWW";
    m_Task->SetMessage(info);
    // Counts the pixels that are not black in the rows from top up to, but not including, bottom.
    auto lit = [this](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < m_TargetWidth; ++x) {
                count += At(x, y) != 0;
            }
        }
        return count;
    };

    DrawWith([&] { m_Task->Draw(); });
    EXPECT_EQ(lit(0, m_TargetHeight), 0) << "laid out, not shown";

    m_Task->GetNameText().ShowNow();
    m_Task->GetMessageText().ShowNow();
    m_Task->Update();
    DrawWith([&] { m_Task->Draw(); });
    EXPECT_GT(lit(0, 30), 0) << "name";
    EXPECT_GT(lit(56, 90), 0) << "text";
    // The name starts at y 4 and the text at y 60, both 16 high, so the rows between must stay
    // empty; pixels here would mean a text drawn at the wrong place.
    EXPECT_EQ(lit(30, 56), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
