// Keyframe motions on a layer that writes down its setter calls: what each key of both loader forms plays
// and leaves as its end values, the two counters, and the player's frames, loops and stops.
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "tests/engine/gamelibrary/effects/LayerSettings.h"
#include "tests/engine/gamelibrary/effects/RecordingLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// Beside the type, where the test macros look for them.
bool operator==(const MotionEndValues& a, const MotionEndValues& b) {
    // Floats are compared exactly. That holds because the scales expected in the cases, such as
    // 0.5, 1.25 and 3, have exact binary values; a case ending at 0.1 could fail on rounding.
    return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.depth == b.depth && a.alpha == b.alpha &&
           a.blur == b.blur && a.scaleX == b.scaleX && a.scaleY == b.scaleY &&
           a.scaleCentre.x == b.scaleCentre.x && a.scaleCentre.y == b.scaleCentre.y && a.angle == b.angle &&
           a.rotateCentre.x == b.rotateCentre.x && a.rotateCentre.y == b.rotateCentre.y;
}

// GoogleTest calls this when a comparison fails; without it the two structs would be printed as
// raw bytes. A field added to MotionEndValues needs a place both here and in the comparison above.
void PrintTo(const MotionEndValues& v, std::ostream* out) {
    *out << "pos(" << v.pos.x << "," << v.pos.y << ") z " << v.depth << " alpha " << v.alpha << " blur "
         << v.blur << " scale(" << v.scaleX << "," << v.scaleY << ") about (" << v.scaleCentre.x << ","
         << v.scaleCentre.y << ") angle " << v.angle << " about (" << v.rotateCentre.x << ","
         << v.rotateCentre.y << ")";
}

namespace {

using Strings = std::vector<std::string>;

// First selects LoadMotion, which has no depth output; Second selects LoadMotion2, which reports
// the depth too.
enum class Form { First, Second };

// One script with what it must play and report. The same script may appear several times with
// another form or window type, since both can change the numbers.
struct LoaderCase {
    const char* script;
    Form form;
    int windowType;
    // Entries read "Setter(arguments)@frame" and are compared in order, so tracks that act in the
    // same update must be listed in the order they run.
    Strings log; // over the two updates of frames 0 and 1
    // Edits the values from Unchanged, so a case names just the fields its keys move and the
    // others are checked as untouched.
    std::function<void(MotionEndValues&)> end;
};

// The layer: at (10, 20), depth 30, alpha 200, blur 5, scaled 1 x 2 about (7, 8), turned 40 about (3, 4),
// 101 x 51 large.
void Prepare(CRecordingLayer& layer) {
    layer.m_Pos = {10, 20};
    layer.m_Z = 30;
    layer.m_Alpha = 200;
    layer.m_Blur = 5;
    layer.m_ScaleX = 1.0f;
    layer.m_ScaleY = 2.0f;
    layer.m_ScaleCentre = {7, 8};
    layer.m_Angle = 40;
    layer.m_RotateCentre = {3, 4};
    // Both sides are odd so that a "center" field shows its truncation: 101 / 2 gives 50 and 51 /
    // 2 gives 25.
    layer.m_Size = {101, 51};
}

// The end values expected from a script that moves nothing: the numbers set by Prepare. The two
// functions must be changed together.
MotionEndValues Unchanged(Form form) {
    MotionEndValues v;
    v.pos = {10, 20};
    // The first form is handed no depth pointer, so the depth stays at the 0 of a fresh
    // MotionEndValues instead of the layer's 30.
    v.depth = form == Form::Second ? 30 : 0;
    v.alpha = 200;
    v.blur = 5;
    v.scaleX = 1.0f;
    v.scaleY = 2.0f;
    v.scaleCentre = {7, 8};
    v.angle = 40;
    v.rotateCentre = {3, 4};
    return v;
}

// Hides the difference between the two loader signatures, so the test body can treat both forms
// alike. Nothing is played here; the results are what the loader itself works out.
MotionEndValues Load(CRecordingLayer& layer, const std::string& script, Form form) {
    MotionEndValues v;
    if (form == Form::First) {
        layer.LoadMotion(script, &v.pos, &v.alpha, &v.blur, &v.scaleX, &v.scaleY, &v.scaleCentre, &v.angle,
                         &v.rotateCentre);
    } else {
        layer.LoadMotion2(script, &v.pos, &v.depth, &v.alpha, &v.blur, &v.scaleX, &v.scaleY, &v.scaleCentre,
                          &v.angle, &v.rotateCentre);
    }
    return v;
}

// Fields may be split by spaces or commas. A relative depth follows the window: 100 at type 2 adds
// 100 x 0.625 = 62.5, so 30 ends at 92; at type 11 it adds 80 and ends at 110; at type 10 the full
// amount counts, so -100 ends at -70. Keys are case-sensitive, and unknown keys and lines starting
// with "//" leave no track.
const LoaderCase kLoaderCases[] = {
    {"pos_x 100 0 1",
     Form::First,
     0,
     {"SetPos(10,20)@0", "SetPos(100,20)@1"},
     [](MotionEndValues& v) { v.pos.x = 100; }},
    {"relative_pos_x -4 0 1",
     Form::Second,
     0,
     {"SetPos(10,20)@0", "SetPos(6,20)@1"},
     [](MotionEndValues& v) { v.pos.x = 6; }},
    {"pos_y 7,0,1",
     Form::Second,
     0,
     {"SetPos(10,20)@0", "SetPos(10,7)@1"},
     [](MotionEndValues& v) { v.pos.y = 7; }},
    {"relative_pos_y 7 0 1",
     Form::First,
     0,
     {"SetPos(10,20)@0", "SetPos(10,27)@1"},
     [](MotionEndValues& v) { v.pos.y = 27; }},
    // The absolute depth is not scaled to the window, the relative one is; the first form has neither.
    {"pos_z 7 0 1",
     Form::Second,
     12,
     {"SetPosZ(30)@0", "SetPosZ(7)@1"},
     [](MotionEndValues& v) { v.depth = 7; }},
    {"relative_pos_z 100 0 1",
     Form::Second,
     2,
     {"SetPosZ(30)@0", "SetPosZ(92)@1"},
     [](MotionEndValues& v) { v.depth = 92; }},
    {"relative_pos_z 100 0 1",
     Form::Second,
     11,
     {"SetPosZ(30)@0", "SetPosZ(110)@1"},
     [](MotionEndValues& v) { v.depth = 110; }},
    {"relative_pos_z -100 0 1",
     Form::Second,
     10,
     {"SetPosZ(30)@0", "SetPosZ(-70)@1"},
     [](MotionEndValues& v) { v.depth = -70; }},
    {"pos_z 7 0 1\nrelative_pos_z 7 0 1", Form::First, 0, {}, [](MotionEndValues&) {}},
    {"bright 100 0 1",
     Form::First,
     0,
     {"SetAlpha(200)@0", "SetAlpha(100)@1"},
     [](MotionEndValues& v) { v.alpha = 100; }},
    {"relative_bright -50 0 1",
     Form::Second,
     0,
     {"SetAlpha(200)@0", "SetAlpha(150)@1"},
     [](MotionEndValues& v) { v.alpha = 150; }},
    {"blur 9 0 1", Form::Second, 0, {"SetBlur(5)@0", "SetBlur(9)@1"}, [](MotionEndValues& v) { v.blur = 9; }},
    {"relative_blur 3 0 1",
     Form::First,
     0,
     {"SetBlur(5)@0", "SetBlur(8)@1"},
     [](MotionEndValues& v) { v.blur = 8; }},
    // A blur key moves the running blur only: the bright key starts from the layer's alpha.
    {"blur 9 0 1\nbright 100 0 1\nrelative_blur 1 0 1",
     Form::First,
     0,
     {"SetBlur(5)@0", "SetAlpha(200)@0", "SetBlur(9)@0", "SetBlur(9)@1", "SetAlpha(100)@1", "SetBlur(10)@1"},
     [](MotionEndValues& v) {
         // The third key builds on the first one's end: 5 goes to 9, then 9 + 1 = 10. In each
         // update the tracks act in script order, which is why the last blur call wins.
         v.blur = 10;
         v.alpha = 100;
     }},
    {"rotate 128 center center 0 1",
     Form::First,
     0,
     {"SetRotate(40,50,25)@0", "SetRotate(128,50,25)@1"},
     [](MotionEndValues& v) {
         // The angle runs from the layer's 40 to 128, while the centre jumps to the middle of the
         // picture from the first frame on.
         v.angle = 128;
         v.rotateCentre = {50, 25};
     }},
    {"relative_rotate 10 1 2 0 1",
     Form::Second,
     2,
     {"SetRotate(40,1,2)@0", "SetRotate(50,1,2)@1"},
     [](MotionEndValues& v) {
         // 40 + 10 = 50; the amount is relative but the centre is not, so 1 and 2 replace 3 and 4.
         v.angle = 50;
         v.rotateCentre = {1, 2};
     }},
    {"rotate 128 center",
     Form::First,
     0,
     {"SetRotate(40,50,0)@0", "SetRotate(128,50,0)@1"},
     [](MotionEndValues& v) {
         // The missing centre y reads as 0, and so do the start and the length. A length of 0
         // still plays as one frame, hence the call at frame 1.
         v.angle = 128;
         v.rotateCentre = {50, 0};
     }},
    // "scale" starts from the x scale and sets both.
    {"scale 3 center center 0 1",
     Form::First,
     0,
     {"SetScale(1,1,50,25)@0", "SetScale(3,3,50,25)@1"},
     [](MotionEndValues& v) {
         // The layer's y scale of 2 is dropped at once: the call at frame 0 already has 1 for
         // both.
         v.scaleX = v.scaleY = 3.0f;
         v.scaleCentre = {50, 25};
     }},
    {"relative_scale 1 4 5 0 1",
     Form::Second,
     0,
     {"SetScale(1,1,4,5)@0", "SetScale(2,2,4,5)@1"},
     [](MotionEndValues& v) {
         // 1 + 1 = 2 for both axes, counted from the x scale; adding to the old y scale would have
         // given 3.
         v.scaleX = v.scaleY = 2.0f;
         v.scaleCentre = {4, 5};
     }},
    {"scale_x 3 center 0 1",
     Form::First,
     2,
     {"SetScale(1,2,50,8)@0", "SetScale(3,2,50,8)@1"},
     [](MotionEndValues& v) {
         // The y scale 2 and the centre y 8 are passed along unchanged, because SetScale takes all
         // four values in one call.
         v.scaleX = 3.0f;
         v.scaleCentre.x = 50;
     }},
    // The second form halves the width the window shows: 101 x 0.625 = 63 at 800 wide, 80 at 1024.
    {"scale_x 3 center 0 1",
     Form::Second,
     2,
     {"SetScale(1,2,31,8)@0", "SetScale(3,2,31,8)@1"},
     [](MotionEndValues& v) {
         // 101 x 0.625 = 63.125 is cut to 63 first, and half of that is cut to 31.
         v.scaleX = 3.0f;
         v.scaleCentre.x = 31;
     }},
    {"scale_x 3 center 0 1",
     Form::Second,
     11,
     {"SetScale(1,2,40,8)@0", "SetScale(3,2,40,8)@1"},
     [](MotionEndValues& v) {
         // 101 x 0.8 = 80.8 is cut to 80, so the centre is 40.
         v.scaleX = 3.0f;
         v.scaleCentre.x = 40;
     }},
    {"scale_x 3 center 0 1",
     Form::Second,
     10,
     {"SetScale(1,2,50,8)@0", "SetScale(3,2,50,8)@1"},
     [](MotionEndValues& v) {
         // At this window type the width is not reduced, so the result equals the first form's 101
         // / 2 = 50.
         v.scaleX = 3.0f;
         v.scaleCentre.x = 50;
     }},
    {"relative_scale_x 1 6 0 1",
     Form::First,
     0,
     {"SetScale(1,2,6,8)@0", "SetScale(2,2,6,8)@1"},
     [](MotionEndValues& v) {
         // A centre written as a number is taken as it is; the halving belongs to "center" alone.
         v.scaleX = 2.0f;
         v.scaleCentre.x = 6;
     }},
    {"scale_y 4 center 0 1",
     Form::Second,
     2,
     {"SetScale(1,2,7,25)@0", "SetScale(1,4,7,25)@1"},
     [](MotionEndValues& v) {
         // The height is not scaled to the window, even in the second form at type 2: 51 / 2 = 25,
         // where a scaled height would give 15.
         v.scaleY = 4.0f;
         v.scaleCentre.y = 25;
     }},
    {"relative_scale_y -1 9 0 1",
     Form::First,
     0,
     {"SetScale(1,2,7,9)@0", "SetScale(1,1,7,9)@1"},
     [](MotionEndValues& v) {
         // 2 + (-1) = 1, counted from the y scale, so the x scale plays no part here.
         v.scaleY = 1.0f;
         v.scaleCentre.y = 9;
     }},
    // Fixed point: the counter ends at trunc(0.5 x 65535) = 32767, the running scale at 0.5 itself.
    {"scale 0.5 0 0 0 1",
     Form::First,
     0,
     {"SetScale(1,1,0,0)@0", "SetScale(0.499992,0.499992,0,0)@1"},
     [](MotionEndValues& v) {
         // 32767 / 65535 prints as 0.499992, so the last value played falls slightly short of the
         // one reported.
         v.scaleX = v.scaleY = 0.5f;
         v.scaleCentre = {0, 0};
     }},
    {"relative_scale_x 0.25 0 0 1",
     Form::First,
     0,
     {"SetScale(1,2,0,8)@0", "SetScale(1.24999,2,0,8)@1"},
     [](MotionEndValues& v) {
         // 1 + 0.25 = 1.25 is reported exactly, while the counter ends at trunc(1.25 x 65535) =
         // 81918, which prints as 1.24999.
         v.scaleX = 1.25f;
         v.scaleCentre.x = 0;
     }},
    // Empty fields read as 0: to 0 from frame 0 over one frame.
    {"pos_x", Form::First, 0, {"SetPos(10,20)@0", "SetPos(0,20)@1"}, [](MotionEndValues& v) { v.pos.x = 0; }},
    {"Pos_x 5 0 1\nwobble 1 2 3\n// pos_x 9 0 1\n\n", Form::Second, 0, {}, [](MotionEndValues&) {}},
    {"", Form::Second, 0, {}, [](MotionEndValues&) {}},
};

class MotionLoaderTest : public ::testing::TestWithParam<LoaderCase> {};

// Checks the loader's reported end first and the played calls after it, so a wrong prediction and
// a wrong playback fail separately.
TEST_P(MotionLoaderTest, PlaysTheKeyAndReportsItsEndValues) {
    const LoaderCase& c = GetParam();
    CConfigData config;
    SetWindowType(config, c.windowType);
    CRecordingLayer layer;
    // Has to be in place before Load, because "center" and relative depths are worked out from the
    // window type while loading.
    layer.m_pConfigData = &config;
    Prepare(layer);

    const MotionEndValues end = Load(layer, c.script, c.form);
    MotionEndValues expected = Unchanged(c.form);
    c.end(expected);
    EXPECT_EQ(end, expected);

    // Starts a motion that plays once. Two updates cover frames 0 and 1, which is as far as the
    // keys in the table reach.
    layer.StartMotion(false);
    layer.Update();
    layer.Update();
    EXPECT_EQ(layer.m_Log, c.log);
    // The motion ends on the update after its last frame, so a third one is needed before it
    // reports that it stopped.
    layer.Update();
    EXPECT_FALSE(layer.IsMotion());
}

// No name function is given, so the tests are numbered by position; a case inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Keys, MotionLoaderTest, ::testing::ValuesIn(kLoaderCases));

struct CounterCase {
    const char* key;
    // The number of entries also sets how many updates the test runs, one for each frame.
    std::vector<int> values; // x over frames 0..4
};

class MotionCounterTest : public ::testing::TestWithParam<CounterCase> {};

TEST_P(MotionCounterTest, InterpolatesOverTheFrames) {
    CConfigData config;
    SetWindowType(config, 0);
    CRecordingLayer layer;
    layer.m_pConfigData = &config;
    layer.LoadMotion(GetParam().key);
    layer.StartMotion(false);
    Strings expected;
    for (size_t frame = 0; frame < GetParam().values.size(); ++frame) {
        layer.Update();
        // The y part stays 0 because this layer was not prepared and starts at (0, 0).
        expected.push_back("SetPos(" + std::to_string(GetParam().values[frame]) + ",0)@" +
                           std::to_string(frame));
    }
    EXPECT_EQ(layer.m_Log, expected);
}

INSTANTIATE_TEST_SUITE_P(Counters, MotionCounterTest,
                         ::testing::Values(CounterCase{"pos_x 100 0 4 quadratic", {0, 6, 25, 56, 100}},
                                           CounterCase{"pos_x -100 0 4 quadratic", {0, -6, -25, -56, -100}},
                                           // Backwards: decelerating into the end value.
                                           CounterCase{"pos_x 100 0 -4 quadratic", {0, 43, 75, 93, 100}},
                                           CounterCase{"pos_x 100 0 4", {0, 25, 50, 75, 100}},
                                           CounterCase{"pos_x 100 0 -4 linear", {0, 25, 50, 75, 100}},
                                           CounterCase{"pos_x 100 0 4 bezier", {0, 25, 50, 75, 100}},
                                           CounterCase{"pos_x 100 0 4 Quadratic", {0, 25, 50, 75, 100}}));

// The log entry for a layer whose y stays 0; it must match the recording layer's text exactly.
std::string At(int x, int frame) {
    return "SetPos(" + std::to_string(x) + ",0)@" + std::to_string(frame);
}

// A script with the number of updates it gets, so that both sides of a boundary can be tested: the
// same script after 5 updates is still playing, after 6 it is over.
struct PlayerCase {
    const char* name;
    const char* script;
    bool loop;
    int updates;
    Strings log;
    // Kept apart from the log because the ending update sets nothing: the log is the same before
    // and after it.
    bool playingAfter;
};

class MotionPlayerTest : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(MotionPlayerTest, PlaysFrameByFrame) {
    const PlayerCase& c = GetParam();
    CConfigData config;
    SetWindowType(config, 0);
    CRecordingLayer layer;
    layer.m_pConfigData = &config;
    layer.LoadMotion(c.script);
    layer.StartMotion(c.loop);
    for (int i = 0; i < c.updates; ++i) {
        layer.Update();
    }
    EXPECT_EQ(layer.m_Log, c.log);
    EXPECT_EQ(layer.IsMotion(), c.playingAfter);
}

// The zero-length key plays frames 0 and 1 and is over on the third update. A looping motion must
// stay playing even when it has nothing to show: with no tracks, or with a key from frame -9 over
// one frame, which lies wholly before frame 0, Update still has to return. The name function needs
// unique names made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MotionPlayerTest,
    ::testing::Values(
        // Pending on frames 0 and 1, applied on 2..4, over on the update of frame 5.
        PlayerCase{"PendingThenFinished", "pos_x 100 2 2", false, 5, {At(0, 2), At(50, 3), At(100, 4)}, true},
        PlayerCase{"EndsOnTheUpdateAfterTheLastFrame",
                   "pos_x 100 2 2",
                   false,
                   6,
                   {At(0, 2), At(50, 3), At(100, 4)},
                   false},
        // The second track starts from the first one's end value; frame 2 shows it twice.
        PlayerCase{"StartsWhereTheEarlierTrackEnded",
                   "pos_x 100 0 2\npos_x 200 2 2",
                   false,
                   6,
                   {At(0, 0), At(50, 1), At(100, 2), At(100, 2), At(150, 3), At(200, 4)},
                   false},
        PlayerCase{"RelativeOverZeroFrames", "relative_pos_x 50 0 0", false, 3, {At(0, 0), At(50, 1)}, false},
        // The update after the last frame shows frame 0 of the next cycle.
        PlayerCase{"LoopRestartsInTheSameUpdate",
                   "pos_x 100 0 2",
                   true,
                   6,
                   {At(0, 0), At(50, 1), At(100, 2), At(0, 0), At(50, 1), At(100, 2)},
                   true},
        PlayerCase{"EmptyLoopNeverHangs", "", true, 3, {}, true},
        PlayerCase{"LoopOfKeysLongPast", "pos_x 5 -9 1", true, 3, {}, true}),
    [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

class MotionControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWindowType(m_Config, 0);
        // The layer keeps a bare pointer to the settings, so these must outlive it.
        m_Layer.m_pConfigData = &m_Config;
    }

    // Declared before the layer and therefore destroyed after it; swapping the two would leave the
    // layer with a dangling pointer while it is destroyed.
    CConfigData m_Config;
    CRecordingLayer m_Layer;
};

TEST_F(MotionControlTest, StopRunsAOnceMotionToItsEndAndLeavesALoopWhereItIs) {
    // The keys end at frames 10, 21 and 2000000003, and a single update plays frame 0, so the end
    // values below can come from StopMotion alone.
    m_Layer.LoadMotion("pos_x 100 0 10\nbright 7 20 1\npos_y 9 2000000000 3");
    m_Layer.StartMotion(false);
    m_Layer.Update();
    m_Layer.StopMotion();
    EXPECT_FALSE(m_Layer.IsMotion());
    EXPECT_EQ(m_Layer.m_Pos.x, 100);
    EXPECT_EQ(m_Layer.m_Alpha, 7);
    // A key far in the future is reached at once, not frame by frame.
    EXPECT_EQ(m_Layer.m_Pos.y, 9);

    // The once motion left x at 100. Without this reset the loop would run from 100 to 100 and its
    // position would prove nothing.
    m_Layer.m_Pos = {0, 0};
    m_Layer.LoadMotion("pos_x 100 0 10");
    m_Layer.StartMotion(true);
    m_Layer.Update();
    m_Layer.Update();
    // Two updates have played frames 0 and 1, so x stands at 10; a loop has no end to run to and
    // stays there.
    m_Layer.StopMotion();
    EXPECT_FALSE(m_Layer.IsMotion());
    EXPECT_EQ(m_Layer.m_Pos.x, 10);
}

TEST_F(MotionControlTest, LoadingOverAPlayingMotionStartsFromItsEndValues) {
    m_Layer.LoadMotion("pos_x 100 0 10\nbright 50 0 10");
    m_Layer.StartMotion(false);
    m_Layer.Update();
    m_Layer.Update();
    ASSERT_EQ(m_Layer.m_Pos.x, 10);

    MotionEndValues v;
    // The loader first brings the playing motion to its end, so x goes from 10 to 100 and the
    // relative key counts from there: 100 + 5 = 105. The alpha of 50 comes from the old motion
    // too, as the new script has no such key.
    m_Layer.LoadMotion2("relative_pos_x 5 0 1", &v.pos, &v.depth, &v.alpha, &v.blur, &v.scaleX, &v.scaleY,
                        &v.scaleCentre, &v.angle, &v.rotateCentre);
    EXPECT_FALSE(m_Layer.IsMotion());
    EXPECT_EQ(m_Layer.m_Pos.x, 100);
    EXPECT_EQ(v.pos.x, 105);
    EXPECT_EQ(v.alpha, 50);

    // Running the old motion to its end called setters as well; they must not mix with the calls
    // of the new one.
    m_Layer.m_Log.clear();
    m_Layer.StartMotion(false);
    m_Layer.Update();
    m_Layer.Update();
    EXPECT_EQ(m_Layer.m_Log, (Strings{At(100, 0), At(105, 1)}));
}

TEST_F(MotionControlTest, ClearMotionEmptiesTheTracks) {
    m_Layer.LoadMotion("pos_x 100 0 10");
    m_Layer.ClearMotion();
    m_Layer.StartMotion(false);
    // A motion that plays once and has no tracks is over on its first update, unlike the empty
    // loop above.
    m_Layer.Update();
    EXPECT_TRUE(m_Layer.m_Log.empty());
    EXPECT_FALSE(m_Layer.IsMotion());
}

TEST_F(MotionControlTest, ResumesAtASetFrame) {
    m_Layer.LoadMotion("pos_x 100 0 10");
    m_Layer.StartMotion(false);
    // Set after StartMotion so that the start cannot replace it. The next update plays frame 7 and
    // then moves the counter to 8.
    m_Layer.SetMotionFrame(7);
    m_Layer.Update();
    EXPECT_EQ(m_Layer.GetMotionFrame(), 8);

    // As the manager resumes a saved motion: stopped, then the state written directly.
    m_Layer.StopMotion();
    // Stopping the once motion played it out and left x at 100, so those calls are dropped. The
    // tracks themselves survive the stop.
    m_Layer.m_Log.clear();
    // These three fields are enough to resume, without StartMotion. Frame 10 is the last one and
    // shows 100; the next update wraps to frame 0 and shows 0, the start fixed at load time, not
    // the 100 the layer now has.
    m_Layer.m_bMotion = true;
    m_Layer.m_bMotionLoop = true;
    m_Layer.m_MotionFrame = 10;
    m_Layer.Update();
    m_Layer.Update();
    EXPECT_EQ(m_Layer.m_Log, (Strings{At(100, 10), At(0, 0)}));
    EXPECT_TRUE(m_Layer.IsMotion());
}

TEST(MotionNeutralKindTest, StartsFromTheStandardPictureValuesWhereTheGettersWriteNothing) {
    class CBareLayer : public ITalkCgImageTaskBase {
    public:
        // The motion is advanced from the layer's own Update, so a layer class that leaves this
        // call out would not move.
        void Update() override { UpdateMotion(); }
        void Draw() override {}
        int32_t GetType() override { return 98; }
    } layer;
    MotionEndValues v;
    // Preset to values no correct result can contain: counting from them would give 9 + 1 = 10 and
    // 9 + 3 = 12 instead of 2 and 3.
    v.scaleX = v.scaleY = 9.0f;
    v.angle = 9;
    // The last key has just an amount; its start and length read as 0, and the end value is still
    // 0 + 4 = 4.
    layer.LoadMotion("relative_scale 1 0 0 0 1\nrelative_rotate 3 0 0 0 1\nrelative_pos_x 4", &v.pos,
                     &v.alpha, &v.blur, &v.scaleX, &v.scaleY, &v.scaleCentre, &v.angle, &v.rotateCentre);
    EXPECT_EQ(v.scaleX, 2.0f);
    EXPECT_EQ(v.scaleY, 2.0f);
    EXPECT_EQ(v.angle, 3);
    EXPECT_EQ(v.pos.x, 4);
    Platform::Gpu::Matrix matrix;
    layer.GetMatrix(&matrix);
    // Samples two diagonal entries and one beside them, enough to tell an identity matrix from a
    // zero one.
    EXPECT_EQ(matrix(0, 0), 1.0f);
    EXPECT_EQ(matrix(3, 3), 1.0f);
    EXPECT_EQ(matrix(0, 1), 0.0f);
    EXPECT_TRUE(layer.DrawSmall());
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
