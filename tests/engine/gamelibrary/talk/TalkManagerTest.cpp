// The talk manager's life and frame: construction and teardown, playing scripts, the order of Update, the
// message speed, resets, the forwarders, the voice sequence, and capture and restore through a save slot.
#include "tests/engine/gamelibrary/talk/TalkManagerFixture.h"

#include "engine/base/file/FilePool.h"
#include "engine/base/graphics3d/SystemReport.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using CorvelTest::kRed;

// Reads the kernel's status text of this process and returns the number on its "Threads:" line. If
// the file cannot be opened or has no such line the result is -1, and the construction test then
// fails at its EXPECT_GT, since -1 is not greater than -1.
int ThreadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) {
            // Skips the eight characters of "Threads:"; stoi passes over the white space before
            // the number by itself.
            return std::stoi(line.substr(8));
        }
    }
    return -1;
}

TEST_F(TalkManagerTest, ConstructionLaysTheBlackBaseLayerAndTeardownLeavesNoThread) {
    Base::File::CFilePool::GetInstance();
    // The device's system report may still be waiting on its own thread for the processor clock.
    Base::Graphics::Graphics3D::WaitForSystemReport();
    // The baseline is read after the pool has been asked for and the report has finished, so a
    // thread started or ended by either of them does not shift the count between this reading and
    // the last one.
    const int before = ThreadCount();
    CTalkManager& manager = Make();
    CTalkCgImageManager& images = *manager.GetCgImageManager();
    ASSERT_NE(images.GetCg(CTalkManager::kBaseLayer), nullptr);
    ASSERT_NE(images.FindGraphicsData(CTalkManager::kBaseLayer), nullptr);
    EXPECT_FALSE(images.IsTransition());
    EXPECT_TRUE(manager.m_WindowVisible);
    EXPECT_EQ(manager.GetMessageManager()->GetOwner(), &manager);
    EXPECT_GT(ThreadCount(), before);
    // The count is read straight after this with no waiting, so the destructor has to have ended
    // the manager's threads by the time it returns.
    m_Manager.reset();
    EXPECT_EQ(ThreadCount(), before);
}

TEST_F(TalkManagerTest, AnIdleManagerAndAScriptThatCannotBeLoadedEndOnTheFirstFrame) {
    Make();
    Frame();
    EXPECT_TRUE(m_Manager->m_ScriptEnded);
    // Nothing played, so nothing is marked.
    EXPECT_TRUE(Config().GetReadChecker().GetScripts().empty());

    // A script that fails to load still leaves its name in the data and clears the ended flag. The
    // end is reported by the next frame, in the same way as for a manager that was given nothing
    // to play.
    const std::string missing = m_Folder.Windows("missing.bin");
    EXPECT_FALSE(m_Manager->PlayScript(missing));
    EXPECT_EQ(m_Manager->GetData().m_ScriptName, missing);
    EXPECT_FALSE(m_Manager->m_ScriptEnded);
    Frame();
    EXPECT_TRUE(m_Manager->m_ScriptEnded);
}

TEST_F(TalkManagerTest, TheScriptRunsWhenNothingHoldsItAndItsEndIsMarkedRead) {
    // A wait of 0 ms is 2 frames.
    ASSERT_TRUE(Play("Wait 0 1\nHideBalloon\n"));
    // The key names the command that comes next. It is 1 before the first frame, 3 once Wait (key
    // 2) has run and HideBalloon (key 3) is held back, and 0 when no command is left.
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 1u);
    Frame();
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 3u);
    EXPECT_TRUE(m_Manager->IsWaiting());
    Frame();
    Frame();
    // Running out of commands and ending are two steps: the third frame runs HideBalloon and
    // leaves the key at 0, and the ended flag follows one frame later.
    EXPECT_FALSE(m_Manager->m_ScriptEnded);
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 0u);
    Frame();
    EXPECT_TRUE(m_Manager->m_ScriptEnded);
    const CScriptReadChecker& marks = Config().GetReadChecker();
    // The end has a mark of its own beside those of the commands, so a script that was left
    // halfway can be told from one that was played out.
    for (uint32_t key : {2u, 3u, CScriptReadChecker::kEndKey}) {
        EXPECT_TRUE(marks.IsRead(key, m_Script)) << key;
    }
}

TEST_F(TalkManagerTest, PlayScriptFromStartsAtTheKeyGiven) {
    Make();
    // Keys count the lines of the source from 1 with "start" included, so "one" is 2 and "two" is
    // 3. Starting at 3 shows the second message without the first having been run.
    ASSERT_TRUE(m_Manager->PlayScriptFrom(Compile("start\nShowMsg \"\" \"one\"\nShowMsg \"\" \"two\"\n"), 3));
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 3u);
    Frames(2);
    EXPECT_EQ(Shown(), "two");
}

TEST_F(TalkManagerTest, AMessageTypesOutAClickCompletesItAndTheNextClickBringsTheNextOne) {
    ASSERT_TRUE(Play("ShowMsgWindow\nShowMsg \"a\" \"first message\" \"\" 100\nShowMsg \"b\" \"second\"\n"));
    Frames(3);
    EXPECT_EQ(Shown(), "first message");
    EXPECT_TRUE(Messages().IsMessageShowing());
    // The text is still typing here, so this click is spent on completing it: the same message
    // stays on the screen, now whole. It takes the click after it to move the script on.
    EXPECT_TRUE(Frame(true));
    EXPECT_FALSE(Messages().IsMessageShowing());
    EXPECT_EQ(Shown(), "first message");
    Frame(true);
    // The old text and the new one may need several frames to change places. The limit of 60 turns
    // a message that does not come into a failed check below instead of an endless loop.
    for (int i = 0; i < 60 && Shown() != "second"; ++i) {
        Frame();
    }
    EXPECT_EQ(Shown(), "second");
    EXPECT_EQ(Messages().GetLogTask().GetLogCount(), 2);
}

TEST_F(TalkManagerTest, TheMessageSpeedSetsTheTypingAndAFasterSpeedTypesInFewerFrames) {
    struct Case {
        int speed, delay, kind, length;
    };
    // The cases run from the fastest speed to the slowest and each has to take more frames than
    // the one before. Starting at -1 lets the first case pass with 0 frames, as its text may be
    // complete before the loop begins.
    int lastFrames = -1;
    for (const Case& c : {Case{100, 0, 0, 0}, Case{99, 1, 1, 22}, Case{50, 1, 1, 10}, Case{0, 11, 1, 10}}) {
        // The delay, the kind and the length are checked right after Play with no frame in
        // between, so the setting has to be written before the script starts.
        Config().SetConfigData(4, c.speed);
        ASSERT_TRUE(Play("ShowMsg \"a\" \"thirteen char\"\n")) << c.speed;
        const TalkMessageManagerData& data = Messages().GetData();
        EXPECT_EQ(data.m_ShowDelay, c.delay) << c.speed;
        EXPECT_EQ(data.m_ShowMotionKind, c.kind) << c.speed;
        EXPECT_EQ(data.m_ShowMotionTime, c.length) << c.speed;
        Frames(2);
        ASSERT_EQ(Shown(), "thirteen char") << c.speed;
        int frames = 0;
        while (Messages().IsMessageShowing() && frames < 1000) {
            Frame();
            ++frames;
        }
        EXPECT_GT(frames, lastFrames) << c.speed;
        lastFrames = frames;
        // Drops the manager so that the next speed starts with nothing left over from this one.
        // The reference "data" points into the manager and must not be read after this.
        m_Manager.reset();
    }
}

TEST_F(TalkManagerTest, WhileTheLogIsOpenNoCommandRunsNoLayerUpdatesAndSubVoicesFallSilent) {
    WriteVoice("sa1.ogg", 2.0);
    ASSERT_TRUE(Play("HideBalloon\nShowMsg \"a\" \"x\"\n"));
    CWaitLayer* layer = PlaceLayer(3);
    ASSERT_NE(layer, nullptr);
    // The 4 and the 1 change places between the calls: LoadSound and GetRecord take the 4 first,
    // SetSoundVolume takes the 1 first, and PlaySound has the 1 at the front and the 4 at the end.
    ASSERT_TRUE(m_Manager->LoadSound(4, 1, m_Folder.Windows("sa1.ogg")));
    m_Manager->SetSoundVolume(1, 4, 100);
    m_Manager->PlaySound(1, 0, 0, 0.0, 4);
    // No command has run yet, so without this entry the log would be empty when it is opened.
    m_Manager->PushMessageLog(MSG_INFO{});
    m_Manager->OpenLog();
    ASSERT_TRUE(m_Manager->IsLogOpen());
    Frames(3);
    // Three frames pass, yet the key still names the first command and the layer has counted no
    // update: the open log holds back the script and the layers alike.
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 1u);
    EXPECT_EQ(layer->m_Updates, 0);
    EXPECT_TRUE(m_Manager->GetSoundManager()->GetRecord(4, 1)->m_FadedOut);
    m_Manager->CloseLog();
    Frame();
    EXPECT_EQ(layer->m_Updates, 1);
    // Both commands ran.
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 0u);
    // ShowMsg ran in the frame before; its text is looked for after one more frame.
    Frame();
    EXPECT_EQ(Shown(), "x");
}

TEST_F(TalkManagerTest, TheSubVoicesOfTheSpeakingTypeAreMutedWhileTheMessageVoicePlays) {
    WriteVoice("voice/vb001.ogg", 2.0);
    WriteVoice("sa1.ogg", 2.0);
    ASSERT_TRUE(Play("ShowMsg \"b\" \"spoken\" \"vb001\" 100\n"));
    ASSERT_TRUE(m_Manager->LoadSound(4, 1, m_Folder.Windows("sa1.ogg")));
    m_Manager->SetSoundVolume(1, 4, 100);
    m_Manager->PlaySound(1, 0, 0, 0.0, 4);
    Frames(3);
    ASSERT_TRUE(Messages().GetMsgTask().GetVoice().IsPlay());
    EXPECT_TRUE(m_Manager->GetSoundManager()->IsSubVoiceMuted(1));
    // The message voice is stopped through the manager and on the sound itself before the frame,
    // because the mute is looked at again after an Update has run.
    m_Manager->StopMessageVoice();
    Messages().GetMsgTask().GetVoice().Stop();
    Frame();
    EXPECT_FALSE(m_Manager->GetSoundManager()->IsSubVoiceMuted(1));
}

TEST_F(TalkManagerTest, SkippingLeavesTheMessageVoicesSilent) {
    WriteVoice("voice/va001.ogg", 2.0);
    Config().SetConfigData(7, 0);
    // The two rounds differ in skip mode alone. The completed file name is in the message both
    // times, so skipping holds back the playing and not the data. A voice of two seconds is long
    // enough to be still running after two frames.
    for (bool skip : {false, true}) {
        Make();
        m_Manager->SetSkipMode(skip);
        ASSERT_TRUE(Play("ShowMsg \"a\" \"spoken\" \"va001\" 100\n"));
        Frames(2);
        EXPECT_EQ(Messages().GetMsgTask().GetMessage().m_VoiceFileName, "voice\\va001.ogg");
        EXPECT_EQ(Messages().GetMsgTask().GetVoice().IsPlay(), !skip) << skip;
    }
}

TEST_F(TalkManagerTest, ResetAndResetKeepLogKeepSkipAndAutoModeAndOnlyTheSecondKeepsTheLog) {
    for (bool keepLog : {false, true}) {
        Make();
        ASSERT_TRUE(Play("ShowMsg \"a\" \"logged\"\n"));
        Frames(2);
        ASSERT_EQ(Messages().GetLogTask().GetLogCount(), 1);
        m_Manager->SetSkipMode(true);
        m_Manager->SetAutoMode(true);
        // Puts a wait in place so that IsWaiting turning false below shows that the reset removed
        // it.
        m_Manager->SetWait(true, 100, true, false, false, false);
        keepLog ? m_Manager->ResetKeepLog() : m_Manager->Reset();
        EXPECT_TRUE(m_Manager->IsSkipMode()) << keepLog;
        EXPECT_TRUE(m_Manager->IsAutoMode()) << keepLog;
        EXPECT_FALSE(m_Manager->IsWaiting()) << keepLog;
        EXPECT_EQ(Messages().GetLogTask().GetLogCount(), keepLog ? 1 : 0);
        EXPECT_EQ(Shown(), "");
        EXPECT_TRUE(m_Manager->GetScriptName().empty());
        // The black base layer has to be there after either reset, just as after construction.
        EXPECT_NE(m_Manager->GetCgImageManager()->GetCg(CTalkManager::kBaseLayer), nullptr);
        // The script name is empty by now, so the manager is idle and one frame is enough to reach
        // the ended state.
        Frame();
        EXPECT_TRUE(m_Manager->m_ScriptEnded);
    }
}

TEST_F(TalkManagerTest, ForwardersLayTheBaseLayerAgainAndFollowTheScreenEffects) {
    Make();
    CTalkCgImageManager& images = *m_Manager->GetCgImageManager();
    CWaitLayer* layer = PlaceLayer(5);
    m_Manager->ShowCg(5);
    EXPECT_TRUE(layer->m_Shown);
    EXPECT_FALSE(layer->m_ShowMotion);
    // ShowCg takes its motion from setting 1: the same call shows layer 5 without one before this
    // line and with one after it.
    Config().SetConfigData(1, 1);
    m_Manager->ShowCg(5);
    EXPECT_TRUE(layer->m_ShowMotion);

    // The graphics data changes at once: the entry of layer 5 is gone and the base is laid again
    // in opaque black. The layer objects are checked after a transition and an Update, and "layer"
    // must not be used from then on.
    m_Manager->DeleteCgAll();
    EXPECT_EQ(images.FindGraphicsData(5), nullptr);
    const auto* base = images.FindGraphicsData(CTalkManager::kBaseLayer);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->m_Color, 0xFF000000u);
    ASSERT_TRUE(images.StartTransition(0, 0));
    images.Update();
    EXPECT_EQ(images.GetCg(5), nullptr);
    EXPECT_NE(images.GetCg(CTalkManager::kBaseLayer), nullptr);
}

TEST_F(TalkManagerTest, AVoiceSequencePlaysEachEntryAtTheVoiceVolumeAndItsOwnTypeSwitchWhateverTheMaster) {
    WriteVoice("va1.ogg", 2.0);
    WriteVoice("vb1.ogg", 2.0);
    Make();
    // Settings 20 and 36 are set to 0 and must not affect the sequence. Setting 24 at 80 scales
    // the volume of 100 to a level of 800, and setting 101 at 0 silences the "vb" file.
    Config().SetConfigData(20, 0);
    Config().SetConfigData(36, 0);
    Config().SetConfigData(24, 80);
    Config().SetConfigData(101, 0);
    m_Manager->m_MultiVoiceList = {m_Folder.Windows("va1.ogg"), m_Folder.Windows("vb1.ogg")};
    m_Manager->StartMultiVoice(100, 30);
    // One sound object serves the whole sequence, so this reference stays good while the entries
    // change under it.
    Base::Sound::CSoundEx& sound = m_Manager->GetMultiVoiceSound();
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_EQ(sound.GetVolumeLevel(), 800);
    EXPECT_EQ(sound.GetPanLevel(), 30);
    // Stopping the sound takes the place of the entry running out; the next frame finds it silent
    // and moves on to the second file.
    sound.Stop();
    Frame();
    EXPECT_TRUE(m_Manager->IsMultiVoicePlaying());
    EXPECT_EQ(sound.GetName(), m_Folder.Windows("vb1.ogg"));
    // An entry whose type is switched off is still taken in its turn, at level 0, and is not
    // dropped from the sequence.
    EXPECT_EQ(sound.GetVolumeLevel(), 0);
    sound.Stop();
    Frame();
    EXPECT_FALSE(m_Manager->IsMultiVoicePlaying());
}

TEST_F(TalkManagerTest,
       CaptureAndRestoreThroughASaveSlotKeepTheScriptTheModesAndTheLogAndShowTheMessageSilent) {
    WriteVoice("voice/va001.ogg", 2.0);
    Config().SetConfigData(4, 100);
    Config().SetConfigData(5, 0);
    ASSERT_TRUE(Play("ShowMsgWindow\nShowMsg \"a\" \"first\"\nShowMsg \"a\" \"spoken\" \"va001\" 100\n"
                     "ShowMsg \"a\" \"after\"\n"));
    Frames(3);
    ASSERT_EQ(Shown(), "first");
    Frame(true);
    for (int i = 0; i < 60 && Shown() != "spoken"; ++i) {
        Frame();
    }
    ASSERT_EQ(Shown(), "spoken");
    m_Manager->SetAutoMode(true);
    // Opened so that the captured state has a value other than 0 to carry for the log.
    m_Manager->OpenLog();
    m_GameData.GetTalkManagerData() = m_Manager->CaptureData();
    EXPECT_EQ(m_GameData.GetTalkManagerData().m_State[TalkManagerData::kStateLogOpen], 1);
    ASSERT_TRUE(m_GameData.Save(m_Folder.Windows("save\\slot.sav"), false));

    Make();
    // The restore reads from a fresh object and goes to a fresh manager, so what survives must
    // have passed through the file.
    CGameData loaded;
    ASSERT_TRUE(loaded.Load(m_Folder.Windows("save\\slot.sav")));
    m_Manager->RestoreData(loaded.GetTalkManagerData());
    EXPECT_EQ(m_Manager->GetScriptName(), m_Script);
    // With "start" as 1 the window is 2, "first" 3, "spoken" 4 and "after" 5. The record holds the
    // command after the message on the screen, so a restore has to bring that message back from
    // its data and not by running its command.
    EXPECT_EQ(m_Manager->GetData().m_CommandKey, 5u);
    EXPECT_TRUE(m_Manager->IsAutoMode());
    EXPECT_FALSE(m_Manager->IsSkipMode());
    EXPECT_EQ(Messages().GetLogTask().GetLogCount(), 2);
    Frame();
    EXPECT_EQ(Shown(), "spoken");
    EXPECT_FALSE(Messages().GetMsgTask().GetVoice().IsPlay());
    // Auto mode came back with the record. It is turned off here so that the click, and not the
    // automatic advance, brings the last message.
    m_Manager->SetAutoMode(false);
    Frame(true);
    for (int i = 0; i < 60 && Shown() != "after"; ++i) {
        Frame();
    }
    EXPECT_EQ(Shown(), "after");
}

TEST_F(TalkManagerTest, TwoManagersShareTheCommandObjectsEachBoundToTheManagerThatAsked) {
    Make();
    // Shares the settings, the pool, the keys, the mouse and the game data with the fixture's
    // manager. It is a local, so it is gone before the fixture takes those down.
    CTalkManager second(m_Settings.get(), &m_Pool, &m_Keys, &m_Mouse, true, &m_GameData);
    second.Init();
    CTalkTranslatorFactory first(m_Manager.get());
    CTalkTranslatorFactory other(&second);
    auto* object = dynamic_cast<CTalkTranslatorBase*>(first.Create(5));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetOwner(), m_Manager.get());
    // Asking through the other factory returns the same object and changes its owner, so a command
    // object has to be used before another manager asks for that number.
    EXPECT_EQ(other.Create(5), object);
    EXPECT_EQ(object->GetOwner(), &second);
    // Numbers outside the table run the comment of 0; numbers without an object have none.
    EXPECT_EQ(first.Create(-1), first.Create(0));
    EXPECT_EQ(first.Create(200), first.Create(0));
    EXPECT_EQ(first.Create(23), nullptr);
    EXPECT_NE(first.Create(89), nullptr);

    // Each manager shows its own message although they run the same objects in turn; a number without an
    // object is passed over.
    ASSERT_TRUE(Play("LoadBg \"bg\"\n23\nShowMsg \"a\" \"one\"\n"));
    // Compiled under a name of its own so that the two scripts are two files.
    ASSERT_TRUE(second.PlayScript(Compile("start\nShowMsg \"b\" \"two\"\n", "two.bin")));
    for (int i = 0; i < 3; ++i) {
        Frame();
        // The second manager is driven by hand, its input first and then its update, in turn with
        // the fixture's one. The position -1, -1 lies outside the screen.
        second.UpdateInput(false, false, -1, -1);
        second.Update();
    }
    EXPECT_EQ(Shown(), "one");
    EXPECT_EQ(second.GetMessageManager()->GetMsgTask().GetMessage().m_Text, "two");
}

TEST_F(TalkManagerTest, DrawShowsTheWindowOnlyWhileThePlayerHasNotHiddenItAndDraw2AlwaysDoes) {
    // A 40x40 red window at the origin covers the sampled point 10, 10. The file is written before
    // Play so that the window is laid out from it.
    m_Folder.Write("cfg/init.ini", "FPS 60\nMsgWinFilename " + Solid("w", 40, 40, kRed) +
                                       "\nMsgWinPosX 0\nMsgWinPosY 0\nMsgMaxLineNum 3\n");
    // The wait of 1000 ms keeps the script from ending while the three pictures are drawn.
    ASSERT_TRUE(Play("ShowMsgWindow\nWait 1000 1\n"));
    Frames(2);
    DrawWith([&] { m_Manager->Draw(); });
    // The mask takes the alpha byte off the colour, as the sampled value is compared without one.
    EXPECT_EQ(At(10, 10), kRed & 0xFFFFFFu);
    m_Manager->HideMsgWindowByPlayer();
    ASSERT_FALSE(m_Manager->m_WindowVisible);
    DrawWith([&] { m_Manager->Draw(); });
    EXPECT_EQ(At(10, 10), 0u);
    // Nothing has changed since the empty picture above: Draw2 draws the window although
    // m_WindowVisible is still false.
    DrawWith([&] { m_Manager->Draw2(); });
    EXPECT_EQ(At(10, 10), kRed & 0xFFFFFFu);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
