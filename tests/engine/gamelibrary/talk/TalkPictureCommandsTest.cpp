// The picture commands on recording layers: placements, show modes, the special pictures and their seen
// marks, the screen update's rule picture, deletes, the sprite change and scripted motions.
#include "tests/engine/gamelibrary/talk/TalkCommandsFixture.h"

#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/talk/TalkPictureCommands.h"
#include "engine/gamelibrary/talk/TalkSpriteTilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary::Test {
namespace {

// The tests drive the commands in two ways: script text goes through Run, while a numbered Object
// executed with a hand-built argument list also shows the return value. In both cases the
// recording layers keep their calls as text, so a comparison of whole lists checks the order of
// the calls as well as their arguments. Window type and effects are set before MakeRecording, and
// picture sizes in m_Sizes after it.
class TalkPictureCommandsTest : public TalkCommandsTest {
protected:
    // The last position a layer was given; none when it was never placed.
    std::optional<std::pair<int, int>> PlacedAt(int32_t layer) {
        // A later match overwrites an earlier one, so the result is where the layer ended up.
        // Calls such as SetAlpha(256) read no pair of numbers and are passed over, and an empty
        // optional stays different from a layer placed at (0,0).
        std::optional<std::pair<int, int>> at;
        for (const std::string& call : Calls(layer)) {
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "SetPos(%d,%d)", &x, &y) == 2) {
                at = std::make_pair(x, y);
            }
        }
        return at;
    }
    // Looks for the whole text of a call, arguments included, wherever it stands in the list. It
    // suits checks where the neighbouring calls do not matter.
    bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// Runs six commands through five modes each. Mode 0 takes the offsets as the position, mode 1
// centres the picture, modes 2 and 3 move it left and right of the middle by the distance d, and
// mode 4 creates the layer without placing it.
TEST_F(TalkPictureCommandsTest, EachSpriteLikeCommandPlacesByItsModeOnA1024WideScreen) {
    Config().SetConfigData(50, 1);
    Config().ApplyWindowType();
    MakeRecording();
    // Centring needs the picture's size. With 200 by 300 and a width of 1280, the middle is (1280
    // - 200) / 2 = 540, and the x offset 10 gives 550. A distance of 272 then gives 278 and 822,
    // and one of 170 gives 380 and 720.
    m_Sizes = {{"sp", {200, 300}}};
    using Pos = std::optional<std::pair<int, int>>;
    struct Case {
        uint32_t id;
        Pos at[5]; // modes 0..4
    };
    const Pos none;
    // The y values follow from the height 300 and the offset 20. From the 720 bottom this is 720 -
    // 300 + 20 = 440. Commands 93 and 97 use the 1024 by 576 screen: x is (1024 - 200) / 2 + 10 =
    // 422, the middle y is (576 - 300) / 2 + 20 = 158 and the bottom y is 576 - 300 + 20 = 296.
    const std::vector<Case> cases = {
        // d 272, W 1280, plain y
        {15, {Pos({10, 20}), Pos({550, 20}), Pos({278, 20}), Pos({822, 20}), none}},
        // d 170, W 1280, y from the 720 bottom
        {16, {Pos({10, 20}), Pos({550, 440}), Pos({380, 440}), Pos({720, 440}), none}},
        {88, {Pos({10, 20}), Pos({550, 440}), Pos({380, 440}), Pos({720, 440}), none}},
        // d 272, W 1280, y from the 720 bottom
        {92, {Pos({10, 20}), Pos({550, 440}), Pos({278, 440}), Pos({822, 440}), none}},
        // d 170, the screen's width, the screen's middle
        {93, {Pos({10, 20}), Pos({422, 158}), Pos({252, 158}), Pos({592, 158}), none}},
        // d 170, the screen's width, the screen's bottom
        {97, {Pos({10, 20}), Pos({422, 296}), Pos({252, 296}), Pos({592, 296}), none}},
    };
    int32_t layer = 500;
    for (const Case& c : cases) {
        for (int mode = 0; mode < 5; ++mode) {
            // Each command and mode gets a layer of its own, from 501 to 530. PlacedAt therefore
            // cannot pick up a position left by an earlier case, which matters most for mode 4,
            // where no position is expected.
            ++layer;
            // The arguments left at zero include ints[4], the show mode, so every picture here is
            // created in show mode 0.
            std::vector<int32_t> ints(16, 0);
            ints[0] = mode;
            ints[1] = 10;
            ints[2] = 20;
            ints[3] = layer;
            EXPECT_EQ(Object(static_cast<int>(c.id)).Execute(Command(c.id, ints, {"sp"})), 2);
            ASSERT_NE(Layer(layer), nullptr) << c.id << " mode " << mode;
            EXPECT_EQ(PlacedAt(layer), c.at[mode]) << c.id << " mode " << mode;
            // Alpha 256 goes to the layer; the record holds 255.
            EXPECT_EQ(Calls(layer).back(), "SetAlpha(256)") << c.id << " mode " << mode;
        }
    }
}

// Tries the show mode against the effects setting and skipping. Show mode 1 sets its motion even
// when it will not run: with effects off the layer is shown directly, and while skipping the
// motion is started and the layer then shown at once. The modes 2 and -1 create no layer.
TEST_F(TalkPictureCommandsTest, TheShowModeCreatesForTheUpdateOrNowWithItsMotionOrNothing) {
    struct Case {
        int32_t show;
        bool effects, skipping;
        bool created;
        std::vector<std::string> calls;
    };
    // 60 fps: 500 ms are 30 frames.
    const std::vector<Case> cases = {
        {0, true, false, true, {"ShowNow", "SetPos(5,6)", "SetAlpha(256)"}},
        {1, false, false, true, {"SetShowMotion(4,30)", "ShowNow", "SetPos(5,6)", "SetAlpha(256)"}},
        {1, true, false, true, {"SetShowMotion(4,30)", "StartShowMotion", "SetPos(5,6)", "SetAlpha(256)"}},
        {1,
         true,
         true,
         true,
         {"SetShowMotion(4,30)", "StartShowMotion", "ShowNow", "SetPos(5,6)", "SetAlpha(256)"}},
        {2, true, false, false, {}},
        {-1, true, false, false, {}},
    };
    for (const Case& c : cases) {
        ResetSettings();
        Config().SetConfigData(1, c.effects ? 1 : 0);
        Config().SetConfigData(7, 0);
        MakeRecording();
        m_Manager->SetSkipMode(c.skipping);
        // The arguments after the layer 300 are the show mode, the motion 4 and its time of 500
        // ms. At 60 frames a second 500 * 60 / 1000 = 30, hence SetShowMotion(4,30).
        Run("LoadSprite 0 5 6 300 " + std::to_string(c.show) + " 4 500 \"sp\"\nWait 0 0 1\n");
        EXPECT_EQ(Created().size(), c.created ? 1u : 0u) << c.show;
        // Where no layer is made the expected list is empty, so this line also proves that the
        // command left no calls behind.
        EXPECT_EQ(Calls(300), c.calls) << c.show << c.effects << c.skipping;
        if (c.created) {
            // Mode 0 waits for the update; mode 1 is in the list at once.
            const auto* record = m_Manager->GetCgImageManager()->FindGraphicsData(300);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->m_Alpha, 255);
        }
    }
}

// One long scene whose steps build on each other: the event picture replaces the plain background,
// the special background replaces the event picture, and the stage pictures depend on global value
// 46, which the background commands write. Moving a step changes what the later ones start from.
TEST_F(TalkPictureCommandsTest, BackgroundsEventPicturesAndStagePicturesTakeTheirLayersAndMarks) {
    // The picture lines are numbered from 0 in file order, with the #p line not counted. The plain
    // background is thus 0, the four pictures that differ in one character are 1 to 4, and the
    // cg_009 picture is 5.
    m_Folder.Write("cfg/cg_view.ini", "#p 0 thumb.bmp\n"
                                      "x y bg\\plain.bmp\n"
                                      "x y cg\\cg_000_104_000_000_000.bmp\n"
                                      "x y cg\\cg_000_104_000_000_100.bmp\n"
                                      "x y cg\\cg_000_104_000_000_200.bmp\n"
                                      "x y cg\\cg_000_104_000_000_500.bmp\n"
                                      "x y cg\\cg_009_104_000_000_100.bmp\n"
                                      "##\n");
    // The settings object is built again once cg_view.ini is on disk, because the seen marks
    // checked below are indexes into that list.
    m_Settings = std::make_unique<CConfigData>();
    ResetSettings();
    MakeRecording();
    m_Sizes = {{"sc\\sc_000_000_000_000_01.bmp", {300, 600}}, {"sc\\sc_000_000_000_000_02.bmp", {300, 600}}};
    CCommentManager& comments = *m_Manager->GetCommentManager();

    Run("LoadBg \"bg\\plain.bmp\"\nWait 0 0 1\n");
    EXPECT_EQ(Created(), std::vector<std::string>{"create 0 bg\\plain.bmp 0,0,0,0,0,0 00000000 0 0"});
    EXPECT_EQ(Calls(100), (std::vector<std::string>{"SetPos(0,0)", "SetAlpha(256)", "ShowNow"}));
    EXPECT_TRUE(Config().IsCgViewed(0));
    EXPECT_EQ(Config().GetGlobalData(46), 0);

    // The event picture clears the background and marks its three siblings of character 22.
    Run("LoadCg \"cg\\cg_000_104_000_000_500.bmp\"\nWait 0 0 1\n");
    // Cut comes before the checks for removed layers, since the old background is expected to be
    // gone after it.
    Cut();
    EXPECT_EQ(Layer(100), nullptr);
    ASSERT_NE(Layer(102), nullptr);
    EXPECT_TRUE(comments.IsEventPicture());
    for (int n : {1, 2, 3, 4}) {
        EXPECT_TRUE(Config().IsCgViewed(n)) << n;
    }
    EXPECT_FALSE(Config().IsCgViewed(5));

    // A special background: the file under a variant with character 21 of its stem made "1".
    Config().SetGlobalData(46, 7);
    // Index 21 counts from zero in the name without its folder, which makes it the last digit:
    // _000 becomes _001. The named file goes to layer 101 and its variant to layer 100, the layer
    // a plain background uses alone.
    Run("LoadBg \"bg\\bg_002_000_000_000_000.bmp\"\nWait 0 0 1\n");
    Cut();
    EXPECT_EQ(Created(),
              (std::vector<std::string>{"create 0 bg\\bg_002_000_000_000_000.bmp 0,0,0,0,0,0 00000000 0 0",
                                        "create 0 bg\\bg_002_000_000_000_001.bmp 0,0,0,0,0,0 00000000 0 0"}));
    EXPECT_EQ(Layer(101)->m_Name, "bg\\bg_002_000_000_000_000.bmp");
    EXPECT_EQ(Layer(100)->m_Name, "bg\\bg_002_000_000_000_001.bmp");
    EXPECT_EQ(Layer(102), nullptr);
    EXPECT_EQ(Config().GetGlobalData(46), 1);
    EXPECT_FALSE(comments.IsEventPicture());

    // Behind a special background a special scene picture brings its variant of character 20; position 1
    // lies 272 left of the middle.
    Run("LoadSc 1 0 8 50 \"sc\\sc_000_000_000_000_01.bmp\"\nWait 0 0 1\n");
    ASSERT_NE(Layer(401), nullptr);
    ASSERT_NE(Layer(400), nullptr);
    EXPECT_EQ(Layer(401)->m_Name, "sc\\sc_000_000_000_000_01.bmp");
    EXPECT_EQ(Layer(400)->m_Name, "sc\\sc_000_000_000_000_02.bmp");
    // For a picture 300 wide the middle is (1280 - 300) / 2 = 490. With 272 taken off for position
    // 1 and the offset 8 added, x is 226.
    EXPECT_EQ(PlacedAt(400), std::make_pair(-272 + 490 + 8, 20));
    // Position 6 makes and deletes nothing; a plain name or background takes the position's own layer.
    Created();
    Run("LoadSc 6 0 0 0 \"sc\\x.bmp\"\nDeleteSc 6\nWait 0 0 1\n");
    EXPECT_TRUE(Created().empty());
    // The same special file is loaded again with value 46 cleared. It now gets no variant and
    // lands on layer 500 itself, which shows that the background decides and not the picture's
    // name alone.
    Config().SetGlobalData(46, 0);
    Run("LoadSc 4 0 0 0 \"sc\\sc_000_000_000_000_01.bmp\"\nWait 0 0 1\n");
    EXPECT_EQ(Created().size(), 1u);
    EXPECT_EQ(Layer(500)->m_Name, "sc\\sc_000_000_000_000_01.bmp");
    EXPECT_EQ(Layer(501), nullptr);
}

// The variant names are made by replacing a character at a fixed index. The index must lie inside
// the name: index 3 of "abc" is one past its end and gives an empty string, while in "abcd" it is
// the last character. An empty result means that no variant is loaded.
TEST_F(TalkPictureCommandsTest, ShortSpecialNamesGetNoVariant) {
    EXPECT_EQ(ReplaceTalkNameCharacter("abc", 3, 'x'), "");
    EXPECT_EQ(ReplaceTalkNameCharacter("abcd", 3, 'x'), "abcx");
    EXPECT_EQ(TalkSpecialBackgroundVariant("bg\\bg_005_000_000_000_000.bmp"),
              "bg\\bg_005_000_000_000_001.bmp");
    EXPECT_EQ(TalkSpecialBackgroundVariant("bg\\bg_004_000_000_000_000.bmp"), "");
    MakeRecording();
    // An event picture beginning like a special one but too short marks only itself.
    Run("LoadCg \"cg_000_104\"\nWait 0 0 1\n");
    ASSERT_NE(Layer(102), nullptr);
    // Value 46 is set as if a special background were shown, so the short name is what prevents
    // the variant. The picture stays on layer 200. With a variant the named file would have moved
    // up to 201.
    Config().SetGlobalData(46, 1);
    Run("LoadSc 0 0 0 0 \"sc_001\"\nWait 0 0 1\n");
    EXPECT_EQ(Layer(200)->m_Name, "sc_001");
    EXPECT_EQ(Layer(201), nullptr);
}

TEST_F(TalkPictureCommandsTest, TheUpdateLoadsTheRulePictureOfTheScreenWidthAndReleasesItOtherwise) {
    // The script names the same rule file in each case that has one, and the window type decides
    // which file is read: type 1 puts _b and type 2 puts _c before the last two digits. The
    // softness is the third argument held to 0..255, so 300 becomes 255 and -4 becomes 0. It is
    // compared where a rule is loaded.
    struct Case {
        int windowType;
        std::vector<int32_t> ints;
        std::string rule;
        const char* file; // the only rule picture on disk
        bool loaded;
        uint8_t softness;
        bool skipping;
    };
    const std::vector<Case> cases = {
        {0, {2, 500, 300}, "rule_picture_0001.bmp", "rule_picture_0001", true, 255, false},
        {1, {2, 500, -4}, "rule_picture_0001.bmp", "rule_picture_00_b01", true, 0, false},
        {2, {2, 500, 77}, "rule_picture_0001.bmp", "rule_picture_00_c01", true, 77, false},
        // Another transition, or no rule name, releases the rule; so does skipping.
        {0, {1, 500, 77}, "rule_picture_0001.bmp", "rule_picture_0001", false, 0, false},
        {0, {2, 500, 77}, "", "rule_picture_0001", false, 0, false},
        {0, {2, 500, 77}, "rule_picture_0001.bmp", "rule_picture_0001", false, 0, true},
    };
    for (const Case& c : cases) {
        ResetSettings();
        Config().SetConfigData(50, c.windowType);
        Config().ApplyWindowType();
        Config().SetConfigData(1, 1);
        Config().SetConfigData(7, 0);
        MakeRecording();
        m_Manager->SetSkipMode(c.skipping);
        // The files of earlier cases are removed so that one rule picture exists at a time. A
        // command that built the wrong name would then find no file, instead of loading one left
        // by another case.
        for (const char* name : {"rule_picture_0001", "rule_picture_00_b01", "rule_picture_00_c01"}) {
            std::filesystem::remove(m_Folder.Host() / (std::string(name) + ".bmp"));
        }
        WriteBmp(c.file, 8, 8, std::vector<uint32_t>(64, 0x80808080));
        // A rule left from before must go.
        ASSERT_TRUE(Base::Graphics::Graphics3D::LoadBitmapFadeRule(std::string(c.file) + ".bmp", 16, 16));
        // The update returns 1 when it has a transition to run and 2 while skipping. IsTransition
        // is true in both cases, so the return value is what tells them apart.
        EXPECT_EQ(Object(9).Execute(Command(9, c.ints, {c.rule})), c.skipping ? 2 : 1) << c.rule;
        const auto* rule = Base::Graphics::Graphics2D::GetBitmapFadeInfo();
        EXPECT_EQ(rule->GetMap() != nullptr, c.loaded) << c.file << c.windowType;
        if (c.loaded) {
            EXPECT_EQ(rule->m_Softness, c.softness) << c.file;
            EXPECT_EQ(rule->GetWidth(), Config().GetScreenWidth());
        }
        EXPECT_TRUE(m_Manager->GetCgImageManager()->IsTransition());
    }
    // The rule is reached through free functions and not through the fixture, so it would outlast
    // this test if it were left loaded.
    Base::Graphics::Graphics3D::ReleaseBitmapFadeRule();
}

TEST_F(TalkPictureCommandsTest, TheDeleteCommandsClearTheirLayers) {
    MakeRecording();
    // Puts pictures straight into the image manager, without a load command, so that a test can
    // fill any layer numbers it needs before deleting them.
    auto place = [&](std::initializer_list<int32_t> layers) {
        for (int32_t layer : layers) {
            m_Manager->GetCgImageManager()->CreateCgImage(layer, true, "p" + std::to_string(layer));
        }
    };
    // Layer 203 lies just past the three layers of position 0 and must survive DeleteSc 0. This
    // catches a delete that runs one layer too far.
    place({100, 101, 102, 103, 200, 201, 202, 203, 700, 702});
    Run("DeleteSc 0\nWait 0 0 1\n");
    Cut();
    for (int32_t layer : {200, 201, 202}) {
        EXPECT_EQ(Layer(layer), nullptr) << layer;
    }
    EXPECT_NE(Layer(203), nullptr);
    Run("DeleteScAll\nWait 0 0 1\n");
    Cut();
    EXPECT_EQ(Layer(700), nullptr);
    EXPECT_EQ(Layer(702), nullptr);

    // The background becomes a colour of the low bytes; the layers over it go.
    Config().SetGlobalData(46, 1);
    // Each colour part keeps its low byte, so 0x1FF becomes FF. With full alpha the colour is
    // FFFF8010, on a rectangle of 1280 by 720. Value 46 was set to 1 just before, so its return to
    // 0 is the command's doing.
    Run("DeleteBg 0x1FF 0x80 0x10\nWait 0 0 1\n");
    Cut();
    EXPECT_EQ(Created(), std::vector<std::string>{"create 3  1280,720,0,0,0,0 FFFF8010 0 0"});
    for (int32_t layer : {101, 102, 103}) {
        EXPECT_EQ(Layer(layer), nullptr) << layer;
    }
    EXPECT_EQ(Config().GetGlobalData(46), 0);

    // Deleting everything leaves the black base and no background.
    place({100, 102, 400, 9000});
    Config().SetGlobalData(46, 1);
    Run("DeleteCgAll\nWait 0 0 1\n");
    Cut();
    for (int32_t layer : {100, 102, 400, 9000}) {
        EXPECT_EQ(Layer(layer), nullptr) << layer;
    }
    EXPECT_NE(m_Manager->GetCgImageManager()->GetCg(CTalkManager::kBaseLayer), nullptr);
    EXPECT_EQ(Config().GetGlobalData(46), 0);

    // A sprite goes with the update, or through its hide motion.
    struct Case {
        int mode;
        bool effects, skipping;
        std::vector<std::string> calls;
    };
    for (const Case& c :
         std::vector<Case>{{1, true, false, {"SetHideMotion(2,12)", "StartHideMotion"}},
                           {1, false, false, {"SetHideMotion(2,12)", "ResetMotion"}},
                           {1, true, true, {"SetHideMotion(2,12)", "StartHideMotion", "ResetMotion"}},
                           {5, true, false, {}}}) {
        ResetSettings();
        Config().SetConfigData(1, c.effects ? 1 : 0);
        Config().SetConfigData(7, 0);
        MakeRecording();
        m_Manager->SetSkipMode(c.skipping);
        place({300});
        Run("DeleteSprite 300 " + std::to_string(c.mode) + " 2 200\nWait 0 0 1\n");
        EXPECT_EQ(Calls(300), c.calls) << c.mode << c.effects << c.skipping;
    }
    // This relies on the last case of the loop, whose mode 5 left layer 300 in place. Without a
    // layer there, the check below would pass for a picture that had never existed.
    Run("DeleteSprite 300 0\nWait 0 0 1\n");
    Cut();
    EXPECT_EQ(Layer(300), nullptr);
}

// Command 18 takes a value for each property and separate flags that say which values to apply.
// The first call has those flags clear and must not touch the layer, although the values are
// filled in. The second call has them set.
TEST_F(TalkPictureCommandsTest, TheSpriteChangeSetsWhatItsFlagsName) {
    MakeRecording();
    m_Sizes = {{"sp", {200, 300}}};
    m_Manager->GetCgImageManager()->CreateCgImage(300, true, "sp");
    std::vector<int32_t> ints(24, 0);
    ints[0] = 2;    // left of the middle
    ints[1] = 4;    // x offset
    ints[2] = 6;    // y offset
    ints[3] = 300;  // layer
    ints[4] = 1500; // scale x
    ints[5] = 500;  // scale y
    ints[6] = 11;   // scale centre x
    ints[7] = 12;   // scale centre y
    ints[9] = 1;    // scale centre y from the middle
    ints[10] = 64;  // angle
    ints[11] = 13;  // rotation centre x
    ints[12] = 14;  // rotation centre y
    ints[13] = 1;   // rotation centre x from the middle
    ints[15] = 99;  // alpha
    ints[20] = 7;   // blur
    ints[22] = 128; // tilt about x: a quarter turn
    ints[23] = 0;
    EXPECT_EQ(Object(18).Execute(Command(18, ints)), 2);
    EXPECT_TRUE(Calls(300).empty());
    for (int flag : {16, 17, 18, 19, 21}) {
        ints[static_cast<size_t>(flag)] = 1;
    }
    EXPECT_EQ(Object(18).Execute(Command(18, ints)), 2);
    // The x is 540 - 272 + 4 = 272 and the y is 720 - 300 + 6 = 426. Scales are in thousandths, so
    // 1500 is 1.5. A centre taken from the middle replaces the given number: 300 / 2 = 150 stands
    // in for 12, and 200 / 2 = 100 for 13. The centres 11 and 14 have no such flag set and pass
    // unchanged.
    EXPECT_EQ(Calls(300),
              (std::vector<std::string>{"SetPos(272,426)", "SetScale(1.5,0.5,11,150)", "SetRotate(64,100,14)",
                                        "SetMatrix", "SetAlpha(99)", "SetBlur(7)"}));
    // A quarter turn about x takes y to z.
    const auto& m = Layer(300)->m_Matrix;
    EXPECT_NEAR(m.m[1][1], 0.0f, 1e-4f);
    EXPECT_NEAR(m.m[1][2], 1.0f, 1e-4f);
    EXPECT_NEAR(m.m[0][0], 1.0f, 1e-4f);
}

TEST(TalkSpriteTilt, IsTheTurnAboutXThenTheTurnAboutYInRowVectors) {
    // A full turn has 512 steps and the table holds sines scaled by 65536. An entry 128 steps
    // further on, a quarter turn, is the cosine of the same angle.
    const float c = static_cast<float>(Base::Math::CSinTable::Get(128 + 43)) / 65536.0f;
    const float s = static_cast<float>(Base::Math::CSinTable::Get(43)) / 65536.0f;
    const float cy = static_cast<float>(Base::Math::CSinTable::Get(128 + 100)) / 65536.0f;
    const float sy = static_cast<float>(Base::Math::CSinTable::Get(100)) / 65536.0f;
    const Platform::Gpu::Matrix tilt = TalkSpriteTilt(43, 100);
    // Row 2 of Rx is (0, c, s); times Ry its x is s * sy, its z s * cy.
    EXPECT_NEAR(tilt.m[1][0], s * sy, 1e-5f);
    EXPECT_NEAR(tilt.m[1][1], c, 1e-5f);
    EXPECT_NEAR(tilt.m[1][2], s * cy, 1e-5f);
    EXPECT_NEAR(tilt.m[0][0], cy, 1e-5f);
    EXPECT_NEAR(tilt.m[0][2], -sy, 1e-5f);
    // Angles wrap at 512.
    EXPECT_EQ(tilt.m[1][0], TalkSpriteTilt(43 + 512, 100 - 512).m[1][0]);
}

TEST_F(TalkPictureCommandsTest, ScriptedMotionsAndTheScriptedAnimationWhileSkipping) {
    Config().SetConfigData(1, 1);
    Config().SetConfigData(7, 0);
    MakeRecording();
    m_Manager->GetCgImageManager()->CreateCgImage(300, true, "sp");
    // The argument 1 after the layer number makes the motion loop. The quoted text reaches the
    // layer unchanged.
    Run("BeginChangeSpriteInfoAnime 300 1 \"x 0 10 0 100\"\nWait 0 0 1\n");
    EXPECT_EQ(Calls(300), (std::vector<std::string>{"LoadMotion2(x 0 10 0 100)", "StartMotion(loop)"}));
    Run("EndChangeSpriteInfoAnime 300\nWait 0 0 1\n");
    const auto* record = m_Manager->GetCgImageManager()->FindGraphicsData(300);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->m_MotionPlaying);

    // While skipping the scripted animation removes its layer at once instead.
    Run("LoadAnime2 0 0 0 300 0 0 0 0 5 0 2 1 \"anime.txt\"\nWait 0 0 1\n");
    EXPECT_EQ(Created(), std::vector<std::string>{"create 2 anime.txt 5,0,0,0,0,0 00000000 0 1"});
    EXPECT_TRUE(Has(Calls(300), "SetBlendMode(2)"));
    m_Manager->SetSkipMode(true);
    // The animation from the run above is still on layer 300. The same command given while
    // skipping creates nothing and takes that layer away, and this is checked without a Cut.
    Run("LoadAnime2 0 0 0 300 0 0 0 0 5 0 2 1 \"anime.txt\"\nWait 0 0 1\n");
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(Layer(300), nullptr);
}

TEST_F(TalkPictureCommandsTest, ScrollsAndTextsTakeTheirArguments) {
    MakeRecording();
    // Scroll speeds are in thousandths, so 2500 gives 2.5 and -500 gives -0.5. The text's colours
    // are packed with full alpha and printed as signed numbers: 0x12 0x34 0x56 is 0xFF123456, or
    // -15584170, and 1 2 3 is 0xFF010203, or -16711165. The closing 1 9 8 appear in the record as
    // 9,1,0,8.
    Run("LoadScrollX 610 0 40 2500 3 0 0 0 0 0 32 5 6 \"sx.bmp\"\n"
        "LoadScrollY 611 70 0 -500 0 \"sy.bmp\"\n"
        "LoadText 0 0 0 612 1 0 0 0x12 0x34 0x56 1 2 3 1 9 8 \"hello\"\n"
        "Wait 0 0 1\n");
    EXPECT_EQ(Created(),
              (std::vector<std::string>{"create 6 sx.bmp 0,0,0,0,0,0 00000000 2.5 0",
                                        "create 7 sy.bmp 0,0,0,0,0,0 00000000 -0.5 0",
                                        "create 14 hello -15584170,-16711165,9,1,0,8 00000000 0 0"}));
    EXPECT_EQ(Calls(610), (std::vector<std::string>{"SetPos(0,40)", "SetAlpha(255)", "ShowNow",
                                                    "SetRotate(32,5,6)", "SetBlendMode(3)"}));
    EXPECT_EQ(PlacedAt(611), std::make_pair(70, 0));
    ASSERT_NE(Layer(612), nullptr);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary::Test
