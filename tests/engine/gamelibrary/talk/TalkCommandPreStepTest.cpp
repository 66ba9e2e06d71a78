// The common pre-step of the talk commands: read-marks, and the look-ahead's requests from a wait or a
// message up to the next stop, with the layers made by recording kinds and real sound files.
#include "tests/engine/gamelibrary/talk/TalkCgImageManagerFixture.h"
#include "tests/engine/gamelibrary/talk/TalkManagerFixture.h"

#include "engine/base/file/FilePool.h"
#include "engine/gamelibrary/talk/TalkParticleSetup.h"
#include "engine/gamelibrary/talk/TalkRulePicture.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Plays short scripts on a talk manager with recording layer kinds, and reads from the log what
// the look-ahead asked the loader to make. The profile must be in place before the base SetUp
// runs.
class TalkCommandPreStepTest : public TalkManagerTest {
protected:
    void SetUp() override {
        if (m_TextureMemory != 0) {
            Platform::Gpu::Profile profile = Platform::Gpu::DefaultProfile();
            profile.textureMemory = m_TextureMemory;
            Platform::Gpu::SetProfile(profile);
        }
        TalkManagerTest::SetUp();
        for (const char* name : {"se1.ogg", "bgm1.ogg", "va1.ogg"}) {
            WriteVoice(name, 0.1);
        }
    }
    // A fresh manager whose layer kinds record what the loader makes, playing the script.
    void Start(const std::string& text) {
        // The kinds are replaced before the script starts, because the first frame can already
        // queue layers. The log is emptied after Make, so lines from the layers of an earlier
        // manager do not count.
        Make();
        for (int32_t code = 0; code < CTalkCgImageKinds::kCodeCount; ++code) {
            RecordKind(*m_Manager->GetCgImageManager(), code, m_Made, Config());
        }
        m_Made.clear();
        ASSERT_TRUE(Play(text));
    }
    // What the loader made of the queued layers, in order.
    std::vector<std::string> Made() {
        // The number queued is read once, then the loader gets about two seconds to reach it.
        // Running out of time is no failure here: the shorter log comes back and the caller's
        // comparison fails. The second count is called for its lock, so the log is read after the
        // loader's writes.
        CTalkCgImageManager& images = *m_Manager->GetCgImageManager();
        const size_t queued = images.GetPreloadCount();
        for (int round = 0; round < 2000 && images.GetPreloadMadeCount() < queued; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        images.GetPreloadCount();
        return std::exchange(m_Made, {});
    }
    // Polls, since a sound may become ready some time after the frame that asked for it. A false
    // answer takes the full two seconds or so, which makes this fit for sounds that are expected.
    bool SoundQueued(const std::string& file, int kind, int channel) {
        CTalkSoundManager& sounds = *m_Manager->GetSoundManager();
        for (int round = 0; round < 2000; ++round) {
            if (sounds.IsPreloaded(file, kind, channel)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Zero keeps the default profile; a derived fixture sets another value in its constructor,
    // which runs before SetUp.
    uint32_t m_TextureMemory = 0;
    std::vector<std::string> m_Made;
};

// Builds a line as the recording kinds write it, with the colour fixed at zero. Created(6, "sx",
// "0,0,0,0,0,0", "1.5") gives "create 6 sx 0,0,0,0,0,0 00000000 1.5 0".
std::string Created(int code, const std::string& name, const std::string& values = "0,0,0,0,0,0",
                    const std::string& speed = "0", int flag = 0) {
    return "create " + std::to_string(code) + " " + name + " " + values + " 00000000 " + speed + " " +
           std::to_string(flag);
}

TEST_F(TalkCommandPreStepTest, EveryCommandIsMarkedReadAndANullCommandDoesNothing) {
    ASSERT_TRUE(Play("HideBalloon\nHideAllBalloon\nShowBalloon\n"));
    Frame();
    // The three lines of the script have the keys 2 to 4. None of them waits, so one frame runs
    // them all.
    for (uint32_t key : {2u, 3u, 4u}) {
        EXPECT_TRUE(Config().GetReadChecker().IsRead(key, m_Script)) << key;
    }
    // A command that is in no script is still marked by its key, under the name of the script
    // being played.
    ScriptCommand outside;
    outside.key = 77;
    TalkCommandPreStep(&outside, m_Manager.get());
    EXPECT_TRUE(Config().GetReadChecker().IsRead(77, m_Script));
    TalkCommandPreStep(nullptr, m_Manager.get());
}

// A script line placed between two messages, and the layers the first message should ask for
// because of it; an empty list means the line asks for nothing.
struct LookAheadCase {
    const char* line;
    std::vector<std::string> made;
};

TEST_F(TalkCommandPreStepTest, AMessageAsksForWhatEachCommandUpToTheNextStopWillLoad) {
    // The expected values show how each command's arguments are arranged. Sand and rain swap their
    // first two: 1 2 3 becomes 2,1,3. Zangeki takes its first, second and fifth. Scroll speeds are
    // in thousandths, so 1500 becomes 1.5 and 250 becomes 0.25. The number after LoadSc picks the
    // kind: 2 asks for eyes, 5 for a picture, 6 for nothing. The noise commands name no size and
    // get 1280 by 720.
    const std::vector<LookAheadCase> cases = {
        {"LoadBg \"bg\"", {Created(0, "bg")}},
        {"LoadCg \"cg\"", {Created(0, "cg")}},
        {"LoadSc \"eye.txt\" 2", {Created(16, "eye.txt")}},
        {"LoadSc \"sc\" 5", {Created(0, "sc")}},
        {"LoadSc \"sc\" 6", {}},
        {"LoadSprite \"sp\" i4=1", {Created(0, "sp")}},
        {"LoadSprite \"sp\" i4=2", {}},
        {"LoadSpriteAnime \"an\" i4=0 i7=4 i8=5 i9=1", {Created(1, "an", "4,5,0,0,0,0", "0", 1)}},
        {"BeginNoise", {Created(4, "", "1280,720,0,0,0,0")}},
        {"BeginNoise2 \"nz\"", {Created(5, "nz", "1280,720,0,0,0,0")}},
        {"Zangeki 1 2 0 0 5", {Created(12, "", "1,2,5,0,0,0")}},
        {"BeginSand 1 2 3", {Created(8, "", "2,1,3,0,0,0")}},
        {"BeginRain 1 2 3", {Created(9, "", "2,1,3,0,0,0")}},
        {"BeginRainEx 1 2 3 4 5", {Created(10, "", "2,1,3,4,5,0")}},
        {"LoadSpriteAura \"au\" i4=1 i7=9", {Created(11, "au", "9,0,0,0,0,0")}},
        {"LoadScrollX \"sx\" i3=1500", {Created(6, "sx", "0,0,0,0,0,0", "1.5")}},
        {"LoadScrollY \"sy\" i3=250", {Created(7, "sy", "0,0,0,0,0,0", "0.25")}},
        {"LoadAnime2 \"a2\" i8=7 i11=1", {Created(2, "a2", "7,0,0,0,0,0", "0", 1)}},
        {"BeginParticle1 0 3 \"p\"", {Created(15, "")}},
        {"LoadBg \"one\"\nLoadCg \"two\"", {Created(0, "one"), Created(0, "two")}},
    };
    for (const LookAheadCase& c : cases) {
        // The tested line stands between two stops, and "late" after the second. If the look-ahead
        // ran past that message, a layer "late" would show up in each row.
        Start("ShowMsg \"\" \"first\"\n" + std::string(c.line) +
              "\nShowMsg \"\" \"second\"\nLoadBg \"late\"\n");
        Frame();
        // The first message must still be holding the script. Otherwise the tested command could
        // have run itself, and its layer would not come from the look-ahead.
        ASSERT_EQ(Shown() == "first" || Messages().IsMessageVisible(), true) << c.line;
        EXPECT_THAT(Made(), ElementsAreArray(c.made)) << c.line;
    }
}

TEST_F(TalkCommandPreStepTest, SoundsAreQueuedForTheirKindAndChannel) {
    // After one frame the script still stands at the first wait, so the sounds found below were
    // asked for ahead of their commands. The numbers checked are kind and channel: music 0,
    // effects 1 and voices 3.
    Start("Wait 0\nPlayBGM \"bgm1.ogg\" 1\nPlaySE \"se1.ogg\" 4\nPlayVoice \"va1.ogg\" 2\nWait 0\n");
    Frame();
    EXPECT_TRUE(SoundQueued("bgm1.ogg", 0, 1));
    EXPECT_TRUE(SoundQueued("se1.ogg", 1, 4));
    // The voice command's channel counts from 1.
    EXPECT_TRUE(SoundQueued("va1.ogg", 3, 3));
}

TEST_F(TalkCommandPreStepTest, TheUpdateCommandPreloadsTheRulePictureItWillLoadOncePerLookAhead) {
    Base::File::CFilePool& pool = Base::File::CFilePool::GetInstance();
    Start("Wait 0\nUpdateCg 2 500 0 \"rule_picture_01x\"\nUpdateCg 2 500 0 \"rule_picture_02x\"\n"
          "UpdateCg 1 500 0 \"plain\"\nWait 0\n");
    Frame();
    // Three update commands lie ahead, but a single file is queued: the second rule picture is
    // beyond the one allowed per look-ahead.
    EXPECT_EQ(pool.GetEntryCount(), 1u);
    // Asking for the same name again adds nothing: it was the first rule picture.
    pool.Preload("rule_picture_01x");
    EXPECT_EQ(pool.GetEntryCount(), 1u);
    // The pool is shared by the whole process. Destroying the manager empties it, so no entry is
    // left over for later tests.
    m_Manager.reset();
    EXPECT_EQ(pool.GetEntryCount(), 0u);
}

TEST(TalkRulePicture, TheWidthMarkGoesAtCharacterFifteenOrAtTheEndOfAShorterName) {
    // "rule_picture_01x" has 16 characters, so a mark at index 15 goes in before the "x". Width
    // 1280 adds none, 1024 adds "_b" and 800 adds "_c". A name of exactly 15 characters gets the
    // mark at its end, while "short" comes back as it was.
    EXPECT_EQ(TalkRulePictureName("rule_picture_01x", 1280), "rule_picture_01x");
    EXPECT_EQ(TalkRulePictureName("rule_picture_01x", 1024), "rule_picture_01_bx");
    EXPECT_EQ(TalkRulePictureName("rule_picture_01x", 800), "rule_picture_01_cx");
    EXPECT_EQ(TalkRulePictureName("short", 800), "short");
    EXPECT_EQ(TalkRulePictureName("rule_picture_01", 800), "rule_picture_01_c");
}

TEST(TalkParticleSetup, TheSetUpTakesTheTexturesThousandthsValuesAndFloatsInTheirPlaces) {
    ScriptCommand command;
    for (int i = 0; i < 5; ++i) {
        command.args[static_cast<size_t>(i)] = "t" + std::to_string(i);
    }
    // The values differ from each other so that a mix-up shows. Counting from 0, places 2 and 7
    // are divided by 1000 (1500 gives 1.5, 250 gives 0.25), places 8, 9 and 3 become the values 5,
    // 6 and 33, and places 4 and 5 the floats 7 and 8.
    command.ints = {0, 0, 1500, 33, 7, 8, 0, 250, 5, 6};
    const ParticleInitializeInfo info = MakeTalkParticleSetup(command);
    EXPECT_EQ(info.m_TextureFileName[4], "t4");
    EXPECT_FLOAT_EQ(info.m_Scaled[0], 1.5f);
    EXPECT_FLOAT_EQ(info.m_Scaled[1], 0.25f);
    EXPECT_EQ(info.m_Values[0], 5);
    EXPECT_EQ(info.m_Values[1], 6);
    EXPECT_EQ(info.m_Values[2], 33);
    EXPECT_FLOAT_EQ(info.m_Floats[0], 7.0f);
    EXPECT_FLOAT_EQ(info.m_Floats[1], 8.0f);
}

TEST_F(TalkCommandPreStepTest, AWaitFollowedByAWaitAsksForNothingAndTheSecondMessageEndsTheLookAhead) {
    Start("Wait 0\nWait 0\nLoadBg \"before\"\nShowMsg \"\" \"one\"\nLoadBg \"bg\"\nLoadCg \"cg\"\n"
          "ShowMsg \"\" \"two\"\nLoadBg \"later\"\n");
    Frame();
    // The first wait meets the second one right away, so nothing was queued, although "before"
    // lies just beyond it.
    EXPECT_THAT(Made(), IsEmpty());
    // The waits and the message take some frames to pass; the limit keeps a script that gets stuck
    // from looping for ever.
    for (int i = 0; i < 20 && Shown() != "one"; ++i) {
        Frame();
    }
    ASSERT_EQ(Shown(), "one");
    // The second wait asks for what comes before the message, the message for what comes before the next;
    // the background command in between shows what was made for it.
    EXPECT_THAT(Made(), ElementsAreArray({Created(0, "before"), std::string("show before"), Created(0, "bg"),
                                          Created(0, "cg")}));
}

TEST_F(TalkCommandPreStepTest, ACycleWithoutAStopEndsTheLookAheadWithTheScriptNamed) {
    CorvelTest::LogCapture log;
    // The command names itself as its successor, so walking on from the wait never meets a stop.
    // The look-ahead must give up by itself; if it did not, Frame would not return. A single frame
    // keeps the script at the wait, before the looping command runs.
    Start("Wait 0\nloop: HideBalloon next=loop\n");
    Frame();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with("TalkCommandPreStep") && line.find(m_Script) != std::string::npos;
    }));
}

TEST_F(TalkCommandPreStepTest, DebugModeTurnsTheLookAheadOffButNotTheReadMarks) {
    m_Folder.Write("cfg/init.ini", "FPS 60\nDebugMode 1\n");
    // The mode is remembered once it has been read, so it must be forgotten after the file is
    // written and before the script starts.
    ForgetTalkDebugMode();
    Start("Wait 0\nLoadBg \"bg\"\nWait 0\n");
    Frame();
    EXPECT_THAT(Made(), IsEmpty());
    EXPECT_TRUE(Config().GetReadChecker().IsRead(2, m_Script));
}

class TalkCommandPreStepSmallMemoryTest : public TalkCommandPreStepTest {
protected:
    // Uses the limit itself, which still counts as too little. It has to be set in the
    // constructor, because SetUp reads it.
    TalkCommandPreStepSmallMemoryTest() { m_TextureMemory = kTalkLookAheadTextureMemory; }
};

TEST_F(TalkCommandPreStepSmallMemoryTest, NoLookAheadAtEightyMebibytesOrLess) {
    Start("Wait 0\nLoadBg \"bg\"\nWait 0\n");
    Frame();
    // Checks the queue and not the log: nothing may even be requested, whether or not a loader is
    // running.
    EXPECT_EQ(m_Manager->GetCgImageManager()->GetPreloadCount(), 0u);
    EXPECT_TRUE(Config().GetReadChecker().IsRead(2, m_Script));
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
