// The capability questions, the memory figures and the system report.
#include "engine/base/auxiliary/CPUID.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/graphics3d/SystemReport.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <fstream>
#include <sstream>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using Auxiliary::FormatString;

class D3DDeviceCapsTest : public D3DTest {
protected:
    std::string Report() {
        WaitForSystemReport();
        std::ifstream in(D3DEnvironment::DataFolder().Host() / "Corvel" / "info.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool HasLine(const std::string& line) {
        return Report().find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

TEST_F(D3DDeviceCapsTest, PixelShaderVersionComparesMajorAndMinor) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.PixelShaderVersion = 0xFFFF0104;
    Gpu::SetProfile(profile);
    Open();
    EXPECT_TRUE(Caps()->IsPixelShaderVersion(0));
    EXPECT_TRUE(Caps()->IsPixelShaderVersion(4));
    EXPECT_FALSE(Caps()->IsPixelShaderVersion(5));
    EXPECT_EQ(Caps()->GetTotalTextureMemory(), 256u << 20);
}

TEST_F(D3DDeviceCapsTest, WithoutPixelShadersTheMemoryFiguresReadAsUnmet) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.PixelShaderVersion = 0;
    Gpu::SetProfile(profile);
    Open();
    EXPECT_FALSE(Caps()->IsPixelShaderVersion(0));
    EXPECT_EQ(Caps()->GetTotalTextureMemory(), 32u);
    EXPECT_EQ(Caps()->GetFreeTextureMemory(), 32u);
    EXPECT_FALSE(Device()->IsPresentVSync());
    // The report shows the figures as read.
    EXPECT_TRUE(HasLine(FormatString("%40s : %6d MB", "最大VRAM量", 256)));
}

TEST_F(D3DDeviceCapsTest, TextureFormatRefusalIsLogged) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureFormats = {Gpu::Format::A4R4G4B4};
    Gpu::SetProfile(profile);
    Open();
    EXPECT_TRUE(Caps()->IsTextureFormat(26, false, false));
    CorvelTest::LogCapture log;
    EXPECT_FALSE(Caps()->IsTextureFormat(21, true, false));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(Caps()->IsTextureFormat(80, false, true));
}

TEST_F(D3DDeviceCapsTest, ReportDescribesTheMachineTheDisplayAndTheDevice) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureMemory = 0x8000000;
    profile.modes = {{1280, 720, 60, Gpu::Format::X8R8G8B8}, {640, 480, 75, Gpu::Format::A8}};
    Gpu::SetProfile(profile);
    Open();
    const std::string report = Report();
    EXPECT_EQ(report.rfind("■■■■■システム情報■■■■■\r\n", 0), 0u);
    EXPECT_TRUE(HasLine("----------System----------"));
    EXPECT_TRUE(HasLine(FormatString("%40s : ", "OS名") + "Windows8 Later ServicePack 0"));
    EXPECT_TRUE(HasLine(FormatString("%40s : %6d MB", "最大VRAM量", 128)));
    EXPECT_TRUE(HasLine(FormatString("%40s", "○現在の画面構成")));
    EXPECT_TRUE(HasLine(FormatString("%40s : %d", "Width", 1920)));
    EXPECT_TRUE(HasLine(FormatString("%40s : ", "Format") + "X8R8G8B8"));
    EXPECT_TRUE(HasLine(FormatString("%40s : HAL", "DeviceType")));
    EXPECT_TRUE(HasLine(FormatString("%40s : 0x%08X", "MaxTextureWidth", 4096)));
    EXPECT_TRUE(HasLine(FormatString("%40s : %f", "GuardBandLeft", -8192.0)));
    EXPECT_TRUE(HasLine(FormatString("%5d×%5d : %3dHz : %s", 1280, 720, 60, "X8R8G8B8")));
    EXPECT_NE(report.find(FormatString("%5d×%5d : %3dHz : %s", 640, 480, 75, "Unknown")), std::string::npos);
    EXPECT_NE(report.find(FormatString("%40s : ", "CPUベンダID")), std::string::npos);
    EXPECT_NE(report.find(" MHz ( "), std::string::npos);
}

// The first report of a process is written out while the clock is still being measured; a second one is
// asked for before that ends.
TEST_F(D3DDeviceCapsTest, ReportsLandInTheOrderAskedForWithTheMeasuredClock) {
    Open();
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureMemory = 0x4000000;
    Gpu::SetProfile(profile);
    CTestApplication second(32, 32);
    second.Enter();
    ASSERT_TRUE(second.Open());
    const std::string report = Report();
    EXPECT_TRUE(HasLine(FormatString("%40s : %6d MB", "最大VRAM量", 64)));
    const auto mhz = static_cast<uint32_t>(Auxiliary::CCPUID::GetMeasuredClockMHz());
    const std::string vendor =
        FormatString("%40s : ", "CPUベンダID") + Auxiliary::CCPUID::GetInstance()->GetVendorString();
    const std::string clock =
        FormatString("%40s : %u MHz ( %s GHz )", "CPU周波数(実測値)", mhz, FormatString("%f", mhz / 1000.0).c_str());
    EXPECT_NE(report.find("\r\n" + vendor + "\r\n" + clock + "\r\n"), std::string::npos);
}

TEST_F(D3DDeviceCapsTest, ReportNamesAnUnknownDisplayFormatByItsCode) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.displayMode.Format = Gpu::Format::A8;
    Gpu::SetProfile(profile);
    CTestApplication application(32, 32);
    application.Enter();
    application.Open();
    EXPECT_TRUE(HasLine("Format : 28(Unknown)"));
}

TEST_F(D3DDeviceCapsTest, TextureBytesFollowCreationAndRelease) {
    Open();
    const uint32_t before = Caps()->GetTextureBytes();
    {
        CD3DTexture texture;
        ASSERT_TRUE(texture.Create(300, 200, 21, kPoolManaged, false));
        EXPECT_EQ(Caps()->GetTextureBytes(), before + 512 * 256 * 4);
    }
    EXPECT_EQ(Caps()->GetTextureBytes(), before);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
