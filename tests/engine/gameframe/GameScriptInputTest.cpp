// Keys, mouse, game keys, random numbers, the sine table, counters and the message box as a script sees them.
#include "engine/gameframe/GameScriptInput.h"

#include "engine/base/math/Random.h"
#include "platform/system/Clock.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"
#include "tests/engine/gameframe/ScriptHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

using Test::ScriptHost;

class GameScriptInputTest : public ::testing::Test {
protected:
    // The seed override, the message box handler and the script's random generator outlive the
    // host, so each is put back for the tests that follow. The override goes first, or the reset
    // could start the generator from the fixed seed again.
    void TearDown() override {
        Platform::System::SetClockSeedOverride(std::nullopt);
        Platform::Window::SetMessageBoxHandler(nullptr);
        ResetScriptRandom();
    }
    // The scene runs up to its first Suspend within Start, so its output can be read as soon as
    // this returns true.
    bool Start(const std::string& text) {
        m_Folder.Write("a.nut", text);
        return m_Host.Start(m_Folder.Windows("a.nut"));
    }

    CorvelTest::TempFolder m_Folder;
    // Declared before the host, which keeps a pointer to it: members are destroyed in reverse
    // order, so the pool outlives the host.
    GameBase::CTexturePool m_Pool;
    ScriptHost m_Host{&m_Pool};
};

TEST(GameScriptKeyNames, NamesMatchExactlyAndUnknownNamesReadNeutral) {
    // Upper and lower case and a trailing space count, and a game key name is no key name.
    // Whatever does not match gives 0.
    const std::pair<const char*, int> keys[] = {
        {"VK_LBUTTON", 0x01}, {"VK_RETURN", 0x0D}, {"VK_KANJI", 0x19},   {"VK_NONCONVERT", 0x1D},
        {"VK_0", '0'},        {"VK_Z", 'Z'},       {"VK_NUMPAD9", 0x69}, {"VK_DIVIDE", 0x6F},
        {"VK_F24", 0x87},     {"VK_SCROLL", 0x91}, {"VK_OEM_102", 0xE2}, {"VK_OEM_CLEAR", 0xFE},
        {"vk_return", 0},     {"VK_RETURN ", 0},   {"GK_OK", 0},         {"", 0},
    };
    for (const auto& [name, code] : keys) {
        EXPECT_EQ(GetScriptKeyCode(name), code) << name;
    }
    // The neutral value 0 is also the number of GK_OK, so an unknown game key name acts as OK.
    const std::pair<const char*, int> gameKeys[] = {
        {"GK_OK", 0},       {"GK_NO", 1},     {"GK_SKIP", 4}, {"GK_PAGEUP", 2},
        {"GK_PAGEDOWN", 3}, {"GK_CANCEL", 0}, {"VK_A", 0},
    };
    for (const auto& [name, key] : gameKeys) {
        EXPECT_EQ(GetScriptGameKey(name), key) << name;
    }
}

TEST_F(GameScriptInputTest, KeysAndGameKeysAnswerByMode) {
    ASSERT_TRUE(Start(
        "function scene() { while (true) {"
        " Out(\"down\", IsPushKey(\"VK_RETURN\", 0)); Out(\"push\", IsPushKey(\"VK_RETURN\", 1));"
        " Out(\"up\", IsPushKey(\"VK_RETURN\", 2)); Out(\"lower\", IsPushKey(\"vk_return\", 0));"
        " Out(\"mode\", IsPushKey(\"VK_RETURN\", 3)); Out(\"gk\", IsPushGameKey(\"GK_OK\", 1));"
        " Out(\"unknown\", IsPushGameKey(\"GK_WHATEVER\", 0)); Out(\"no\", IsPushGameKey(\"GK_NO\", 0));"
        " Suspend(); } }"));
    // Left in place for three frames, which makes it a held key: mode 1 answers in the first frame
    // only, mode 0 in all three.
    m_Host.m_Keyboard.m_Next = {0x0D};
    std::string pushes;
    for (int frame = 0; frame < 3; ++frame) {
        m_Host.Frame();
        pushes += m_Host.Out("push") + m_Host.Out("gk") + ",";
    }
    EXPECT_EQ(pushes, "truetrue,falsefalse,falsefalse,");
    EXPECT_EQ(m_Host.Out("down"), "true");
    EXPECT_EQ(m_Host.Out("lower"), "false");
    EXPECT_EQ(m_Host.Out("mode"), "false");
    // GK_WHATEVER reads as game key 0, which is OK, and the key for OK is being held.
    EXPECT_EQ(m_Host.Out("unknown"), "true");
    EXPECT_EQ(m_Host.Out("no"), "false");
    // Mode 2 answers in the frame in which the key is first missing.
    m_Host.m_Keyboard.m_Next.clear();
    m_Host.Frame();
    EXPECT_EQ(m_Host.Out("up"), "true");
    EXPECT_EQ(m_Host.Out("down"), "false");
}

TEST_F(GameScriptInputTest, TheMouseGuardHidesButtonsAndPosition) {
    ASSERT_TRUE(
        Start("function scene() { while (true) { Out(\"x\", GetMousePosX()); Out(\"y\", GetMousePosY());"
              " Out(\"l\", IsPushLButton(0)); Out(\"r\", IsPushRButton(1)); Out(\"m\", IsPushMButton(0));"
              " Out(\"g\", IsGuardMouse()); if (IsPushMButton(0) && !IsGuardMouse()) SetGuardMouse(3);"
              " Suspend(); } }"));
    m_Host.m_Mouse.SetPos(12, 34);
    m_Host.m_Mouse.m_Next[0] = m_Host.m_Mouse.m_Next[1] = true;
    m_Host.Frame();
    EXPECT_EQ(m_Host.Out("x") + "," + m_Host.Out("y") + m_Host.Out("l") + m_Host.Out("r") + m_Host.Out("g"),
              "12,34truetruefalse");
    m_Host.m_Mouse.m_Next[2] = true;
    // The script writes its output before it sets the guard, so the guard shows from the next
    // frame on.
    m_Host.Frame(); // sees the middle button and guards
    std::string seen;
    for (int frame = 0; frame < 5; ++frame) {
        m_Host.Frame();
        seen += m_Host.Out("g") + m_Host.Out("x") + m_Host.Out("l") + ",";
    }
    // The guard of 3 covers three frames, with position 0 and no buttons. In the fourth the real
    // values return, and as the middle button is still held the script guards again, which hides
    // the fifth.
    EXPECT_EQ(seen, "true0false,true0false,true0false,false12true,true0false,");
}

TEST_F(GameScriptInputTest, RandomNumbersFollowTheFixedSeed) {
    // Set before the reset, so that the generator starts from this seed.
    Platform::System::SetClockSeedOverride(1234u);
    ResetScriptRandom();
    ASSERT_TRUE(Start("function scene() { Out(\"zero\", GetRandom(0)); Out(\"one\", GetRandom(1));"
                      " Out(\"a\", GetRandom(1000)); Out(\"b\", GetRandom(-1)); }"));
    Base::Math::CRandom expected;
    expected.SetSeed(1234u);
    // Keeps the second generator in step with the script's GetRandom(1). No call stands for
    // GetRandom(0): if that took a number from the sequence, a and b would no longer match.
    const uint32_t one = expected.GetRand(1);
    EXPECT_EQ(one, 0u);
    EXPECT_EQ(m_Host.Out("zero"), "0");
    EXPECT_EQ(m_Host.Out("one"), "0");
    EXPECT_EQ(m_Host.Out("a"), std::to_string(expected.GetRand(1000)));
    // A limit of -1 gives the whole number without reducing it, read as a signed int, so it may be
    // negative.
    EXPECT_EQ(m_Host.Out("b"), std::to_string(static_cast<int>(expected.GenRand())));
}

TEST_F(GameScriptInputTest, SinesAndCosinesReadTheTableWithWrapping) {
    ASSERT_TRUE(Start("function scene() { Out(\"s128\", GetSin(128)); Out(\"c0\", GetCos(0));"
                      " Out(\"s640\", GetSin(640)); Out(\"sm384\", GetSin(-384)); Out(\"s256\", GetSin(256));"
                      " Out(\"c256\", GetCos(256)); Out(\"float\", GetSin(128.0)); }"));
    // A full circle is 512 units, so 128 is a quarter. 640 - 512 and -384 + 512 both come to 128
    // and give the same sine.
    EXPECT_EQ(m_Host.Out("s128"), "f1.000000");
    EXPECT_EQ(m_Host.Out("c0"), "f1.000000");
    EXPECT_EQ(m_Host.Out("s640"), "f1.000000");
    EXPECT_EQ(m_Host.Out("sm384"), "f1.000000");
    EXPECT_EQ(m_Host.Out("s256"), "f0.000000");
    EXPECT_EQ(m_Host.Out("c256"), "f-1.000000");
    // A float argument is not converted to an integer: 128.0 gives 0 where 128 gives 1.
    EXPECT_EQ(m_Host.Out("float"), "f0.000000");
}

TEST_F(GameScriptInputTest, CountersTurnValueCountsIntoStepsForEveryKindAndSign) {
    struct Case {
        // With 11 values, step 5 is halfway and gives 50, and step 20 stays at the end value. The
        // sign of either number is dropped, so -11 with 5 and 11 with -5 also give 50. Counts of 1
        // and 0 give the end value at step 1.
        int kind, steps, step;
        std::string value;
    };
    // 11 values cover 0..100 in 10 steps; counts of 1, 0 and -1 pass unchanged.
    const Case cases[] = {
        {0, 11, 5, "50"}, {0, 11, 10, "100"}, {0, 11, 20, "100"}, {0, -11, 5, "50"},  {0, 1, 1, "100"},
        {0, 0, 1, "100"}, {1, 11, 0, "0"},    {1, 11, 10, "100"}, {2, 11, 10, "100"}, {3, 11, 10, "100"},
        {3, -11, 0, "0"}, {0, 11, -5, "50"},  {0, 2, 1, "100"},
    };
    // run is a global function so that the loop below can call it for each case. It creates
    // counter 3 anew each time, so no case starts from the one before.
    ASSERT_TRUE(Start(
        "function run(kind, steps, step) { CreateCounter(3, kind); SetCounter(3, 0, 100, steps);"
        " Out(\"v\", GetCounterValue(3, step)); }"
        "function scene() { Out(\"bad\", CreateCounter(3, 4)); Out(\"none\", GetCounterValue(8, 1)); }"));
    EXPECT_EQ(m_Host.Out("bad"), "false");
    EXPECT_EQ(m_Host.Out("none"), "0");
    HSQUIRRELVM v = m_Host.m_Script.GetSquirrel().GetVM();
    for (const Case& c : cases) {
        // sq_get takes the name off the stack and puts the function in its place, above the root
        // table.
        sq_pushroottable(v);
        sq_pushstring(v, "run", -1);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
        // The second root table is the function's this, which Squirrel counts as a parameter: with
        // the three integers that makes the 4 passed to sq_call.
        sq_pushroottable(v);
        sq_pushinteger(v, c.kind);
        sq_pushinteger(v, c.steps);
        sq_pushinteger(v, c.step);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 4, SQFalse, SQTrue)));
        // The call removes its parameters but leaves the function, and no return value was asked
        // for. Popping the function and the first root table keeps the stack level from case to
        // case.
        sq_pop(v, 2);
        EXPECT_EQ(m_Host.Out("v"), c.value) << c.kind << " " << c.steps << " " << c.step;
    }
    // A kind outside 0..3 leaves the counter of that id in place; a release removes it.
    m_Folder.Write(
        "b.nut",
        "CreateCounter(3, 0); SetCounter(3, 0, 10, 11); CreateCounter(3, 9);"
        " Out(\"kept\", GetCounterValue(3, 4)); ReleaseCounter(3); Out(\"gone\", GetCounterValue(3, 4));");
    // Runs in the same machine as the scene, and its top-level statements execute during the load.
    // Counter 3 goes from 0 to 10 in 11 values, so step 4 gives 4 even after the refused kind 9.
    ASSERT_TRUE(m_Host.m_Script.GetSquirrel().LoadScript(m_Folder.Windows("b.nut")));
    EXPECT_EQ(m_Host.Out("kept"), "4");
    EXPECT_EQ(m_Host.Out("gone"), "0");
}

TEST_F(GameScriptInputTest, TheMessageBoxAsksWithTheButtonsAndIcon) {
    std::vector<std::string> asked;
    int answer = Platform::Window::IDYES;
    // The handler refers to locals of this test and must not be called once they are gone;
    // TearDown removes it.
    Platform::Window::SetMessageBoxHandler(
        [&](const std::string& text, const std::string& caption, uint32_t type) {
            asked.push_back(caption + ":" + text + ":" + std::to_string(type));
            return answer;
        });
    ASSERT_TRUE(Start(
        "function scene() { Out(\"ok\", MessageBox(\"\x95\x5C\x5C\", \"c\", 0, 1));"
        " Out(\"yes\", MessageBox(\"t\", \"c\", 1, 2)); Suspend();"
        " Out(\"no\", MessageBox(\"t\", \"c\", 1, 7)); Out(\"other\", MessageBox(\"t\", \"c\", 2, 0)); }"));
    // Changed while the scene is suspended, so the yes/no box in its second half gets the other
    // answer.
    answer = Platform::Window::IDNO;
    m_Host.Frame();
    EXPECT_EQ(m_Host.Out("ok"), "true");
    EXPECT_EQ(m_Host.Out("yes"), "true");
    EXPECT_EQ(m_Host.Out("no"), "false");
    // Kind 2 is no known set of buttons: the script gets false and no box is asked for, which is
    // why the list below has three entries for four calls. Its types are 64 for OK with the
    // information icon, 20 for yes/no (4) with the error icon (16), and 4 for yes/no with no icon.
    EXPECT_EQ(m_Host.Out("other"), "false");
    // The literal's doubled backslash is the trail byte of one character, read byte by byte.
    EXPECT_EQ(asked, (std::vector<std::string>{"c:\x95\x5C:64", "c:t:20", "c:t:4"}));
}

} // namespace
} // namespace QuonGameSDK4th::GameFrameWithScript
