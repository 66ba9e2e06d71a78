// Text textures and their pool: rendering into tiles, restore after a reset, invalidation, and the pool's
// matching, reference counts and trimming. Text is in the gothic face, whose double-byte characters are as
// wide as the font is high.
#include "engine/base/graphics3d/TextureText.h"
#include "engine/base/graphics3d/TextureTextPool.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

std::vector<uint32_t> Texels(ITexture& texture) {
    int width = 0, height = 0;
    texture.GetSize(&width, &height);
    std::vector<uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(GetTexturePixel(x, y, &texture));
        }
    }
    return texels;
}

class TextureTextTest : public D3DTest {
protected:
    void MakeText(CTextureText& texture, int style = 0) {
        texture.GetFont().m_Height = 24;
        texture.SetTextColor(0xFF336699);
        ASSERT_TRUE(texture.Create("漢　字", style, 2, 21, kPoolManaged));
    }
};

TEST_F(TextureTextTest, TheTextIsRenderedIntoTheTilesWithItsCoverageAsAlpha) {
    Open();
    CTextureText texture;
    MakeText(texture);
    int width = 0, height = 0;
    texture.GetSize(&width, &height);
    EXPECT_EQ(width, 72);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(texture.GetFormat(), 21);
    const std::vector<uint32_t> texels = Texels(texture);
    int solid = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 72; ++x) {
            const uint32_t texel = texels[static_cast<size_t>(y * 72 + x)];
            if (x >= 24 && x < 48) {
                EXPECT_EQ(texel >> 24, 0u) << x << "," << y;
            }
            if (texel >> 24 != 0) {
                EXPECT_EQ(texel & 0xFFFFFF, 0x336699u);
            }
            solid += texel >> 24 == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(solid, 50);

    CTextureText edged;
    MakeText(edged, 2);
    edged.GetSize(&width, &height);
    EXPECT_EQ(width, 74);
    EXPECT_EQ(edged.GetMargin().cx, 2);
    EXPECT_EQ(edged.GetMargin().cy, 2);
}

TEST_F(TextureTextTest, AFailedRenderingLeavesItEmpty) {
    Open();
    CTextureText texture;
    MakeText(texture);
    EXPECT_FALSE(texture.Create("", 0, 0, 21, kPoolManaged));
    EXPECT_FALSE(texture.Create("A", 9, 0, 21, kPoolManaged));
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.GetText(), "");
    EXPECT_EQ(CRestore3DResourceManager::GetInstance()->CountEntries(&texture), 0);
}

TEST_F(TextureTextTest, AfterAResetTheTextShowsAgainUnlessInvalidated) {
    Open();
    CTextureText restored, invalidated;
    MakeText(restored, 1);
    MakeText(invalidated);
    const std::vector<uint32_t> shown = Texels(restored);
    const std::vector<uint32_t> plain = Texels(invalidated);
    invalidated.Invalidate();
    EXPECT_FALSE(invalidated.IsCreated());

    Device()->GetDevice()->MarkLost(true);
    ASSERT_TRUE(Device()->RestoreDevice());
    ASSERT_TRUE(restored.IsCreated());
    EXPECT_EQ(Texels(restored), shown);
    EXPECT_EQ(restored.GetMargin().cx, 2);
    EXPECT_FALSE(invalidated.IsCreated());

    invalidated.Revalidate();
    ASSERT_TRUE(invalidated.IsCreated());
    EXPECT_EQ(Texels(invalidated), plain);
}

class TextureTextPoolTest : public D3DTest {
protected:
    CTextureText* Get(CTextureTextPool& pool, const std::string& text, int height = 20, int edgeAlpha = 255) {
        Graphics2D::CFont font;
        font.m_Height = height;
        return pool.Get(text, font, 0, 0, 0xFFFFFFFF, 0xFF000000, edgeAlpha, 2, 2);
    }
};

TEST_F(TextureTextPoolTest, TheSameTextAndParametersShareOneTexture) {
    Open();
    CTextureTextPool pool;
    CTextureText* first = Get(pool, "ABCDEFGHIJ");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get(pool, "ABCDEFGHIJ"), first);
    EXPECT_EQ(pool.GetCount(), 1u);
    // 100 x 20 texels in a 128 x 32 tile.
    EXPECT_EQ(pool.GetTotalBytes(), 128 * 32 * 4);
    EXPECT_NE(Get(pool, "ABCDEFGHIJ", 20, 254), first);
    EXPECT_NE(Get(pool, "ABCDEFGHIJ", 22), first);
    Graphics2D::CFont font;
    font.m_Height = 20;
    font.m_TextColor = 0xFF00FF00;
    EXPECT_EQ(pool.Get("ABCDEFGHIJ", font, 0, 0, 0xFFFFFFFF, 0xFF000000, 255, 2, 2), first);
    EXPECT_NE(pool.Get("ABCDEFGHIJ", font, 0, 0, 0xFF00FF00, 0xFF000000, 255, 2, 2), first);
    EXPECT_EQ(pool.GetCount(), 4u);
    EXPECT_EQ(Get(pool, ""), nullptr);
    EXPECT_EQ(pool.GetCount(), 4u);
}

TEST_F(TextureTextPoolTest, AReleasedTextureIsHandedOutAgain) {
    Open();
    CTextureTextPool pool;
    CTextureText* texture = Get(pool, "A");
    pool.Release(texture);
    EXPECT_EQ(pool.GetCount(), 1u);
    EXPECT_EQ(Get(pool, "A"), texture);
    CTextureText stranger;
    pool.Release(&stranger);
    EXPECT_EQ(pool.GetCount(), 1u);
}

TEST_F(TextureTextPoolTest, ReleasingTooOftenDeletesUnlessTextureMemoryIsPlentiful) {
    for (uint32_t memory : {64u << 20, 256u << 20}) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.textureMemory = memory;
        Gpu::SetProfile(profile);
        Open();
        CTextureTextPool pool;
        CTextureText* texture = Get(pool, "A");
        pool.Release(texture);
        pool.Release(texture);
        const bool kept = memory >= kTextureTextPoolKeepMemory;
        EXPECT_EQ(pool.GetCount(), kept ? 1u : 0u) << memory;
        EXPECT_EQ(pool.GetTotalBytes(), kept ? 16 * 32 * 4 : 0) << memory;
    }
}

TEST_F(TextureTextPoolTest, TrimmingEvictsTheOldestUnreferencedTexturesDownToTheBudget) {
    Open();
    CTextureTextPool pool;
    // Eight double-byte characters at 64 pixels: 512 x 64 texels, 128 KiB, 24 of them to the budget.
    const int bytes = 512 * 64 * 4;
    auto text = [](int i) {
        std::string made;
        for (int k = 0; k < 7; ++k) {
            made += "あ";
        }
        made += static_cast<char>(0x82);
        made += static_cast<char>(0xA0 + i);
        return made;
    };
    std::vector<CTextureText*> textures;
    for (int i = 0; i < 23; ++i) {
        textures.push_back(Get(pool, text(i), 64));
        ASSERT_NE(textures.back(), nullptr);
        if (i != 0) {
            pool.Release(textures.back());
        }
    }
    EXPECT_EQ(pool.GetTotalBytes(), 23 * bytes);
    ASSERT_NE(Get(pool, text(23), 64), nullptr);
    // The first is held; the second was the oldest free one.
    EXPECT_EQ(pool.GetCount(), 23u);
    EXPECT_EQ(pool.GetTotalBytes(), 23 * bytes);
    EXPECT_EQ(Get(pool, text(0), 64), textures[0]);
    EXPECT_EQ(Get(pool, text(2), 64), textures[2]);
    EXPECT_EQ(pool.GetCount(), 23u);
    Get(pool, text(1), 64);
    EXPECT_EQ(pool.GetCount(), 23u);
    EXPECT_LT(pool.GetTotalBytes(), kTextureTextPoolBudget);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
