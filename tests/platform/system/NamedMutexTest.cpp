// Named mutexes between handles and between processes.
#include "platform/system/NamedMutex.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Platform::System {
namespace {

std::string UniqueName(const char* tag) {
    return std::string("corvel-test-") + tag + "-" + std::to_string(::getpid());
}

TEST(NamedMutex, SecondHandleFindsItHeldUntilTheOwnerCloses) {
    const std::string name = UniqueName("held");
    CNamedMutex owner;
    ASSERT_EQ(owner.Create(name), CNamedMutex::CreateResult::Created);

    CNamedMutex second;
    ASSERT_EQ(second.Create(name), CNamedMutex::CreateResult::AlreadyExists);
    EXPECT_FALSE(second.Wait(20));

    std::thread releaser([&owner] { owner.Close(); });
    EXPECT_TRUE(second.Wait(kInfinite));
    releaser.join();
    EXPECT_TRUE(second.IsOwned());
}

TEST(NamedMutex, NamesWithPathCharactersAndLengthAreDistinct) {
    const std::string base = "C:/GAME/" + std::string(300, 'X');
    CNamedMutex a, b;
    EXPECT_EQ(a.Create(base + "/A.EXE"), CNamedMutex::CreateResult::Created);
    EXPECT_EQ(b.Create(base + "/B.EXE"), CNamedMutex::CreateResult::Created);
}

TEST(NamedMutex, OwnerThatDiesReleasesTheName) {
    const std::string name = UniqueName("crash");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CNamedMutex held;
        held.Create(name);
        ::_exit(held.IsOwned() ? 0 : 1); // ends without closing, as a crash would
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    CNamedMutex after;
    EXPECT_EQ(after.Create(name), CNamedMutex::CreateResult::Created);
}

} // namespace
} // namespace Platform::System
