// The talk-script compiler: what the text form writes, its mistakes, and listings that compile back.
#include "tools/talkscript/TalkScript.h"

#include "engine/gamelibrary/talk/ScriptCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace Tools::TalkScript {
namespace {

namespace Talk = QuonGameSDK4th::GameLibrary;

struct Stored {
    uint32_t length = 0;
    std::string bytes;
    bool operator==(const Stored&) const = default;
};

struct Record {
    uint32_t key = 0, aux1 = 0, aux2 = 0, id = 0;
    std::vector<int32_t> ints;
    uint32_t nextKey = 0;
    std::vector<uint32_t> branchKeys;
    std::vector<Stored> strings; // auxText, then the 32 arguments
};

struct Decoded {
    std::string magic;
    uint32_t count = 0;
    std::vector<Record> records;
};

// Reads what a well-formed compiler output holds, independently of the tool's own lister.
Decoded Decode(const std::string& bytes) {
    Decoded decoded;
    size_t at = 0;
    const auto u32 = [&]() {
        EXPECT_LE(at + 4, bytes.size());
        uint32_t value = 0;
        for (int i = 0; i < 4 && at + i < bytes.size(); ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        }
        at += 4;
        return value;
    };
    decoded.magic = bytes.substr(0, 19);
    at = 19;
    decoded.count = u32();
    while (at < bytes.size()) {
        Record& record = decoded.records.emplace_back();
        record.key = u32();
        record.aux1 = u32();
        record.aux2 = u32();
        record.id = u32();
        for (int i = 0; i < 32; ++i) {
            record.ints.push_back(static_cast<int32_t>(u32()));
        }
        record.nextKey = u32();
        for (int i = 0; i < 16; ++i) {
            record.branchKeys.push_back(u32());
        }
        for (int i = 0; i < 33; ++i) {
            Stored& stored = record.strings.emplace_back();
            stored.length = u32();
            stored.bytes = bytes.substr(at, stored.length);
            at += stored.length;
        }
    }
    return decoded;
}

std::string CompileOrFail(const std::string& text) {
    std::string bytes, error;
    EXPECT_TRUE(Compile(text, "scene.txt", &bytes, &error)) << error;
    return bytes;
}

Stored Text(const std::string& text) {
    return {static_cast<uint32_t>(text.size() + 1), text + '\0'};
}

const Stored kEmpty = Text("");

TEST(TalkScript, WritesCommandsByNameAndNumberWithDefaultsKeysAndLinks) {
    const Decoded script = Decode(CompileOrFail("// a scene\n"
                                                "start\n"
                                                "\n"
                                                "ShowMsg \"Alice\" \"Hello.\" 3, -4  // a comment\n"
                                                "61 7 s31=\"last\" i31=0x7fffffff i30=4294967295\n"
                                                "Comment\n"));
    EXPECT_EQ(script.magic, std::string("QUONSDK_ADVSCRIPT2\0", 19));
    EXPECT_EQ(script.count, 4u);
    ASSERT_EQ(script.records.size(), 4u);

    const Record& start = script.records[0];
    EXPECT_EQ(start.key, 1u);
    EXPECT_EQ(start.id, 0u);
    EXPECT_EQ(start.nextKey, 2u);
    EXPECT_EQ(start.ints, std::vector<int32_t>(32, 0));
    EXPECT_EQ(start.strings, std::vector<Stored>(33, kEmpty));

    const Record& message = script.records[1];
    EXPECT_EQ(message.key, 2u);
    EXPECT_EQ(message.id, 5u);
    EXPECT_EQ(message.nextKey, 3u);
    EXPECT_EQ(message.strings[1], Text("Alice"));
    EXPECT_EQ(message.strings[2], Text("Hello."));
    EXPECT_EQ(message.strings[3], kEmpty);
    EXPECT_EQ(message.ints[0], 3);
    EXPECT_EQ(message.ints[1], -4);
    EXPECT_EQ(message.branchKeys, std::vector<uint32_t>(16, 0));

    const Record& numbered = script.records[2];
    EXPECT_EQ(numbered.id, 61u);
    EXPECT_EQ(numbered.ints[0], 7);
    EXPECT_EQ(numbered.ints[30], -1);
    EXPECT_EQ(numbered.ints[31], 0x7fffffff);
    EXPECT_EQ(numbered.strings[32], Text("last"));

    EXPECT_EQ(script.records[3].key, 4u);
    EXPECT_EQ(script.records[3].nextKey, 0u);
}

TEST(TalkScript, LabelsNameTheCommandAfterThemForwardAndBack) {
    const Decoded script = Decode(CompileOrFail("start\n"
                                                "top:\n"
                                                "Wait next=bottom\n"
                                                "RootJunction b0=top b15=bottom b3=77\n"
                                                "ShowMsg end\n"
                                                "bottom: ShowMsg next=top\n"));
    ASSERT_EQ(script.records.size(), 5u);
    EXPECT_EQ(script.records[1].nextKey, 5u);
    EXPECT_EQ(script.records[2].nextKey, 4u);
    EXPECT_EQ(script.records[2].branchKeys[0], 2u);
    EXPECT_EQ(script.records[2].branchKeys[3], 77u);
    EXPECT_EQ(script.records[2].branchKeys[15], 5u);
    EXPECT_EQ(script.records[3].nextKey, 0u);
    EXPECT_EQ(script.records[4].nextKey, 2u);
}

TEST(TalkScript, RawFormsWriteUnusualFields) {
    const Decoded script = Decode(CompileOrFail("Wait key=0 aux1=5 aux2=4294967295 auxText=\"x\"\n"
                                                "Wait key=9 next=12345\n"
                                                "Wait\n"
                                                "Wait key=9 <41 42> <> <41 00 42 00> <0:>\n"
                                                "Wait\n"));
    ASSERT_EQ(script.records.size(), 5u);
    EXPECT_EQ(script.records[0].key, 0u);
    EXPECT_EQ(script.records[0].aux1, 5u);
    EXPECT_EQ(script.records[0].aux2, 0xFFFFFFFFu);
    EXPECT_EQ(script.records[0].strings[0], Text("x"));
    EXPECT_EQ(script.records[0].nextKey, 9u);
    EXPECT_EQ(script.records[1].nextKey, 12345u);
    EXPECT_EQ(script.records[2].key, 10u); // one more than the largest so far
    EXPECT_EQ(script.records[3].key, 9u);
    EXPECT_EQ(script.records[4].key, 11u);

    // A raw string is its bytes as given; with a length, the length as given too.
    const std::string bytes = CompileOrFail("Wait <41 42> <> <41 00 42 00> <0:> <100:43>\n");
    std::string strings = std::string("\x01\0\0\0\0", 5) + std::string("\x02\0\0\0AB", 6) +
                          std::string(4, '\0') + std::string("\x04\0\0\0A\0B\0", 8) + std::string(4, '\0') +
                          std::string("\x64\0\0\0C", 5);
    for (int i = 5; i < 32; ++i) {
        strings += std::string("\x01\0\0\0\0", 5);
    }
    EXPECT_EQ(bytes.substr(19 + 4 + Talk::kScriptRecordFixedSize), strings);
}

TEST(TalkScript, RawFormsChangeTheMagicTheCountAndTheLength) {
    const std::string wait = CompileOrFail("Wait\n");
    const std::string header = std::string("QUONSDK_ADVSCRIPT2\0", 19);
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"magic \"OTHER\"\nWait\n", std::string("OTHER") + std::string(14, '\0') + wait.substr(19)},
        {"magic \"QUONSDK_ADVSCRIPT2X\"\n", std::string("QUONSDK_ADVSCRIPT2X") + std::string(4, '\0')},
        {"magic <41 42>\nWait\n", "AB" + wait.substr(19)},
        {"magic <>\n", std::string(4, '\0')},
        {"count 7\nWait\n", header + std::string("\x07\0\0\0", 4) + wait.substr(23)},
        {"Wait\ncount 0\n", header + std::string(4, '\0') + wait.substr(23)},
        {"cut 21\nWait\n", header.substr(0, 19) + std::string("\x01\0", 2)},
        {"Wait\ncut 0\n", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CompileOrFail(test.text), test.bytes) << test.text;
    }
}

TEST(TalkScript, QuotedTextIsWrittenAsShiftJis) {
    const struct {
        const char* utf8;
        std::string shiftJis;
    } cases[] = {
        {u8"アリス", "\x83\x41\x83\x8A\x83\x58"},
        {u8"表ｱ", "\x95\x5C\xB1"}, // a trail byte that is a backslash, a half-width katakana
        {u8"voice\\a?", "voice\\a?"},
        {u8"say \"\"hi\"\"", "say \"hi\""},
    };
    for (const auto& test : cases) {
        const Decoded script = Decode(CompileOrFail(std::string("Wait \"") + test.utf8 + "\"\n"));
        ASSERT_EQ(script.records.size(), 1u);
        EXPECT_EQ(script.records[0].strings[1], Text(test.shiftJis)) << test.utf8;
    }
}

TEST(TalkScript, MistakesNameTheFileAndTheLineAndWriteNothing) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"start\nFoo 1\n", "scene.txt:2: unknown command Foo"},
        {"Wait \"open\n", "scene.txt:1: a string is not closed"},
        {"\n\nWait <4G>\n", "scene.txt:3: a raw string holds pairs of hexadecimal digits"},
        {"Wait <41\n", "scene.txt:1: a raw string is not closed with '>'"},
        {"Wait\nWait next=nowhere\n", "scene.txt:2: no label nowhere"},
        {"a:\nb:\na:\nWait\n", "scene.txt:3: label a is already at line 1"},
        {"a: Wait\na: Wait\n", "scene.txt:2: label a is already at line 1"},
        {"Wait\nlost:\n", "scene.txt:2: label lost has no command"},
        {"start: Wait\n", "scene.txt:1: a label is a name of letters, digits and '_' (not a keyword): start"},
        {"Wait i32=1\n", "scene.txt:1: unknown field i32="},
        {"Wait next=\n", "scene.txt:1: next= has no value"},
        {"Wait 4294967296\n", "scene.txt:1: not a number in -2147483648..4294967295: 4294967296"},
        {"Wait -2147483649\n", "scene.txt:1: not a number in -2147483648..4294967295: -2147483649"},
        {"Wait key=-1\n", "scene.txt:1: not a number in 0..4294967295: -1"},
        {"Wait 12abc\n", "scene.txt:1: not a number in -2147483648..4294967295: 12abc"},
        {"Wait s0=5\n", "scene.txt:1: a string is written in double quotes or as <hexadecimal bytes>: 5"},
        {"Wait b0=\"x\"\n", "scene.txt:1: a link names a label or a key: x"},
        {"Wait \"\xF0\x9F\x98\x80\"\n", "scene.txt:1: a character Shift-JIS cannot hold, or text that is not "
                                        "UTF-8, in \"\xF0\x9F\x98\x80\""},
        {"Wait \"\xFF\"\n",
         "scene.txt:1: a character Shift-JIS cannot hold, or text that is not UTF-8, in \"\xFF\""},
        {"Wait key=4294967295\nWait\n",
         "scene.txt:2: no key is left after 4294967295; give this command key="},
        {"cut 99999\nWait\n", "scene.txt:1: cut 99999 is past the end of the 400 bytes"},
        {"count 1\ncount 2\n", "scene.txt:2: count is given twice"},
        {"magic \"a\" \"b\"\n", "scene.txt:1: magic takes one value"},
        {"magic \"QUONSDK_ADVSCRIPT2XY\"\n", "scene.txt:1: a magic text holds at most 19 bytes"},
        {"\"text\"\n", "scene.txt:1: a line starts with a command's name or number"},
    };
    for (const auto& test : cases) {
        std::string bytes = "untouched", error;
        EXPECT_FALSE(Compile(test.text, "scene.txt", &bytes, &error)) << test.text;
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(bytes, "untouched");
    }
    std::string text = "Wait";
    for (int i = 0; i < 33; ++i) {
        text += " \"s\" 1";
    }
    std::string bytes, error;
    EXPECT_FALSE(Compile(text, "long.txt", &bytes, &error));
    EXPECT_EQ(error, "long.txt:1: more than 32 strings");
}

// Every form the lister must reproduce: names and numbers, labels and links that are not the next line,
// explicit and duplicate keys, dangling links, carried fields, strings quotes cannot hold, another magic.
const char kEverything[] = "magic \"OTHER\"\n"
                           "start\n"
                           "ShowMsg \"アリス\" \"「はい」\" \"voice\\a001\" 1 -2\n"
                           "loop:\n"
                           "1 i31=5\n"
                           "150 key=0 aux1=1 aux2=2 auxText=\"carried\"\n"
                           "Wait key=2 next=loop\n"
                           "RootJunction 3 b0=loop b1=done b15=4000 next=999\n"
                           "ShowMsg <41 42> <> <41 00 42 00> <0A 00> <FF 00> \"a \"\"quote\"\"\" end\n"
                           "done: Comment key=4294967295\n"
                           "Wait key=7\n";

TEST(TalkScript, ListingsCompileBackToTheSameBytes) {
    for (const std::string& text : {std::string(kEverything), std::string(), std::string("start\n")}) {
        const std::string bytes = CompileOrFail(text);
        std::string listing, error, again;
        ASSERT_TRUE(List(bytes, &listing, &error)) << error;
        ASSERT_TRUE(Compile(listing, "listing", &again, &error)) << error << "\n" << listing;
        EXPECT_EQ(again, bytes) << listing;
    }

    // What reads plainly is listed as it was written.
    const std::string plain = "start\n"
                              "ShowMsgWindow\n"
                              "k3:\n"
                              "ShowMsg \"アリス\" \"やあ\" 7\n"
                              "Wait 1000 0 1 1 b0=k3\n"
                              "PlayBGM \"bgm\\title\" 0 0 0 0 0 0 0 3 end\n"
                              "150 key=20 next=k3\n";
    std::string listing, error;
    ASSERT_TRUE(List(CompileOrFail(plain), &listing, &error)) << error;
    EXPECT_EQ(listing, plain);
}

TEST(TalkScript, ListingRefusesADamagedFile) {
    const std::string bytes = CompileOrFail("start\nWait\n");
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {bytes.substr(0, 22), "too short for a compiled talk script"},
        {bytes.substr(0, bytes.size() - 1), "record 1 of 2 is cut short"},
        {bytes + "x", "1 bytes after the last record"},
        {CompileOrFail("count 3\nWait\n"), "the file ends after 1 of its 3 records"},
    };
    for (const auto& test : cases) {
        std::string listing, error;
        EXPECT_FALSE(List(test.bytes, &listing, &error));
        EXPECT_EQ(error, test.error);
    }
}

TEST(TalkScript, TheProgramCompilesListsAndWritesNothingOnAMistake) {
    CorvelTest::TempFolder folder;
    folder.Write("scene.txt", "start\nShowMsg \"a\" \"b\"\n");
    folder.Write("bad.txt", "start\nShowMsg \"a\" \"b\"\nNoSuchCommand\n");
    const auto run = [](const std::vector<std::string>& arguments, std::string* out, std::string* err) {
        std::ostringstream output, errors;
        const int code = TalkScript::Run(arguments, output, errors);
        *out = output.str();
        *err = errors.str();
        return code;
    };
    const std::string scene = (folder.Host() / "scene.txt").string();
    const std::string compiled = (folder.Host() / "scene.bin").string();
    std::string out, err;
    ASSERT_EQ(run({"compile", scene, compiled}, &out, &err), 0) << err;
    EXPECT_EQ(folder.Read("scene.bin"), CompileOrFail("start\nShowMsg \"a\" \"b\"\n"));
    ASSERT_EQ(run({"list", compiled}, &out, &err), 0) << err;
    EXPECT_EQ(out, "start\nShowMsg \"a\" \"b\"\n");
    ASSERT_EQ(run({"list", compiled, (folder.Host() / "listed.txt").string()}, &out, &err), 0) << err;
    EXPECT_EQ(folder.Read("listed.txt"), "start\nShowMsg \"a\" \"b\"\n");

    const std::string bad = (folder.Host() / "bad.txt").string();
    EXPECT_EQ(run({"compile", bad, (folder.Host() / "bad.bin").string()}, &out, &err), 1);
    EXPECT_EQ(err, "talkscript: " + bad + ":3: unknown command NoSuchCommand\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Host() / "bad.bin"));
    EXPECT_EQ(run({"compile", scene}, &out, &err), 2);
}

} // namespace
} // namespace Tools::TalkScript
