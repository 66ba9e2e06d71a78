// The diagnostic front ends.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

int TraceScenario() {
    CorvelTest::LogCapture log;
    ErrorPrint("value %d\n", 5);
    DebugTrace("hidden %d", 1);
    CDebugWindow::GetInstance()->Show();
    DebugTrace("shown %d\n\n", 2);
    WriteLogLine("100%d literal");
    const std::vector<std::string> expected = {"value 5", "shown 2\n", "100%d literal"};
    EXPECT_EQ(log.Lines(), expected);
    return ::testing::Test::HasFailure() ? 1 : 0;
}

// The process's debug window stays shown once shown, so this runs in a fresh process of its own.
TEST(DebugPrint, ErrorPrintAlwaysWritesAndTraceOnlyWhileShown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(TraceScenario()), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
