// A change of window type through the application object: the order of its steps as the listeners see
// them, the size of each type, the saved display mode, and a device that cannot be made again.
#include "game/app/ChangeWindow.h"
#include "platform/gpu/Device.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvelTest {
namespace {

// What the application looked like at each notice.
class StateListener : public IChangeWindow {
public:
    StateListener(CApp* app, FakeWindow* window) : m_App(app), m_Window(window) {}
    void OnBeforeChange() override { m_Log.push_back("before " + State()); }
    void OnAfterChange() override { m_Log.push_back("after " + State()); }
    void OnChangeEnd() override { m_Log.push_back("end " + State()); }

    // Hidden, display mode, device, main and play-view talk managers, client size.
    std::string State() {
        // Gives one line such as "before hidden bits 0 device talk play 800x600", so a single
        // comparison pins the whole state at a notice.
        return std::string(m_Window->m_Hidden ? "hidden" : "shown") + " bits " +
               std::to_string(m_Window->m_Bits) +
               (m_App->GetDrawFrame().GetDevice() != nullptr ? " device" : " no-device") +
               (m_App->GetTalkManager() != nullptr ? " talk" : " no-talk") +
               (m_App->GetPlayViewTalkManager() != nullptr ? " play" : " no-play") + " " +
               std::to_string(m_Window->m_Width) + "x" + std::to_string(m_Window->m_Height);
    }

    std::vector<std::string> m_Log;

private:
    CApp* m_App;
    FakeWindow* m_Window;
};

class WindowChangeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A game started before, in a window of type 12.
        SaveSettings([](QuonGameSDK4th::GameLibrary::CConfigData& config) {
            config.SetGlobalData(4, 1);
            config.SetConfigData(50, 12);
        });
        // Made after the settings are saved, so the application starts with type 12. That is where
        // the 800x600 of the first notice comes from.
        MakeApp();
        m_Listener.emplace(m_App.get(), &m_Window);
        CChangeWindowManager::GetInstance()->AddListener(&*m_Listener);
    }
    void TearDown() override {
        // The listener leaves the singleton's list before it and the application it points to are
        // gone.
        CChangeWindowManager::GetInstance()->RemoveListener(&*m_Listener);
        // Injected failures are shared by the whole program, so they are cleared even when a test
        // ended early.
        Platform::Gpu::ClearInjectedFailures();
        AppTest::TearDown();
    }
    // Type and saved depth set, a window full screen at 32 bits, the play-view talk manager present.
    void Change(int32_t type, int32_t depth) {
        m_App->GetConfigData().SetConfigData(50, type);
        m_App->GetConfigData().SetConfigData(0, depth);
        // Made again for every change, because each change drops it.
        m_App->CreatePlayViewTalkManager();
        m_Window.Reset();
        // Set after Reset to start at 32 bits. A notice that sees bits 0 then proves that the
        // switch to windowed came first.
        m_Window.m_Bits = 32;
        m_Listener->m_Log.clear();
        m_App->ChangeWindowType();
    }

    std::optional<StateListener> m_Listener;
};

TEST_F(WindowChangeTest, ListenersReleaseOnTheOldDeviceAndRebuildOnTheNewOneInTheHiddenWindowedWindow) {
    Change(10, 16);
    // The first notice still has the old size and the play-view manager; the other two have the
    // new size and no play-view manager. The window is hidden and windowed at all three.
    EXPECT_EQ(m_Listener->m_Log,
              (std::vector<std::string>{"before hidden bits 0 device talk play 800x600",
                                        "after hidden bits 0 device talk no-play 1280x960",
                                        "end hidden bits 0 device talk no-play 1280x960"}));
    // The saved depth of 16 is applied only after the last notice, which still saw bits 0.
    EXPECT_EQ(m_Window.m_Switches, (std::vector<int>{0, 16}));
    EXPECT_FALSE(m_Window.m_Hidden);
    EXPECT_EQ(m_App->GetConfigData().GetScreenWidth(), 1280);
    EXPECT_EQ(m_App->GetConfigData().GetScreenHeight(), 960);
}

TEST_F(WindowChangeTest, EachTypeGetsItsClientSizeAndAnUnknownOneKeepsTheSizeButIsStillRebuilt) {
    struct Case {
        int32_t type;
        int width;
        int height;
    };
    // Type 5 comes right after type 12 on purpose: its expected 800x600 is the size type 12 left
    // behind.
    for (const Case& c : {Case{0, 1280, 720}, Case{1, 1024, 576}, Case{2, 800, 450}, Case{10, 1280, 960},
                          Case{11, 1024, 768}, Case{12, 800, 600}, Case{5, 800, 600}}) {
        Change(c.type, 0);
        EXPECT_EQ(m_Window.m_Width, c.width) << c.type;
        EXPECT_EQ(m_Window.m_Height, c.height) << c.type;
        // The unknown type never resizes the window, yet the entry below shows that it still gets
        // its notices and a device.
        EXPECT_EQ(m_Window.m_Resizes.size(), c.type == 5 ? 0u : 1u) << c.type;
        EXPECT_EQ(m_Listener->m_Log.at(1), "after hidden bits 0 device talk no-play " +
                                               std::to_string(c.width) + "x" + std::to_string(c.height))
            << c.type;
    }
}

TEST_F(WindowChangeTest, ASavedDepthOtherThanWindowed16Or32LeavesTheWindowWindowed) {
    // With these depths the switch to windowed is the only one. The 32 afterwards shows that a
    // second switch does occur for a valid depth.
    for (int32_t depth : {24, 8, -1}) {
        Change(12, depth);
        EXPECT_EQ(m_Window.m_Switches, (std::vector<int>{0})) << depth;
    }
    Change(12, 32);
    EXPECT_EQ(m_Window.m_Switches, (std::vector<int>{0, 32}));
}

TEST_F(WindowChangeTest, ADeviceThatCannotBeMadeAgainLeavesTheLoopRunningWithoutDrawing) {
    int32_t typeAfter = 0;
    RunFrames(5, [&](int n) {
        if (n == 1) {
            // Set in the same frame as the request, so the device creation belonging to this
            // change is the one that fails.
            Platform::Gpu::InjectFailure(Platform::Gpu::Call::Direct3DCreate,
                                         Platform::Gpu::Result::NotAvailable);
            m_App->SetRequestedWindowType(11);
        }
        if (n == 2) {
            // From here on a device could be made again, yet there is still none when the loop
            // ends: the remaining frames run without one.
            Platform::Gpu::ClearInjectedFailures();
            typeAfter = m_App->GetConfigData().GetConfigData(50);
        }
    });
    // The requested type was stored by frame 2 although no device came of it.
    EXPECT_EQ(typeAfter, 11);
    EXPECT_EQ(m_Base.m_Index, 5);
    EXPECT_EQ(m_App->GetDrawFrame().GetDevice(), nullptr);
    // The rest of the change is still completed: the talk manager exists and the window is shown
    // again.
    EXPECT_NE(m_App->GetTalkManager(), nullptr);
    EXPECT_FALSE(m_Window.m_Hidden);
}

} // namespace
} // namespace CorvelTest
