// The talk sound manager on the sound layer's null output, in a game folder of its own: the level each kind
// plays at, fades of everything and of one kind, the sub-voice mute, settings changes, channels out of range,
// the preload list and its loader thread, and capture and restore. The test thread belongs to an application
// without an interval timer, so every fade reaches its target at once.
#include "engine/gamelibrary/talk/TalkSoundManager.h"

#include "tests/engine/base/sound/SoundFixture.h"
#include "tests/engine/gamelibrary/talk/TalkFolders.h"
#include "tests/support/FakeAppBase.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using Base::Sound::CSoundEx;

class TalkSoundManagerTest : public CorvelTest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Types 0 and 1 for voices, 51 and 52 for the sub voices of speakers 1 and 2, and a type whose
        // switch would lie past the settings.
        m_Folders.WriteGame("cfg/voice_type.ini",
                            "#type 0\nva\n##\n#type 1\nvb\n##\n#type 51\nsa\n##\n#type 52\nsb\n##\n"
                            "#type 950\nbad\n##\n#type -300\nneg\n##\n");
        for (const char* name : {"bgm", "se", "va", "vb", "sa", "sb", "bad", "neg"}) {
            m_Folders.WriteGame(std::string(name) + ".wav",
                                CorvelTest::Wave(2, 16, kRate, std::string(kRate * 4, '\x01')));
        }
        m_Config = std::make_unique<CConfigData>();
        m_Config->SetDefaultConfig();
        // Master and every kind at 100 and on, every voice switch used here at 1.
        m_Config->SetConfigData(20, 100);
        m_Config->SetConfigData(36, 1);
        for (int kind = 0; kind < 5; ++kind) {
            m_Config->SetConfigData(21 + kind, 100);
            m_Config->SetConfigData(31 + kind, 1);
        }
        for (int type : {0, 1, 51, 52}) {
            m_Config->SetConfigData(100 + type, 1);
        }
        m_Manager = std::make_unique<CTalkSoundManager>(*m_Config);
    }
    void TearDown() override {
        m_Manager.reset();
        m_Config.reset();
        SoundTest::TearDown();
    }
    // Loads the file on the channel at the volume; the level the sound then plays at.
    int32_t Load(int kind, int channel, const std::string& file, int32_t volume) {
        EXPECT_TRUE(m_Manager->LoadSound(kind, channel, file)) << file;
        EXPECT_TRUE(m_Manager->SetVolume(kind, channel, volume));
        return Level(kind, channel);
    }
    int32_t Level(int kind, int channel) {
        CSoundEx* sound = m_Manager->GetSound(kind, channel);
        return sound != nullptr ? sound->GetVolumeLevel() : -1;
    }

    CorvelTest::CFakeAppBase m_App{m_Window};
    CorvelTest::AppThread m_AppThread{&m_App};
    CorvelTest::TalkFolders m_Folders;
    std::unique_ptr<CConfigData> m_Config;
    std::unique_ptr<CTalkSoundManager> m_Manager;
};

TEST_F(TalkSoundManagerTest, EachKindPlaysAtItsSettingTimesTheVolumeAndVoicesTimesTheirSwitch) {
    struct Case {
        int kind;
        int kindVolume;
        const char* file;
        int32_t volume;
        int32_t voiceSwitch; // of voice type 1 (file "vb")
        int32_t level;
    };
    for (const Case& c : std::vector<Case>{{0, 100, "bgm.wav", 50, 1, 500},
                                           {1, 50, "se.wav", 50, 1, 250},
                                           {2, 33, "se.wav", 10, 1, 30}, // 3.3 truncated
                                           {3, 100, "vb.wav", 40, 2, 800},
                                           {4, 50, "vb.wav", 30, 3, 450},
                                           {3, 100, "vb.wav", 100, 0, 0},
                                           {3, 100, "bad.wav", 100, 1, 0}, // switch past the settings
                                           {4, 100, "neg.wav", 100, 1, 0}, // switch before them
                                           {3, 100, "vb.wav", 100, 5, 1000},
                                           // Values from a damaged save.
                                           {1, 100, "se.wav", -50, 1, 0},
                                           {0, 100, "bgm.wav", INT_MAX, 1, 1000},
                                           {4, 100, "vb.wav", INT_MAX, INT_MAX, 1000},
                                           {3, 100, "vb.wav", 100, INT_MIN, 0}}) {
        m_Config->SetConfigData(21 + c.kind, c.kindVolume);
        m_Config->SetConfigData(101, c.voiceSwitch);
        EXPECT_EQ(Load(c.kind, 7, c.file, c.volume), c.level) << c.kind << " " << c.file << " " << c.volume;
        EXPECT_EQ(m_Manager->GetRecord(c.kind, 7)->m_Volume, c.volume);
        m_Config->SetConfigData(21 + c.kind, 100);
    }
    EXPECT_TRUE(m_Manager->SetPan(3, 7, -50));
    EXPECT_EQ(m_Manager->GetSound(3, 7)->GetPanLevel(), -500);
    EXPECT_EQ(m_Manager->GetRecord(3, 7)->m_Pan, -50);
}

TEST_F(TalkSoundManagerTest, AnEmptyChannelAnswersFalseAndKeepsOnlyTheRecord) {
    EXPECT_FALSE(m_Manager->SetVolume(1, 4, 60));
    EXPECT_FALSE(m_Manager->SetPan(1, 4, 20));
    EXPECT_FALSE(m_Manager->Play(1, 4, 0, 0, 0.0));
    EXPECT_FALSE(m_Manager->FadeVolume(1, 4, 70, 100));
    const TalkSoundManagerData::SOUND_DATA& record = *m_Manager->GetRecord(1, 4);
    EXPECT_EQ(record.m_Volume, 70);
    EXPECT_EQ(record.m_Pan, 20);
    EXPECT_TRUE(record.m_Loop);
    EXPECT_FALSE(m_Manager->Stop(1, 4, 0));
    EXPECT_FALSE(record.m_Loop);
}

TEST_F(TalkSoundManagerTest, KindsAndChannelsOutOfRangeChangeNothingAndAreLogged) {
    Load(1, 0, "se.wav", 50);
    const TalkSoundManagerData before = m_Manager->CaptureData();
    for (auto [kind, channel] : std::vector<std::pair<int, int>>{{-1, 0}, {5, 0}, {1, -1}, {1, 30}}) {
        CorvelTest::LogCapture log;
        EXPECT_FALSE(m_Manager->LoadSound(kind, channel, "se.wav"));
        EXPECT_FALSE(m_Manager->SetVolume(kind, channel, 10));
        EXPECT_FALSE(m_Manager->SetPan(kind, channel, 10));
        EXPECT_FALSE(m_Manager->Play(kind, channel, 0, 0, 0.0));
        EXPECT_FALSE(m_Manager->Stop(kind, channel, 0));
        EXPECT_FALSE(m_Manager->FadeVolume(kind, channel, 10, 0));
        m_Manager->ReleaseChannel(kind, channel);
        m_Manager->ClearChannelRecord(kind, channel);
        m_Manager->RequestPreload("se.wav", kind, channel);
        EXPECT_EQ(m_Manager->GetRecord(kind, channel), nullptr);
        EXPECT_EQ(m_Manager->GetPreloadCount(), 0u);
        EXPECT_TRUE(log.Contains("CTalkSoundManager::SetVolume() kind " + std::to_string(kind) + " channel " +
                                 std::to_string(channel) + " is out of range"));
        EXPECT_GE(log.Lines().size(), 9u);
    }
    for (int kind : {-1, 5}) {
        CorvelTest::LogCapture log;
        m_Manager->ReleaseKind(kind);
        m_Manager->FadeOutKind(kind, 0);
        EXPECT_TRUE(log.Contains("CTalkSoundManager::FadeOutKind() kind " + std::to_string(kind) +
                                 " is out of range"));
    }
    const TalkSoundManagerData after = m_Manager->CaptureData();
    for (int kind = 0; kind < 5; ++kind) {
        for (int channel = 0; channel < 30; ++channel) {
            EXPECT_EQ(after.m_Sound[kind][channel].m_FileName, before.m_Sound[kind][channel].m_FileName);
            EXPECT_EQ(after.m_Sound[kind][channel].m_Volume, before.m_Sound[kind][channel].m_Volume);
            EXPECT_EQ(after.m_Sound[kind][channel].m_FadedOut, before.m_Sound[kind][channel].m_FadedOut);
        }
    }
    EXPECT_EQ(Level(1, 0), 500);
}

TEST_F(TalkSoundManagerTest, AllFadedOutHoldsNewVolumesAtZeroUntilEverythingFadesBackIn) {
    Load(0, 0, "bgm.wav", 80);
    Load(3, 2, "va.wav", 60);
    m_Manager->FadeOutAll(0);
    EXPECT_TRUE(m_Manager->IsAllFadedOut());
    EXPECT_EQ(Level(0, 0), 0);
    EXPECT_EQ(Level(3, 2), 0);
    EXPECT_EQ(Load(1, 5, "se.wav", 40), 0) << "loaded while all faded out";
    EXPECT_TRUE(m_Manager->SetVolume(0, 0, 70));
    EXPECT_EQ(Level(0, 0), 0);

    m_Manager->FadeInAll(0);
    EXPECT_FALSE(m_Manager->IsAllFadedOut());
    EXPECT_EQ(Level(0, 0), 700);
    EXPECT_EQ(Level(3, 2), 600);
    EXPECT_EQ(Level(1, 5), 400);
}

TEST_F(TalkSoundManagerTest, SettingsChangesReachEveryChannelButAKindFadedOut) {
    Load(0, 0, "bgm.wav", 80);
    Load(1, 29, "se.wav", 100);
    Load(4, 3, "sa.wav", 100);
    Load(4, 4, "sb.wav", 100);
    m_Manager->FadeOutKind(4, 0);
    EXPECT_EQ(Level(4, 3), 0);
    EXPECT_TRUE(m_Manager->GetRecord(4, 4)->m_FadedOut);

    m_Config->SetConfigData(20, 50);
    m_Config->NotifyUpdateConfig();
    EXPECT_EQ(Level(0, 0), 400);
    EXPECT_EQ(Level(1, 29), 500);
    EXPECT_EQ(Level(4, 3), 0);
    EXPECT_EQ(Level(4, 4), 0);

    // A manager that is gone no longer listens.
    m_Manager.reset();
    m_Config->NotifyUpdateConfig();
}

TEST_F(TalkSoundManagerTest, SubVoicesOfTheSpeakingTypeAreMutedOnChannelsOneToEleven) {
    Load(4, 1, "sa.wav", 100);  // type 51: speaker 1
    Load(4, 11, "sb.wav", 50);  // type 52: speaker 2
    Load(4, 12, "sa.wav", 100); // past the muted channels
    Load(3, 1, "sa.wav", 100);  // not a sub voice

    m_Manager->MuteSubVoicesOfType(1);
    EXPECT_EQ(Level(4, 1), 0);
    EXPECT_TRUE(m_Manager->IsSubVoiceMuted(1));
    EXPECT_EQ(Level(4, 11), 500);
    EXPECT_EQ(Level(4, 12), 1000);
    EXPECT_EQ(Level(3, 1), 1000);
    EXPECT_TRUE(m_Manager->SetVolume(4, 1, 80));
    EXPECT_EQ(Level(4, 1), 0) << "a muted channel stays silent";
    EXPECT_TRUE(m_Manager->FadeVolume(4, 1, 80, 0));
    EXPECT_EQ(Level(4, 1), 800) << "a fade does not look at the mute";

    m_Manager->MuteSubVoicesOfType(2);
    EXPECT_EQ(Level(4, 1), 800);
    EXPECT_FALSE(m_Manager->IsSubVoiceMuted(1));
    EXPECT_EQ(Level(4, 11), 0);

    m_Manager->UnmuteSubVoices();
    EXPECT_EQ(Level(4, 11), 500);
    EXPECT_FALSE(m_Manager->IsSubVoiceMuted(11));
}

TEST_F(TalkSoundManagerTest, PlayStopPauseAndResumeReachTheSounds) {
    Load(0, 0, "bgm.wav", 100);
    Load(1, 1, "se.wav", 100);
    EXPECT_TRUE(m_Manager->Play(0, 0, 0, 0, 0.0));
    EXPECT_TRUE(m_Manager->GetSound(0, 0)->IsLoop());
    EXPECT_TRUE(m_Manager->GetRecord(0, 0)->m_Loop);
    EXPECT_TRUE(m_Manager->Play(1, 1, 2, 100, 0.0));
    EXPECT_FALSE(m_Manager->GetRecord(1, 1)->m_Loop);
    EXPECT_EQ(Level(1, 1), 1000) << "the fade-in reaches the level set before";

    m_Manager->PauseAll();
    EXPECT_TRUE(m_Manager->GetSound(0, 0)->IsPause());
    EXPECT_TRUE(m_Manager->GetSound(1, 1)->IsPause());
    m_Manager->ResumeAll();
    EXPECT_TRUE(m_Manager->GetSound(0, 0)->IsPlay());

    EXPECT_TRUE(m_Manager->Stop(0, 0, 0));
    EXPECT_FALSE(m_Manager->GetSound(0, 0)->IsPlay());
    EXPECT_FALSE(m_Manager->GetRecord(0, 0)->m_Loop);
    EXPECT_TRUE(m_Manager->Stop(1, 1, 300));
    EXPECT_FALSE(m_Manager->GetSound(1, 1)->IsPlay());

    m_Manager->ReleaseChannel(0, 0);
    EXPECT_EQ(m_Manager->GetSound(0, 0), nullptr);
    EXPECT_TRUE(m_Manager->GetRecord(0, 0)->m_FileName.empty());
    m_Manager->ClearChannelRecord(1, 1);
    EXPECT_NE(m_Manager->GetSound(1, 1), nullptr) << "the record only";
    EXPECT_TRUE(m_Manager->GetRecord(1, 1)->m_FileName.empty());
}

TEST_F(TalkSoundManagerTest, ALoadTakesALoadedPreloadOnlyForTheSameFileKindAndChannel) {
    m_Manager->RequestPreload("bgm.wav", 0, 2);
    m_Manager->RequestPreload("bgm.wav", 0, 2);
    m_Manager->RequestPreload("se.wav", 1, 2);
    EXPECT_EQ(m_Manager->GetPreloadCount(), 2u) << "the same request twice is one entry";
    ASSERT_TRUE(WaitFor([&] { return m_Manager->IsPreloaded("bgm.wav", 0, 2); }));

    EXPECT_TRUE(m_Manager->LoadSound(0, 3, "bgm.wav"));
    EXPECT_TRUE(m_Manager->LoadSound(1, 2, "bgm.wav"));
    EXPECT_TRUE(m_Manager->IsPreloaded("bgm.wav", 0, 2)) << "another channel or file loads its own";

    EXPECT_TRUE(m_Manager->LoadSound(0, 2, "bgm.wav"));
    EXPECT_FALSE(m_Manager->IsPreloaded("bgm.wav", 0, 2));
    // Made on the loader thread, the sound plays on the manager's application window.
    CSoundEx* taken = m_Manager->GetSound(0, 2);
    EXPECT_EQ(taken->GetName(), "bgm.wav");
    EXPECT_DOUBLE_EQ(taken->GetLength(), 1.0);
    EXPECT_TRUE(m_Manager->Play(0, 2, 0, 0, 0.0));
    EXPECT_TRUE(taken->IsPlay());

    m_Manager->ClearPreload();
    EXPECT_EQ(m_Manager->GetPreloadCount(), 0u);
}

TEST_F(TalkSoundManagerTest, ALoadDropsAPreloadNotLoadedYetAndLoadsTheFileItself) {
    Base::Thread::CCriticalLock hold(&m_Manager->GetSection()); // the loader cannot start a pass
    m_Manager->RequestPreload("va.wav", 3, 1);
    m_Manager->RequestPreload("vb.wav", 3, 1);
    EXPECT_TRUE(m_Manager->LoadSound(3, 1, "va.wav"));
    EXPECT_EQ(m_Manager->GetPreloadCount(), 1u);
    EXPECT_DOUBLE_EQ(m_Manager->GetSound(3, 1)->GetLength(), 1.0);
}

TEST_F(TalkSoundManagerTest, TheLoaderLoadsRequestsInOrderAndStopsWithRequestsWaiting) {
    const std::vector<std::string> files{"bgm.wav", "se.wav", "va.wav", "vb.wav"};
    {
        Base::Thread::CCriticalLock hold(&m_Manager->GetSection());
        for (const std::string& file : files) {
            m_Manager->RequestPreload(file, 3, 5);
        }
    }
    bool inOrder = true;
    ASSERT_TRUE(WaitFor([&] {
        Base::Thread::CCriticalLock hold(&m_Manager->GetSection());
        bool earlierLoaded = true;
        for (const std::string& file : files) {
            const bool loaded = m_Manager->IsPreloaded(file, 3, 5);
            inOrder = inOrder && (earlierLoaded || !loaded);
            earlierLoaded = loaded;
        }
        return earlierLoaded;
    }));
    EXPECT_TRUE(inOrder);

    // A loader asleep on its event, then one with work waiting, both end with the manager.
    m_Manager->RequestPreload("sa.wav", 4, 1);
    m_Manager->RequestPreload("sb.wav", 4, 1);
    m_Manager.reset();
}

TEST_F(TalkSoundManagerTest, ARestoreResumesEndlessSoundsFromTheirPositionAndOnlyLoadsCountedOnes) {
    Load(0, 0, "bgm.wav", 80);
    m_Manager->SetPan(0, 0, 30);
    m_Manager->Play(0, 0, 0, 0, 0.0);
    Load(1, 3, "se.wav", 50);
    m_Manager->Play(1, 3, 2, 0, 0.0);
    Load(4, 6, "sa.wav", 100);
    m_Manager->Play(4, 6, 0, 0, 0.0);
    Load(4, 7, "sb.wav", 100);
    m_Manager->FadeOutKind(4, 0);
    Mix(0.5);

    const TalkSoundManagerData data = m_Manager->CaptureData();
    EXPECT_DOUBLE_EQ(data.m_Sound[0][0].m_Position, 0.5);
    EXPECT_TRUE(data.m_Sound[0][0].m_Loop);
    EXPECT_FALSE(data.m_Sound[1][3].m_Loop);
    EXPECT_EQ(data.m_Sound[2][0].m_Position, 0.0);

    m_Manager = std::make_unique<CTalkSoundManager>(*m_Config);
    Load(2, 9, "se.wav", 100); // a channel the save does not hold
    m_Manager->RestoreData(data);
    EXPECT_EQ(m_Manager->GetSound(2, 9), nullptr);
    EXPECT_TRUE(m_Manager->GetRecord(2, 9)->m_FileName.empty());

    CSoundEx* music = m_Manager->GetSound(0, 0);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlay());
    EXPECT_TRUE(music->IsLoop());
    EXPECT_DOUBLE_EQ(music->GetCurrentPos(), 0.5);
    EXPECT_EQ(music->GetVolumeLevel(), 800);
    EXPECT_EQ(music->GetPanLevel(), 300);
    EXPECT_TRUE(m_Manager->GetRecord(0, 0)->m_Loop);

    CSoundEx* effect = m_Manager->GetSound(1, 3);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsPlay()) << "played a fixed number of times: loaded only";
    EXPECT_EQ(effect->GetVolumeLevel(), 500);

    EXPECT_TRUE(m_Manager->GetSound(4, 6)->IsPlay());
    EXPECT_EQ(Level(4, 6), 0) << "its kind had been faded out";
    EXPECT_TRUE(m_Manager->GetRecord(4, 6)->m_FadedOut);
    m_Config->NotifyUpdateConfig();
    EXPECT_EQ(Level(4, 6), 0);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
