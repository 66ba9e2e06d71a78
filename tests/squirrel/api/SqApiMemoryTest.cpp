// Memory: reference cycles are collected, weak references let go, release hooks run exactly once.
#include "tests/squirrel/api/SqTestVM.h"

#include <gtest/gtest.h>

using SquirrelTest::CTestVM;

namespace {

int g_released = 0;

SQInteger CountRelease(SQUserPointer, SQInteger) {
    ++g_released;
    return 1;
}

SQInteger MakeUserData(HSQUIRRELVM v) {
    sq_newuserdata(v, 16);
    sq_setreleasehook(v, -1, CountRelease);
    return 1;
}

} // namespace

TEST(SqApiMemory, CollectorFreesCyclesAndClearsWeakReferences) {
    CTestVM vm;
    ASSERT_TRUE(vm.Run("local a = {}, b = {}; a.b <- b; b.a <- a;"
                       "local arr = [a]; arr.append(arr);"
                       "weak <- a.weakref();"));
    EXPECT_GE(sq_collectgarbage(vm.Get()), 3);
    ASSERT_TRUE(vm.Run("gone <- weak == null;"));
    ASSERT_TRUE(vm.Run("if (!gone) throw \"still alive\";"));
    EXPECT_EQ(sq_collectgarbage(vm.Get()), 0);
}

TEST(SqApiMemory, ReleaseHooksRunOnceWhenTheMachineCloses) {
    g_released = 0;
    {
        CTestVM vm;
        vm.Bind("MakeUserData", MakeUserData);
        ASSERT_TRUE(vm.Run(
            "kept <- [MakeUserData(), MakeUserData()]; local cyc = {u = MakeUserData()}; cyc.me <- cyc;"
            "MakeUserData();"));
        EXPECT_EQ(g_released, 1);
    }
    EXPECT_EQ(g_released, 4);
}

TEST(SqApiMemory, LongRunsCollectCyclesWithoutBeingAsked) {
    g_released = 0;
    CTestVM vm;
    vm.Bind("MakeUserData", MakeUserData);
    ASSERT_TRUE(vm.Run("for (local i = 0; i < 50000; i++) { local t = {u = MakeUserData()}; t.self <- t; }"));
    EXPECT_GT(g_released, 40000);
}

TEST(SqApiMemory, InstancesInCyclesAreFreed) {
    g_released = 0;
    CTestVM vm;
    vm.Bind("MakeUserData", MakeUserData);
    ASSERT_TRUE(
        vm.Run("class Node { next = null; ud = null; constructor() { ud = MakeUserData(); } }"
               "for (local i = 0; i < 10; i++) { local a = Node(), b = Node(); a.next = b; b.next = a; }"));
    sq_collectgarbage(vm.Get());
    EXPECT_EQ(g_released, 20);
}
