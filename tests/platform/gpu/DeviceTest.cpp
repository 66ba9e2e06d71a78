// The Direct3D object and the device: creation, profile, scenes, presentation, reset, loss, copies.
#include "tests/platform/gpu/GpuFixture.h"

#include <thread>

namespace Platform::Gpu {
namespace {

using DeviceTest = GpuTest;

// The expected size comes from the window's 16 by 16 client area and the expected format from the
// desktop, so a change to either in the fixture changes these numbers.
TEST_F(DeviceTest, WindowedBackBufferTakesTheClientSizeAndDesktopFormat) {
    CSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, &back), Result::Ok);
    SurfaceDesc desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 16u);
    EXPECT_EQ(desc.Format, Format::X8R8G8B8);
    EXPECT_EQ(desc.Usage, Usage::RenderTarget);
    // GetBackBuffer hands out a reference that the caller must give back, or the surface would
    // keep a count after the test.
    back->Release();
}

TEST_F(DeviceTest, RefusesParametersTheAdapterCannotShow) {
    struct Case {
        bool windowed;
        std::uint32_t width, height;
        Format format;
        bool depth;
        HResult expected;
    };
    // R5G6B5 appears both windowed and full screen to separate the two rules: a window must use
    // the desktop's format, while full screen may use another one as long as the adapter lists the
    // mode.
    const Case cases[] = {
        {true, 0, 0, Format::R5G6B5, false, Result::InvalidCall}, // windowed in another format
        {false, 1280, 720, Format::X8R8G8B8, false, Result::Ok},  // a listed mode
        {false, 1280, 720, Format::R5G6B5, false, Result::Ok},
        {false, 1234, 567, Format::X8R8G8B8, false, Result::InvalidCall}, // not in the list
        {true, 0, 0, Format::X8R8G8B8, true, Result::NotAvailable},       // no depth buffer
    };
    for (const Case& c : cases) {
        PresentParameters parameters = Windowed();
        parameters.Windowed = c.windowed;
        parameters.BackBufferWidth = c.width;
        parameters.BackBufferHeight = c.height;
        parameters.BackBufferFormat = c.format;
        parameters.EnableAutoDepthStencil = c.depth;
        CDevice* other = nullptr;
        EXPECT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, &window, Create::SoftwareVertexProcessing,
                                         &parameters, &other),
                  c.expected);
        // Creation leaves the pointer null when it refuses, so this part runs for the two accepted
        // full-screen cases. Creating the device switches the adapter's mode, here from 1920 wide
        // to 1280, and the last release of the device switches it back.
        if (other != nullptr) {
            DisplayMode mode;
            direct3D->GetAdapterDisplayMode(0, &mode);
            EXPECT_EQ(mode.Width, c.width);
            EXPECT_EQ(mode.Format, c.format);
            other->Release();
            direct3D->GetAdapterDisplayMode(0, &mode);
            EXPECT_EQ(mode.Width, 1920u); // the desktop comes back
        }
    }
}

TEST_F(DeviceTest, InjectedFailuresRefuseCreationAsOftenAsAsked) {
    // The count of 2 is used up by the next two creations, whatever vertex processing they ask
    // for, and the third one goes through. The calls must stay in this order, since each refused
    // call takes one from the count.
    InjectFailure(Call::CreateDevice, Result::NotAvailable, 2);
    PresentParameters parameters = Windowed();
    CDevice* other = nullptr;
    EXPECT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, &window, Create::HardwareVertexProcessing,
                                     &parameters, &other),
              Result::NotAvailable);
    EXPECT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, &window, Create::SoftwareVertexProcessing,
                                     &parameters, &other),
              Result::NotAvailable);
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(direct3D->CreateDevice(0, DeviceType::Sw, &window, Create::SoftwareVertexProcessing,
                                     &parameters, &other),
              Result::Ok);
    other->Release();

    // Both calls answer null for different reasons. The first uses up the single injected failure,
    // so the second is refused for its version number alone.
    InjectFailure(Call::Direct3DCreate, Result::Fail, 1);
    EXPECT_EQ(Direct3DCreate(kSdkVersion), nullptr);
    EXPECT_EQ(Direct3DCreate(kSdkVersion + 1), nullptr);
}

TEST_F(DeviceTest, ProfileSetByATestShapesCapsModesFormatsAndLimits) {
    // The changed profile is set before the fixture is closed and opened again, because the checks
    // need a Direct3D object and a device that were opened under it.
    Profile profile = DefaultProfile();
    profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = 512;
    profile.caps.TextureCaps |= CapBits::TextureSquareOnly;
    profile.caps.MaxTextureBlendStages = 2;
    profile.caps.PixelShaderVersion = 0;
    profile.textureMemory = 0x2800000;
    profile.displayMode = {1024, 768, 75, Format::X8R8G8B8};
    profile.modes = {{1024, 768, 75, Format::X8R8G8B8}};
    profile.textureFormats = {Format::A4R4G4B4};
    SetProfile(profile);
    Close();
    Open();

    DeviceCaps caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), Result::Ok);
    EXPECT_EQ(caps.MaxTextureWidth, 512u);
    EXPECT_EQ(caps.MaxTextureBlendStages, 2u);
    EXPECT_EQ(caps.PixelShaderVersion, 0u);
    EXPECT_EQ(direct3D->GetTextureMemory(), 0x2800000u);
    DisplayMode mode;
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(0, &mode), Result::Ok);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(direct3D->GetAdapterModeCount(0), 1u);
    // A8R8G8B8 is missing from the one-entry texture format list set above and is refused, while
    // A4R4G4B4 is accepted even as a render target. The depth-stencil query fails for D16.
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, 0, ResourceType::Texture,
                                          Format::A8R8G8B8),
              Result::NotAvailable);
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, Usage::RenderTarget,
                                          ResourceType::Texture, Format::A4R4G4B4),
              Result::Ok);
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, Usage::DepthStencil,
                                          ResourceType::Surface, Format::D16),
              Result::NotAvailable);

    CTexture* texture = nullptr;
    // Each refused call breaks one limit of the profile and keeps the others: 256 by 128 is not
    // square, 1024 exceeds the maximum of 512, and A8R8G8B8 is not listed. The last call, 256 by
    // 256 in A4R4G4B4, meets all three.
    EXPECT_EQ(device->CreateTexture(256, 128, 1, 0, Format::A4R4G4B4, Pool::Managed, &texture),
              Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(1024, 1024, 1, 0, Format::A4R4G4B4, Pool::Managed, &texture),
              Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(256, 256, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture),
              Result::InvalidCall);
    ASSERT_EQ(device->CreateTexture(256, 256, 1, 0, Format::A4R4G4B4, Pool::Managed, &texture), Result::Ok);
    texture->Release();
}

TEST_F(DeviceTest, TexturesAreOneLevelInAValidPool) {
    CTexture* texture = nullptr;
    // A level count of 0 is refused rather than taken as a request for a full mipmap chain, so
    // callers have to pass 1.
    EXPECT_EQ(device->CreateTexture(64, 64, 0, 0, Format::A8R8G8B8, Pool::Managed, &texture),
              Result::InvalidCall);
    // A render target has to be in the default pool. The same usage with Pool::Default is accepted
    // in the tests further down.
    EXPECT_EQ(
        device->CreateTexture(64, 64, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Managed, &texture),
        Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(0, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture),
              Result::InvalidCall);
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, Format::A8, Pool::Managed, &texture), Result::InvalidCall);
    // The injected failure is spent on a call that is valid in itself, so its code comes back
    // unchanged and the creation after it succeeds.
    InjectFailure(Call::CreateTexture, Result::OutOfVideoMemory, 1);
    EXPECT_EQ(device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Default, &texture),
              Result::OutOfVideoMemory);
    ASSERT_EQ(device->CreateTexture(64, 32, 1, 0, Format::A8R8G8B8, Pool::Default, &texture), Result::Ok);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), Result::Ok);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);
    EXPECT_EQ(desc.Pool, Pool::Default);
    // The texture has level 0 and nothing else, so index 1 is already out of range.
    EXPECT_EQ(texture->GetLevelDesc(1, &desc), Result::InvalidCall);
    // A 64 by 32 texture of 4 bytes per texel takes 8192 bytes from the 256 MB. The exact match
    // also shows that the refused creations above took nothing, and the release below gives the
    // whole amount back.
    EXPECT_EQ(device->GetAvailableTextureMem(), (256u << 20) - 64 * 32 * 4);
    texture->Release();
    EXPECT_EQ(device->GetAvailableTextureMem(), 256u << 20);
}

// Texture and level share one count. It starts at 1, the level makes it 2 and AddRef 3; releasing
// the level then answers 2 and releasing the texture 1.
TEST_F(DeviceTest, ReferencesOfALevelCountOnItsTextureAndResourcesKeepTheDevice) {
    CTexture* texture = MakeTexture(4, 4, std::vector<std::uint32_t>(16, 0));
    CSurface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), Result::Ok);
    EXPECT_EQ(texture->AddRef(), 3u);
    EXPECT_EQ(level->Release(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    // The device stays while the texture lives.
    EXPECT_EQ(device->Release(), 1u);
    // GetDevice adds a reference of its own, which has to be released at once. Otherwise the
    // texture's last release would not be the one that ends the device.
    CDevice* owner = nullptr;
    ASSERT_EQ(texture->GetDevice(&owner), Result::Ok);
    EXPECT_EQ(owner, device);
    owner->Release();
    EXPECT_EQ(texture->Release(), 0u);
    // The pointer belongs to the fixture and would dangle from here on, so it is cleared.
    device = nullptr; // the texture's release ended it
}

// The test keeps its own references to default-pool objects across a reset. The reset still
// succeeds, and the objects stay callable but answer InvalidCall until they are released.
TEST_F(DeviceTest, ResetDropsDefaultPoolResourcesAndUsingOneIsReported) {
    CTexture* target = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, Usage::RenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              Result::Ok);
    CTexture* managed = MakeTexture(2, 2, {1, 2, 3, 4});
    CVertexBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(128, Usage::Dynamic, 0, Pool::Default, &buffer), Result::Ok);
    ASSERT_EQ(device->SetTexture(3, target), Result::Ok);
    ASSERT_EQ(device->SetRenderState(RenderState::CullMode, Cull::None), Result::Ok);
    // The render target texture and the dynamic vertex buffer make 2. The managed texture is not
    // counted, and neither is the back buffer.
    EXPECT_EQ(device->GetDefaultPoolResourceCount(), 2u);

    PresentParameters parameters = Windowed();
    // The width changes after the parameters were built, so the 32 read from them below can only
    // have been written by Reset, which takes the size from the client area.
    window.clientWidth = 32;
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    EXPECT_EQ(parameters.BackBufferWidth, 32u);
    EXPECT_EQ(device->GetDefaultPoolResourceCount(), 0u);

    CSurface* level = nullptr;
    EXPECT_EQ(target->GetSurfaceLevel(0, &level), Result::InvalidCall);
    EXPECT_EQ(device->SetTexture(0, target), Result::InvalidCall);
    std::uint8_t* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, Lock::Discard), Result::InvalidCall);
    EXPECT_EQ(device->SetStreamSource(0, buffer, 16), Result::InvalidCall);
    // States are back to their defaults, the managed texture keeps its texels.
    CTexture* bound = nullptr;
    device->GetTexture(3, &bound);
    EXPECT_EQ(bound, nullptr);
    std::uint32_t cull = 0;
    device->GetRenderState(RenderState::CullMode, &cull);
    EXPECT_EQ(cull, Cull::Ccw);
    LockedRect locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::Ok);
    // The texture was made from {1, 2, 3, 4}, so the second texel of the first row must still be
    // 2.
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[1], 2u);
    managed->UnlockRect(0);
    Viewport viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 32u);

    // Dropping a resource in a reset does not release the caller's reference, so the dropped
    // buffer and target are released here like the managed texture.
    buffer->Release();
    managed->Release();
    target->Release();
}

TEST_F(DeviceTest, ALostDeviceFailsScenesAndPresentUntilReset) {
    // Passing false marks a loss that cannot be reset yet: the state is DeviceLost and even Reset
    // is refused with it. AllowReset moves the state on to DeviceNotReset, from which a reset can
    // succeed.
    device->MarkLost(false);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(device->BeginScene(), Result::DeviceLost);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::DeviceLost);
    PresentParameters parameters = Windowed();
    EXPECT_EQ(device->Reset(&parameters), Result::DeviceLost);
    device->AllowReset();
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    // A reset that fails with another error must leave the device in DeviceNotReset, so that the
    // caller can simply try again, as the next reset does.
    InjectFailure(Call::Reset, Result::DriverInternalError, 1);
    EXPECT_EQ(device->Reset(&parameters), Result::DriverInternalError);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(device->BeginScene(), Result::Ok);
    EXPECT_EQ(device->EndScene(), Result::Ok);
}

TEST_F(DeviceTest, ADisplayChangeOfTheWindowLosesTheDevice) {
    // The window reports a display change through a counter, and the device notices the new value
    // when it is next asked for its state. This loss can be reset at once, with no AllowReset in
    // between.
    ++window.displayChanges;
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    PresentParameters parameters = Windowed();
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
}

// Within a scene the display is not asked again: the change shows when the scene ends.
TEST_F(DeviceTest, ADisplayChangeWithinASceneLosesTheDeviceAtTheSceneEnd) {
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    ++window.displayChanges;
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
    // EndScene reports the change as DeviceLost, while the state asked for afterwards is
    // DeviceNotReset. Code that handles the result of EndScene therefore still has to ask
    // TestCooperativeLevel whether a reset is possible.
    EXPECT_EQ(device->EndScene(), Result::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
}

// The display is not asked within a scene, but a loss the device marks there is answered at once.
TEST_F(DeviceTest, ALossMarkedWithinASceneIsAnsweredAtOnce) {
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    // True marks a loss that may be reset right away, false one that may not. The later mark
    // replaces the earlier one, even within the same scene.
    device->MarkLost(true);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    device->MarkLost(false);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(device->EndScene(), Result::DeviceLost);
}

TEST_F(DeviceTest, ScenesNestNeitherWayAndPresentWaitsForTheirEnd) {
    EXPECT_EQ(device->EndScene(), Result::InvalidCall);
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    EXPECT_EQ(device->BeginScene(), Result::InvalidCall);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::InvalidCall);
    device->MarkLost(true);
    EXPECT_EQ(device->EndScene(), Result::DeviceLost); // the scene is closed anyway
    PresentParameters parameters = Windowed();
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    // This would answer InvalidCall, as the second BeginScene above did, if the scene were still
    // open after the loss and the reset.
    EXPECT_EQ(device->BeginScene(), Result::Ok);
}

TEST_F(DeviceTest, PresentHandsTheWholeFrameOrARectangleToTheWindowAndKeepsIt) {
    ClearTarget(0xFF102030);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(window.frames, 1);
    EXPECT_EQ(window.lastWidth, 16);
    EXPECT_FALSE(window.lastVsync);
    // Pixels are stored row by row, 16 to a row, so the index is y * 16 + x, here row 5 and column
    // 7.
    EXPECT_EQ(window.lastPixels[5 * 16 + 7], 0xFF102030u);

    ClearTarget(0xFFFFFFFF);
    // Right and bottom edges are exclusive: the rectangle covers columns 2 and 3 of rows 3 and 4.
    // Of the pixels checked, (2, 3) turns white, while (4, 3) and (2, 5) lie just past an edge and
    // keep the earlier frame.
    const Rect part{2, 3, 4, 5};
    ASSERT_EQ(device->Present(&part, &part, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(window.lastPixels[3 * 16 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(window.lastPixels[3 * 16 + 4], 0xFF102030u);
    EXPECT_EQ(window.lastPixels[5 * 16 + 2], 0xFF102030u);

    CSurface* front = nullptr;
    ASSERT_EQ(device->CreateImageSurface(16, 16, Format::A8R8G8B8, &front), Result::Ok);
    ASSERT_EQ(device->GetFrontBuffer(front), Result::Ok);
    // The front buffer has to match what the window shows, the old frame with the white part in
    // it, and not the back buffer, which is white all over.
    EXPECT_EQ(ReadSurface(front), window.lastPixels);
    front->Release();
}

TEST_F(DeviceTest, AWindowThatLendsNoFrameLeavesTheFrameWithTheDevice) {
    // Without a frame from the window, Present still answers Ok and the window counts no frame.
    // The device then has to keep the shown pixels itself, since GetFrontBuffer must return them.
    window.lends = false;
    ClearTarget(0xFF102030);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(window.frames, 0);
    CSurface* front = nullptr;
    ASSERT_EQ(device->CreateImageSurface(16, 16, Format::A8R8G8B8, &front), Result::Ok);
    ASSERT_EQ(device->GetFrontBuffer(front), Result::Ok);
    EXPECT_EQ(ReadSurface(front), std::vector<std::uint32_t>(16 * 16, 0xFF102030u));
    front->Release();
}

TEST_F(DeviceTest, APresentSetUpToWaitForTheDisplayAsksTheWindowToPace) {
    PresentParameters parameters = Windowed();
    // Waiting for the display is chosen by the swap effect, which takes hold at Reset. Present
    // itself has no argument for it.
    parameters.SwapEffect = SwapEffect::CopyVSync;
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_TRUE(window.lastVsync);
}

// Where the window keeps its frame's rows, the back buffer lives in them: a whole frame is shown without a
// copy, and the pixels move out whole whenever the rows go.
class KeptFrameTest : public DeviceTest {
protected:
    // A frame that is not presented yet: the left half red over a blue clear.
    void DrawUnpresented() {
        ClearTarget(0xFF0000FF);
        FillRect(0, 0, 8, 16, 0xFFFF0000);
    }
    // The pixels DrawUnpresented has to produce, built without the device: columns 0 to 7 red and
    // 8 to 15 blue in every row. The two must be changed together.
    static std::vector<std::uint32_t> Unpresented() {
        std::vector<std::uint32_t> pixels(16 * 16, 0xFF0000FFu);
        for (int y = 0; y < 16; ++y) {
            std::fill_n(pixels.begin() + y * 16, 8, 0xFFFF0000u);
        }
        return pixels;
    }
    // A failed ASSERT in a helper leaves the helper and not the test, so the test body goes on
    // after a Present that failed here.
    void Present() { ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), Result::Ok); }
};

TEST_F(KeptFrameTest, DrawsGoIntoTheWindowsRowsAndAWholeFrameIsShownFromThem) {
    ClearTarget(0xFF102030);
    Present();
    // The first whole frame is what moves the back buffer into the window's rows. The window holds
    // a release callback for as long as the device uses them, and the tests read that callback as
    // the sign of it.
    ASSERT_TRUE(window.keptRelease);
    const std::uint32_t* rows = window.frame.data();
    DrawUnpresented(); // the blue clear stays undone until the frame is shown
    // The top byte carries no colour in an X8R8G8B8 back buffer, so it is forced to FF on the left
    // side before comparing. Pixel 0 is already red, while pixel 15 still shows the previous frame
    // because the clear has not been carried out.
    EXPECT_EQ(window.frame[0] | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(window.frame[15] | 0xFF000000u, 0xFF102030u);
    EXPECT_EQ(window.frames, 1);
    Present();
    // The same address after the second Present shows that the frame was shown in place. The
    // pending clear must be done by then, or the right half would still hold the first frame's
    // colour.
    EXPECT_EQ(window.frame.data(), rows);
    EXPECT_EQ(window.lastPixels, Unpresented());
    EXPECT_EQ(ReadTarget(), Unpresented());

    CSurface* front = nullptr;
    ASSERT_EQ(device->CreateImageSurface(16, 16, Format::A8R8G8B8, &front), Result::Ok);
    ASSERT_EQ(device->GetFrontBuffer(front), Result::Ok);
    EXPECT_EQ(ReadSurface(front), Unpresented());
    front->Release();
}

// A resize, full screen or a frame of another size: the window asks for its rows back.
TEST_F(KeptFrameTest, RowsTheWindowTakesBackLoseNoPixel) {
    ClearTarget(0xFF102030);
    Present();
    DrawUnpresented();
    FillRect(15, 15, 16, 16, 0xFF00FF00);
    // The window takes its rows back at the worst moment, with drawn pixels not yet shown and the
    // blue clear still pending. The device has to finish the clear and move the pixels to memory
    // of its own.
    window.Release();
    std::vector<std::uint32_t> expected = Unpresented();
    // The one-pixel rectangle from (15, 15) to (16, 16) is the last element, index 255. It is
    // painted green before the rows go and red after, which shows that drawing continues on the
    // moved pixels.
    expected.back() = 0xFF00FF00u;
    EXPECT_EQ(ReadTarget(), expected);
    FillRect(15, 15, 16, 16, 0xFFFF0000);
    expected.back() = 0xFFFF0000u;
    Present();
    EXPECT_EQ(window.lastPixels, expected);
    EXPECT_TRUE(window.keptRelease); // kept again
}

TEST_F(KeptFrameTest, TheDeviceGivesTheRowsUpForAPartAResetAndItsEnd) {
    ClearTarget(0xFF102030);
    Present();
    DrawUnpresented();
    const Rect part{0, 0, 4, 4};
    // Presenting a part cannot show the back buffer's rows as they are, because the rest of the
    // window must keep the old frame. The device therefore gives the rows up first and copies the
    // part.
    ASSERT_EQ(device->Present(&part, &part, nullptr, nullptr), Result::Ok);
    EXPECT_FALSE(window.keptRelease);
    EXPECT_EQ(ReadTarget(), Unpresented());
    EXPECT_EQ(window.lastPixels[0], 0xFFFF0000u);

    // A whole frame puts the back buffer into the window's rows again. Without this the check
    // after Reset would pass for nothing, and the Present before Close serves the same end.
    Present();
    ASSERT_TRUE(window.keptRelease);
    PresentParameters parameters = Windowed();
    ASSERT_EQ(device->Reset(&parameters), Result::Ok);
    EXPECT_FALSE(window.keptRelease);
    DrawUnpresented();
    Present();
    EXPECT_EQ(window.lastPixels, Unpresented());

    ASSERT_TRUE(window.keptRelease);
    // The window outlives the device here, so a callback left in it would point to a device that
    // is gone.
    Close();
    EXPECT_FALSE(window.keptRelease);
}

TEST_F(DeviceTest, ClearStaysInsideTheViewportAndTheRectangles) {
    ClearTarget(0xFF000000);
    const Viewport viewport{4, 4, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), Result::Ok);
    // Rectangles are in target coordinates and are cut to the viewport, which covers 4 to 11 both
    // ways. The first, 0 to 5, leaves 4 and 5; the second, 10 to 19, leaves 10 and 11. So (5, 5)
    // and (11, 11) turn white, and (6, 6), (3, 3) and (12, 12) stay black.
    const Rect rects[] = {{0, 0, 6, 6}, {10, 10, 20, 20}};
    ASSERT_EQ(device->Clear(2, rects, Clear::Target, 0xFFFFFFFF, 1.0f, 0), Result::Ok);
    const auto pixels = ReadTarget();
    EXPECT_EQ(pixels[4 * 16 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[5 * 16 + 5], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[6 * 16 + 6], 0xFF000000u);
    EXPECT_EQ(pixels[3 * 16 + 3], 0xFF000000u);
    EXPECT_EQ(pixels[11 * 16 + 11], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[12 * 16 + 12], 0xFF000000u);
    // The device has no depth buffer, so a clear that asks for one is refused.
    EXPECT_EQ(device->Clear(0, nullptr, Clear::ZBuffer, 0, 1.0f, 0), Result::InvalidCall);
    // A viewport is not cut to fit: 10 + 8 reaches 18 on a 16-pixel target, and the call fails.
    const Viewport outside{10, 10, 8, 8, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&outside), Result::InvalidCall);
}

TEST_F(DeviceTest, RenderTargetSwitchResetsTheViewportToTheWholeTarget) {
    CTexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, &texture),
              Result::Ok);
    CSurface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), Result::Ok);
    const Viewport small{1, 1, 2, 2, 0.0f, 1.0f};
    // The small viewport is set first so that the 8 by 4 read back below must come from the target
    // switch.
    device->SetViewport(&small);
    ASSERT_EQ(device->SetRenderTarget(level, nullptr), Result::Ok);
    Viewport viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 8u);
    EXPECT_EQ(viewport.Height, 4u);
    ClearTarget(0x80FF0000);
    EXPECT_EQ(ReadTarget(), std::vector<std::uint32_t>(32, 0x80FF0000u));
    // Default-pool surfaces cannot be locked; copies reach them.
    LockedRect locked;
    EXPECT_EQ(level->LockRect(&locked, nullptr, 0), Result::InvalidCall);

    CSurface* image = nullptr;
    ASSERT_EQ(device->CreateImageSurface(8, 4, Format::A8R8G8B8, &image), Result::Ok);
    // An image surface is system memory for copies and locks, and it is refused as a target even
    // though its size and format match the texture's.
    EXPECT_EQ(device->SetRenderTarget(image, nullptr), Result::InvalidCall);
    EXPECT_EQ(device->SetRenderTarget(nullptr, nullptr), Result::Ok); // keeps the current one

    CSurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);
    ASSERT_EQ(device->SetRenderTarget(back, nullptr), Result::Ok);
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 16u);
    back->Release();
    image->Release();
    level->Release();
    // A texture destroyed while it is the target hands the target back to the back buffer.
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), Result::Ok);
    // Being the current target does not keep the texture alive. After the level is released, the
    // texture's own release is the last one, and the device has to let go of the target at that
    // moment.
    device->SetRenderTarget(level, nullptr);
    level->Release();
    texture->Release();
    CSurface* current = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&current), Result::Ok);
    SurfaceDesc desc;
    current->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 16u);
    current->Release();
}

TEST_F(DeviceTest, CopyRectsMovesRectanglesOfOneFormatWithoutStretching) {
    CSurface* from = nullptr;
    CSurface* to = nullptr;
    ASSERT_EQ(device->CreateImageSurface(4, 4, Format::R5G6B5, &from), Result::Ok);
    ASSERT_EQ(device->CreateImageSurface(4, 4, Format::R5G6B5, &to), Result::Ok);
    LockedRect locked;
    from->LockRect(&locked, nullptr, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pitch is in bytes, so the row is found on a byte pointer before the cast to 16-bit
            // texels. Each texel holds y * 4 + x and so names its own position.
            reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                static_cast<std::uint16_t>(y * 4 + x);
        }
    }
    EXPECT_EQ(device->CopyRects(from, nullptr, 0, to, nullptr), Result::InvalidCall); // source locked
    from->UnlockRect();
    to->LockRect(&locked, nullptr, 0);
    std::memset(locked.pBits, 0, static_cast<std::size_t>(locked.Pitch) * 4);
    to->UnlockRect();

    // The rectangle takes columns 1 and 2 of row 1, whose values are 5 and 6, and they land at
    // columns 0 and 1 of row 3. Column 2 keeps the zero written beforehand.
    const Rect rect{1, 1, 3, 2};
    const Point at{0, 3};
    ASSERT_EQ(device->CopyRects(from, &rect, 1, to, &at), Result::Ok);
    to->LockRect(&locked, nullptr, 0);
    const auto* row3 =
        reinterpret_cast<const std::uint16_t*>(static_cast<std::uint8_t*>(locked.pBits) + 3 * locked.Pitch);
    EXPECT_EQ(row3[0], 5);
    EXPECT_EQ(row3[1], 6);
    EXPECT_EQ(row3[2], 0);
    to->UnlockRect();

    // Two columns starting at column 3 would end at 5 in a surface 4 wide. The copy is refused as
    // a whole and not cut.
    const Point outside{3, 3};
    EXPECT_EQ(device->CopyRects(from, &rect, 1, to, &outside), Result::InvalidCall);
    CSurface* other = nullptr;
    ASSERT_EQ(device->CreateImageSurface(4, 4, Format::X1R5G5B5, &other), Result::Ok);
    // Both formats have 16 bits per texel, yet the copy is refused, as CopyRects does not convert.
    EXPECT_EQ(device->CopyRects(from, nullptr, 0, other, nullptr), Result::InvalidCall);
    other->Release();
    from->Release();
    to->Release();
}

TEST_F(DeviceTest, StatesAreRecordedAndBoundObjectsUnbindWhenDestroyed) {
    EXPECT_EQ(device->SetTexture(8, nullptr), Result::InvalidCall);
    EXPECT_EQ(device->SetRenderState(RenderState::Count, 0), Result::InvalidCall);
    CTexture* texture = MakeTexture(1, 1, {0});
    ASSERT_EQ(device->SetTexture(7, texture), Result::Ok);
    CTexture* bound = nullptr;
    ASSERT_EQ(device->GetTexture(7, &bound), Result::Ok);
    EXPECT_EQ(bound, texture);
    // GetTexture adds a reference, but SetTexture does not hold the texture alive. Once this one
    // is given back, the release below destroys the texture and stage 7 becomes empty.
    bound->Release();
    texture->Release();
    ASSERT_EQ(device->GetTexture(7, &bound), Result::Ok);
    EXPECT_EQ(bound, nullptr);

    CVertexBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, kTexturedFvf, Pool::Managed, &buffer), Result::Ok);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 28), Result::Ok);
    const ColorVertex triangle[3] = {};
    device->SetVertexShader(kColorFvf);
    device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, triangle, sizeof(ColorVertex)); // unsets stream 0
    CVertexBuffer* stream = nullptr;
    std::uint32_t stride = 0;
    device->GetStreamSource(0, &stream, &stride);
    // The test still holds the buffer here, so the empty stream is the work of DrawPrimitiveUP and
    // not of a destroyed buffer.
    EXPECT_EQ(stream, nullptr);
    buffer->Release();

    std::uint32_t handle = 1;
    EXPECT_EQ(device->SetVertexShader(handle), Result::InvalidCall); // odd numbers are shader handles
    Material material;
    material.Power = 2.0f;
    device->SetMaterial(&material);
    Material back;
    device->GetMaterial(&back);
    EXPECT_EQ(back.Power, 2.0f);
    device->LightEnable(3, false);
    // The flag starts as true so that the false checked below has to be written by the call.
    // Switching off a light that was never set up is enough to make it known to GetLightEnable.
    bool enabled = true;
    ASSERT_EQ(device->GetLightEnable(3, &enabled), Result::Ok);
    EXPECT_FALSE(enabled);
}

TEST_F(DeviceTest, VertexBufferLocksWholeOrPartAndRefusesOverruns) {
    CVertexBuffer* buffer = nullptr;
    // Dynamic usage is refused in the managed pool, and the same size is accepted from the default
    // pool next.
    EXPECT_EQ(device->CreateVertexBuffer(64, Usage::Dynamic, 0, Pool::Managed, &buffer), Result::InvalidCall);
    ASSERT_EQ(
        device->CreateVertexBuffer(64, Usage::Dynamic | Usage::WriteOnly, 0x204, Pool::Default, &buffer),
        Result::Ok);
    std::uint8_t* whole = nullptr;
    // Offset 0 with size 0 means the whole buffer. One lock at a time is allowed, and an Unlock
    // without a lock is an error too.
    ASSERT_EQ(buffer->Lock(0, 0, &whole, Lock::Discard), Result::Ok);
    std::uint8_t* again = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &again, 0), Result::InvalidCall);
    ASSERT_EQ(buffer->Unlock(), Result::Ok);
    EXPECT_EQ(buffer->Unlock(), Result::InvalidCall);
    std::uint8_t* part = nullptr;
    // Bytes 32 to 63 end exactly at the buffer's size of 64 and are accepted, while 48 + 32 = 80
    // further down overruns it. A plain lock returns the same memory as before, so the part starts
    // 32 bytes into the earlier pointer.
    ASSERT_EQ(buffer->Lock(32, 32, &part, 0), Result::Ok);
    EXPECT_EQ(part, whole + 32);
    buffer->Unlock();
    EXPECT_EQ(buffer->Lock(48, 32, &part, 0), Result::InvalidCall);
    VertexBufferDesc desc;
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.FVF, 0x204u);
    EXPECT_EQ(desc.Pool, Pool::Default);
    buffer->Release();
}

TEST_F(DeviceTest, ThreadsShareTheDeviceUnderItsLock) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop variable changes while the threads run. An
        // ASSERT that fails in here ends this thread's work alone, and the joins below still
        // happen.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                CTexture* texture = nullptr;
                ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, &texture),
                          Result::Ok);
                LockedRect locked;
                ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
                std::memset(locked.pBits, t, 16 * 4);
                texture->UnlockRect(0);
                // Each thread binds to a stage of its own, so they compete for the device but not
                // for a slot. The release a few lines on destroys the texture while it is bound,
                // which empties the stage again.
                device->SetTexture(static_cast<std::uint32_t>(t), texture);
                ClearTarget(0xFF000000u | static_cast<std::uint32_t>(i));
                texture->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        // All threads must be joined before the stages are read, and a std::thread destroyed while
        // still joinable would end the program.
        thread.join();
    }
    for (std::uint32_t stage = 0; stage < 4; ++stage) {
        CTexture* bound = nullptr;
        device->GetTexture(stage, &bound);
        EXPECT_EQ(bound, nullptr);
    }
}

TEST(Result, NamesKnownCodesAndWritesOthersInHex) {
    char text[64];
    GetErrorString(Result::DeviceLost, text, sizeof text);
    EXPECT_STREQ(text, "D3DERR_DEVICELOST");
    GetErrorString(Result::Ok, text, sizeof text);
    EXPECT_STREQ(text, "S_OK");
    GetErrorString(Result::InvalidData, text, sizeof text);
    EXPECT_STREQ(text, "D3DXERR_INVALIDDATA");
    GetErrorString(0x12345678, text, sizeof text);
    EXPECT_STREQ(text, "Unrecognized error: 0x12345678");
    // The size includes the terminating zero, so 6 leaves room for five characters and the name is
    // cut rather than written past the end.
    GetErrorString(Result::InvalidCall, text, 6);
    EXPECT_STREQ(text, "D3DER");
}

} // namespace
} // namespace Platform::Gpu
