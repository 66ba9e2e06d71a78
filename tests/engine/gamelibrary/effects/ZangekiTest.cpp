// The slash effects on the headless device: each kind's timeline frame by frame with its sounds recorded,
// the two shakes against the sine-table formula, the end, slash pictures outside the table, the layer's
// kinds, the shake reaching only the effect's own pictures, and what reaches the screen. Sounds play on the
// null output.
#include "engine/gamelibrary/effects/SlashPicture.h"
#include "engine/gamelibrary/effects/TalkCgImageZangeki.h"
#include "engine/gamelibrary/effects/Zangeki1.h"
#include "engine/gamelibrary/effects/Zangeki2.h"
#include "engine/gamelibrary/effects/Zangeki3.h"
#include "engine/gamelibrary/effects/Zangeki4.h"
#include "engine/gamelibrary/effects/Zangeki5.h"

#include "engine/base/math/SinTable.h"
#include "engine/base/sound/DirectSoundManager.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/audio/Output.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/support/SoundFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Math::CSinTable;
using Base::Sound::CDirectSoundManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using RECT = GameBase::CSpriteTexture::RECT;

// Turns a rectangle into an array, in the order left, top, right, bottom, so that one EXPECT_EQ
// compares all four edges and prints them when they differ.
std::array<int32_t, 4> Box(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The decaying shake of frame n: amplitude 30 - max(n, 1) on a quarter-turn-per-frame sine.
int32_t DecayingShake(int32_t n) {
    // The inner max gives frames 0 and 1 the same amplitude of 29; the outer one holds it at 0
    // from frame 30 on, where it would otherwise turn negative and grow again.
    const int32_t amplitude = std::max(30 - std::max(n, 1), 0);
    // The product is taken first, then shifted down by 16 bits. The shift rounds towards minus
    // infinity: frame 2 has amplitude 28 and index 320, about -19.8, and gives -20, while frame 6
    // has amplitude 24 and index 64, about 16.97, and gives 16. The mask wraps the index, so the
    // sine repeats every 8 frames.
    return amplitude * CSinTable::Get(static_cast<uint32_t>((n + 3) * 64) & 511) >> 16;
}

// Keeps its amplitude of 20 for good and starts at index 128, the peak, so frame 0 gives 20.
// Rounding is downwards here too: frame 1 gives 14 but frame 3 gives -15.
int32_t SteadyShake(int32_t n) {
    return CSinTable::Get(static_cast<uint32_t>((n + 2) * 64) & 511) * 20 >> 16;
}

// An effect kind whose sounds and fills are written down as they are asked for.
template <typename Kind>
class CRecorded : public Kind {
public:
    // The log is borrowed and must outlive the effect; the tests pass the fixture's m_Log.
    CRecorded(CConfigData* config, std::vector<std::string>* log) : Kind(config), m_Log(log) {}

    // Writes the request down before passing it on, so a sound whose file was not loaded still
    // appears in the timeline, and a loaded one still plays.
    void PlaySe(int32_t slot, int32_t percent) override {
        m_Log->push_back("se " + std::to_string(slot) + " " + std::to_string(percent));
        Kind::PlaySe(slot, percent);
    }
    // Logs the colour as eight hex digits with leading zeros, so that opaque black reads "fill
    // FF000000", then does the real fill so that pixels can be checked as well.
    void FillScreen(uint32_t color) override {
        char text[32];
        std::snprintf(text, sizeof(text), "fill %08X", color);
        m_Log->push_back(text);
        Kind::FillScreen(color);
    }

private:
    std::vector<std::string>* m_Log;
};

// The state an update leaves.
struct Snapshot {
    int32_t step = 0;
    int32_t flash = 0;
    int32_t delay = 0;
    int32_t shake = 0;
    // Everything logged during the update, in order. A fill asked for inside Update would land
    // here too and make the row differ.
    std::vector<std::string> sounds;

    // Compares every field, the order of the sounds included, so a row matches only when the whole
    // state does.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print a failed row as
// readable text instead of raw bytes.
void PrintTo(const Snapshot& f, std::ostream* out) {
    *out << "step " << f.step << " flash " << f.flash << " delay " << f.delay << " shake " << f.shake;
    for (const std::string& s : f.sounds) {
        *out << " [" << s << "]";
    }
}

// A row of a kind's timeline: the frame (1 = the first update) and what it leaves.
struct Row {
    int frame;
    Snapshot state;
};

// Runs each effect on the headless device with its sounds on the null output. The recorded effects
// append to the shared m_Log, which Run and Drawn clear, so a test must take what it needs from
// the log before calling either again.
class ZangekiTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        SetWindowType(m_Config, 0);
        // Setting 22 is the effect volume; the volume test below overwrites it for each of its
        // cases.
        m_Config.SetConfigData(22, 60);
        Open(kWidth, kHeight);
        // The output is chosen before the sound manager is initialised, so that the manager starts
        // on the null output. A failed ASSERT here keeps the test body from running.
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Null);
        ASSERT_TRUE(CDirectSoundManager::Initialize(Application().Handle()));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the sound manager goes while its output is still selected and
        // the application handle still exists, then the output is set back for later tests, and
        // the base comes last.
        CDirectSoundManager::Release(Application().Handle());
        Platform::Audio::SelectOutput(Platform::Audio::OutputKind::Sdl);
        LayerDeviceTest::TearDown();
    }

    // A picture of one colour under the game's name for it.
    void Picture(const std::string& name, int width, int height, uint32_t color) {
        WriteBmp(name, width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), color));
    }
    void Sound(const std::string& name) {
        m_Folder.Write(name, CorvelTest::EncodeOgg(CorvelTest::Tone(4410, 2, 44100, 440), 2, 44100));
    }
    void AllSounds() {
        for (const char* name :
             {"se_kin01", "se_kin02", "se_bun01", "se_bun02", "se_nuke25", "se_gusya", "se_bakin"}) {
            Sound(std::string("se/") + name + ".ogg");
        }
    }

    // Runs the effect to its end (at most 400 updates), one Frame per update.
    std::vector<Snapshot> Run(CZangekiBase& effect) {
        // The cap keeps a timeline that fails to end from hanging the test; the longest one here
        // takes 169 updates. Frame n is stored at index n - 1.
        std::vector<Snapshot> frames;
        for (int i = 0; i < 400 && !effect.IsEnd(); ++i) {
            // Cleared before each update so that a snapshot holds that update's sounds alone.
            // Anything logged by Start is dropped here.
            m_Log.clear();
            effect.Update();
            Snapshot frame{effect.GetStep(), effect.GetFlash(), effect.GetDelay(), effect.GetShakeX(), m_Log};
            // Shakes are sideways only, in all kinds run through here.
            EXPECT_EQ(effect.GetShakeY(), 0);
            frames.push_back(frame);
        }
        return frames;
    }
    // Checks the listed rows and the exact number of updates; frames between the rows are not
    // compared. A wrong length does not stop the comparison, which helps to show where the
    // timeline slipped.
    static void ExpectRows(const std::vector<Snapshot>& frames, const std::vector<Row>& rows, size_t last) {
        EXPECT_EQ(frames.size(), last) << "the update that ends the effect";
        for (const Row& row : rows) {
            // Guards the index below. It is fatal, but it leaves this helper and not the calling
            // test.
            ASSERT_LE(static_cast<size_t>(row.frame), frames.size());
            EXPECT_EQ(frames[static_cast<size_t>(row.frame - 1)], row.state) << "frame " << row.frame;
        }
    }
    // The frames whose draw is only the white fill.
    static std::vector<int> WhiteFrames(const std::vector<Snapshot>& frames) {
        // Judged by the flash count the update leaves, without drawing. The count falls by one per
        // update, so a flash set to 3 on frame 11 gives frames 11, 12 and 13.
        std::vector<int> white;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].flash > 0) {
                white.push_back(static_cast<int>(i + 1));
            }
        }
        return white;
    }
    // Draws one scene over a blue target, so a pixel the effect did not touch stays kBlue. It
    // returns the fills in the order they were asked for and keeps the pixels in m_Target for the
    // checks that follow.
    std::vector<std::string> Drawn(CZangekiBase& effect) {
        m_Log.clear();
        EXPECT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(kBlue);
        effect.Draw();
        Device()->EndScene();
        m_Target = ReadTarget();
        return m_Log;
    }

    std::vector<std::string> m_Log;
};

TEST_F(ZangekiTest, BothShakesFollowTheSineTable) {
    CZangeki2 effect(&m_Config);
    // Worked out by hand to pin the formula itself. Frame 3, for example, has amplitude 27 at
    // index 384, the lowest point of the sine, and gives -27.
    const int32_t decaying[] = {20, 0, -20, -27, -19, 0, 16, 23, 15, 0};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(DecayingShake(n), decaying[n]) << n;
    }
    const int32_t steady[] = {20, 14, 0, -15, -20, -15, 0, 14};
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(SteadyShake(n), steady[n % 8]) << n;
    }
    // The start takes one step at once; each update takes the next.
    for (const auto& [mode, formula] :
         {std::pair<int, int32_t (*)(int32_t)>{1, &DecayingShake}, {2, &SteadyShake}}) {
        // The effect has not been started, so this shows that the shake runs apart from the
        // timeline. The second pass begins a new mode without StopShake and must count from frame
        // 0 again.
        effect.StartShake(mode);
        EXPECT_EQ(effect.GetShakeX(), formula(0));
        // Sixty frames go well past the point where the decaying amplitude reaches 0, so mode 1 is
        // also seen to stay at rest there.
        for (int n = 1; n < 60; ++n) {
            effect.Update();
            ASSERT_EQ(effect.GetShakeX(), formula(n)) << "mode " << mode << " n " << n;
            ASSERT_EQ(effect.GetShakeY(), 0);
        }
    }
    // The amplitude is still 1 here, but the index (29 + 3) * 64 wraps to 0, where the sine is 0.
    EXPECT_EQ(DecayingShake(29), 0);
    // A mode that is neither 1 nor 2 gives no offset, even straight after a running shake.
    effect.StartShake(7);
    EXPECT_EQ(effect.GetShakeX(), 0);
    effect.StopShake();
    effect.Update();
    EXPECT_EQ(effect.GetShakeX(), 0);
    EXPECT_EQ(effect.GetShakeMode(), 0);
}

TEST_F(ZangekiTest, KindZeroCutsThreeTimesWipesAndZooms) {
    Picture("zanobj/zan005-002", 40, 40, kRed);
    Picture("zanobj/zan007-000", 800, 600, kGreen);
    Picture("zanobj/zan003-000", 800, 600, kWhite);
    CRecorded<CZangeki1> effect(&m_Config, &m_Log);
    effect.Start(0, 0);
    EXPECT_EQ(effect.GetStep(), 1);
    // Start already places the 40 by 40 picture, partly above the top edge, but keeps it
    // transparent; the first update shows it.
    EXPECT_EQ(Box(effect.GetPicture(0).m_DstRect), Box(RECT{39, -11, 79, 29}));
    EXPECT_EQ(effect.GetPicture(0).m_Alpha, 0);
    // A delay falls by one per update, and the step moves on in the update after it reaches 0. Set
    // to 14 on frame 9, it is 0 on frame 23 and step 5 comes on frame 24. The rows can be checked
    // against each other with this rule: a delay d set on frame f leads to frame f + d + 1.
    const std::vector<Snapshot> frames = Run(effect);
    // Shakes of mode 1 from frames 9, 32 and 53, of mode 2 from frame 109.
    ExpectRows(frames,
               {
                   {1, {2, 0, 0, 0, {}}},
                   {2, {3, 1, 6, 0, {}}},
                   {8, {3, 0, 0, 0, {}}},
                   {9, {4, 0, 14, DecayingShake(1), {"se 0 50"}}},
                   {10, {4, 0, 13, DecayingShake(2), {}}},
                   {24, {5, 0, 0, DecayingShake(16), {}}},
                   {25, {6, 1, 6, DecayingShake(17), {}}},
                   {32, {7, 0, 12, DecayingShake(1), {"se 0 50"}}},
                   {45, {8, 0, 0, DecayingShake(14), {}}},
                   {46, {9, 1, 6, DecayingShake(15), {}}},
                   {53, {10, 0, 14, DecayingShake(1), {"se 0 50"}}},
                   {68, {11, 0, 0, 0, {"se 2 100"}}},
                   {77, {12, 0, 0, 0, {}}},
                   {78, {13, 0, 4, 0, {}}},
                   {83, {14, 2, 12, 0, {}}},
                   {96, {15, 3, 12, 0, {"se 1 100"}}},
                   {109, {17, 0, 0, SteadyShake(1), {}}},
                   {139, {18, 0, 0, SteadyShake(31), {}}},
                   {140, {0, 0, 0, SteadyShake(32), {}}},
               },
               140);
    // The flashes set to 1, 1, 1, 2 and 3 on frames 2, 25, 46, 83 and 96 add up to these eight
    // frames.
    EXPECT_THAT(WhiteFrames(frames), ElementsAre(2, 25, 46, 83, 84, 96, 97, 98));
    EXPECT_EQ(effect.GetSparks().GetSparkCount(), 0u) << "each spark is gone 35 updates on";
    EXPECT_EQ(Box(effect.GetPicture(3).m_DstRect), Box(RECT{0, 0, 800, 600}));
    // Beyond the 800 by 600 area, the zoom reaches 800 further left, right and down, but 600
    // further up.
    EXPECT_EQ(Box(effect.GetPicture(4).m_DstRect), Box(RECT{-800, -600, 1600, 1400}));
    EXPECT_EQ(effect.GetPicture(4).m_Alpha, 0);
    // Ended: the last picture state, without the white of steps 17 and 18.
    EXPECT_THAT(Drawn(effect), ::testing::IsEmpty());
}

TEST_F(ZangekiTest, KindZeroShowsEachCutAndTheWipeAsTheStepsSayThenZoomsOverWhite) {
    Picture("zanobj/zan005-002", 40, 40, kRed);
    Picture("zanobj/zan005-000", 40, 40, kRed);
    Picture("zanobj/zan007-000", 800, 600, kGreen);
    CRecorded<CZangeki1> effect(&m_Config, &m_Log);
    effect.Start(0, 0);
    // What is expected after a given frame. A wipe whose right edge is 0 means that the wipe is
    // not checked there.
    struct Seen {
        int frame;
        int32_t alphas[4];
        RECT wipe;
    };
    // The wipe opens 60 rows per update from frame 68, so frame 72, its fifth, shows 300 rows.
    const Seen seen[] = {
        {1, {255, 0, 0, 0}, {0, 0, 0, 0}},
        {24, {0, 255, 0, 0}, {0, 0, 0, 0}},
        {68, {0, 0, 0, 255}, {0, 0, 800, 60}},
        {72, {0, 0, 0, 255}, {0, 0, 800, 300}},
    };
    // The count runs on from row to row, so the rows must stand in rising order of frame.
    int frame = 0;
    for (const Seen& s : seen) {
        while (frame < s.frame) {
            effect.Update();
            ++frame;
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(effect.GetPicture(i).m_Alpha, s.alphas[i]) << "frame " << frame << " picture " << i;
        }
        if (s.wipe.right != 0) {
            EXPECT_EQ(Box(effect.GetPicture(3).m_DstRect), Box(s.wipe)) << frame;
            // Source and target rectangles grow together, which uncovers the picture in place
            // instead of stretching it.
            EXPECT_EQ(Box(effect.GetPicture(3).m_SrcRect), Box(s.wipe)) << frame;
        }
    }
    // Half wiped: the 120 rows read back lie above its edge at 300.
    EXPECT_THAT(Drawn(effect), ::testing::IsEmpty()) << "no fill before the zoom";
    EXPECT_EQ(At(10, 5), kGreen);
    EXPECT_EQ(At(10, 119), kGreen);
    // Step 17 comes on frame 109. The loop has no cap, so it relies on the timeline getting there.
    while (effect.GetStep() != 17) {
        effect.Update();
    }
    // The zoom's white lies under the wiped picture; its own picture is missing.
    EXPECT_THAT(Drawn(effect), ElementsAre("fill FFFFFFFF"));
    // Green after a full white fill shows that the fill comes first and the wiped picture is drawn
    // over it.
    EXPECT_EQ(At(10, 5), kGreen);
}

TEST_F(ZangekiTest, KindOneWipesItsSlashOverBlackAndEnds) {
    // The first argument of Start picks the sound. Each pass writes just the file it expects, so a
    // wrong choice would find nothing to load.
    for (const auto& [a, sound] : {std::pair{0, "se/se_bun02.ogg"}, {1, "se/se_nuke25.ogg"}}) {
        SCOPED_TRACE(a);
        Sound(sound);
        Picture("zan/zan000-004", 800, 600, kRed);
        CRecorded<CZangeki2> effect(&m_Config, &m_Log);
        effect.Start(a, 4); // direction 1: from the bottom up
        EXPECT_FALSE(effect.IsEnd());
        EXPECT_EQ(effect.GetPicture().m_Alpha, 255);
        // A name is set once the file has been loaded; with the file missing it stays empty, as a
        // later test shows.
        EXPECT_FALSE(effect.GetSound(0).GetName().empty());
        // Ten updates of wipe, then a flash of 3 with a delay of 6 on frame 11, which ends the
        // effect on frame 18.
        const std::vector<Snapshot> frames = Run(effect);
        ExpectRows(frames,
                   {
                       {1, {2, 0, 0, DecayingShake(1), {"se 0 100"}}},
                       {9, {2, 0, 0, DecayingShake(9), {}}},
                       {10, {3, 0, 0, DecayingShake(10), {}}},
                       {11, {4, 3, 6, DecayingShake(11), {}}},
                       {17, {4, 0, 0, DecayingShake(17), {}}},
                       {18, {0, 0, 0, DecayingShake(18), {}}},
                   },
                   18);
        EXPECT_THAT(WhiteFrames(frames), ElementsAre(11, 12, 13));
        EXPECT_EQ(Box(effect.GetPicture().m_DstRect), Box(RECT{0, 0, 800, 600}));
        // After the end: the black fill and the whole slash, moved by the shake offset of the last update.
        EXPECT_THAT(Drawn(effect), ElementsAre("fill FF000000"));
        EXPECT_EQ(At(kWidth - 1, kHeight - 1), kRed);
        // Removed so that the second pass cannot find the first pass's sound.
        std::remove((m_Folder.Host() / sound).c_str());
    }
}

TEST_F(ZangekiTest, AWipeUncoversThePictureInPlaceInEachDirection) {
    struct Case {
        int32_t index;
        RECT first;
        RECT fifth;
    };
    // One index for each direction: down, up, rightwards and leftwards. Each wipe takes ten calls,
    // so a call opens 60 of the 600 rows or 80 of the 800 columns, and the fifth call leaves half
    // the picture open.
    const Case cases[] = {
        {0, {0, 0, 800, 60}, {0, 0, 800, 300}},
        {5, {0, 540, 800, 600}, {0, 300, 800, 600}},
        {10, {0, 0, 80, 600}, {0, 0, 400, 600}},
        {11, {720, 0, 800, 600}, {400, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GameBase::CSpriteTexture picture;
        Base::Math::CLinearCounter counter;
        int32_t direction = -1;
        // No picture file is written here; alpha, direction and rectangles are set even so.
        LoadSlashPicture(c.index, &picture, &counter, &direction);
        EXPECT_EQ(picture.m_Alpha, 255);
        EXPECT_FALSE(WipeSlashPicture(direction, &picture, &counter));
        EXPECT_EQ(Box(picture.m_DstRect), Box(c.first));
        EXPECT_EQ(Box(picture.m_SrcRect), Box(c.first));
        // Starts at 2 because the check above already made the first call.
        for (int i = 2; i <= 5; ++i) {
            WipeSlashPicture(direction, &picture, &counter);
        }
        EXPECT_EQ(Box(picture.m_DstRect), Box(c.fifth));
        int frames = 5;
        while (!WipeSlashPicture(direction, &picture, &counter)) {
            ++frames;
        }
        // The loop counts the calls that return false, up to the ninth. The tenth returns true and
        // is added here.
        EXPECT_EQ(frames + 1, 10);
    }
}

TEST_F(ZangekiTest, ASlashIndexOutsideTheTableLoadsNothingAndKeepsTheDirection) {
    // Index 9 is inside the table and sets direction 3, which the bad indexes after it must leave
    // alone.
    Picture("zan/zan000-009", 8, 8, kRed);
    GameBase::CSpriteTexture picture;
    Base::Math::CLinearCounter counter;
    int32_t direction = 0;
    LoadSlashPicture(9, &picture, &counter, &direction);
    EXPECT_EQ(direction, 3);
    // Just below the table, just past its last index 11, and far outside.
    for (const int32_t index : {-1, 12, 1000}) {
        LoadSlashPicture(index, &picture, &counter, &direction);
        EXPECT_EQ(direction, 3) << index;
        // The counter is armed again even for a rejected index. For direction 3 it starts at 800,
        // the full width.
        EXPECT_EQ(counter.GetValue(), 800) << "set for the kept direction";
        EXPECT_EQ(picture.m_Alpha, 255);
    }
    // An effect that never had a picture: direction 0, nothing shown, and the timeline unchanged.
    Sound("se/se_bun02.ogg");
    CRecorded<CZangeki2> effect(&m_Config, &m_Log);
    effect.Start(0, 12);
    EXPECT_FALSE(effect.GetPicture().m_Image.IsCreated());
    const std::vector<Snapshot> frames = Run(effect);
    EXPECT_EQ(frames.size(), 18u);
    EXPECT_EQ(frames[0].sounds, std::vector<std::string>{"se 0 100"});
    EXPECT_TRUE(effect.GetSound(0).IsPlay()) << "the sound still plays";
    EXPECT_THAT(WhiteFrames(frames), ElementsAre(11, 12, 13));
    // The wipe opens the rectangle in full although there is no image to show.
    EXPECT_EQ(Box(effect.GetPicture().m_DstRect), Box(RECT{0, 0, 800, 600}));
    Drawn(effect);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), kBlack);
}

TEST_F(ZangekiTest, KindTwoCutsThreeSlashesThenZoomsOverWhite) {
    Picture("zan/zan000-003", 800, 600, kRed);
    Picture("zan/zan000-004", 800, 600, kGreen);
    Picture("zan/zan000-002", 800, 600, kRed);
    CRecorded<CZangeki3> effect(&m_Config, &m_Log);
    // 99 lies outside the slash table, yet the three cuts run in full.
    effect.Start(0, 99);
    const std::vector<Snapshot> frames = Run(effect);
    // Three rounds of 23 updates each: ten of wipe, then a flash of 3 with a delay of 12. The
    // third round starts the steady shake instead, and it runs on through the zoom: frame 101 is
    // its step 101 - 46 = 55.
    ExpectRows(frames,
               {
                   {1, {2, 0, 0, DecayingShake(1), {"se 0 100"}}},
                   {10, {3, 0, 0, DecayingShake(10), {}}},
                   {11, {4, 3, 12, DecayingShake(11), {}}},
                   {24, {5, 0, 0, DecayingShake(1), {"se 0 100"}}},
                   {33, {6, 0, 0, DecayingShake(10), {}}},
                   {34, {7, 3, 12, DecayingShake(11), {}}},
                   {47, {8, 0, 0, SteadyShake(1), {"se 0 100"}}},
                   {56, {9, 0, 0, SteadyShake(10), {}}},
                   {57, {10, 3, 12, SteadyShake(11), {}}},
                   {70, {11, 0, 0, SteadyShake(24), {}}},
                   {100, {12, 0, 0, SteadyShake(54), {}}},
                   {101, {0, 0, 0, SteadyShake(55), {}}},
               },
               101);
    EXPECT_THAT(WhiteFrames(frames), ElementsAre(11, 12, 13, 34, 35, 36, 57, 58, 59));
    // Twice the size about the same centre: 1600 by 1200, with 400 added left and right and 300
    // above and below.
    EXPECT_EQ(Box(effect.GetPicture().m_DstRect), Box(RECT{-400, -300, 1200, 900}));
    EXPECT_EQ(Box(effect.GetPicture().m_SrcRect), Box(RECT{0, 0, 800, 600})) << "the zoom keeps the source";
    EXPECT_EQ(effect.GetPicture().m_Alpha, 0);
    EXPECT_THAT(Drawn(effect), ElementsAre("fill FF000000"));
}

TEST_F(ZangekiTest, KindThreeCutsAndSpreadsItsTwoClosingPictures) {
    // No pictures or sounds are written for this kind; the rectangles and the log come out the
    // same without them.
    CRecorded<CZangeki4> effect(&m_Config, &m_Log);
    effect.Start(0, 0);
    const std::vector<Snapshot> frames = Run(effect);
    ExpectRows(frames,
               {
                   {1, {2, 0, 0, 0, {"se 0 100"}}},
                   {10, {3, 0, 0, 0, {}}},
                   {11, {4, 0, 4, 0, {}}},
                   {16, {5, 3, 6, 0, {}}},
                   {23, {6, 3, 6, 0, {}}},
                   {30, {8, 0, 10, DecayingShake(1), {"se 1 100"}}},
                   {41, {9, 0, 10, DecayingShake(1), {}}},
                   {52, {10, 0, 10, DecayingShake(1), {}}},
                   {63, {11, 0, 0, 0, {}}},
                   {64, {12, 0, 0, 0, {}}},
                   {148, {13, 0, 0, 0, {}}},
                   {149, {14, 0, 0, 0, {}}},
                   {168, {15, 0, 0, 0, {}}},
                   {169, {0, 0, 0, 0, {}}},
               },
               169);
    EXPECT_THAT(WhiteFrames(frames), ElementsAre(16, 17, 18, 23, 24, 25));
    // The first picture grows to 900 by 675 and the second to 1220 by 800. Both spread to the
    // sides and upwards while the bottom edge stays at 600, and both have faded out by the end.
    EXPECT_EQ(Box(effect.GetPictureA().m_DstRect), Box(RECT{-50, -75, 850, 600}));
    EXPECT_EQ(effect.GetPictureA().m_Alpha, 0);
    EXPECT_EQ(Box(effect.GetPictureB().m_DstRect), Box(RECT{-210, -200, 1010, 600}));
    EXPECT_EQ(effect.GetPictureB().m_Alpha, 0);
}

TEST_F(ZangekiTest, KindThreeFillsWhiteBehindItsCutsAndTheFirstSpread) {
    CRecorded<CZangeki4> effect(&m_Config, &m_Log);
    effect.Start(0, 0);
    std::vector<std::string> fills;
    // Draws after every update, since the fill depends on the step and cannot be told from the
    // state at the end. Frame 150 lies in step 14, after the spread of step 12.
    for (int frame = 1; frame <= 150; ++frame) {
        effect.Update();
        const std::vector<std::string> drawn = Drawn(effect);
        // Takes the first fill of the frame; an empty string stands for a frame without one.
        fills.push_back(drawn.empty() ? "" : drawn.front());
    }
    const auto fillAt = [&](int frame) { return fills[static_cast<size_t>(frame - 1)]; };
    EXPECT_EQ(fillAt(1), "fill FF000000");
    EXPECT_EQ(fillAt(16), "fill FFFFFFFF") << "the flash";
    EXPECT_EQ(fillAt(30), "fill FFFFFFFF") << "step 8 waits behind white";
    EXPECT_EQ(fillAt(63), "fill FF000000");
    EXPECT_EQ(fillAt(100), "fill FFFFFFFF") << "step 12";
    EXPECT_EQ(fillAt(150), "fill FF000000");
}

TEST_F(ZangekiTest, KindFourStrikesFlashesElevenFramesAndZooms) {
    Picture("zan/zan000-008", 800, 600, kRed);
    CRecorded<CZangeki5> effect(&m_Config, &m_Log);
    effect.Start(0, 8);
    // Kind one has its picture ready at Start, but this kind loads it in the first update.
    EXPECT_FALSE(effect.GetPicture().m_Image.IsCreated()) << "loaded at the first step";
    // The flash does not hold up the steps: set to 11 on frame 25, it is still at 10 when step 8
    // begins on frame 26, and it runs on to frame 35 under the zoom.
    const std::vector<Snapshot> frames = Run(effect);
    ExpectRows(frames,
               {
                   {1, {2, 0, 0, DecayingShake(1), {"se 0 100"}}},
                   {10, {3, 0, 0, DecayingShake(10), {}}},
                   {11, {4, 3, 6, DecayingShake(11), {}}},
                   {18, {5, 0, 6, DecayingShake(18), {"se 2 100"}}},
                   {25, {6, 11, 0, DecayingShake(25), {}}},
                   {26, {8, 10, 0, SteadyShake(1), {}}},
                   {56, {9, 0, 0, SteadyShake(31), {}}},
                   {57, {0, 0, 0, SteadyShake(32), {}}},
               },
               57);
    std::vector<int> white = WhiteFrames(frames);
    EXPECT_THAT(white, ElementsAre(11, 12, 13, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35));
    EXPECT_EQ(Box(effect.GetPicture().m_DstRect), Box(RECT{-400, -300, 1200, 900}));
}

TEST_F(ZangekiTest, SoundsPlayOnceCentredAtTheirShareOfTheEffectVolume) {
    AllSounds();
    struct Case {
        int32_t volume;
        int32_t percent;
        int32_t level;
    };
    // The level is volume times percent divided by 10, so volume 60 at 50 percent gives 300 and
    // full volume at 100 percent would give 1000.
    for (const Case& c : {Case{0, 100, 0}, Case{100, 50, 500}, Case{50, 100, 500}, Case{60, 50, 300}}) {
        m_Config.SetConfigData(22, c.volume);
        CZangeki1 effect(&m_Config);
        effect.Start(0, 0);
        // Moved off centre first, so that the 0 below shows that PlaySe sets the pan itself.
        effect.GetSound(0).SetPan(-500);
        effect.PlaySe(0, c.percent);
        EXPECT_EQ(effect.GetSound(0).GetVolumeLevel(), c.level) << c.volume << " " << c.percent;
        EXPECT_EQ(effect.GetSound(0).GetPan(), 0);
        EXPECT_TRUE(effect.GetSound(0).IsPlay());
        EXPECT_FALSE(effect.GetSound(0).IsLoop());
        // Slots outside the range are ignored and must not start another slot's sound.
        effect.PlaySe(10, 100);
        effect.PlaySe(-1, 100);
        EXPECT_FALSE(effect.GetSound(1).IsPlay());
    }
    // Without settings, silence.
    CZangeki1 effect(nullptr);
    effect.Start(0, 0);
    effect.PlaySe(2, 100);
    EXPECT_EQ(effect.GetSound(2).GetVolumeLevel(), 0);
}

TEST_F(ZangekiTest, MissingPicturesAndSoundsLeaveTheTimelineAsItIs) {
    CZangeki5 effect(&m_Config);
    effect.Start(0, 0);
    int updates = 0;
    // Same count as the run with its picture: steps wait on counters, not on what was loaded.
    while (!effect.IsEnd() && updates < 400) {
        effect.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 57);
    EXPECT_FALSE(effect.GetSound(0).IsPlay());
    EXPECT_TRUE(effect.GetSound(0).GetName().empty());
    Drawn(effect);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), kBlack) << "the fill alone";
}

TEST_F(ZangekiTest, TheFlashIsAWhiteFillOfTheWholeArea) {
    CZangeki2 effect(&m_Config);
    effect.Start(0, 0);
    // Eleven updates bring this kind to the frame that sets its flash to 3.
    for (int i = 0; i < 11; ++i) {
        effect.Update();
    }
    // Fatal, because the pixel checks below mean nothing unless a flash is on.
    ASSERT_GT(effect.GetFlash(), 0);
    Drawn(effect);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_EQ(At(x, y), kWhite);
    }
}

TEST_F(ZangekiTest, TheShakeMovesOnlyTheEffectsOwnPicturesAndSparks) {
    Picture("zanobj/zan005-002", 40, 40, kRed);
    Picture("zanobj/zan006-000", 8, 8, kGreen);
    Picture("zanobj/zan006-001", 8, 8, kGreen);
    CZangeki1 effect(&m_Config);
    effect.Start(0, 0);
    // The shake starts on frame 9 as its step 1, so after ten updates it is at step 2.
    for (int i = 0; i < 10; ++i) {
        effect.Update();
    }
    const int32_t shake = effect.GetShakeX();
    ASSERT_EQ(shake, DecayingShake(2));
    // Pins the number as well as the formula; an offset of 0 would let the pixel checks pass
    // without any movement.
    ASSERT_EQ(shake, -20);
    // The offset moves the draw; the picture keeps its place.
    EXPECT_EQ(effect.GetPicture(0).m_DstRect.left, 39);
    // The update hands the last offset to the pictures and sparks before it works out the next
    // one, so a draw shows the shake of the update before.
    effect.Update();
    EXPECT_EQ(effect.GetPicture(0).m_OffsetX, shake) << "set at the next update's start";
    EXPECT_EQ(effect.GetSparks().m_OffsetX, shake);
    EXPECT_EQ(effect.GetSparks().GetSparkCount(), 1u);
    const int32_t drawnShake = effect.GetPicture(0).m_OffsetX;
    Drawn(effect);
    // With an offset of -20 the picture covers columns 19 to 58, so column 19 is red while 59 and
    // 18 on either side are background. Row 20 lies inside its height, which ends at 29.
    EXPECT_EQ(At(39 + drawnShake, 20), kRed);
    EXPECT_EQ(At(39 + drawnShake + 40, 20), kBlue) << "the background, not moved";
    EXPECT_EQ(At(39 + drawnShake - 1, 20), kBlue);
}

TEST_F(ZangekiTest, TheLayerMakesTheFiveKindsAndAnswersNeutrally) {
    CTalkCgImageZangeki layer;
    layer.m_pConfigData = &m_Config;
    EXPECT_EQ(layer.GetZangeki(), nullptr);
    EXPECT_FALSE(layer.HasSlashEffect());
    // Both calls must be harmless while the layer has no effect.
    layer.Update();
    layer.Draw();
    const struct {
        int32_t kind;
        const std::type_info& type;
    } kinds[] = {{0, typeid(CZangeki1)},
                 {1, typeid(CZangeki2)},
                 {2, typeid(CZangeki3)},
                 {3, typeid(CZangeki4)},
                 {4, typeid(CZangeki5)}};
    for (const auto& k : kinds) {
        ASSERT_TRUE(layer.Create(k.kind, 0, 0));
        ASSERT_NE(layer.GetZangeki(), nullptr);
        // Dereferencing the pointer makes typeid give the kind of the object itself, not the base
        // class.
        EXPECT_EQ(typeid(*layer.GetZangeki()), k.type);
        // Create also starts the effect, so it is at step 1 without a separate call.
        EXPECT_EQ(layer.GetZangeki()->GetStep(), 1);
    }
    for (const int32_t kind : {-1, 5, 100}) {
        EXPECT_FALSE(layer.Create(kind, 0, 0)) << kind;
        // A refused kind also drops the effect the layer had: on the first pass that is the one
        // left by kind 4.
        EXPECT_EQ(layer.GetZangeki(), nullptr);
    }
    EXPECT_EQ(layer.GetType(), 12);
    ITalkCgImageTaskBase::POINT point{5, 5};
    EXPECT_EQ(layer.GetPos(&point).x, 0);
    // Odd starting values, so that a write by GetScale would show.
    float sx = 7.0f, sy = 7.0f;
    layer.GetScale(&sx, &sy, &point);
    EXPECT_EQ(sx, 7.0f) << "untouched";
    EXPECT_EQ(layer.GetAlpha(), 0);
    EXPECT_FALSE(layer.IsWave());
}

TEST_F(ZangekiTest, TheLayerRunsItsEffectAndEndsOnTheFrameTheWaitSees) {
    // The fixture holds the layer so that Frame and SmallFrame can draw it; the reference below is
    // the same object in its own type.
    m_Layer = std::make_unique<CTalkCgImageZangeki>();
    auto& layer = static_cast<CTalkCgImageZangeki&>(*m_Layer);
    layer.m_pConfigData = &m_Config;
    ASSERT_TRUE(layer.Create(1, 0, 0));
    // Valid until the next Create, which replaces the effect; after that it must be asked for
    // again.
    CZangekiBase* effect = layer.GetZangeki();
    int updates = 0;
    while (!effect->IsEnd()) {
        layer.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 18);
    // Drawn after the end, in the thumbnail too.
    Frame();
    EXPECT_EQ(At(0, 0), kBlack);
    SmallFrame();
    EXPECT_EQ(At(0, 0), kBlack);
    // Replaced by a new Create.
    ASSERT_TRUE(layer.Create(4, 0, 0));
    EXPECT_FALSE(layer.GetZangeki()->IsEnd());
}

TEST_F(ZangekiTest, TheManagerPlacesTheSlashLayerAtTheNextTransitionWithItsKindAndRecord) {
    GameBase::CTexturePool pool;
    CTalkCgImageManager images(&m_Config, &pool);
    // Kinds run from 0 to 4. A refused kind must leave no record behind.
    EXPECT_FALSE(images.CreateCgZangeki(5, 0, 0)) << "no such kind";
    EXPECT_EQ(images.FindGraphicsData(CTalkCgImageManager::kZangekiLayer), nullptr);
    ASSERT_TRUE(images.CreateCgZangeki(1, 0, 4));
    // CreateCgZangeki puts in the request; the layer is looked up after a transition and two
    // updates.
    ASSERT_TRUE(images.StartTransition(0, 0));
    images.Update();
    images.Update();
    auto* layer = dynamic_cast<CTalkCgImageZangeki*>(images.GetCg(CTalkCgImageManager::kZangekiLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetZangeki(), nullptr);
    EXPECT_EQ(typeid(*layer->GetZangeki()), typeid(CZangeki2));
    EXPECT_FALSE(layer->GetZangeki()->IsEnd());
    // The slash wait holds until the effect ends.
    auto* wait = dynamic_cast<ITalkSlashWaitLayer*>(images.GetCg(CTalkCgImageManager::kZangekiLayer));
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->HasSlashEffect());
    EXPECT_FALSE(wait->IsSlashEnd());
    // Eighteen updates are the whole timeline of kind one, enough even if the two updates above
    // did not advance it.
    for (int i = 0; i < 18; ++i) {
        images.Update();
    }
    EXPECT_TRUE(wait->IsSlashEnd());
    // The record outlives the effect and keeps the arguments of CreateCgZangeki: the kind first,
    // the slash index third.
    const auto* record = images.FindGraphicsData(CTalkCgImageManager::kZangekiLayer);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Type, 12);
    EXPECT_EQ(record->m_ZangekiParams[0], 1);
    EXPECT_EQ(record->m_ZangekiParams[2], 4);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
