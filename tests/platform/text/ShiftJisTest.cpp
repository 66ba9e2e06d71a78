// Shift-JIS to and from UTF-8.
#include "platform/text/ShiftJis.h"

#include <gtest/gtest.h>

namespace Platform::Text {
namespace {

struct Pair {
    const char* sjis;
    const char* utf8;
};

TEST(ShiftJis, RoundTripsTextOfEveryKind) {
    const Pair pairs[] = {
        {"abc\\~", "abc\\~"},
        {"\x82\xA0\x82\xA2", u8"あい"}, // hiragana
        {"\x83\x5C\x95\x5C", u8"ソ表"}, // trail byte 0x5C, the backslash
        {"\x81\x40", u8"　"},           // full-width blank
        {"\xB1\xB2", u8"ｱｲ"},           // half-width katakana
        {"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", u8"ＭＳ ゴシック"},
        {"\x87\x40", u8"①"}, // a vendor extension of code page 932
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(ShiftJisToUtf8(pair.sjis), pair.utf8) << pair.utf8;
        EXPECT_EQ(Utf8ToShiftJis(pair.utf8), pair.sjis) << pair.utf8;
    }
}

TEST(ShiftJis, ReplacesWhatCannotBeConverted) {
    EXPECT_EQ(Utf8ToShiftJis(u8"a😀b"), "a?b"); // no such character in code page 932
    EXPECT_EQ(Utf8ToShiftJis("a\xE3\x81"
                             "b"),
              "a?b");                                          // a cut UTF-8 sequence
    EXPECT_EQ(ShiftJisToUtf8("a\x82"), u8"a\uFFFD");           // a lead byte without its trail
    EXPECT_EQ(ShiftJisToUtf8("\x82\xA0x\xA0"), u8"あx\uFFFD"); // 0xA0 is no character in 932
}

TEST(ShiftJis, AsciiTextIsConvertedAsByTheConverter) {
    // Plain ASCII takes a road of its own both ways; a double-byte character sends the same bytes through the
    // converter.
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) {
        ascii.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(ShiftJisToUtf8(ascii), ascii);
    EXPECT_EQ(ShiftJisToUtf8(ascii + "\x82\xA0"), ascii + u8"あ");
    EXPECT_EQ(ShiftJisToUtf8("\x82\xA0" + ascii), u8"あ" + ascii);
    EXPECT_EQ(ShiftJisToUtf8(""), "");
    EXPECT_EQ(Utf8ToShiftJis(ascii), ascii);
    EXPECT_EQ(Utf8ToShiftJis(ascii + u8"あ"), ascii + "\x82\xA0");
    EXPECT_EQ(Utf8ToShiftJis(u8"あ" + ascii), "\x82\xA0" + ascii);
    EXPECT_EQ(Utf8ToShiftJis(""), "");
}

TEST(ShiftJis, LongTextCrossesTheBufferWhole) {
    std::string sjis, utf8;
    for (int i = 0; i < 1000; ++i) {
        sjis += "a\x82\xA0";
        utf8 += u8"aあ";
    }
    EXPECT_EQ(ShiftJisToUtf8(sjis), utf8);
    EXPECT_EQ(Utf8ToShiftJis(utf8), sjis);
}

TEST(ShiftJis, CutsOnlyBetweenWholeCharacters) {
    struct Cut {
        const char* text;
        size_t maxBytes;
        const char* expected;
    };
    const Cut cuts[] = {
        {"abcd", 3, "abc"},
        {"ab\x82\xA0", 3, "ab"},         // the double-byte character would be split
        {"ab\x82\xA0", 4, "ab\x82\xA0"}, // it fits whole
        {"\x83\x5C\x5C", 1, ""},         // a trail byte 0x5C is no character of its own
        {"ab", 10, "ab"},
        {"a\x82", 2, "a\x82"}, // a lead byte cut off at the end stays one byte
    };
    for (const Cut& cut : cuts) {
        EXPECT_EQ(CutToWholeCharacters(cut.text, cut.maxBytes), cut.expected)
            << cut.text << " " << cut.maxBytes;
    }
}

} // namespace
} // namespace Platform::Text
