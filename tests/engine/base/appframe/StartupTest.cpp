// The command line and the start-up and exit callback lists.
#include "engine/base/appframe/CallbackLists.h"
#include "engine/base/appframe/CommandLine.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::AppFrame {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, SplitsOnBlanksWithQuotesGrouping) {
    struct Case {
        const char* line;
        Arguments arguments;
    };
    const Case cases[] = {
        {"\"C:\\My Game\\game.exe\" SCRIPT_TOOL_EXECUTE a.txt",
         {"C:\\My Game\\game.exe", "SCRIPT_TOOL_EXECUTE", "a.txt"}},
        {"game.exe  x", {"game.exe", "", "x"}},
        {"\"abc", {"\"abc"}},
        {"\"ab\"cd ef\" x", {"ab\"cd ef", "x"}},
        {"\"ab\"cd ef", {"\"ab\"cd ef"}},
        {"\"ab\"", {"ab"}},
        {"a\tb", {"a\tb"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
    }
    EXPECT_EQ(SplitCommandLine(std::string_view("a b\0c", 5)), (Arguments{"a", "b"}));
}

class CCounting {
public:
    void Run() { ++m_Calls; }
    int m_Calls = 0;
};

TEST(CallbackLists, RunInOrderOnceAndEmptyTheList) {
    CCounting first, second;
    AppCallbackLists lists;
    lists.AddExitCallback(new Template::function_callback_vm0<CCounting>(&first, &CCounting::Run));
    lists.AddExitCallback(nullptr);
    lists.AddExitCallback(new Template::function_callback_vm0<CCounting>(&second, &CCounting::Run));
    lists.RunExitCallbacks();
    lists.RunExitCallbacks();
    EXPECT_EQ(first.m_Calls, 1);
    EXPECT_EQ(second.m_Calls, 1);
    lists.RunStartupCallbacks();
}

} // namespace
} // namespace QuonGameSDK4th::Base::AppFrame
