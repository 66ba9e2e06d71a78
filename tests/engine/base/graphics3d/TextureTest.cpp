// Pictures: the tile layout, tiled draws, fills and copies, and the single and wrapping textures.
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/graphics3d/TextureSingle.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <algorithm>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

TEST(TileSizes, SplitKeepsPaddingSmall) {
    struct Case {
        int n;
        int limit;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {100, 2048, {128}},          {1000, 2048, {1024}},
        {600, 2048, {512, 128}},     {720, 2048, {512, 256}},
        {800, 2048, {512, 256, 32}}, {1280, 2048, {1024, 256}},
        {1030, 2048, {1024, 32}},    {1015, 256, {256, 256, 256, 128, 64, 32, 16, 32}},
        {3000, 2048, {2048, 1024}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTileSizes(c.n, c.limit), c.sizes) << c.n << " within " << c.limit;
    }
}

std::vector<uint32_t> Gradient(int width, int height) {
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 |
                             static_cast<uint32_t>(y & 0xFF) << 8 |
                             static_cast<uint32_t>((x >> 8) << 4 | (y >> 8)));
        }
    }
    return texels;
}

class TextureMultiTest : public D3DTest {
protected:
    void TileGrid(ITexture& texture, std::vector<int>* widths, std::vector<int>* heights) {
        int columns = 0, rows = 0;
        texture.GetTileCount(&columns, &rows);
        for (int col = 0; col < columns; ++col) {
            int w = 0, h = 0;
            texture.GetTileSize(&w, &h, col, 0);
            widths->push_back(w);
        }
        for (int row = 0; row < rows; ++row) {
            int w = 0, h = 0;
            texture.GetTileSize(&w, &h, 0, row);
            heights->push_back(h);
        }
    }
    // Textures of the size filled and given back, so the next one's tiles may reuse memory holding other pixels.
    void LeaveDirtyHeap(int width, int height) {
        for (int i = 0; i < 4; ++i) {
            CTextureMulti dirty;
            ASSERT_TRUE(dirty.Create(width, height, 21, kPoolManaged, false));
            ASSERT_TRUE(dirty.Fill(0x5AA55AA5));
        }
    }
};

TEST_F(TextureMultiTest, LayoutFollowsTheTileSizes) {
    Open();
    CTextureMulti texture;
    ASSERT_TRUE(texture.Create(800, 600, 21, kPoolManaged, false));
    std::vector<int> widths, heights;
    TileGrid(texture, &widths, &heights);
    EXPECT_EQ(widths, (std::vector<int>{512, 256, 32}));
    EXPECT_EQ(heights, (std::vector<int>{512, 128}));
    int width = 0, height = 0;
    texture.GetTextureSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 640);
    texture.GetSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(texture.GetTile(3, 0), nullptr);
    EXPECT_EQ(texture.GetTile(0, -1), nullptr);
    EXPECT_NE(texture.GetTile(2, 1), nullptr);
    EXPECT_EQ(texture.GetFormat(), 21);
    EXPECT_EQ(texture.GetPool(), kPoolManaged);
    // Every tile's size as told by the picture is the tile's own; none once released.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            texture.GetTileSize(&width, &height, col, row);
            const auto own = texture.GetTile(col, row)->GetSize();
            EXPECT_EQ(width, own.cx) << col << ", " << row;
            EXPECT_EQ(height, own.cy) << col << ", " << row;
        }
    }
    texture.Release();
    texture.GetTileSize(&width, &height, 0, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(TextureMultiTest, SquareOnlyDevicesGetSquareTiles) {
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.TextureCaps |= Gpu::CapBits::TextureSquareOnly;
    Gpu::SetProfile(profile);
    Open();
    CTextureMulti texture;
    ASSERT_TRUE(texture.Create(300, 100, 21, kPoolManaged, false));
    std::vector<int> widths, heights;
    TileGrid(texture, &widths, &heights);
    EXPECT_EQ(widths, (std::vector<int>{512}));
    EXPECT_EQ(heights, (std::vector<int>{512}));
    ASSERT_TRUE(texture.Create(3000, 100, 21, kPoolManaged, false));
    widths.clear();
    heights.clear();
    TileGrid(texture, &widths, &heights);
    EXPECT_EQ(widths, (std::vector<int>{2048, 2048}));
    EXPECT_EQ(heights, (std::vector<int>{2048}));
}

TEST_F(TextureMultiTest, FormatFallbackAndFailureReleaseTheGrid) {
    Open();
    CTextureMulti texture;
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory, 1);
    ASSERT_TRUE(texture.Create(800, 600, 21, kPoolManaged, false));
    EXPECT_EQ(texture.GetFormat(), 26);
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory, 1);
    EXPECT_FALSE(texture.Create(800, 600, 23, kPoolManaged, false));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_FALSE(texture.Draw(0, 0, 0xFFFFFFFF));
}

TEST_F(TextureMultiTest, TiledPictureDrawsWithoutSeams) {
    Open(800, 600);
    // Half-transparent texels: a gap or a double blend at a seam would show at once.
    std::vector<uint32_t> texels = Gradient(800, 600);
    for (uint32_t& texel : texels) {
        texel = (texel & 0x00FFFFFF) | 0x80000000;
    }
    CTextureMulti texture;
    ASSERT_TRUE(texture.LoadFile(WriteBmp("wide", 800, 600, texels), 21, kPoolManaged, false));
    int columns = 0, rows = 0;
    texture.GetTileCount(&columns, &rows);
    ASSERT_EQ(columns * rows, 6);
    ASSERT_TRUE(Device()->BeginScene());
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.Draw(0, 0, 0xFFFFFFFF));
    Device()->EndScene();
    const std::vector<uint32_t> target = ReadTarget();
    for (int y : {0, 511, 512, 599}) {
        for (int x : {0, 511, 512, 767, 768, 799}) {
            const uint32_t texel = texels[static_cast<size_t>(y * 800 + x)];
            const uint32_t half = ((texel >> 1) & 0x7F7F7F) | 0xFF000000;
            const uint32_t seen = target[static_cast<size_t>(y * 800 + x)];
            EXPECT_LE(std::abs(static_cast<int>(seen & 0xFF) - static_cast<int>(half & 0xFF)), 1)
                << x << "," << y;
            EXPECT_LE(std::abs(static_cast<int>((seen >> 16) & 0xFF) - static_cast<int>((half >> 16) & 0xFF)),
                      1)
                << x << "," << y;
        }
    }
}

TEST_F(TextureMultiTest, StretchAcrossATileBoundaryJoinsExactly) {
    Open(128, 64);
    CTextureMulti texture;
    ASSERT_TRUE(texture.LoadFile(WriteBmp("strip", 800, 100, Gradient(800, 100)), 22, kPoolManaged, false));
    ASSERT_TRUE(Device()->BeginScene());
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.DrawStretch({0, 0, 100, 50}, {400, 0, 600, 100}, 0xFFFFFFFF));
    Device()->EndScene();
    const std::vector<uint32_t> target = ReadTarget();
    for (int x = 0; x < 100; ++x) {
        const uint32_t pixel = target[static_cast<size_t>(10 * 128 + x)];
        const int imageX = (((pixel >> 4) & 0xF) << 8) | ((pixel >> 16) & 0xFF);
        EXPECT_EQ(imageX, 401 + 2 * x) << x; // point sampling at each pixel's centre
    }
    EXPECT_EQ(target[static_cast<size_t>(10 * 128 + 100)], 0xFF000000u);
}

TEST_F(TextureMultiTest, DrawRectTouchesOnlyTheTilesUnderTheSource) {
    Open(128, 64);
    CTextureMulti texture;
    ASSERT_TRUE(texture.LoadFile(WriteBmp("strip", 800, 60, Gradient(800, 60)), 22, kPoolManaged, false));
    ASSERT_TRUE(Device()->BeginScene());
    ASSERT_TRUE(Device()->ClearTarget(0xFF000000));
    ASSERT_TRUE(texture.DrawRect(3, 4, {100, 0, 200, 50}, 0xFFFFFFFF));
    Device()->EndScene();
    EXPECT_EQ(TargetPixel(3, 4), 0xFF640000u);
    EXPECT_EQ(TargetPixel(102, 53), 0xFFC73100u);
    EXPECT_EQ(TargetPixel(103, 4), 0xFF000000u);
}

TEST_F(TextureMultiTest, FillCoversTheImageAndLeavesThePadding) {
    Open();
    CTextureMulti texture;
    ASSERT_TRUE(texture.Create(800, 600, 21, kPoolManaged, false));
    const uint32_t padding = texture.GetTile(0, 1)->GetPixel(0, 100); // image row 612
    ASSERT_TRUE(texture.Fill(0xFF0000FF));
    EXPECT_EQ(GetTexturePixel(799, 599, &texture), 0xFF0000FFu);
    EXPECT_EQ(GetTexturePixel(0, 0, &texture), 0xFF0000FFu);
    EXPECT_EQ(GetTexturePixel(512, 512, &texture), 0xFF0000FFu);
    EXPECT_EQ(texture.GetTile(0, 1)->GetPixel(0, 100), padding);
    EXPECT_EQ(GetTexturePixel(800, 0, &texture), 0u);
    ASSERT_TRUE(texture.FillRect(0xFFFF0000, {500, 500, 520, 520}));
    EXPECT_EQ(GetTexturePixel(511, 511, &texture), 0xFFFF0000u);
    EXPECT_EQ(GetTexturePixel(515, 515, &texture), 0xFFFF0000u);
    EXPECT_EQ(GetTexturePixel(520, 515, &texture), 0xFF0000FFu);
}

TEST_F(TextureMultiTest, LoadRepeatsTheLastColumnAndRowIntoThePadding) {
    Open();
    CTextureMulti texture;
    ASSERT_TRUE(texture.LoadFile(WriteBmp("edge", 600, 600, Gradient(600, 600)), 21, kPoolManaged, false));
    CD3DTexture* corner = texture.GetTile(1, 1); // 128 x 128 holding image 512..599
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetPixel(88, 10), corner->GetPixel(87, 10));
    EXPECT_EQ(corner->GetPixel(10, 88), corner->GetPixel(10, 87));
    EXPECT_EQ(corner->GetPixel(88, 88), 0u);
    EXPECT_EQ(corner->GetPixel(100, 10), 0u);
}

// Tiles the picture covers whole are not cleared before the copy: memory that held other pixels, as a heap
// block given back by an earlier texture does, must still come out as the picture alone.
TEST_F(TextureMultiTest, LoadWritesCoveredTilesWholeWhateverTheyHeld) {
    Open();
    // One tile of 64 x 64; tiles of 512 and 256 each way.
    for (const auto& [width, height] : {std::pair{64, 64}, std::pair{768, 768}}) {
        LeaveDirtyHeap(width, height);
        const std::vector<uint32_t> texels = Gradient(width, height);
        CTextureMulti texture;
        ASSERT_TRUE(texture.LoadFile(WriteBmp("covered", width, height, texels), 21, kPoolManaged, false));
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                wrong += GetTexturePixel(x, y, &texture) != texels[static_cast<size_t>(y * width + x)];
            }
        }
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

// Only the texels neither the picture nor its padding copies write are cleared: every texel of every tile,
// over heap blocks that held other pixels, is the picture, the padding's copy of its last column or row, or 0.
TEST_F(TextureMultiTest, LoadClearsOnlyWhatThePictureAndItsPaddingLeave) {
    Open();
    // Tiles of 128 + 32 by 128; a corner tile of 128 x 128 holding 88 x 88; one tile of 128 x 64.
    for (const auto& [width, height] : {std::pair{160, 90}, std::pair{600, 600}, std::pair{100, 37}}) {
        LeaveDirtyHeap(width, height);
        const std::vector<uint32_t> texels = Gradient(width, height);
        CTextureMulti texture;
        ASSERT_TRUE(texture.LoadFile(WriteBmp("partial", width, height, texels), 21, kPoolManaged, false));
        int columns = 0, rows = 0;
        texture.GetTileCount(&columns, &rows);
        int wrong = 0;
        for (int row = 0, top = 0; row < rows; ++row) {
            int tileWidth = 0, tileHeight = 0;
            for (int col = 0, left = 0; col < columns; ++col, left += tileWidth) {
                texture.GetTileSize(&tileWidth, &tileHeight, col, row);
                CD3DTexture* tile = texture.GetTile(col, row);
                const int cw = std::min(tileWidth, width - left);
                const int ch = std::min(tileHeight, height - top);
                for (int y = 0; y < tileHeight; ++y) {
                    for (int x = 0; x < tileWidth; ++x) {
                        const bool inX = x < cw || (x == cw && y < ch);
                        const bool inY = y < ch || (y == ch && x < cw);
                        const uint32_t expected =
                            inX && inY ? texels[static_cast<size_t>((top + std::min(y, ch - 1)) * width + left +
                                                                    std::min(x, cw - 1))]
                                       : 0u;
                        wrong += tile->GetPixel(x, y) != expected;
                    }
                }
            }
            top += tileHeight;
        }
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

TEST_F(TextureMultiTest, CopyFromSurfaceIsCutAtTheTileBoundary) {
    Open();
    CTextureMulti texture;
    ASSERT_TRUE(texture.Create(800, 600, 21, kPoolManaged, false));
    CD3DTexture source;
    FillTexture(source, 100, 100, Gradient(100, 100));
    ASSERT_TRUE(source.AcquireSurface());
    ASSERT_TRUE(texture.CopyFromSurface(source.GetSurfaceObject(), 500, 0, 0, 0, 100, 100));
    source.ReleaseSurface();
    EXPECT_EQ(texture.GetTile(0, 0)->GetPixel(511, 5), Gradient(100, 100)[5 * 100 + 11]);
    EXPECT_EQ(texture.GetTile(1, 0)->GetPixel(0, 5), Gradient(100, 100)[5 * 100 + 12]);
    EXPECT_EQ(texture.GetTile(1, 0)->GetPixel(87, 99), Gradient(100, 100)[99 * 100 + 99]);

    CTextureMulti copy;
    ASSERT_TRUE(copy.Create(800, 600, 21, kPoolManaged, false));
    ASSERT_TRUE(copy.CopyFromITexture(&texture, 0, 0, 480, 0, 120, 10));
    EXPECT_EQ(GetTexturePixel(31, 5, &copy), Gradient(100, 100)[5 * 100 + 11]);
    EXPECT_EQ(GetTexturePixel(119, 5, &copy), Gradient(100, 100)[5 * 100 + 99]);

    CD3DSurface out;
    ASSERT_TRUE(out.Create(22, 40, 10));
    ASSERT_TRUE(CopyTextureToSurface(&texture, &out, 0, 0, 490, 0, 40, 10));
    EXPECT_EQ(out.GetPixel(10, 3), Gradient(100, 100)[3 * 100 + 0]);
    EXPECT_EQ(out.GetPixel(30, 3), Gradient(100, 100)[3 * 100 + 20]);
}

// The straight copy takes the stored bytes, transparent texels too; without alpha bits it gives the staged
// blend's colours.
TEST_F(TextureMultiTest, TexelCopyTakesTheStoredBytesAcrossTiles) {
    Open();
    std::vector<uint32_t> texels = Gradient(100, 100);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = (texels[i] & 0x00FFFFFF) | static_cast<uint32_t>(i * 37 % 5 * 64 & 255) << 24;
    }
    CD3DTexture source;
    FillTexture(source, 100, 100, texels);
    CTextureMulti texture;
    ASSERT_TRUE(texture.Create(800, 600, 21, kPoolManaged, false));
    ASSERT_TRUE(source.AcquireSurface());
    ASSERT_TRUE(texture.CopyFromSurface(source.GetSurfaceObject(), 480, 0, 0, 0, 100, 100));
    source.ReleaseSurface();
    CD3DSurface copied, otherFormat;
    ASSERT_TRUE(copied.Create(21, 60, 10) && otherFormat.Create(22, 60, 10));
    ASSERT_TRUE(CopyTextureTexels(&texture, &copied, 0, 0, 490, 0, 60, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(copied.GetPixel(x, y), texels[y * 100 + 10 + x]) << x << "," << y;
        }
    }
    EXPECT_FALSE(CopyTextureTexels(&texture, &otherFormat, 0, 0, 490, 0, 60, 10));

    CTextureMulti opaque;
    ASSERT_TRUE(opaque.LoadFile(WriteBmp("strip", 800, 20, Gradient(800, 20)), 22, kPoolManaged, false));
    CD3DSurface opaqueCopied, staged;
    ASSERT_TRUE(opaqueCopied.Create(22, 800, 20) && staged.Create(22, 800, 20));
    ASSERT_TRUE(CopyTextureTexels(&opaque, &opaqueCopied, 0, 0, 0, 0, 800, 20));
    ASSERT_TRUE(CopyTextureToSurface(&opaque, &staged, 0, 0, 0, 0, 800, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(opaqueCopied.GetPixel(x, y) & 0xFFFFFF, staged.GetPixel(x, y) & 0xFFFFFF)
                << x << "," << y;
            ASSERT_EQ(opaqueCopied.GetPixel(x, y) & 0xFFFFFF, Gradient(800, 20)[y * 800 + x] & 0xFFFFFF);
        }
    }
}

TEST_F(TextureMultiTest, RestoreBringsBackPicturesAndRenderTargets) {
    Open(64, 48);
    CTextureMulti fromFile, target;
    ASSERT_TRUE(fromFile.LoadFile(WriteBmp("picture", 600, 20, Gradient(600, 20)), 21, kPoolDefault, false));
    ASSERT_TRUE(target.Create(600, 20, 21, kPoolDefault, true));
    ASSERT_TRUE(target.GetTile(1, 0)->IsRenderTarget());
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    ASSERT_TRUE(fromFile.IsCreated());
    ASSERT_TRUE(target.IsCreated());
    EXPECT_TRUE(target.GetTile(1, 0)->IsRenderTarget());
    ASSERT_TRUE(Device()->BeginScene());
    ASSERT_TRUE(fromFile.DrawRect(0, 0, {520, 0, 530, 10}, 0xFFFFFFFF));
    Device()->EndScene();
    EXPECT_EQ(TargetPixel(3, 2), Gradient(600, 20)[2 * 600 + 523]);

    fromFile.Invalidate();
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_FALSE(fromFile.IsCreated());
    fromFile.Revalidate();
    EXPECT_TRUE(fromFile.IsCreated());
}

TEST_F(TextureMultiTest, SingleTextureRegistersOnlyWhenCreated) {
    Open();
    CTextureSingle made, loaded;
    ASSERT_TRUE(made.Create(100, 50, 21, kPoolDefault, true));
    ASSERT_TRUE(loaded.LoadFile(WriteBmp("small", 4, 4, Gradient(4, 4)), 21, kPoolManaged, false));
    EXPECT_EQ(CRestore3DResourceManager::GetInstance()->CountEntries(&made), 1);
    EXPECT_EQ(CRestore3DResourceManager::GetInstance()->CountEntries(&loaded), 0);
    int columns = 0, rows = 0, width = 0, height = 0;
    made.GetTileCount(&columns, &rows);
    made.GetTextureSize(&width, &height);
    EXPECT_EQ(columns * rows, 1);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 64);
    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    EXPECT_TRUE(made.IsCreated());
    EXPECT_TRUE(made.GetTile(0, 0)->IsRenderTarget());

    CTextureSingleInD3DWrapperNonOwner wrapper(made.GetTile(0, 0));
    wrapper.GetSize(&width, &height);
    EXPECT_EQ(width, 100);
    wrapper.Release();
    wrapper.OnDeviceDestroy();
    EXPECT_TRUE(made.IsCreated());
    CTextureSingleInD3DWrapperNonOwner empty(nullptr);
    EXPECT_FALSE(empty.IsCreated());
    EXPECT_FALSE(empty.Draw(0, 0, 0xFFFFFFFF));
}

TEST_F(TextureMultiTest, ColourKeyIsReducedToTheFormat) {
    Open();
    CTextureMulti texture;
    texture.SetColorKey(0xFF12345F);
    EXPECT_EQ(texture.GetColorKeyInFormat(), 0xFF12345Fu);
    ASSERT_TRUE(texture.Create(4, 4, 23, kPoolManaged, false));
    EXPECT_EQ(texture.GetColorKeyInFormat(), 0x00103458u);
    ASSERT_TRUE(texture.Create(4, 4, 26, kPoolManaged, false));
    EXPECT_EQ(texture.GetColorKeyInFormat(), 0x00103050u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
