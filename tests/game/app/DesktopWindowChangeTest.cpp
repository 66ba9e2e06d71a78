// Window changes of the application on a desktop window of SDL's dummy driver: the window, the device's back
// buffer and the frame shown take each type's size, and a listener's texture goes with the old device and is
// made again on the new one.
#include "engine/base/appframe/GameWindow.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/ChangeWindow.h"
#include "platform/window/Present.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CorvelTest {
namespace {

namespace Graphics3D = QuonGameSDK4th::Base::Graphics::Graphics3D;

// Opaque, and drawn with plain white, so pixels read back from the window must equal it exactly.
// Red, green and blue all differ, so swapped channels would show up.
constexpr uint32_t kTextureColor = 0xFF3060A0;

// Holds one texture of one colour, released before a change and made again after it.
class TextureListener : public IChangeWindow {
public:
    // The application is borrowed and must outlive the listener, which asks it for the device on
    // each log entry.
    explicit TextureListener(CApp* app) : m_App(app) {}
    void OnBeforeChange() override {
        // Logged before the release, so "held" tells that the texture was still there when the
        // change began, and the size is that of the old back buffer.
        m_Log.push_back(std::string("before") + (m_Texture.IsCreated() ? " held" : " none") + DeviceState());
        m_Texture.Release();
    }
    void OnAfterChange() override {
        // "loaded" needs both the creation and the fill to succeed on the device that is current
        // now.
        m_Log.push_back(std::string("after") + (Load() ? " loaded" : " failed") + DeviceState());
    }
    bool Load() {
        return m_Texture.Create(16, 16, QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                                Graphics3D::kPoolManaged, false) &&
               m_Texture.Fill(kTextureColor);
    }
    // The device's back buffer at the moment.
    std::string DeviceState() {
        // Fetched anew on each call, since a window change replaces the device and a kept pointer
        // would go stale.
        Graphics3D::CD3DDevice* device = m_App->GetDrawFrame().GetDevice();
        if (device == nullptr) {
            return " no-device";
        }
        int width = 0;
        int height = 0;
        device->GetBackBufferSize(&width, &height);
        return " " + std::to_string(width) + "x" + std::to_string(height);
    }

    Graphics3D::CD3DTexture m_Texture;
    std::vector<std::string> m_Log;

private:
    CApp* m_App;
};

class DesktopWindowChangeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QuonGameSDK4th::Base::AppFrame::CWindowInfo info;
        info.m_Class.className = "CorvelWindowChangeTest";
        info.m_Title = "window change";
        info.m_Width = 800;
        info.m_Height = 600;
        ASSERT_TRUE(m_Desktop.Create(info));
        // The window and its base are registered and the settings saved before MakeApp, so the
        // application finds them when it starts.
        QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->SetAppBase(&m_DesktopBase);
        // A game started before, in a window of type 12.
        SaveSettings([](QuonGameSDK4th::GameLibrary::CConfigData& config) {
            config.SetGlobalData(4, 1);
            // Entry 50 holds the window type. Type 12 is 800x600, the size the window was just
            // created with, so each test starts from that size.
            config.SetConfigData(50, 12);
        });
        MakeApp();
        ASSERT_NE(m_App->GetDrawFrame().GetDevice(), nullptr);
        m_Listener.emplace(m_App.get());
        // Loaded once by hand so that the first change already finds a texture to release and logs
        // "held".
        ASSERT_TRUE(m_Listener->Load());
        CChangeWindowManager::GetInstance()->AddListener(&*m_Listener);
    }
    void TearDown() override {
        // Taken down in reverse order: the manager drops the listener before it is destroyed, the
        // texture goes before the application whose device made it, and the window goes last.
        CChangeWindowManager::GetInstance()->RemoveListener(&*m_Listener);
        m_Listener.reset();
        m_App.reset();
        QuonGameSDK4th::Base::AppFrame::CAppManager::GetInstance()->ClearAppBase(&m_DesktopBase);
        m_Desktop.Destroy();
        AppTest::TearDown();
    }
    // The listener's texture over the whole back buffer, shown in the window.
    void DrawListenersTexture() {
        Graphics3D::CDirect3DDrawFrame& frame = m_App->GetDrawFrame();
        int width = 0;
        int height = 0;
        frame.GetDevice()->GetBackBufferSize(&width, &height);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(frame.BeginScene());
        EXPECT_TRUE(m_Listener->m_Texture.DrawStretch(
            {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, {0.0f, 0.0f, 16.0f, 16.0f},
            0xFFFFFFFF));
        EXPECT_TRUE(frame.EndScene());
        EXPECT_TRUE(frame.Present());
    }

    QuonGameSDK4th::Base::AppFrame::CGameWindow m_Desktop;
    LoopAppBase m_DesktopBase{&m_Desktop};
    // Optional because the listener needs the application, which exists only after MakeApp in
    // SetUp.
    std::optional<TextureListener> m_Listener;
};

// The cases run on one application, so each starts at the size the one before left. The first must
// log "before held 800x600" and "after loaded 1280x720", the second "before held 1280x720" and
// "after loaded 1024x576".
TEST_F(DesktopWindowChangeTest,
       EachTypeResizesTheWindowAndRebuildsTheDeviceAtThatSizeWithTheTexturesReloaded) {
    struct Case {
        int32_t type;
        int width;
        int height;
    };
    for (const Case& c : {Case{0, 1280, 720}, Case{1, 1024, 576}, Case{2, 800, 450}, Case{10, 1280, 960},
                          Case{11, 1024, 768}, Case{12, 800, 600}}) {
        SCOPED_TRACE(c.type);
        int oldWidth = 0;
        int oldHeight = 0;
        // Taken from the window before the change, then compared with the back buffer size in the
        // log, so the two must have agreed beforehand as well.
        m_Desktop.GetClientSize(&oldWidth, &oldHeight);
        const std::string oldSize = std::to_string(oldWidth) + "x" + std::to_string(oldHeight);
        const std::string newSize = std::to_string(c.width) + "x" + std::to_string(c.height);
        m_Listener->m_Log.clear();
        m_App->GetConfigData().SetConfigData(50, c.type);
        m_App->ChangeWindowType();

        // Comparing the whole log also fails when a listener is called twice, left out or called
        // in the wrong order.
        EXPECT_EQ(m_Listener->m_Log,
                  (std::vector<std::string>{"before held " + oldSize, "after loaded " + newSize}));
        int width = 0;
        int height = 0;
        m_Desktop.GetClientSize(&width, &height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(c.width, c.height));
        // The outer rectangle must equal the client size too, so the window may have no border or
        // caption around the picture.
        const Platform::Window::Rect rect = Platform::Window::GetWindowRect(m_Desktop.GetHWnd());
        EXPECT_EQ(std::make_pair(rect.right - rect.left, rect.bottom - rect.top),
                  std::make_pair(c.width, c.height));
        EXPECT_TRUE(Platform::Window::IsWindowVisible(m_Desktop.GetHWnd()));
        EXPECT_EQ(m_App->GetConfigData().GetScreenWidth(), c.width);

        // The frame shown fills the window at its own size, drawn with the reloaded texture.
        DrawListenersTexture();
        std::vector<uint32_t> pixels;
        // Width and height are overwritten here with the size of the picture read back, which the
        // next check compares.
        ASSERT_TRUE(Platform::Window::ReadWindowPixels(m_Desktop.GetHWnd(), &pixels, &width, &height));
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(c.width, c.height));
        // Opposite corners show that the picture reaches every edge. At 1280x720 the second index
        // is 719 * 1280 + 1279 = 921599, the last pixel.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.width - 1, c.height - 1}}) {
            EXPECT_EQ(pixels.at(static_cast<size_t>(y * width + x)), kTextureColor) << x << "," << y;
        }
    }
}

TEST_F(DesktopWindowChangeTest, AnUnknownTypeKeepsTheWindowsSizeButStillRebuildsTheDeviceAndTheTextures) {
    // 7 is none of the types in the table above, so the expected sizes are the 800x600 of SetUp on
    // both sides of the change.
    m_App->GetConfigData().SetConfigData(50, 7);
    m_App->ChangeWindowType();
    EXPECT_EQ(m_Listener->m_Log, (std::vector<std::string>{"before held 800x600", "after loaded 800x600"}));
    int width = 0;
    int height = 0;
    m_Desktop.GetClientSize(&width, &height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(800, 600));
    EXPECT_NE(m_App->GetTalkManager(), nullptr);
    DrawListenersTexture();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Platform::Window::ReadWindowPixels(m_Desktop.GetHWnd(), &pixels, &width, &height));
    // The pixel at (400, 300), the middle of the window, at index 300 * 800 + 400 = 240400.
    EXPECT_EQ(pixels.at(static_cast<size_t>(300 * width + 400)), kTextureColor);
}

} // namespace
} // namespace CorvelTest
