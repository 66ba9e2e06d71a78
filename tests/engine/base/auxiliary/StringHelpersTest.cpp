// Shift-JIS string helpers.
#include "engine/base/auxiliary/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

TEST(StringHelpers, LeadBytesAreTheTwoShiftJisRanges) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(IsSJISLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
    }
}

TEST(StringHelpers, ConversionsLeaveDoubleByteCharactersAlone) {
    // "ア" is 0x83 0x41: its trail byte is 'A'. "ソ" is 0x83 0x5C: its trail byte is '\'.
    EXPECT_EQ(ToLower("ABC\x83\x41Z"), "abc\x83\x41z");
    EXPECT_EQ(ToUpper("abc\x83\x61z\xB1"), "ABC\x83\x61Z\xB1");
    EXPECT_EQ(BackslashToSlash("a\\\x83\x5C\\b"), "a/\x83\x5C/b");
    EXPECT_EQ(SlashToBackslash("a/b/c"), "a\\b\\c");
    EXPECT_EQ(RemoveCR("a\r\r\nb\r"), "a\nb");
}

TEST(StringHelpers, CollapseBackslashesKeepsANetworkPrefix) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a\\b\\c", "a\\b\\c"},
        {"\\\\host\\share", "\\\\host\\share"},
        {"C:\\\\a\\\\\\b", "C:\\a\\b"},
        {"a\\\\", "a\\"},
        {"\\\\\\x", "\\\\x"},
        {"\x83\x5C\\x", "\x83\x5C\\x"}, // the trail byte is not a backslash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollapseBackslashes(c.in), c.out) << c.in;
    }
}

TEST(StringHelpers, NumbersParseLikeScanf) {
    EXPECT_EQ(StringToInt(""), 0);
    EXPECT_EQ(StringToInt("12abc"), 12);
    EXPECT_EQ(StringToInt("-7"), -7);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_FLOAT_EQ(StringToFloat("2.5x"), 2.5f);
    EXPECT_FLOAT_EQ(StringToFloat(""), 0.0f);
    EXPECT_EQ(IntToString(-42), "-42");
}

TEST(StringHelpers, StringToIntReadsWhatScanfReadsWithinRange) {
    for (const char* text : {" \t\n\v\f\r42", "+17", "-0", "007", "-2147483648", "2147483647", "12 34", "1e5",
                             "0x1F", "-", "+-1", "- 1", " ",
                             "\x82\xA0"
                             "5"}) {
        int expected = 0;
        std::sscanf(text, "%d", &expected);
        EXPECT_EQ(StringToInt(text), expected) << text;
    }
    EXPECT_EQ(StringToInt(std::string_view("9\0"
                                           "1",
                                           3)),
              9);
}

TEST(StringHelpers, StringToIntStopsAtTheEndsOfTheRange) {
    const std::pair<const char*, int32_t> cases[] = {
        {"2147483648", INT32_MAX},
        {"4294967296", INT32_MAX},
        {"99999999999999999999999999", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999999", INT32_MIN},
        {"  +000000000000000000000000012", 12},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StringToInt(text), expected) << text;
    }
}

TEST(StringHelpers, FormatStringDropsOneTrailingLineFeedAndCapsTheLength) {
    EXPECT_EQ(FormatString("%d-%s\n", 3, "x"), "3-x");
    EXPECT_EQ(FormatString("a\n\n"), "a\n");
    EXPECT_EQ(FormatString("%s", std::string(5000, 'z').c_str()).size(), 1024u);
}

TEST(StringHelpers, LocalDateTimeIsInRange) {
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    ASSERT_TRUE(GetLocalDateTime(&year, &month, &day, &hour, &minute, &second));
    EXPECT_GE(year, 2024);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    EXPECT_TRUE(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
