// The desktop depth the game refuses.
#include "game/app/DesktopDepth.h"
#include "platform/window/Constants.h"
#include "platform/window/MessageBox.h"
#include "tests/support/FakeDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CorvelTest {
namespace {

namespace Win = Platform::Window;

// The three depths share one list of boxes, so the final comparison proves both that 24 opens
// exactly one box and that 16 and 32 open none.
TEST(DesktopDepth, OnlyA24BitDesktopIsRefusedWithTheWarningBox) {
    FakeDisplay display;
    std::vector<std::string> boxes;
    Win::SetMessageBoxHandler([&](const std::string& text, const std::string& caption, uint32_t type) {
        boxes.push_back(caption + ":" + text);
        EXPECT_EQ(type, Win::MB_OK | Win::MB_ICONERROR);
        return Win::IDOK;
    });
    for (int bits : {16, 32, 24}) {
        display.m_Desktop.bits = bits;
        EXPECT_EQ(RefuseDesktopDepth(), bits == 24) << bits;
    }
    // The handler captures the local list by reference, so it is taken out before the list goes
    // out of scope.
    Win::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(boxes,
              std::vector<std::string>{"警告:画面解像度24bitカラーで起動することができません。\n"
                                       "16bitカラーか、32bitカラーに変更して、再度起動してください。"});
}

} // namespace
} // namespace CorvelTest
