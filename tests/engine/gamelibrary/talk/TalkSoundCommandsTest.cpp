// The sound commands on the null sound output: plays with the loop and same-file rules, the kind flags and
// voice channels, fades and stops, channels out of range, the voice sequence and the heard marks.
#include "tests/engine/gamelibrary/talk/TalkCommandsFixture.h"

#include "engine/gamelibrary/talk/TalkSoundCommands.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

// Sounds are addressed by kind and channel: kind 0 is music, 1 and 2 are effects without and with
// the kind flag, and 3 and 4 are voices in the same way. Record shows what the manager has noted
// for a channel and Playing whether it sounds. The two can differ, and several tests depend on
// that.
class TalkSoundCommandsTest : public TalkCommandsTest {
protected:
    void SetUp() override {
        TalkCommandsTest::SetUp();
        for (const char* name : {"bgm/m1.ogg", "se/s1.ogg", "voice/v1.ogg", "voice/v2.ogg"}) {
            WriteVoice(name, 2.0);
        }
        // The music under test stands second, so its heard mark is number 1, and a mark set on the
        // first entry by mistake would be noticed.
        m_Folder.Write("cfg/sound_view.ini", "bgm\\other.ogg\nbgm\\m1.ogg\n");
        m_Settings = std::make_unique<CConfigData>();
        ResetSettings();
        Make();
    }
    // The record pointer is dereferenced without a check, so this is for channels the manager has.
    // The out-of-range test uses the log instead.
    const TalkSoundManagerData::SOUND_DATA& Record(int kind, int channel) {
        return *m_Manager->GetSoundManager()->GetRecord(kind, channel);
    }
    Base::Sound::CSoundEx* Sound(int kind, int channel) {
        return m_Manager->GetSoundManager()->GetSound(kind, channel);
    }
    bool Playing(int kind, int channel) { return m_Manager->IsChannelPlaying(kind, channel); }
};

// Three answers to a repeated file are compared. Looping music or a looping effect ignores the
// second command, volume included, an effect with a play count starts again with the new values,
// and a looping voice keeps playing but takes the new volume.
TEST_F(TalkSoundCommandsTest, MusicLoopsAndASecondPlayOfTheSameFileLeavesItPlaying) {
    Run("PlayBGM 2 80 -30 0 \"bgm\\m1.ogg\"\n");
    EXPECT_TRUE(Playing(0, 2));
    EXPECT_TRUE(Record(0, 2).m_Loop);
    EXPECT_EQ(Record(0, 2).m_FileName, "bgm\\m1.ogg");
    EXPECT_EQ(Record(0, 2).m_Volume, 80);
    EXPECT_EQ(Record(0, 2).m_Pan, -30);
    EXPECT_TRUE(Config().IsSoundHeard(1));
    EXPECT_FALSE(Config().IsSoundHeard(0));
    Base::Sound::CSoundEx* first = Sound(0, 2);
    Run("PlayBGM 2 10 0 0 \"bgm\\m1.ogg\"\n");
    // The same object in the channel shows that the music was not stopped and opened again. The
    // volume stays at 80 although the second command asked for 10.
    EXPECT_EQ(Sound(0, 2), first);
    EXPECT_EQ(Record(0, 2).m_Volume, 80);

    // An effect with count 0 loops and is kept the same way; with a count it is played again.
    Run("PlaySE 3 50 0 0 0 0 \"se\\s1.ogg\"\n");
    first = Sound(1, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Record(1, 3).m_Loop);
    Run("PlaySE 3 60 0 0 0 0 \"se\\s1.ogg\"\n");
    EXPECT_EQ(Record(1, 3).m_Volume, 50);
    Run("PlaySE 4 50 0 0 1 0 \"se\\s1.ogg\"\nPlaySE 4 70 0 0 1 0 \"se\\s1.ogg\"\n");
    EXPECT_FALSE(Record(1, 4).m_Loop);
    EXPECT_EQ(Record(1, 4).m_Volume, 70);

    // A looping voice in its channel only takes the new volume.
    Run("PlayVoice 0 40 0 0 0 0 \"voice\\v1.ogg\"\nPlayVoice 0 90 0 0 0 0 \"voice\\v1.ogg\"\n");
    EXPECT_TRUE(Playing(3, 1));
    EXPECT_EQ(Record(3, 1).m_Volume, 90);
}

// The flag stands at a different place in the argument lists: last of six for PlaySE, SetSEVolume
// and PlayVoice, but fourth for SetVoiceVolume. Voice commands add one to the channel they are
// given, so voice 5 is found in channel 6.
TEST_F(TalkSoundCommandsTest, EachCommandReadsItsKindFlagAndVoicesUseTheNextChannel) {
    struct Case {
        std::string script;
        int kind, channel;
    };
    // Play, then volume 33 and pan 44 over 0 ms, each through the kind flag of the command's own argument.
    const std::vector<Case> cases = {
        {"PlaySE 5 1 0 0 1 1 \"se\\s1.ogg\"\nSetSEVolume 5 33 0 0 0 1\nSetSEPan 5 44 0 0 0 1\n", 2, 5},
        {"PlaySE 5 1 0 0 1 0 \"se\\s1.ogg\"\nSetSEVolume 5 33 0 0 0 0\nSetSEPan 5 44 0 0 0 0\n", 1, 5},
        {"PlayVoice 5 1 0 0 1 1 \"voice\\v1.ogg\"\nSetVoiceVolume 5 33 0 1\nSetVoicePan 5 44 0 1\n", 4, 6},
        {"PlayVoice 5 1 0 0 1 0 \"voice\\v1.ogg\"\nSetVoiceVolume 5 33 0 0\nSetVoicePan 5 44 0 0\n", 3, 6},
        {"PlayBGM 5 1 0 0 \"bgm\\m1.ogg\"\nSetBGMVolume 5 33 0\nSetBGMPan 5 44 0\n", 0, 5},
    };
    for (const Case& c : cases) {
        // A new manager for each case keeps the sounds and records of the previous one out of the
        // checks.
        Make();
        Run(c.script);
        EXPECT_TRUE(Playing(c.kind, c.channel)) << c.script;
        EXPECT_EQ(Record(c.kind, c.channel).m_Volume, 33) << c.script;
        EXPECT_EQ(Record(c.kind, c.channel).m_Pan, 44) << c.script;
    }
    // The stops read their flags from ints[5] (effects) and ints[2] (voices).
    Make();
    // Play count 0 makes both sounds loop, so they cannot run out by themselves. The first pair of
    // stops has the flag clear and must miss them, and the second pair has it set.
    Run("PlaySE 5 100 0 0 0 1 \"se\\s1.ogg\"\nPlayVoice 5 100 0 0 0 1 \"voice\\v1.ogg\"\n"
        "StopSE 5 0 0 0 0 0\nStopVoice 5 0 0\n");
    EXPECT_TRUE(Playing(2, 5));
    EXPECT_TRUE(Playing(4, 6));
    Run("StopSE 5 0 0 0 0 1\nStopVoice 5 0 1\n");
    EXPECT_FALSE(Playing(2, 5));
    EXPECT_FALSE(Playing(4, 6));
}

TEST_F(TalkSoundCommandsTest, StopsEndTheirKindsChannels) {
    Run("PlayBGM 0 100 0 0 \"bgm\\m1.ogg\"\nPlaySE 1 100 0 0 0 0 \"se\\s1.ogg\"\n"
        "PlayVoice 1 100 0 0 0 0 \"voice\\v1.ogg\"\nPlayVoice 2 100 0 0 0 1 \"voice\\v2.ogg\"\n");
    EXPECT_TRUE(Playing(3, 2));
    EXPECT_TRUE(Playing(4, 3));
    // Without the sound layer's fade timer a fade-out ends at once, so both stops are seen at once here.
    Run("StopAllVoice 0 500\nStopAllSE 0 0\n");
    EXPECT_FALSE(Playing(3, 2));
    EXPECT_FALSE(Playing(4, 3));
    EXPECT_FALSE(Playing(1, 1));
    EXPECT_FALSE(Record(3, 2).m_Loop);
    EXPECT_TRUE(Playing(0, 0));
    Run("StopBGM 0 0\n");
    EXPECT_FALSE(Playing(0, 0));
    Run("PlayBGM 0 100 0 0 \"bgm\\m1.ogg\"\nStopAllSound 0 0\n");
    EXPECT_FALSE(Playing(0, 0));
}

// Channels 0 to 29 exist. Voice 29 is out of range because one is added to it, while voice 28
// becomes channel 29, the last one. That final line also shows that the script runs on after the
// skipped commands.
TEST_F(TalkSoundCommandsTest, AChannelOutsideTheManagersIsSkippedWithALogLine) {
    // The capture has to be in place before the script runs, or its log lines would be missed.
    CorvelTest::LogCapture log;
    Run("PlayVoice 29 100 0 0 0 0 \"voice\\v1.ogg\"\nPlayBGM -1 100 0 0 \"bgm\\m1.ogg\"\nSetSEPan 30 1 0\n"
        "PlayVoice 28 100 0 0 0 0 \"voice\\v1.ogg\"\n");
    EXPECT_TRUE(Playing(3, 29));
    const std::string script = m_Manager->GetScriptName();
    EXPECT_TRUE(log.Contains("<" + script + "> key:2 sound channel 30 is out of range"));
    EXPECT_TRUE(log.Contains("<" + script + "> key:3 sound channel -1 is out of range"));
    EXPECT_TRUE(log.Contains("<" + script + "> key:4 sound channel 30 is out of range"));
}

// The channel's record is written even when no sound can be opened, so the volume reads 55 in a
// channel that is silent.
TEST_F(TalkSoundCommandsTest, AVoiceThatCannotBeFoundIsTracedAndItsChannelStillSet) {
    Run("PlayVoice 3 55 -10 0 1 0 \"voice\\missing.ogg\"\n");
    EXPECT_FALSE(Playing(3, 4));
    EXPECT_EQ(Record(3, 4).m_Volume, 55);
}

TEST_F(TalkSoundCommandsTest, TheVoiceSequencePlaysTheFirstTwentyUsableLinesCompleted) {
    // The empty line and the bare voice\.ogg name no voice and are dropped. That leaves 1 + 24 =
    // 25 usable lines, of which 20 are kept: v1 and nineteen times v2. A short name gains the
    // voice folder and the .ogg ending.
    std::string list = "\nvoice\\.ogg\nv1\n";
    for (int i = 0; i < 24; ++i) {
        list += "v2\n";
    }
    m_Folder.Write("list.txt", list);
    const std::vector<std::string> entries = ReadTalkVoiceList("list.txt");
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[0], "voice\\v1.ogg");
    EXPECT_EQ(entries[19], "voice\\v2.ogg");
    EXPECT_TRUE(ReadTalkVoiceList("nothing.txt").empty());

    Run("PlayVoice 0 100 0 0 0 0 \"voice\\v1.ogg\"\nMultiPlayVoice 7 60 -20 \"list.txt\"\n");
    EXPECT_EQ(m_Manager->m_MultiVoiceList, entries);
    EXPECT_TRUE(m_Manager->IsMultiVoicePlaying());
    // The sequence takes an effect channel, kind 1, and uses the number 7 as given, without the
    // step of one that single voices get.
    EXPECT_EQ(Record(1, 7).m_Volume, 60);
    // A voice command stops the sequence.
    Run("StopVoice 0 0\n");
    EXPECT_FALSE(m_Manager->IsMultiVoicePlaying());
}

// Evaluate does the bookkeeping of a command without making a sound: the file, volume and loop
// mark are stored while the channel stays silent. Evaluating 43 clears the loop mark of a voice
// recorded through 41.
TEST_F(TalkSoundCommandsTest, TheLightFormsWriteTheChannelRecordsOnly) {
    EXPECT_EQ(Object(30).Evaluate(Command(30, {4, 70, 20}, {"bgm\\m1.ogg"})), 2);
    EXPECT_FALSE(Playing(0, 4));
    EXPECT_EQ(Record(0, 4).m_FileName, "bgm\\m1.ogg");
    EXPECT_TRUE(Record(0, 4).m_Loop);
    EXPECT_EQ(Record(0, 4).m_Volume, 70);
    EXPECT_EQ(Object(41).Evaluate(Command(41, {2, 70, 20, 0, 0, 1}, {"voice\\v1.ogg"})), 2);
    EXPECT_TRUE(Record(4, 3).m_Loop);
    EXPECT_EQ(Object(43).Evaluate(Command(43, {})), 2);
    EXPECT_FALSE(Record(4, 3).m_Loop);
    EXPECT_EQ(Object(46).Execute(Command(46, {})), 2);
    EXPECT_EQ(Object(47).Execute(Command(47, {})), 2);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
