// The standard error handlers: what they print for run-time and compile errors, and when they stay quiet.
#include "tests/squirrel/api/SqTestVM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using SquirrelTest::CTestVM;
using ::testing::HasSubstr;

TEST(SqApiError, RuntimeErrorPrintsMessageCallStackAndLocals) {
    CTestVM vm;
    EXPECT_FALSE(vm.Run("function inner(a) { local b = a * 2; return b + undefinedname; }\n"
                        "function outer() { local s = \"text\"; return inner(4) + 1; }\n"
                        "outer();\n",
                        "errors.nut"));
    EXPECT_EQ(vm.m_output, "\nAN ERROR HAS OCCURED [the index 'undefinedname' does not exist]\n"
                           "\nCALLSTACK\n"
                           "*FUNCTION [inner()] errors.nut line [1]\n"
                           "*FUNCTION [outer()] errors.nut line [2]\n"
                           "*FUNCTION [main()] errors.nut line [3]\n"
                           "\nLOCALS\n"
                           "[b] 8\n"
                           "[a] 4\n"
                           "[this] TABLE\n"
                           "[s] \"text\"\n"
                           "[this] TABLE\n"
                           "[this] TABLE\n");
    sq_getlasterror(vm.Get());
    const SQChar* err = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(vm.Get(), -1, &err)));
    EXPECT_STREQ(err, "the index 'undefinedname' does not exist");
    sq_pop(vm.Get(), 1);
}

TEST(SqApiError, ErrorsFromNativesPointAtTheCallingLine) {
    CTestVM vm;
    EXPECT_FALSE(vm.Run("local a = [1];\na.remove(5);\n", "native.nut"));
    EXPECT_THAT(vm.m_output, HasSubstr("AN ERROR HAS OCCURED [idx out of range]"));
    EXPECT_THAT(vm.m_output, HasSubstr("*FUNCTION [main()] native.nut line [2]\n"));
}

TEST(SqApiError, ThrownValuesOtherThanStringsAreReportedAsUnknown) {
    for (const char* script : {"throw 42;", "throw null;", "throw { _tostring = @\"x\" };", "throw [1];"}) {
        CTestVM vm;
        EXPECT_FALSE(vm.Run(script));
        EXPECT_THAT(vm.m_output, HasSubstr("AN ERROR HAS OCCURED [unknown]\n")) << script;
    }
}

// The column is how far the lexer had read: on the first line the offending token's last character, after a
// newline between tokens the character after it; a newline inside a comment or verbatim string counts on.
TEST(SqApiError, CompileErrorColumnIsWhereTheLexerStopped) {
    struct Case {
        const char* m_source;
        const char* m_report;
    };
    const Case cases[] = {
        {"local z = 1 + while;", "line = (1) column = (19) : error expression expected\n"},
        {"local ok = 1;\nlocal z = ok + while;", "line = (2) column = (21) : error expression expected\n"},
        {"/* two\nlines */ local y = 2 * ;", "line = (2) column = (31) : error expression expected\n"},
        {"local a = 1;\nlocal w = \"ab\\qcd\";",
         "line = (2) column = (15) : error unrecognised escaper char\n"},
        {"local w = \"ab\\qcd\";", "line = (1) column = (14) : error unrecognised escaper char\n"},
        {"local s = @\"a\nb\";\nlocal t = s + ;", "line = (3) column = (16) : error expression expected\n"},
        {"local s = @\"a\nbc", "line = (2) column = (16) : error unfinished string\n"},
        {"local a = 1;\n\n  local b = (1 + );", "line = (3) column = (19) : error expression expected\n"},
    };
    for (const Case& c : cases) {
        CTestVM vm;
        EXPECT_FALSE(vm.Run(c.m_source, "broken.nut"));
        EXPECT_THAT(vm.m_output, HasSubstr(std::string("broken.nut ") + c.m_report)) << c.m_source;
    }
}

TEST(SqApiError, CaughtErrorsPrintNothing) {
    CTestVM vm;
    EXPECT_TRUE(vm.Run("function f() { throw \"inner\"; } try { f(); } catch (e) { }"
                       "try { [].top(); } catch (e) { }"));
    EXPECT_EQ(vm.m_output, "");
}

TEST(SqApiError, RaiseErrorOffCallsNoHandler) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    const char src[] = "throw \"quiet\";";
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src, sizeof(src) - 1, "q", SQFalse)));
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse)));
    EXPECT_EQ(vm.m_output, "");
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pop(v, 1);
}
