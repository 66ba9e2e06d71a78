// The process's command line.
#include "platform/system/Process.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Platform::System {
namespace {

TEST(Process, CommandLineStartsWithTheProgramAsStarted) {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string program;
    std::getline(file, program, '\0');
    const std::string line = GetCommandLine();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.rfind(program, 0), 0u);
}

} // namespace
} // namespace Platform::System
