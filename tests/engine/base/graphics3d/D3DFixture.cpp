// The test application window and the read-back helpers.
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include "tests/engine/base/graphics2d/BmpFixture.h"
#include "tests/support/Headless.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

const CorvelTest::TempFolder& D3DEnvironment::DataFolder() {
    static const CorvelTest::TempFolder folder;
    // The user data folder exists once the program has started its log.
    static const bool set = setenv("XDG_DATA_HOME", folder.Host().c_str(), 1) == 0 &&
                            std::filesystem::create_directories(folder.Host() / "Corvel");
    EXPECT_TRUE(set);
    return folder;
}

void D3DTest::SetUp() {
    ASSERT_TRUE(CorvelTest::g_Headless);
    D3DEnvironment::DataFolder();
    Platform::Window::SetMessageBoxHandler(
        [this](const std::string& text, const std::string& caption, uint32_t) {
            m_Boxes.push_back(caption + ":" + text);
            return Platform::Window::IDOK;
        });
}

void D3DTest::TearDown() {
    m_Application.reset();
    Platform::Window::SetMessageBoxHandler(nullptr);
    Gpu::ResetProfile();
    Gpu::ClearInjectedFailures();
}

void D3DTest::Open(int width, int height) {
    m_Width = width;
    m_Application = std::make_unique<CTestApplication>(width, height);
    m_Application->Enter();
    ASSERT_TRUE(m_Application->Open());
}

std::vector<uint32_t> D3DTest::ReadTarget() {
    CD3DSurface target;
    target.Attach(Device()->GetRenderTargetSurface());
    const Graphics2D::SIZE size = target.GetSize();
    CD3DSurface copy;
    EXPECT_TRUE(copy.Create(target.GetFormat(), size.cx, size.cy));
    EXPECT_TRUE(CopySurfaceRect(&copy, &target, 0, 0, 0, 0, size.cx, size.cy));
    std::vector<uint32_t> pixels;
    const int32_t format = copy.GetFormat();
    // Whole rows of the 32-bit formats at once: the frame tests read full screens.
    if ((format == Graphics2D::FORMAT_A8R8G8B8 || format == Graphics2D::FORMAT_X8R8G8B8) && copy.Lock()) {
        pixels.resize(static_cast<size_t>(size.cx) * size.cy);
        for (int y = 0; y < size.cy; ++y) {
            std::memcpy(&pixels[static_cast<size_t>(y) * size.cx], copy.GetBits() + y * copy.GetPitch(),
                        static_cast<size_t>(size.cx) * 4);
        }
        copy.Unlock();
        if (format == Graphics2D::FORMAT_X8R8G8B8) {
            for (uint32_t& pixel : pixels) {
                pixel |= 0xFF000000u;
            }
        }
        return pixels;
    }
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            pixels.push_back(copy.GetPixel(x, y));
        }
    }
    return pixels;
}

uint32_t D3DTest::TargetPixel(int x, int y) {
    int width = 0, height = 0;
    Device()->GetBackBufferSize(&width, &height);
    return ReadTarget()[static_cast<size_t>(y * width + x)];
}

void D3DTest::FillTexture(CD3DTexture& texture, int width, int height, const std::vector<uint32_t>& texels) {
    ASSERT_TRUE(texture.Create(width, height, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged, false));
    ASSERT_TRUE(texture.Lock());
    for (int y = 0; y < height; ++y) {
        std::memcpy(texture.GetBits() + y * texture.GetPitch(), &texels[static_cast<size_t>(y * width)],
                    static_cast<size_t>(width) * 4);
    }
    texture.Unlock();
}

std::string D3DTest::WriteBmp(const std::string& name, int width, int height,
                              const std::vector<uint32_t>& texels) {
    std::string body, plane;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            CorvelTest::Append32(body, texels[static_cast<size_t>(y * width + x)] & 0x00FFFFFF);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            plane.push_back(static_cast<char>(texels[static_cast<size_t>(y * width + x)] >> 24));
        }
    }
    CorvelTest::BmpHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = 32;
    m_Folder.Write(name + ".bmp", CorvelTest::MakeBmp(header, body));
    m_Folder.Write(name + ".alp", plane);
    return m_Folder.Windows(name + ".bmp");
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
