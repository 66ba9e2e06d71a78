// Native closures: arguments from index 2, free variables above them, results, errors and parameter checks.
#include "tests/squirrel/api/SqTestVM.h"

#include <gtest/gtest.h>

using SquirrelTest::CTestVM;

namespace {

struct CCounter {
    int m_calls = 0;
    SQInteger m_lastTop = 0;
};

// The free variable (a user pointer) sits on top of the arguments.
SQInteger CountingTrampoline(HSQUIRRELVM v) {
    SQInteger top = sq_gettop(v);
    if (sq_gettype(v, top) != OT_USERPOINTER)
        return sq_throwerror(v, "invalid this pointer");
    SQUserPointer p = nullptr;
    if (SQ_FAILED(sq_getuserpointer(v, top, &p)))
        return sq_throwerror(v, "invalid get this pointer");
    CCounter* c = static_cast<CCounter*>(p);
    c->m_calls++;
    c->m_lastTop = top;
    SQInteger a = 0;
    if (sq_gettype(v, 2) == OT_INTEGER)
        sq_getinteger(v, 2, &a);
    sq_pushinteger(v, a * 2 + c->m_calls);
    return 1;
}

SQInteger Fails(HSQUIRRELVM v) {
    return sq_throwerror(v, "native failure");
}

SQInteger NoResult(HSQUIRRELVM) {
    return 0;
}

void BindWithPointer(HSQUIRRELVM v, const char* name, SQFUNCTION fn, void* p) {
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_pushuserpointer(v, p);
    sq_newclosure(v, fn, 1);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
}

std::string Result(CTestVM& vm) {
    HSQUIRRELVM v = vm.Get();
    sq_pushroottable(v);
    sq_pushstring(v, "result", -1);
    std::string out;
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        sq_tostring(v, -1);
        const SQChar* s = "";
        sq_getstring(v, -1, &s);
        out = s;
        sq_pop(v, 2);
    }
    sq_pop(v, 1);
    return out;
}

} // namespace

TEST(SqApiNative, FreeVariableIsOnTopOfTheArguments) {
    CTestVM vm;
    CCounter counter;
    BindWithPointer(vm.Get(), "Twice", CountingTrampoline, &counter);
    ASSERT_TRUE(vm.Run("result <- Twice(20) + Twice(1, 2, 3);"));
    EXPECT_EQ(counter.m_calls, 2);
    // this, three arguments and the free variable
    EXPECT_EQ(counter.m_lastTop, 5);
    EXPECT_EQ(Result(vm), "45");
    EXPECT_EQ(sq_gettop(vm.Get()), 0);
}

TEST(SqApiNative, RebindingANameReplacesTheFunction) {
    CTestVM vm;
    CCounter first, second;
    BindWithPointer(vm.Get(), "F", CountingTrampoline, &first);
    BindWithPointer(vm.Get(), "F", CountingTrampoline, &second);
    ASSERT_TRUE(vm.Run("F(0);"));
    EXPECT_EQ(first.m_calls, 0);
    EXPECT_EQ(second.m_calls, 1);
}

TEST(SqApiNative, WrongTypedArgumentsReadAsNeutral) {
    CTestVM vm;
    CCounter counter;
    BindWithPointer(vm.Get(), "Twice", CountingTrampoline, &counter);
    ASSERT_TRUE(vm.Run("result <- Twice(2.5);"));
    EXPECT_EQ(Result(vm), "1");
}

TEST(SqApiNative, ThrownErrorsReachScriptCatch) {
    CTestVM vm;
    vm.Bind("Fails", Fails);
    vm.Bind("NoResult", NoResult);
    ASSERT_TRUE(vm.Run("try { Fails(); } catch (e) { result <- e + \"/\" + NoResult(); }"));
    EXPECT_EQ(Result(vm), "native failure/(null : 0x00000000)");
    EXPECT_EQ(vm.m_output, "");
}

TEST(SqApiNative, ParameterChecksRejectBadCalls) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_pushroottable(v);
    sq_pushstring(v, "Checked", -1);
    sq_newclosure(v, NoResult, 0);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_setparamscheck(v, 3, ".is")));
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    ASSERT_TRUE(vm.Run("local r = \"\";"
                       "try { Checked(1, \"a\"); r += \"ok \"; } catch (e) { r += \"fail \"; }"
                       "try { Checked(1); r += \"ok \"; } catch (e) { r += \"count \"; }"
                       "try { Checked(\"a\", \"b\"); r += \"ok\"; } catch (e) { r += \"type\"; }"
                       "result <- r;"));
    EXPECT_EQ(Result(vm), "ok count type");
}
