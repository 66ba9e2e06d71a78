// Shared blocks between holders, and a block left over by a process that died.
#include "platform/system/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform::System {
namespace {

std::string UniqueBlockName(const char* tag) {
    return std::string("CorvelBlockTest") + tag + std::to_string(::getpid());
}

TEST(SharedMemory, TwoHoldersSeeTheSameBytes) {
    const std::string name = UniqueBlockName("Shared");
    CSharedMemory first, second;
    ASSERT_TRUE(first.Create(name, 544));
    ASSERT_TRUE(second.Create(name, 544));
    auto* a = static_cast<unsigned char*>(first.Map());
    ASSERT_NE(a, nullptr);
    a[1] = 1;
    std::memcpy(a + 4, "script.txt", 11);
    first.Unmap();
    auto* b = static_cast<unsigned char*>(second.Map());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[1], 1);
    EXPECT_STREQ(reinterpret_cast<char*>(b + 4), "script.txt");
}

TEST(SharedMemory, BlockLeftByADeadProcessStartsCleared) {
    const std::string name = UniqueBlockName("Stale");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSharedMemory block;
        if (!block.Create(name, 544)) {
            ::_exit(1);
        }
        static_cast<unsigned char*>(block.Map())[1] = 1;
        ::_exit(0); // dies holding it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    CSharedMemory block;
    ASSERT_TRUE(block.Create(name, 544));
    EXPECT_EQ(static_cast<unsigned char*>(block.Map())[1], 0);
}

} // namespace
} // namespace Platform::System
