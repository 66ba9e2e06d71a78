// Suspension from a native function at any depth, woken once per frame as the engine's script scenes do.
#include "tests/squirrel/api/SqTestVM.h"

#include <gtest/gtest.h>

using SquirrelTest::CTestVM;

namespace {

SQInteger Suspend(HSQUIRRELVM v) {
    if (sq_getvmstate(v) != SQ_VMSTATE_SUSPENDED)
        return sq_suspendvm(v);
    return 0;
}

// Starts the entry function as a script scene does: root table, name, get, root table as this, call.
bool StartEntry(CTestVM& vm, const char* name) {
    HSQUIRRELVM v = vm.Get();
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    if (SQ_FAILED(sq_get(v, -2)))
        return false;
    sq_pushroottable(v);
    return SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue));
}

std::string Log(CTestVM& vm) {
    HSQUIRRELVM v = vm.Get();
    SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, "log", -1);
    std::string out;
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        SQInteger n = sq_getsize(v, -1);
        for (SQInteger i = 0; i < n; ++i) {
            sq_pushinteger(v, i);
            sq_get(v, -2);
            const SQChar* s = "";
            sq_getstring(v, -1, &s);
            out += s;
            out += ";";
            sq_pop(v, 1);
        }
    }
    sq_settop(v, top);
    return out;
}

class SqApiSuspend : public ::testing::Test {
protected:
    void SetUp() override { m_vm.Bind("Suspend", Suspend); }
    CTestVM m_vm;
};

TEST_F(SqApiSuspend, NativeAtDepthSuspendsTheWholeCallChain) {
    HSQUIRRELVM v = m_vm.Get();
    ASSERT_TRUE(
        m_vm.Run("log <- [];"
                 "function inner(n) { for (local i = 0; i < n; i++) { log.append(\"inner\" + i); Suspend(); }"
                 " return n; }"
                 "function middle() { local x = inner(3); log.append(\"middle \" + x); Suspend(); }"
                 "function scene() { log.append(\"start\"); middle(); log.append(\"end\"); }"));
    ASSERT_TRUE(StartEntry(m_vm, "scene"));
    EXPECT_EQ(sq_getvmstate(v), SQ_VMSTATE_SUSPENDED);
    EXPECT_EQ(Log(m_vm), "start;inner0;");
    SQInteger top = sq_gettop(v);
    const char* const expected[] = {
        "start;inner0;inner1;",
        "start;inner0;inner1;inner2;",
        "start;inner0;inner1;inner2;middle 3;",
        "start;inner0;inner1;inner2;middle 3;end;",
    };
    for (const char* e : expected) {
        ASSERT_EQ(sq_getvmstate(v), SQ_VMSTATE_SUSPENDED);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQTrue, SQTrue, SQTrue)));
        EXPECT_EQ(Log(m_vm), e);
        EXPECT_EQ(sq_gettop(v), top);
    }
    EXPECT_EQ(sq_getvmstate(v), SQ_VMSTATE_IDLE);
    EXPECT_TRUE(SQ_FAILED(sq_wakeupvm(v, SQTrue, SQTrue, SQTrue)));
}

TEST_F(SqApiSuspend, StackDoesNotGrowOverManyWakeups) {
    HSQUIRRELVM v = m_vm.Get();
    ASSERT_TRUE(m_vm.Run("frames <- 0; function scene() { local t = {n = 0};"
                         " while (true) { t.n++; frames = t.n; Suspend(); } }"));
    ASSERT_TRUE(StartEntry(m_vm, "scene"));
    SQInteger top = sq_gettop(v);
    for (int frame = 0; frame < 20000; ++frame)
        ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQTrue, SQTrue, SQTrue)));
    EXPECT_EQ(sq_gettop(v), top);
    ASSERT_TRUE(m_vm.Run("log <- [frames.tostring()];"));
    EXPECT_EQ(Log(m_vm), "20001;");
}

TEST_F(SqApiSuspend, TrapsAndLocalsSurviveASuspension) {
    HSQUIRRELVM v = m_vm.Get();
    ASSERT_TRUE(m_vm.Run("log <- [];"
                         "function scene() { local kept = \"kept\";"
                         " try { Suspend(); throw \"thrown\"; } catch (e) { log.append(kept + \" \" + e); }"
                         " foreach (i in [1, 2]) { Suspend(); log.append(\"i\" + i); } }"));
    ASSERT_TRUE(StartEntry(m_vm, "scene"));
    while (sq_getvmstate(v) == SQ_VMSTATE_SUSPENDED)
        ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQTrue, SQTrue, SQTrue)));
    EXPECT_EQ(Log(m_vm), "kept thrown;i1;i2;");
}

TEST_F(SqApiSuspend, SuspendThroughANativeCallIsAnError) {
    ASSERT_TRUE(m_vm.Run("log <- [];"
                         "try { [3, 1, 2].sort(function(a, b) { Suspend(); return a <=> b; }); }"
                         " catch (e) { log.append(e); }"));
    EXPECT_EQ(Log(m_vm), "cannot suspend through native calls/metamethods;");
    EXPECT_EQ(sq_getvmstate(m_vm.Get()), SQ_VMSTATE_IDLE);
}

TEST_F(SqApiSuspend, ClosingASuspendedMachineIsSafe) {
    ASSERT_TRUE(m_vm.Run(
        "function scene() { local big = []; for (local i = 0; i < 100; i++) big.append({self = null});"
        " foreach (t in big) t.self = t; Suspend(); }"));
    ASSERT_TRUE(StartEntry(m_vm, "scene"));
    EXPECT_EQ(sq_getvmstate(m_vm.Get()), SQ_VMSTATE_SUSPENDED);
    m_vm.Close();
}

TEST(SqApiSuspendSideBySide, MachinesRunIndependently) {
    CTestVM a, b;
    a.Bind("Suspend", Suspend);
    b.Bind("Suspend", Suspend);
    const char script[] =
        "log <- []; function scene(){ for (local i = 0; i < 3; i++) { log.append(NAME + i); Suspend(); } }";
    ASSERT_TRUE(a.Run("NAME <- \"a\";"));
    ASSERT_TRUE(b.Run("NAME <- \"b\";"));
    ASSERT_TRUE(a.Run(script));
    ASSERT_TRUE(b.Run(script));
    ASSERT_TRUE(StartEntry(a, "scene"));
    ASSERT_TRUE(StartEntry(b, "scene"));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(a.Get(), SQTrue, SQTrue, SQTrue)));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(a.Get(), SQTrue, SQTrue, SQTrue)));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(b.Get(), SQTrue, SQTrue, SQTrue)));
    EXPECT_EQ(Log(a), "a0;a1;a2;");
    EXPECT_EQ(Log(b), "b0;b1;");
    EXPECT_EQ(sq_getvmstate(a.Get()), SQ_VMSTATE_SUSPENDED);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(a.Get(), SQTrue, SQTrue, SQTrue)));
    EXPECT_EQ(sq_getvmstate(a.Get()), SQ_VMSTATE_IDLE);
    EXPECT_EQ(sq_getvmstate(b.Get()), SQ_VMSTATE_SUSPENDED);
}

TEST_F(SqApiSuspend, AnErrorAfterAWakeupIsReportedAndEndsTheRun) {
    HSQUIRRELVM v = m_vm.Get();
    ASSERT_TRUE(m_vm.Run("function scene() { local n = 1; Suspend(); n.missing; }", "wake.nut"));
    ASSERT_TRUE(StartEntry(m_vm, "scene"));
    SQInteger top = sq_gettop(v);
    EXPECT_TRUE(SQ_FAILED(sq_wakeupvm(v, SQTrue, SQTrue, SQTrue)));
    EXPECT_EQ(sq_getvmstate(v), SQ_VMSTATE_IDLE);
    EXPECT_EQ(sq_gettop(v), top - 1);
    EXPECT_NE(m_vm.m_output.find("AN ERROR HAS OCCURED [the index 'missing' does not exist]"),
              std::string::npos);
    EXPECT_NE(m_vm.m_output.find("*FUNCTION [scene()] wake.nut line [1]"), std::string::npos);
}

} // namespace
