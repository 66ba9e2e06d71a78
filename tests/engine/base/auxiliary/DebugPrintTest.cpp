// The diagnostic front ends.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/DebugWindow.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::Auxiliary {
namespace {

TEST(DebugPrint, ErrorPrintAlwaysWritesAndTraceOnlyWhileShown) {
    CorvelTest::LogCapture log;
    ErrorPrint("value %d\n", 5);
    DebugTrace("hidden %d", 1);
    CDebugWindow::GetInstance()->Show();
    DebugTrace("shown %d\n\n", 2);
    WriteLogLine("100%d literal");
    const std::vector<std::string> expected = {"value 5", "shown 2\n", "100%d literal"};
    EXPECT_EQ(log.Lines(), expected);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Auxiliary
