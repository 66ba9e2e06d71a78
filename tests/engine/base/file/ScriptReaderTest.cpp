// The line and field syntax of the text data files.
#include "engine/base/file/ScriptReader.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace QuonGameSDK4th::Base::File {
namespace {

// Every line ReadLine hands out, each as its n fields.
std::vector<std::vector<std::string>> ReadAll(const std::string& text, int n) {
    CScriptReader reader;
    EXPECT_TRUE(reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size())));
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields(n);
    while (reader.ReadLine(fields.data(), n)) {
        lines.push_back(fields);
    }
    EXPECT_EQ(reader.GetLineCount(), static_cast<int32_t>(lines.size()));
    EXPECT_TRUE(reader.IsEnd());
    return lines;
}

using Lines = std::vector<std::vector<std::string>>;

TEST(ScriptReader, SplitsLinesIntoFields) {
    struct Case {
        std::string text;
        int n;
        Lines lines;
    };
    const Case cases[] = {
        {"k,1\n\n//x\nv", 3, {{"k", "1", ""}, {"v", "", ""}}},
        {"key  1 // note\n", 3, {{"key", "1", ""}}},
        {"  a\n\ta\n", 2, {{"a", ""}, {"", "a"}}},
        {"a, b\na,,b\na,\n", 3, {{"a", "", "b"}, {"a", "", "b"}, {"a", "", ""}}},
        {"a,b\n", 1, {{"a"}}},
        {"x /\n", 2, {{"x", "/"}}},
        {"a\r\nb // c", 1, {{"a"}, {"b"}}}, // the last line is cleaned too
        {"v=http://x\n", 1, {{"v=http:"}}},
        {"\x83\x5C,\x95\x5C \x82\x20x\n",
         3,
         {{"\x83\x5C", "\x95\x5C", "\x82\x20x"}}}, // trail bytes never separate
        {"a\x82", 1, {{"a\x82\n"}}},               // a lead byte at the end takes the added line break
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.text, c.n), c.lines) << c.text;
    }
}

TEST(ScriptReader, RawLinesKeepCommentsBlanksAndEmptyLines) {
    const std::string text = "a  b // c\r\n\nlast";
    CScriptReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size())));
    std::string line;
    std::vector<std::string> lines;
    while (reader.ReadRawLine(&line)) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a  b // c", "", "last"}));

    reader.Rewind();
    std::string field;
    ASSERT_TRUE(reader.ReadLine(&field, 1));
    EXPECT_EQ(field, "a");
}

TEST(ScriptReader, AFailedLoadKeepsWhatWasLoaded) {
    CorvelTest::TempFolder folder;
    folder.Write("Cfg/List.ini", "one\ntwo\n");
    CScriptReader reader;
    std::string field = "x";
    EXPECT_FALSE(reader.ReadLine(&field, 1));
    EXPECT_EQ(field, "");
    EXPECT_TRUE(reader.IsEnd());

    ASSERT_TRUE(reader.Load(folder.Windows("cfg\\list.INI")));
    ASSERT_TRUE(reader.ReadLine(&field, 1));
    EXPECT_FALSE(reader.Load(folder.Windows("cfg\\missing.ini")));
    ASSERT_TRUE(reader.ReadLine(&field, 1));
    EXPECT_EQ(field, "two");
}

TEST(ScriptReader, FilesTooBigToTakeWholeFailTheLoad) {
    CorvelTest::TempFolder folder;
    for (const uintmax_t size : {(uintmax_t{1} << 30) + 1, uintmax_t{0xFFFFFFFF}, uintmax_t{5} << 30}) {
        folder.Write("huge.txt", "");
        std::filesystem::resize_file(folder.Host() / "huge.txt", size); // sparse: nothing is written
        CScriptReader reader;
        EXPECT_FALSE(reader.Load(folder.Windows("huge.txt"))) << size;
        EXPECT_TRUE(reader.IsEnd());
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::File
