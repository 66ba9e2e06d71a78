// Objects made and inspected by the host: classes with native members and instance data, iteration,
// free variables, environments, generators, clones and weak references.
#include "tests/squirrel/api/SqTestVM.h"

#include <gtest/gtest.h>

#include <string>

using SquirrelTest::CTestVM;

namespace {

int g_hookCalls = 0;
int g_typeTag = 0;

struct CPoint {
    int m_x = 0;
};

SQInteger PointRelease(SQUserPointer p, SQInteger) {
    delete static_cast<CPoint*>(p);
    ++g_hookCalls;
    return 1;
}

SQInteger PointConstructor(HSQUIRRELVM v) {
    CPoint* p = new CPoint();
    sq_getinteger(v, 2, reinterpret_cast<SQInteger*>(&p->m_x));
    sq_setinstanceup(v, 1, p);
    sq_setreleasehook(v, 1, PointRelease);
    return 0;
}

SQInteger PointGetX(HSQUIRRELVM v) {
    SQUserPointer up = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &up, &g_typeTag)))
        return SQ_ERROR;
    sq_pushinteger(v, static_cast<CPoint*>(up)->m_x);
    return 1;
}

void AddMethod(HSQUIRRELVM v, const char* name, SQFUNCTION fn) {
    sq_pushstring(v, name, -1);
    sq_newclosure(v, fn, 0);
    sq_newslot(v, -3, SQFalse);
}

// The text of the value on top (which stays there).
std::string TopString(HSQUIRRELVM v) {
    sq_tostring(v, -1);
    const SQChar* s = "";
    sq_getstring(v, -1, &s);
    std::string out = s;
    sq_pop(v, 1);
    return out;
}

} // namespace

TEST(SqApiObject, HostClassesCarryNativeDataAndReleaseIt) {
    g_hookCalls = 0;
    {
        CTestVM vm;
        HSQUIRRELVM v = vm.Get();
        sq_pushroottable(v);
        sq_pushstring(v, "Point", -1);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_newclass(v, SQFalse)));
        sq_settypetag(v, -1, &g_typeTag);
        AddMethod(v, "constructor", PointConstructor);
        AddMethod(v, "getx", PointGetX);
        sq_newslot(v, -3, SQFalse);
        sq_pop(v, 1);
        EXPECT_EQ(sq_gettop(v), 0);
        ASSERT_TRUE(vm.Run("class Sub extends Point { function twice() { return getx() * 2; } }"
                           "result <- Point(7).getx() + Sub(5).twice();"
                           "try { Point.getx.call({}); } catch (e) { result += \" \" + e; }"));
        sq_pushroottable(v);
        sq_pushstring(v, "result", -1);
        sq_get(v, -2);
        EXPECT_EQ(TopString(v), "17 the object is not a class instance");
        sq_pop(v, 1);
        EXPECT_EQ(g_hookCalls, 2);
        ASSERT_TRUE(vm.Run("kept <- Point(1);"));
    }
    EXPECT_EQ(g_hookCalls, 3);
}

TEST(SqApiObject, NextWalksTablesAndArrays) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    ASSERT_TRUE(vm.Run("walked <- [10, 20, 30];"));
    sq_pushroottable(v);
    sq_pushstring(v, "walked", -1);
    sq_get(v, -2);
    sq_pushnull(v);
    SQInteger sum = 0, count = 0;
    while (SQ_SUCCEEDED(sq_next(v, -2))) {
        SQInteger key = 0, val = 0;
        sq_getinteger(v, -2, &key);
        sq_getinteger(v, -1, &val);
        sum += key * 100 + val;
        ++count;
        sq_pop(v, 2);
    }
    sq_pop(v, 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, 300 + 60);
    EXPECT_EQ(sq_gettop(v), 0);
}

TEST(SqApiObject, FreeVariablesCanBeReadAndReplaced) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    ASSERT_TRUE(vm.Run("local offset = 5; fn <- function(x) : (offset) { return x + offset; };"));
    sq_pushroottable(v);
    sq_pushstring(v, "fn", -1);
    sq_get(v, -2);
    SQUnsignedInteger nparams = 0, nfree = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getclosureinfo(v, -1, &nparams, &nfree)));
    EXPECT_EQ(nparams, 2u);
    EXPECT_EQ(nfree, 1u);
    const SQChar* name = sq_getfreevariable(v, -1, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "offset");
    sq_pop(v, 1);
    sq_pushinteger(v, 100);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_setfreevariable(v, -2, 0)));
    sq_pushroottable(v);
    sq_pushinteger(v, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 2, SQTrue, SQTrue)));
    EXPECT_EQ(TopString(v), "101");
    sq_pop(v, 2);
}

TEST(SqApiObject, BoundEnvironmentReplacesThis) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    ASSERT_TRUE(vm.Run("name <- \"root\"; who <- function() { return name; }; env <- {name = \"env\"};"));
    sq_pushroottable(v);
    sq_pushstring(v, "who", -1);
    sq_get(v, -2);
    sq_pushstring(v, "env", -1);
    sq_get(v, -3);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_bindenv(v, -2)));
    sq_pushroottable(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQTrue)));
    EXPECT_EQ(TopString(v), "env");
    sq_pop(v, 3);
}

TEST(SqApiObject, GeneratorsResumeFromTheHost) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    ASSERT_TRUE(vm.Run("function gen() { yield \"a\"; yield \"b\"; } g <- gen();"));
    sq_pushroottable(v);
    sq_pushstring(v, "g", -1);
    sq_get(v, -2);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_resume(v, SQTrue, SQTrue)));
    EXPECT_EQ(TopString(v), "a");
    sq_pop(v, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_resume(v, SQTrue, SQTrue)));
    EXPECT_EQ(TopString(v), "b");
    sq_pop(v, 1);
    EXPECT_EQ(sq_gettop(v), 2);
    sq_pop(v, 2);
}

TEST(SqApiObject, ClonesAreShallowAndWeakReferencesLetGo) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_newtable(v);
    sq_pushstring(v, "k", -1);
    sq_pushinteger(v, 1);
    sq_newslot(v, -3, SQFalse);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_clone(v, -1)));
    sq_pushstring(v, "k", -1);
    sq_pushinteger(v, 2);
    sq_set(v, -3);
    sq_pushstring(v, "k", -1);
    sq_get(v, 1);
    EXPECT_EQ(TopString(v), "1");
    sq_weakref(v, 2);
    EXPECT_EQ(sq_gettype(v, -1), OT_WEAKREF);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
    EXPECT_EQ(sq_gettype(v, -1), OT_TABLE);
    sq_pop(v, 1);
    sq_remove(v, 2);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
    EXPECT_EQ(sq_gettype(v, -1), OT_NULL);
    sq_pop(v, 4);
    EXPECT_EQ(sq_gettop(v), 0);
}
