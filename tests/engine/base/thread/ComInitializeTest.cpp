// COM initialisation counted per thread.
#include "engine/base/thread/ComInitialize.h"
#include "platform/system/Com.h"

#include <gtest/gtest.h>

#include <thread>

using namespace QuonGameSDK4th::Base::Thread;
using Platform::System::GetCoInitializeBalance;

namespace {

TEST(ComInitializeTest, CountsPerThreadAndInitialisesOncePerThread) {
    const int before = GetCoInitializeBalance();
    EXPECT_TRUE(CoInitializeThread());
    EXPECT_TRUE(CoInitializeThread());
    EXPECT_EQ(GetCoInitializeBalance(), before + 1);
    std::thread([&] {
        EXPECT_TRUE(CoInitializeThread());
        EXPECT_EQ(GetCoInitializeBalance(), before + 2);
        CoUninitializeThread();
        CoUninitializeThread(); // beyond the count: nothing
    }).join();
    EXPECT_EQ(GetCoInitializeBalance(), before + 1);
    CoUninitializeThread();
    EXPECT_EQ(GetCoInitializeBalance(), before + 1);
    CoUninitializeThread();
    EXPECT_EQ(GetCoInitializeBalance(), before);
}

TEST(ComInitializeTest, AFailedFirstInitialisationKeepsNoCount) {
    const int before = GetCoInitializeBalance();
    Platform::System::FailCoInitialize(1);
    EXPECT_FALSE(CoInitializeThread());
    CoUninitializeThread();
    EXPECT_EQ(GetCoInitializeBalance(), before);
    EXPECT_TRUE(CoInitializeThread());
    EXPECT_EQ(GetCoInitializeBalance(), before + 1);
    CoUninitializeThread();
    EXPECT_EQ(GetCoInitializeBalance(), before);
}

} // namespace
