// Direct3D surfaces, the render-target pool and Direct3D textures: creation rules, loading, loss.
#include "engine/base/graphics3d/D3DTexturePool.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

using CorvelTest::LogCapture;
namespace G2 = Graphics2D;

// A picture whose pixels no conversion takes.
class CUnconvertibleImage : public G2::IImageFile {
public:
    bool Load(const std::string&) override { return true; }
    void Close() override {}
    const uint8_t* GetBits() override { return m_Bits; }
    const uint8_t* GetAlphaBits() override { return nullptr; }
    int GetBitCount() override { return 8; }
    G2::SIZE GetSize() override { return {2, 2}; }
    int32_t GetPitch() override { return 4; }
    int32_t GetAlphaPitch() override { return 0; }
    bool Draw(G2::HDC, int, int, int, int, int, int) override { return false; }
    bool IsLoaded() override { return true; }
    std::string GetName() override { return "odd.bmp"; }

private:
    uint8_t m_Bits[8] = {};
};

Gpu::Profile ProfileWithFormats(std::vector<Gpu::Format> formats) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureFormats = std::move(formats);
    return profile;
}

TEST_F(D3DTest, SurfaceCreationFollowsTheBackBufferAndFallsBackFor32Bits) {
    Open();
    CD3DSurface surface;
    ASSERT_TRUE(surface.Create(kBackBufferFormat, 10, 6));
    EXPECT_EQ(surface.GetFormat(), 22);
    EXPECT_EQ(surface.GetSize().cx, 10);
    Gpu::InjectFailure(Gpu::Call::CreateImageSurface, Gpu::Result::OutOfVideoMemory, 1);
    ASSERT_TRUE(surface.Create(22, 4, 4));
    EXPECT_EQ(surface.GetFormat(), 26);
    Gpu::InjectFailure(Gpu::Call::CreateImageSurface, Gpu::Result::OutOfVideoMemory, 1);
    EXPECT_FALSE(surface.Create(23, 4, 4));
    EXPECT_FALSE(surface.CreateDepthStencil(80, 4, 4));
}

TEST_F(D3DTest, SurfaceLocksOnceAndReportsAFailedConversion) {
    Open();
    CD3DSurface surface;
    ASSERT_TRUE(surface.Create(21, 4, 4));
    LogCapture log;
    EXPECT_TRUE(surface.Lock());
    EXPECT_FALSE(surface.Lock());
    surface.Unlock();
    surface.Unlock();
    EXPECT_FALSE(surface.IsLocked());
    EXPECT_TRUE(log.Lines().empty());
    CUnconvertibleImage image;
    EXPECT_FALSE(surface.LoadImage(&image, 21, false));
    EXPECT_FALSE(surface.LoadImageAlpha(&image, 21));
    EXPECT_FALSE(surface.LoadImage(nullptr, 21, false));
}

TEST(D3DSurfaceFormats, BitsPerPixelByFormatCode) {
    for (auto [format, bits] : {std::pair{20, 24}, std::pair{21, 32}, std::pair{28, 8}, std::pair{29, 16},
                                std::pair{80, 16}, std::pair{0, 0}, std::pair{999, 0}}) {
        EXPECT_EQ(GetBitsPerPixel(format), bits) << format;
    }
}

TEST_F(D3DTest, PoolHandsOutTexturesWithinItsBudget) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.textureMemory = 0x2000000; // an 8 MiB budget
    Gpu::SetProfile(profile);
    Open();
    CD3DTexturePool* pool = Device()->GetTexturePool();
    ASSERT_EQ(pool->GetLimit(), 0x800000u);
    std::vector<CD3DTexture*> taken;
    for (int i = 0; i < 8; ++i) {
        taken.push_back(Device()->CreatePoolTexture(21, false, 512, 512));
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_TRUE(taken.back()->IsRenderTarget());
        EXPECT_EQ(taken.back()->GetPool(), kPoolDefault);
    }
    LogCapture log;
    EXPECT_EQ(Device()->CreatePoolTexture(21, false, 512, 512), nullptr);
    EXPECT_TRUE(log.Contains("CD3DTexturePool::CreateTexture() プールサイズオーバー"));
    for (CD3DTexture* texture : taken) {
        Device()->ReleasePoolTexture(texture);
    }
    EXPECT_EQ(pool->GetCount(), 0u);
    EXPECT_EQ(pool->GetTotal(), 0u);
    CD3DTexture* odd = Device()->CreatePoolTexture(21, false, 300, 200);
    EXPECT_EQ(pool->GetTotal(), 512u * 256 * 4);
    Device()->ReleasePoolTexture(odd);
}

TEST_F(D3DTest, PoolReusesKeptTexturesAndNeverCountsBelowZero) {
    Open();
    CD3DTexture* first = Device()->CreatePoolTexture(21, true, 64, 64);
    CD3DTexture* second = Device()->CreatePoolTexture(21, true, 64, 64);
    EXPECT_NE(first, second);
    Device()->ReleasePoolTexture(first);
    EXPECT_EQ(Device()->CreatePoolTexture(21, true, 64, 64), first);
    Device()->ReleasePoolTexture(first);
    LogCapture log;
    Device()->ReleasePoolTexture(first);
    EXPECT_TRUE(log.Contains("CD3DTexturePool::ReleaseTexture()2重解放された"));
    EXPECT_EQ(static_cast<D3DPooledTexture*>(first)->m_RefCount, 0);
    // Handed out again at count 1, so nobody is told of a double reference.
    EXPECT_EQ(Device()->CreatePoolTexture(21, true, 64, 64), first);
    EXPECT_FALSE(log.Contains("CD3DTexturePool::CreateTexture() 2重参照されている"));
    CD3DTexture stranger;
    Device()->ReleasePoolTexture(&stranger);
    EXPECT_TRUE(log.Contains("CD3DTexturePool::ReleaseTexture() 2重解放されようとしている"));
    Device()->ReleasePoolTexture(first);
    Device()->ReleasePoolTexture(second);
}

TEST_F(D3DTest, TextureSizesGoUpToPowersOfTwoWithinTheLimit) {
    Open();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(1, 1, 21, kPoolManaged, false));
    EXPECT_EQ(texture.GetTextureSize().cx, 1);
    ASSERT_TRUE(texture.Create(640, 480, 21, kPoolDefault, false));
    EXPECT_EQ(texture.GetTextureSize().cx, 1024);
    EXPECT_EQ(texture.GetTextureSize().cy, 512);
    EXPECT_EQ(texture.GetSize().cx, 640);
    EXPECT_EQ(texture.GetSize().cy, 480);
    EXPECT_FALSE(texture.Create(0, 5, 21, kPoolManaged, false));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_FALSE(texture.Create(-3, 5, 21, kPoolManaged, false));
    LogCapture log;
    EXPECT_FALSE(texture.Create(3000, 10, 21, kPoolManaged, false));
    EXPECT_TRUE(log.Contains(
        "CD3DTexture::Create() テクスチャサイズオーバー [作成サイズ:3000,10][最大サイズ:2048,2048]"));
}

TEST_F(D3DTest, SquareOnlyDevicesGetSquareTextures) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.TextureCaps |= Gpu::CapBits::TextureSquareOnly;
    Gpu::SetProfile(profile);
    Open();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(640, 480, 21, kPoolManaged, false));
    EXPECT_EQ(texture.GetTextureSize().cx, 1024);
    EXPECT_EQ(texture.GetTextureSize().cy, 1024);
}

TEST_F(D3DTest, TextureFormatAndPoolFallBack) {
    Gpu::SetProfile(ProfileWithFormats({Gpu::Format::A4R4G4B4, Gpu::Format::A8R8G8B8}));
    Open();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(8, 8, 22, kPoolManaged, false));
    EXPECT_EQ(texture.GetFormat(), 26);
    LogCapture log;
    EXPECT_FALSE(texture.Create(8, 8, 20, kPoolManaged, false));
    EXPECT_TRUE(log.Contains("CD3DTexture::Create() 対応しないテクスチャフォーマット[20]"));
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory, 1);
    ASSERT_TRUE(texture.Create(8, 8, 21, kPoolDefault, false));
    EXPECT_EQ(texture.GetPool(), kPoolManaged);
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory, 1);
    EXPECT_FALSE(texture.Create(8, 8, 21, kPoolManaged, false));
}

TEST_F(D3DTest, BackBufferFormatIsFollowedAcrossARestore) {
    Open();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(16, 16, kBackBufferFormat, kPoolDefault, true));
    EXPECT_EQ(texture.GetFormat(), 22);
    ASSERT_TRUE(Device()->CreateDevice(800, 600, 16));
    texture.OnDeviceLost();
    texture.OnDeviceRestore();
    EXPECT_EQ(texture.GetFormat(), 23);
}

TEST_F(D3DTest, TextureLocksOnceAndReleaseUnbindsItsStages) {
    Open();
    CD3DTexture texture;
    ASSERT_TRUE(texture.Create(300, 200, 21, kPoolManaged, false));
    EXPECT_EQ(texture.GetBits(), nullptr);
    EXPECT_TRUE(texture.Lock());
    EXPECT_FALSE(texture.Lock());
    EXPECT_NE(texture.GetBits(), nullptr);
    texture.Unlock();
    ASSERT_TRUE(Device()->SetTexture(&texture, 3));
    const uint32_t bytes = Caps()->GetTextureBytes();
    texture.Release();
    EXPECT_EQ(Device()->GetTexture(3), nullptr);
    EXPECT_EQ(Caps()->GetTextureBytes(), bytes - 512 * 256 * 4);
}

TEST_F(D3DTest, PictureIsStagedInTheFormatTheTextureWasCreatedIn) {
    Gpu::SetProfile(ProfileWithFormats({Gpu::Format::A4R4G4B4}));
    Open();
    const std::string path = WriteBmp("keyed", 2, 1, {0xFFFF0000, 0x8000FF00});
    CD3DTexture texture;
    ASSERT_TRUE(texture.LoadFile(path, 21, kPoolManaged, false));
    EXPECT_EQ(texture.GetFormat(), 26);
    EXPECT_EQ(texture.GetPixel(0, 0), 0xFFF00000u);
    EXPECT_EQ(texture.GetPixel(1, 0) & 0x00FFFFFF, 0x0000F000u);
    EXPECT_EQ(texture.GetFileName(), path);
}

TEST_F(D3DTest, ColourKeyMakesKeyedTexelsTransparent) {
    Open();
    const std::string path = WriteBmp("keyed", 2, 1, {0xFF00FF00, 0xFF0000FF});
    CD3DTexture texture;
    ASSERT_TRUE(texture.LoadFile(path, 21, kPoolManaged, true));
    EXPECT_EQ(texture.GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(texture.GetPixel(1, 0), 0xFF0000FFu);
}

TEST_F(D3DTest, AlphaMaskBecomesTheTexelsAlpha) {
    Open();
    const std::string path = WriteBmp("mask", 2, 1, {0xFF000040, 0xFF0000C0});
    CD3DTexture texture;
    ASSERT_TRUE(texture.LoadFileAlpha(path, 21, kPoolManaged));
    EXPECT_EQ(texture.GetPixel(0, 0) >> 24, 0x40u);
    EXPECT_EQ(texture.GetPixel(1, 0) >> 24, 0xC0u);
    EXPECT_FALSE(texture.LoadFileAlpha(m_Folder.Windows("missing.bmp"), 21, kPoolManaged));
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(D3DTest, InvalidatedTextureWaitsForRevalidate) {
    Open();
    const std::string path = WriteBmp("picture", 2, 2, std::vector<uint32_t>(4, 0xFF102030));
    CD3DTexture texture;
    ASSERT_TRUE(texture.LoadFile(path, 21, kPoolManaged, false));
    texture.Invalidate();
    EXPECT_FALSE(texture.IsCreated());
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_FALSE(texture.IsCreated());
    texture.Revalidate();
    ASSERT_TRUE(texture.IsCreated());
    EXPECT_EQ(texture.GetPixel(1, 1), 0xFF102030u);
}

TEST_F(D3DTest, ReleaseDropsTheRecordALossOrAnInvalidationKept) {
    Open();
    struct Case {
        void (CD3DTexture::*drop)();
        void (CD3DTexture::*rebuild)();
    };
    const Case cases[] = {
        {&CD3DTexture::Invalidate, &CD3DTexture::Revalidate},
        {&CD3DTexture::OnDeviceLost, &CD3DTexture::OnDeviceRestore},
    };
    for (const Case& c : cases) {
        CD3DTexture texture;
        ASSERT_TRUE(texture.Create(8, 8, 21, kPoolManaged, false));
        (texture.*c.drop)();
        texture.Release();
        (texture.*c.rebuild)();
        EXPECT_FALSE(texture.IsCreated());
        EXPECT_EQ(CRestore3DResourceManager::GetInstance()->CountEntries(&texture), 0);
    }
}

TEST_F(D3DTest, FillsOfADefaultPoolTextureGoThroughAStagingSurface) {
    Open();
    CD3DTexture target, copy;
    ASSERT_TRUE(target.Create(4, 4, 21, kPoolDefault, true));
    EXPECT_FALSE(target.Lock());
    ASSERT_TRUE(target.Fill(0xFF00FF00));
    ASSERT_TRUE(target.FillRect(0x80FF0000, {1, 1, 3, 3}));
    ASSERT_TRUE(copy.Create(4, 4, 21, kPoolManaged, false));
    ASSERT_TRUE(copy.CopyFromTexture(&target, 0, 0, 0, 0, 4, 4));
    EXPECT_EQ(copy.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(copy.GetPixel(2, 2), 0x80FF0000u);
    ASSERT_TRUE(target.Clear());
    ASSERT_TRUE(copy.CopyFromTexture(&target, 0, 0, 0, 0, 4, 4));
    EXPECT_EQ(copy.GetPixel(2, 2), 0u);
}

// Every texel of the allocated level, padding included, read straight from the lock.
std::vector<uint32_t> LevelTexels(CD3DTexture& texture) {
    std::vector<uint32_t> texels;
    const G2::SIZE size = texture.GetTextureSize();
    if (!texture.Lock()) {
        return texels;
    }
    for (int y = 0; y < size.cy; ++y) {
        const uint8_t* row = texture.GetBits() + static_cast<ptrdiff_t>(y) * texture.GetPitch();
        for (int x = 0; x < size.cx; ++x) {
            uint32_t texel;
            std::memcpy(&texel, row + x * 4, sizeof(texel));
            texels.push_back(texel);
        }
    }
    texture.Unlock();
    return texels;
}

TEST_F(D3DTest, FillAndClearOfLockableTexturesCoverThePadding) {
    Open();
    for (int32_t pool : {kPoolManaged, kPoolSystemMem}) {
        SCOPED_TRACE(pool);
        CD3DTexture texture;
        ASSERT_TRUE(texture.Create(5, 3, 21, pool, false));
        ASSERT_EQ(texture.GetTextureSize().cx, 8);
        ASSERT_EQ(texture.GetTextureSize().cy, 4);
        ASSERT_TRUE(texture.Fill(0xFF336699));
        EXPECT_EQ(LevelTexels(texture), std::vector<uint32_t>(32, 0xFF336699u));
        ASSERT_TRUE(texture.Clear());
        EXPECT_EQ(LevelTexels(texture), std::vector<uint32_t>(32, 0u));
    }
}

TEST_F(D3DTest, TextureCopiesToAndFromSoftwareSurfaces) {
    Open();
    CD3DTexture texture;
    FillTexture(texture, 2, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C});
    CD3DTexture converted;
    ASSERT_TRUE(converted.Create(2, 2, 23, kPoolManaged, false));
    ASSERT_TRUE(converted.BltFromSurface(&texture, 0, 0, 0, 0, 2, 2));
    CD3DSurface surface;
    ASSERT_TRUE(surface.Create(22, 2, 2));
    ASSERT_TRUE(CopyD3DTextureToSurface(&texture, &surface, 0, 0, 1, 1, 1, 1));
    EXPECT_EQ(surface.GetPixel(0, 0), 0xFF0A0B0Cu);
    EXPECT_FALSE(CopyD3DTextureToSurface(nullptr, &surface, 0, 0, 0, 0, 1, 1));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
