// The key and value table on files the tests write.
#include "game/app/ScriptData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace CorvelTest {
namespace {

// Writes a small table to a temporary folder, loads it with CScriptData and checks what each key
// answers as text and as a number. The texts are raw bytes with CRLF line ends, so separators,
// comments, lines without a value and double-byte keys reach the loader exactly as given. Load
// reuses one file name and one CScriptData per test, so a second Load in the same test meets the
// data of the first.
class ScriptDataTest : public testing::Test {
protected:
    bool Load(const std::string& text) {
        m_Folder.Write("table.ini", text);
        return m_Data.Load(m_Folder.Windows("table.ini"));
    }

    TempFolder m_Folder;
    CScriptData m_Data;
};

TEST_F(ScriptDataTest, KeysAnswerTheirFirstValueAsTextOrNumber) {
    ASSERT_TRUE(Load("// layout\r\n"
                     "Left,12px\r\n"
                     "Left 99\r\n"
                     "\r\n"
                     "Word\tabc\r\n"
                     "Negative -7 8 9\r\n"
                     "Lone\r\n"
                     "   // only a comment\r\n"
                     "Spaced   30 // thirty\r\n"
                     "Wide 4294967297\r\n"
                     "Huge 99999999999999999999\r\n"
                     "Low -4294967297\r\n"));
    EXPECT_EQ(m_Data.GetString("Left"), "12px");
    struct Case {
        const char* key;
        const char* text;
        int number;
    };
    // A number is read from the front of the value: "12px" gives 12, "abc" gives 0. Only the first
    // value of a line counts, so "-7 8 9" is "-7", and 8 is no key. Keys are case-sensitive.
    for (const Case& c :
         {Case{"Left", "12px", 12}, Case{"Word", "abc", 0}, Case{"Negative", "-7", -7}, Case{"Lone", "", 0},
          Case{"Spaced", "30", 30}, Case{"left", "", 0}, Case{"Missing", "", 0}, Case{"8", "", 0},
          // Beyond 32 bits: the nearest end of the range.
          Case{"Wide", "4294967297", 2147483647}, Case{"Huge", "99999999999999999999", 2147483647},
          Case{"Low", "-4294967297", -2147483647 - 1}}) {
        // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1 instead of the expected
        // 2147483647.
        EXPECT_EQ(m_Data.GetString(c.key), c.text) << c.key;
        EXPECT_EQ(m_Data.GetInt(c.key), c.number) << c.key;
    }
}

TEST_F(ScriptDataTest, ShiftJISKeysWhoseSecondByteIsABackslashStayWhole) {
    // "表" and "ソ" end in 0x5C.
    ASSERT_TRUE(Load("\x95\x5C\x83\x5C 1\r\n\x95\x5C 2\r\n"));
    EXPECT_EQ(m_Data.GetInt("\x95\x5C\x83\x5C"), 1);
    EXPECT_EQ(m_Data.GetInt("\x95\x5C"), 2);
    // The lead byte alone must find nothing, which it would if 0x5C ended a key.
    EXPECT_EQ(m_Data.GetString("\x95"), "");
}

TEST_F(ScriptDataTest, ASecondLoadReplacesTheFirstAndAMissingFileLeavesNothing) {
    ASSERT_TRUE(Load("A 1\r\nB 2\r\n"));
    ASSERT_TRUE(Load("B 3\r\n"));
    // A is gone, not merged with the new table.
    EXPECT_EQ(m_Data.GetInt("A"), 0);
    EXPECT_EQ(m_Data.GetInt("B"), 3);
    EXPECT_FALSE(m_Data.Load(m_Folder.Windows("missing.ini")));
    EXPECT_EQ(m_Data.GetString("B"), "");
}

} // namespace
} // namespace CorvelTest
