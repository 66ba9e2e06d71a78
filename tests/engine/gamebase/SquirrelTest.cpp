// The Squirrel holder: the preprocessor's scan on folders and paks, include-once, failing includes, loading,
// typed arguments, binding and the trampoline's errors.
#include "engine/gamebase/Squirrel.h"

#include "engine/base/file/PakBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace QuonGameSDK4th::GameBase {
namespace {

// Writes small scripts into a temporary folder and runs them through a CSquirrel, either through
// the preprocessor alone or through LoadScript with a Probe that stores what the bound functions
// read. The fixture does not open the machine: Expand works without one, while the tests that bind
// or load call Open first. Binding must come after Open, since without a machine it has no effect,
// and Close drops the bindings again.
class SquirrelTest : public ::testing::Test {
protected:
    // Writes the files below the folder and preprocesses the first name.
    bool Expand(const std::map<std::string, std::string>& files, const std::string& entry, std::string* out) {
        for (const auto& [name, bytes] : files) {
            m_Folder.Write(name, bytes);
        }
        // This list is what makes an include happen once, so each run starts with a new one.
        std::vector<std::string> included;
        out->clear();
        return m_Squirrel.Preprocess(m_Folder.Windows(entry), included, *out);
    }
    std::string ExpandText(const std::string& text) {
        std::string out;
        EXPECT_TRUE(Expand({{"one.nut", text}}, "one.nut", &out));
        return out;
    }

    CorvelTest::TempFolder m_Folder;
    CSquirrel m_Squirrel;
};

TEST_F(SquirrelTest, ScanDropsCommentsAndHashesWithoutKnowingStrings) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a=1;// note\nb=2;\n", "a=1;b=2;\n"},
        {"x/* one\n two */y", "xy"},
        {"a/*/b", "ab"},
        {"a/* open to the end", "a"},
        {"a/b", "a/b"},
        {"s=\"http://x\";\nt=1;", "s=\"http:t=1;"},
        {"s=\"#p\";", "s=\"p\";"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"x#include", "xinclude"},
        // Trail bytes '\' and '/' stay inside their characters: no escape, no comment.
        {"\"\x95\x5C\" \x83\x2F/x //\x82\xA0\n;", "\"\x95\x5C\" \x83\x2F/x ;"},
        // ...and a lead byte at the end of a line comment takes the line feed along.
        {"a;//\x82\nb;\nc;", "a;c;"},
        // A lead byte inside a comment takes its trail byte, here a '*'.
        {"a/*\x81*/b*/c", "ac"},
        {"\x82", "\x82"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandText(c.in), c.out) << c.in;
    }
}

TEST_F(SquirrelTest, IncludesExpandOnceThroughSelfAndCircularIncludes) {
    std::string out;
    // main.nut includes itself first, which yields nothing but eats the M. Then a.nut gives "A;"
    // and pulls in b.nut from its own folder, not main's, for "B;"; the includes inside b.nut name
    // files already taken. Back in main the x is eaten, "M2;" follows, and the last include adds
    // nothing.
    ASSERT_TRUE(
        Expand({{"main.nut", "#include \"main.nut\"M1;#include \"lib\\a.nut\"xM2;#include \"lib\\b.nut\"\n"},
                {"lib/a.nut", "A;#include <b.nut>\n"},
                {"lib/b.nut", "B;#include \"a.nut\"\n#include \"..\\main.nut\"\n"}},
               "main.nut", &out));
    // The byte after each closing character goes with the directive, even when it is not a line feed.
    EXPECT_EQ(out, "1;A;B;M2;");
}

TEST_F(SquirrelTest, AbsoluteIncludesDoubledBackslashesAndOtherCasesResolveToOnePath) {
    m_Folder.Write("abs/x.nut", "X;#include \"..\\MAIN.nut\"\n");
    std::string out;
    const std::string absolute = m_Folder.Windows("abs\\x.nut");
    // Only the first, absolute include yields "X;". The other two lead to the same file through
    // doubled backslashes and upper case, and "..\MAIN.nut" inside it leads back to main.nut, so
    // they expand to nothing.
    ASSERT_TRUE(Expand({{"main.nut", "#include \"" + absolute +
                                         "\"\n#include \"abs\\\\x.nut\"\n#include \"ABS\\X.NUT\"\nend"}},
                       "main.nut", &out));
    EXPECT_EQ(out, "X;end");
}

TEST_F(SquirrelTest, MissingAndMalformedIncludesFailTheWholeText) {
    // A text and a word its log line must hold. An include is malformed when no quote or bracket
    // opens the name, or the text ends before the closing one.
    const std::pair<std::string, std::string> cases[] = {
        {"a;#include \"none.nut\"\n", "none.nut"},
        {"a;#include none.nut\n", "malformed"},
        {"a;#include \"none.nut", "malformed"},
        {"a;#include <x", "malformed"},
    };
    for (const auto& [text, logged] : cases) {
        CorvelTest::LogCapture log;
        std::string out;
        EXPECT_FALSE(Expand({{"main.nut", text}}, "main.nut", &out)) << text;
        bool found = false;
        for (const std::string& line : log.Lines()) {
            // One line must hold both the word and main.nut, so that the message also names the
            // file with the bad include.
            found = found ||
                    (line.find(logged) != std::string::npos && line.find("main.nut") != std::string::npos);
        }
        EXPECT_TRUE(found) << text;
    }
    std::string out;
    EXPECT_FALSE(Expand({}, "absent.nut", &out));
}

TEST_F(SquirrelTest, IncludesAreReadFromAPak) {
    std::string pak;
    // The pak stands in for a folder: scr.pak is reached through the path scr\main.nut. The
    // include with a forward slash must find the entry already taken, so the list ends with two
    // names, main.nut itself among them.
    ASSERT_TRUE(Base::File::BuildDirectoryPak({{"main.nut", "#include \"sub\\lib.nut\"\nM;"},
                                               {"sub\\lib.nut", "L;// c\n#include \"../main.nut\"\n"}},
                                              &pak));
    m_Folder.Write("scr.pak", pak);
    std::vector<std::string> included;
    std::string out;
    ASSERT_TRUE(m_Squirrel.Preprocess(m_Folder.Windows("scr\\main.nut"), included, out));
    EXPECT_EQ(out, "L;M;");
    EXPECT_EQ(included.size(), 2u);
}

// Records what the script passes; bound to the holder as member functions.
struct Probe {
    // Adds one value to each list per call, whatever the script passed, so entry n of the lists
    // belongs to call n.
    int Ints(CSquirrel* sq) {
        ints.push_back(sq->GetInt(0));
        floats.push_back(sq->GetFloat(1));
        bools.push_back(sq->GetBool(2));
        strings.push_back(sq->GetString(3));
        return 0;
    }
    int Answer(CSquirrel* sq) {
        sq->PushInt(answer);
        // In Squirrel a native function returns 1 when the value on top of the stack is its
        // result, and 0 when it has none.
        return 1;
    }
    int Other(CSquirrel* sq) {
        sq->PushString("other");
        return 1;
    }
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    int answer = 42;
};

TEST_F(SquirrelTest, ArgumentsAreReadByTypeWithoutConversion) {
    ASSERT_TRUE(m_Squirrel.Open());
    Probe probe;
    m_Squirrel.RegisterMemberFunc<Probe>("Take", &Probe::Ints, &probe);
    // The second call gives the wrong type in each place: 2.5 is not cut to 2, the integer 2 is
    // not widened to 2.0, 1 is not true and 3 is not turned into text. Wrong, absent and null
    // arguments alike read as 0, 0.0, false and "".
    m_Folder.Write(
        "a.nut", "Take(7, 2.5, true, \"s\");\nTake(2.5, 2, 1, 3);\nTake();\nTake(null, null, false, null);");
    ASSERT_TRUE(m_Squirrel.LoadScript(m_Folder.Windows("a.nut")));
    EXPECT_EQ(probe.ints, (std::vector<int>{7, 0, 0, 0}));
    EXPECT_EQ(probe.floats, (std::vector<float>{2.5f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(probe.bools, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(probe.strings, (std::vector<std::string>{"s", "", "", ""}));
}

TEST_F(SquirrelTest, BindingNeedsAMachineAndALaterBindingReplacesTheName) {
    Probe probe;
    // Before Open there is no machine: binding adds nothing, reading gives 0 and pushing is passed
    // over.
    m_Squirrel.RegisterMemberFunc<Probe>("Answer", &Probe::Answer, &probe);
    EXPECT_EQ(m_Squirrel.GetFuncObjCount(), 0u);
    EXPECT_EQ(m_Squirrel.GetInt(0), 0);
    m_Squirrel.PushInt(1);

    ASSERT_TRUE(m_Squirrel.Open());
    m_Squirrel.RegisterMemberFunc<Probe>("Answer", &Probe::Answer, &probe);
    m_Squirrel.RegisterMemberFunc<Probe>("Answer", &Probe::Other, &probe);
    m_Squirrel.RegisterMemberFunc<Probe>("Take", &Probe::Ints, &probe);
    // Three, though only two names are bound: the object of the replaced Answer is kept until
    // Close.
    EXPECT_EQ(m_Squirrel.GetFuncObjCount(), 3u);
    m_Folder.Write("a.nut", "Take(0, 0.0, false, Answer());");
    ASSERT_TRUE(m_Squirrel.LoadScript(m_Folder.Windows("a.nut")));
    EXPECT_EQ(probe.strings, (std::vector<std::string>{"other"}));
    m_Squirrel.Close();
    EXPECT_EQ(m_Squirrel.GetFuncObjCount(), 0u);
    EXPECT_FALSE(m_Squirrel.LoadScript(m_Folder.Windows("a.nut")));
}

TEST_F(SquirrelTest, TheTrampolineRejectsABadFreeVariable) {
    ASSERT_TRUE(m_Squirrel.Open());
    Probe probe;
    m_Squirrel.RegisterMemberFunc<Probe>("Take", &Probe::Ints, &probe);
    HSQUIRRELVM v = m_Squirrel.GetVM();
    auto bind = [&](const char* name, bool userPointer) {
        // Builds by hand what RegisterMemberFunc would not: the trampoline with a number or a null
        // pointer as its free variable.
        sq_pushroottable(v);
        sq_pushstring(v, name, -1);
        if (userPointer) {
            sq_pushuserpointer(v, nullptr);
        } else {
            sq_pushinteger(v, 5);
        }
        // Takes the one free variable off the stack and leaves the closure there, above the name
        // and the root table.
        sq_newclosure(v, SqMemberFuncTrampoline, 1);
        // The table is at -3, below name and closure; both are popped, and the pop after it
        // removes the table, so the stack ends as it began.
        sq_newslot(v, -3, SQFalse);
        sq_pop(v, 1);
    };
    bind("NotPointer", false);
    bind("NullPointer", true);
    // The script catches the errors itself, so LoadScript succeeds, and hands their texts to Take
    // as the fourth argument, the one Probe stores as a string.
    m_Folder.Write("a.nut", "local e1 = \"\", e2 = \"\";"
                            "try { NotPointer(); } catch (e) { e1 = e; }"
                            "try { NullPointer(); } catch (e) { e2 = e; }"
                            "Take(0, 0.0, false, e1); Take(0, 0.0, false, e2);");
    ASSERT_TRUE(m_Squirrel.LoadScript(m_Folder.Windows("a.nut")));
    EXPECT_EQ(probe.strings, (std::vector<std::string>{"invalid this pointer", "invalid get this pointer"}));
}

TEST_F(SquirrelTest, LoadingFailsOnMissingFilesAndCompileErrorsAndAcceptsEmptyText) {
    ASSERT_TRUE(m_Squirrel.Open());
    Probe probe;
    m_Squirrel.RegisterMemberFunc<Probe>("Take", &Probe::Ints, &probe);
    EXPECT_FALSE(m_Squirrel.LoadScript(m_Folder.Windows("none.nut")));
    m_Folder.Write("bad.nut", "Take(1;");
    EXPECT_FALSE(m_Squirrel.LoadScript(m_Folder.Windows("bad.nut")));
    m_Folder.Write("empty.nut", "// only a comment\n/* and another */");
    // Taken after the two failing loads and compared after the two empty ones, which must leave
    // nothing on the stack.
    const SQInteger top = sq_gettop(m_Squirrel.GetVM());
    EXPECT_TRUE(m_Squirrel.LoadScript(m_Folder.Windows("empty.nut")));
    m_Folder.Write("zero.nut", "");
    EXPECT_TRUE(m_Squirrel.LoadScript(m_Folder.Windows("zero.nut")));
    EXPECT_EQ(sq_gettop(m_Squirrel.GetVM()), top);
    // Take is never reached, not even from bad.nut, where the call stands before the error: a
    // script that does not compile runs no part of itself.
    EXPECT_TRUE(probe.ints.empty());
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
