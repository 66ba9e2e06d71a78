// Stack rules of the C API: what each call pushes and pops, typed getters, slots and calls.
#include "tests/squirrel/api/SqTestVM.h"

#include <gtest/gtest.h>

using SquirrelTest::CTestVM;

TEST(SqApiStack, PushPopSetTopRemoveKeepCount) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    EXPECT_EQ(sq_gettop(v), 0);
    sq_pushinteger(v, 1);
    sq_pushstring(v, "two", -1);
    sq_pushfloat(v, 3.5f);
    sq_pushbool(v, SQTrue);
    EXPECT_EQ(sq_gettop(v), 4);
    sq_push(v, 1);
    EXPECT_EQ(sq_gettype(v, -1), OT_INTEGER);
    sq_remove(v, 2);
    EXPECT_EQ(sq_gettop(v), 4);
    EXPECT_EQ(sq_gettype(v, 2), OT_FLOAT);
    sq_settop(v, 6);
    EXPECT_EQ(sq_gettype(v, 6), OT_NULL);
    sq_settop(v, 1);
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pop(v, 1);
    EXPECT_EQ(sq_gettop(v), 0);
}

TEST(SqApiStack, TypedGettersRejectOtherTypes) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_pushfloat(v, 2.5f);
    sq_pushinteger(v, 7);
    sq_pushstring(v, "s", -1);
    sq_pushbool(v, SQFalse);
    int marker = 0;
    sq_pushuserpointer(v, &marker);
    SQInteger i = -1;
    SQFloat f = -1;
    SQBool b = SQTrue;
    const SQChar* s = nullptr;
    SQUserPointer p = nullptr;
    EXPECT_EQ(sq_gettype(v, 1), OT_FLOAT);
    EXPECT_EQ(sq_gettype(v, 2), OT_INTEGER);
    EXPECT_TRUE(SQ_FAILED(sq_getstring(v, 2, &s)));
    EXPECT_TRUE(SQ_FAILED(sq_getbool(v, 2, &b)));
    EXPECT_TRUE(SQ_FAILED(sq_getuserpointer(v, 2, &p)));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, 2, &i)));
    EXPECT_EQ(i, 7);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getfloat(v, 1, &f)));
    EXPECT_FLOAT_EQ(f, 2.5f);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(v, 3, &s)));
    EXPECT_STREQ(s, "s");
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getbool(v, 4, &b)));
    EXPECT_EQ(b, SQFalse);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getuserpointer(v, 5, &p)));
    EXPECT_EQ(p, &marker);
    EXPECT_EQ(sq_gettype(v, 9), OT_NULL);
    EXPECT_TRUE(SQ_FAILED(sq_getinteger(v, 9, &i)));
}

TEST(SqApiStack, SlotOperationsPopKeyAndValue) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_newtable(v);
    sq_pushstring(v, "k", -1);
    sq_pushinteger(v, 42);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pushstring(v, "k", -1);
    sq_pushinteger(v, 43);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_set(v, -3)));
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pushstring(v, "k", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    EXPECT_EQ(sq_gettop(v), 2);
    SQInteger i = 0;
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 43);
    sq_pop(v, 1);
    sq_pushstring(v, "missing", -1);
    EXPECT_TRUE(SQ_FAILED(sq_get(v, -2)));
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pushstring(v, "missing", -1);
    sq_pushinteger(v, 1);
    EXPECT_TRUE(SQ_FAILED(sq_set(v, -3)));
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pop(v, 1);
}

TEST(SqApiStack, ArraysGrowByAppend) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_newarray(v, 0);
    for (int n = 0; n < 3; ++n) {
        sq_pushinteger(v, n * 10);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_arrayappend(v, -2)));
    }
    EXPECT_EQ(sq_gettop(v), 1);
    EXPECT_EQ(sq_getsize(v, -1), 3);
    sq_pushinteger(v, 2);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    SQInteger i = 0;
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 20);
    sq_pop(v, 2);
}

TEST(SqApiStack, CallPopsParametersAndLeavesTheClosure) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    ASSERT_TRUE(vm.Run("function add(a, b) { return a + b; }"));
    sq_pushroottable(v);
    sq_pushstring(v, "add", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    sq_pushroottable(v);
    sq_pushinteger(v, 2);
    sq_pushinteger(v, 5);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 3, SQTrue, SQTrue)));
    EXPECT_EQ(sq_gettop(v), 3);
    SQInteger i = 0;
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(sq_gettype(v, -2), OT_CLOSURE);
    sq_pop(v, 1);
    sq_pushroottable(v);
    sq_pushinteger(v, 1);
    sq_pushinteger(v, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 3, SQFalse, SQTrue)));
    EXPECT_EQ(sq_gettop(v), 2);
    sq_pop(v, 2);
}

TEST(SqApiStack, CompileBufferPushesAClosureOnlyOnSuccess) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    const char good[] = "x <- 5;";
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, good, sizeof(good) - 1, "good", SQFalse)));
    EXPECT_EQ(sq_gettop(v), 1);
    EXPECT_EQ(sq_gettype(v, -1), OT_CLOSURE);
    sq_pop(v, 1);
    const char bad[] = "x <- ;";
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, bad, sizeof(bad) - 1, "bad", SQFalse)));
    EXPECT_EQ(sq_gettop(v), 0);
    sq_getlasterror(v);
    const SQChar* err = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(v, -1, &err)));
    EXPECT_STREQ(err, "expression expected");
    sq_pop(v, 1);
}

TEST(SqApiStack, HeldObjectOutlivesTheStack) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    HSQOBJECT obj;
    sq_resetobject(&obj);
    sq_newtable(v);
    sq_pushstring(v, "k", -1);
    sq_pushstring(v, "kept", -1);
    sq_newslot(v, -3, SQFalse);
    sq_getstackobj(v, -1, &obj);
    sq_addref(v, &obj);
    sq_pop(v, 1);
    ASSERT_TRUE(vm.Run("local junk = []; for (local i = 0; i < 100; i++) junk.append({});"));
    sq_pushobject(v, obj);
    sq_pushstring(v, "k", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    const SQChar* s = nullptr;
    sq_getstring(v, -1, &s);
    EXPECT_STREQ(s, "kept");
    sq_pop(v, 2);
    EXPECT_EQ(sq_release(v, &obj), SQTrue);
}

TEST(SqApiStack, CallWithoutTheClosureBelowItsParametersFails) {
    CTestVM vm;
    HSQUIRRELVM v = vm.Get();
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse)));
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 2, SQFalse, SQFalse)));
    EXPECT_EQ(sq_gettop(v), 1);
    sq_pop(v, 1);
}
