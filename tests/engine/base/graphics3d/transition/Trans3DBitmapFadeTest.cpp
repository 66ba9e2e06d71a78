// The rule-image fade: the rule map from each pixel format, the mask table and its alpha writes, the loading
// steps, the path chosen per device, and both drawn paths pixel by pixel at 1280x720.
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/ProxySurface.h"
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

namespace G2 = Graphics2D;

// A software surface of the format whose pixel (x, y) starts with the bytes byte(x, y), byte ^ 0x55, ...
void FillSurface(G2::CSurface& surface, int32_t format, int width, int height,
                 const std::function<uint8_t(int, int)>& byte) {
    // A fatal assertion returns from this helper and not from the test that called it, so the
    // caller still runs on with an unfilled surface. The helper has to stay void for ASSERT_TRUE
    // to compile.
    ASSERT_TRUE(surface.Create(width, height, false, false, format, false));
    ASSERT_TRUE(surface.Lock());
    const int bytes = G2::GetBytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The row address comes from the pitch, as a surface row may take more bytes than
            // width * bytes.
            uint8_t* p = surface.GetBits() + y * surface.GetPitch() + x * bytes;
            for (int i = 0; i < bytes; ++i) {
                // The multiples of 0x55 make the bytes of one pixel differ: a first byte of 0x0F
                // is followed by 0x5A, 0xA5 and 0xF0. A map built from the wrong byte of a pixel
                // therefore shows wrong levels.
                p[i] = static_cast<uint8_t>(byte(x, y) ^ (0x55 * i));
            }
        }
    }
    surface.Unlock();
}

// The sum wraps at 256, so pixel (6, 4) gets 222 + 44 = 266, stored as 10. Over the 7 x 5 surface
// of the format test the 35 values are all different, which exposes swapped or shifted
// coordinates.
uint8_t RuleByte(int x, int y) {
    return static_cast<uint8_t>(x * 37 + y * 11);
}

// The mask table entry of rule level i, written out from the rule: opaque until the progress reaches the
// level's start, gone (c + 1) / (c + 256) of the way later.
int TableEntry(int baseAlpha, int progress, int softness, int i) {
    // Worked example with base alpha 255, progress 400, softness 255 and level 100: 511 * 400 /
    // 1024 = 199, less the level leaves 99 steps, and 510 - 255 - 99 gives 156. With softness 0
    // one step already subtracts 256, so the entry jumps from 255 to 0.
    const int a = std::clamp(baseAlpha, 0, 255);
    // A progress past 1023 counts as the full 1024, while 1023 itself stays 1023. The difference
    // shows at softness 0: at 1023 the steps before the level are 255, so level 255 is still
    // opaque, and at 1024 they are 256 and it is gone.
    const int b = progress < 0 ? 0 : progress > 1023 ? 1024 : progress;
    const int steps = (softness + 256) * b / 1024 - i;
    // The clamp holds levels not yet reached at 255, where steps is negative, and finished ones at
    // 0. A base alpha below 255 delays the fade: with 128 and softness 255 an entry stays at 255
    // until steps passes 127.
    return std::clamp(510 - a - steps * 256 / (softness + 1), 0, 255);
}

class BitmapFadeTest : public TransitionTest {
protected:
    // The rule map and the softness belong to one process-wide object, so a test that left them
    // changed would alter the tests after it. They are put back before the base class tears its
    // own part down.
    void TearDown() override {
        ReleaseBitmapFadeRule();
        G2::GetBitmapFadeInfo()->m_Softness = 255;
        TransitionTest::TearDown();
    }
};

TEST(BitmapFadeInfo, TheMapReadsEachFormatRepeatedOrCut) {
    struct Case {
        int32_t format;
        std::function<uint8_t(uint8_t)> level; // from the pixel's first byte
    };
    // In the 16-bit formats the blue bits sit at the bottom of the first byte, and the cast to
    // uint8_t drops what the shift pushes out of it. For R5G6B5 a byte of 37 holds blue 5, so the
    // level is 5 << 3 = 40.
    const Case cases[] = {
        {G2::FORMAT_R8G8B8, [](uint8_t b) { return b; }},
        {G2::FORMAT_A8R8G8B8, [](uint8_t b) { return b; }},
        {G2::FORMAT_X8R8G8B8, [](uint8_t b) { return b; }},
        {G2::FORMAT_R5G6B5, [](uint8_t b) { return static_cast<uint8_t>(b << 3); }},
        {G2::FORMAT_X1R5G5B5, [](uint8_t b) { return static_cast<uint8_t>(b << 3); }},
        {G2::FORMAT_A1R5G5B5, [](uint8_t b) { return static_cast<uint8_t>(b << 3); }},
        {G2::FORMAT_X4R4G4B4, [](uint8_t b) { return static_cast<uint8_t>(b << 3); }},
        {G2::FORMAT_A4R4G4B4, [](uint8_t b) { return static_cast<uint8_t>(b << 4); }},
        {G2::FORMAT_R3G3B2, [](uint8_t) { return static_cast<uint8_t>(0); }},
    };
    for (const Case& c : cases) {
        G2::CSurface surface;
        FillSurface(surface, c.format, 7, 5, RuleByte);
        // Larger than the surface (repeated), smaller (cut), and the surface's own size.
        for (auto [w, h] : {std::pair{17, 12}, std::pair{3, 2}, std::pair{0, 0}}) {
            G2::CBitmapFadeInfo info;
            ASSERT_TRUE(info.Create(&surface, w, h)) << c.format;
            // A size of 0 x 0 asks for the surface's own size, here 7 x 5.
            const int mapW = w == 0 ? 7 : w, mapH = h == 0 ? 5 : h;
            ASSERT_EQ(info.GetWidth(), mapW);
            ASSERT_EQ(info.GetHeight(), mapH);
            // Map rows are padded to a multiple of four bytes: widths 17, 3 and 7 give pitches 20,
            // 4 and 8. Code that walks the map has to step by the pitch and not by the width.
            EXPECT_EQ(info.GetPitch(), (mapW + 3) / 4 * 4);
            // Mismatches are counted and checked once per map, so a broken format gives one
            // message and not one for each pixel.
            int bad = 0;
            for (int y = 0; y < mapH; ++y) {
                for (int x = 0; x < mapW; ++x) {
                    // The modulo models the repeat: in the 17 x 12 map column 16 reads surface
                    // column 2 and row 11 reads row 1. For the 3 x 2 map it changes nothing, which
                    // is the cut.
                    bad += info.GetMap()[y * info.GetPitch() + x] != c.level(RuleByte(x % 7, y % 5));
                }
            }
            EXPECT_EQ(bad, 0) << "format " << c.format << " at " << w << "x" << h;
        }
    }
}

TEST(BitmapFadeInfo, MissingOrEmptySurfacesGiveNoMap) {
    G2::CBitmapFadeInfo info;
    G2::CSurface surface;
    FillSurface(surface, G2::FORMAT_R8G8B8, 4, 4, RuleByte);
    // A map must exist first, or the null check after the failed call would pass even if Create
    // left an old map in place.
    ASSERT_TRUE(info.Create(&surface, 8, 8));
    EXPECT_FALSE(info.Create(nullptr, 8, 8));
    EXPECT_EQ(info.GetMap(), nullptr);
    G2::CSurface empty;
    EXPECT_FALSE(info.Create(&empty, 8, 8));
    EXPECT_EQ(info.GetMap(), nullptr);
    // The softness keeps its starting value of 255 through both the successful and the failed
    // calls.
    EXPECT_EQ(info.m_Softness, 255);
}

// A process-wide map of one row whose even columns hold the levels 0..255, so mask pixel x reads level x.
void LoadLevelRow(int rows = 1) {
    // The mask reads the map at twice its own coordinates, so 256 mask pixels need 512 map
    // columns, and x / 2 gives columns 2i and 2i + 1 the level i.
    G2::CSurface surface;
    FillSurface(surface, G2::FORMAT_R8G8B8, 512, rows,
                [](int x, int) { return static_cast<uint8_t>(x / 2); });
    ASSERT_TRUE(G2::GetBitmapFadeInfo()->Create(&surface, 0, 0));
}

TEST_F(BitmapFadeTest, TheMaskTableFollowsEdgeWidthBaseAlphaAndProgress) {
    LoadLevelRow();
    for (int softness : {0, 100, 255}) {
        G2::GetBitmapFadeInfo()->m_Softness = static_cast<uint8_t>(softness);
        // The pairs past the ends test the clamping: base alphas 300 and -9 count as 255 and 0,
        // progresses 2000 and -50 as 1024 and 0.
        for (auto [baseAlpha, progress] :
             {std::pair{255, 0}, std::pair{255, 1}, std::pair{255, 300}, std::pair{255, 511},
              std::pair{255, 1023}, std::pair{255, 2000}, std::pair{255, -50}, std::pair{128, 600},
              std::pair{300, 700}, std::pair{-9, 200}}) {
            // Alpha starts at 0 under a known colour, so the comparison below catches both a
            // missing alpha write and a damaged colour byte.
            std::vector<uint32_t> row(256, 0x00123456);
            // The pitch is 256 pixels of four bytes, and the right and bottom edges of the
            // rectangle are exclusive. With softness 0, base alpha 255 and progress 300 the row
            // turns at 256 * 300 / 1024 = 75: pixels 0 to 74 get alpha 0 and the rest 255.
            ASSERT_TRUE(G2::WriteBitmapFadeAlpha(baseAlpha, progress, reinterpret_cast<uint8_t*>(row.data()),
                                                 G2::FORMAT_A8R8G8B8, 1024, {0, 0, 256, 1}));
            int bad = 0;
            for (int i = 0; i < 256; ++i) {
                bad += row[static_cast<size_t>(i)] !=
                       (static_cast<uint32_t>(TableEntry(baseAlpha, progress, softness, i)) << 24 | 0x123456);
            }
            EXPECT_EQ(bad, 0) << "softness " << softness << " base " << baseAlpha << " progress " << progress;
        }
    }
}

TEST_F(BitmapFadeTest, AlphaGoesIntoEachFormatKeepingTheColour) {
    LoadLevelRow();
    // This comes to 156, or 0x9C. The two assertions below keep it strictly between the ends,
    // since 0 or 255 would hide a wrong shift in the four-bit and eight-bit cases.
    const int entry = TableEntry(255, 400, 255, 100); // what mask pixel 100 gets
    ASSERT_GT(entry, 0);
    ASSERT_LT(entry, 255);
    struct Case {
        int32_t format;
        bool result;
        uint32_t before;
        uint32_t after;
    };
    // From 156 the one-bit format gets its alpha bit set, the four-bit format gets 156 >> 4 = 9,
    // and the eight-bit ones the whole value. A format without alpha reports success and leaves
    // the pixel as it was, while A8 and the unknown number 99 report failure, also without a
    // write.
    const Case cases[] = {
        {G2::FORMAT_A8R8G8B8, true, 0x11223344, static_cast<uint32_t>(entry) << 24 | 0x223344},
        {G2::FORMAT_A1R5G5B5, true, 0x1234, 0x9234},
        {G2::FORMAT_A4R4G4B4, true, 0x1234, static_cast<uint32_t>(entry >> 4) << 12 | 0x234},
        {G2::FORMAT_A8R3G3B2, true, 0x1234, static_cast<uint32_t>(entry) << 8 | 0x34},
        {G2::FORMAT_X8R8G8B8, true, 0x11223344, 0x11223344},
        {G2::FORMAT_R5G6B5, true, 0x1234, 0x1234},
        {G2::FORMAT_R8G8B8, true, 0x112233, 0x112233},
        {G2::FORMAT_A8, false, 0x12, 0x12},
        {99, false, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        uint8_t bytes[256 * 4] = {};
        // 99 is no format of the engine, so its pixel size is set by hand; the lower bound of 1
        // keeps the offsets and copies below from collapsing to nothing.
        const int size = c.format == 99 ? 2 : std::max(G2::GetBytesPerPixel(c.format), 1);
        std::memcpy(bytes + 100 * size, &c.before, static_cast<size_t>(size));
        // The rectangle covers pixel 100 alone. It still has to read map column 200, so the map
        // position follows from the mask's own coordinates and not from the distance to the
        // rectangle's left edge.
        EXPECT_EQ(G2::WriteBitmapFadeAlpha(255, 400, bytes, c.format, 256 * size, {100, 0, 101, 1}), c.result)
            << c.format;
        uint32_t after = 0;
        std::memcpy(&after, bytes + 100 * size, static_cast<size_t>(size));
        EXPECT_EQ(after, c.after) << c.format;
    }
}

TEST_F(BitmapFadeTest, TheMaskStopsWhereTheMapEndsAtTwiceItsCoordinates) {
    // A map of 5 x 3 levels feeds a mask of 3 x 2 pixels; the rest of a larger mask is left alone.
    G2::CSurface surface;
    // Level 0 at progress 0 gives zero steps and so a table entry of 255, which makes every
    // written pixel easy to tell from the untouched alpha 0.
    FillSurface(surface, G2::FORMAT_R8G8B8, 5, 3, [](int, int) { return static_cast<uint8_t>(0); });
    ASSERT_TRUE(G2::GetBitmapFadeInfo()->Create(&surface, 0, 0));
    std::vector<uint32_t> mask(8 * 6, 0x00ABCDEF);
    ASSERT_TRUE(G2::WriteBitmapFadeAlpha(255, 0, reinterpret_cast<uint8_t*>(mask.data()), G2::FORMAT_A8R8G8B8,
                                         8 * 4, {0, 0, 8, 6}));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Mask column 2 reads map column 4, the last of five, and column 3 would need column
            // 6. Likewise row 1 reads row 2 and row 2 would need row 4, so 3 x 2 pixels are
            // written.
            EXPECT_EQ(mask[static_cast<size_t>(y * 8 + x)], x < 3 && y < 2 ? 0xFFABCDEFu : 0x00ABCDEFu)
                << x << "," << y;
        }
    }
    // Nothing to write is no failure; no map is.
    EXPECT_TRUE(G2::WriteBitmapFadeAlpha(255, 0, reinterpret_cast<uint8_t*>(mask.data()), G2::FORMAT_A8R8G8B8,
                                         8 * 4, {4, 0, 8, 6}));
    ReleaseBitmapFadeRule();
    EXPECT_FALSE(G2::WriteBitmapFadeAlpha(255, 0, reinterpret_cast<uint8_t*>(mask.data()),
                                          G2::FORMAT_A8R8G8B8, 8 * 4, {0, 0, 8, 6}));
}

// The rule image of the pixel tests: level (x * 3 + y * 5) & 255 in blue and in the alpha plane.
uint32_t RuleTexel(int x, int y) {
    // The mask path takes its levels from blue and the shader path from alpha. Holding the same
    // level in both lets one image serve the two.
    const uint32_t level = static_cast<uint32_t>(x * 3 + y * 5) & 255;
    return level << 24 | level;
}

std::vector<uint32_t> RuleTexels(int width, int height) {
    std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels[static_cast<size_t>(y) * width + x] = RuleTexel(x, y);
        }
    }
    return texels;
}

TEST_F(BitmapFadeTest, LoadingFillsTheMapAndTheTextureOrReleasesOnFailure) {
    OpenDriver(true, 64, 48);
    const std::string rule = WriteBmp("rule", 20, 10, RuleTexels(20, 10));
    ASSERT_TRUE(LoadBitmapFadeRule(rule, 64, 48));
    const G2::CBitmapFadeInfo& info = *G2::GetBitmapFadeInfo();
    ASSERT_EQ(info.GetWidth(), 64);
    // The 20 x 10 image repeats over the 64 x 48 map, so the last pixel reads texel (3, 7) and its
    // level is 9 + 35 = 44.
    EXPECT_EQ(info.GetMap()[47 * info.GetPitch() + 63], RuleTexel(63 % 20, 47 % 10) & 255);
    CD3DTexture* texture = GetBitmapFadeTexture();
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture->GetFormat(), G2::FORMAT_A8R8G8B8);
    ASSERT_TRUE(texture->Lock());
    // Alpha is the fourth byte of an A8R8G8B8 pixel in memory, hence the + 3. Texel (19, 9) holds
    // 57 + 45 = 102.
    EXPECT_EQ(texture->GetBits()[9 * texture->GetPitch() + 19 * 4 + 3], RuleTexel(19, 9) >> 24);
    texture->Unlock();

    ASSERT_TRUE(LoadBitmapFadeRule(rule, 0, 0));
    EXPECT_EQ(info.GetWidth(), 20);
    EXPECT_EQ(info.GetHeight(), 10);

    // A failed load must not leave the previous rule in use, so the 20 x 10 map loaded just before
    // has to be gone.
    EXPECT_FALSE(LoadBitmapFadeRule(m_Folder.Windows("missing.bmp"), 64, 48));
    EXPECT_EQ(info.GetMap(), nullptr);
    ASSERT_TRUE(LoadBitmapFadeRule(rule, 64, 48));
    ReleaseBitmapFadeRule();
    EXPECT_EQ(info.GetMap(), nullptr);
    EXPECT_TRUE(texture->IsCreated()) << "the texture stays";
}

TEST_F(BitmapFadeTest, AFailedTextureLoadReleasesTheMap) {
    OpenDriver(true, 64, 48);
    const std::string rule = WriteBmp("rule", 20, 10, RuleTexels(20, 10));
    // The rule file itself is good, so the failure comes from the texture step and the map must
    // not outlive it.
    Gpu::InjectFailure(Gpu::Call::CreateTexture, Gpu::Result::OutOfVideoMemory);
    EXPECT_FALSE(LoadBitmapFadeRule(rule, 64, 48));
    Gpu::ClearInjectedFailures();
    EXPECT_EQ(G2::GetBitmapFadeInfo()->GetMap(), nullptr);
}

// One device and rule setup, with the path it must lead to.
struct BitmapFadePathCase {
    const char* name;
    uint32_t pixelShader;
    uint32_t stages;
    uint32_t maxTexture; // below the screen's size the picture is tiled
    int softness;
    bool rule;
    BitmapFadePath path;
};

class BitmapFadePathTest : public BitmapFadeTest, public ::testing::WithParamInterface<BitmapFadePathCase> {};

TEST_P(BitmapFadePathTest, EachDeviceGetsItsPath) {
    const BitmapFadePathCase& c = GetParam();
    Gpu::Profile profile = Gpu::DefaultProfile();
    profile.caps.PixelShaderVersion = c.pixelShader;
    profile.caps.MaxTextureBlendStages = c.stages;
    profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = c.maxTexture;
    // The profile is set before the device is opened, so that the device starts out with these
    // limits.
    Gpu::SetProfile(profile);
    Open(64, 48);
    m_ScreenWidth = 64;
    m_ScreenHeight = 48;
    CTextureMulti picture;
    MakePicture(picture, "picture", &OutgoingTexel);
    if (c.rule) {
        // Small enough for the tiled device's textures, repeated over the screen.
        ASSERT_TRUE(LoadBitmapFadeRule(WriteBmp("rule", 32, 24, RuleTexels(32, 24)), 64, 48));
    }
    G2::GetBitmapFadeInfo()->m_Softness = static_cast<uint8_t>(c.softness);
    // The choice depends on the device's limits, the picture's tiling, the loaded rule and the
    // softness, so all of them must be in place before this call.
    EXPECT_EQ(ChooseBitmapFadePath(Device(), &picture), c.path);
}

const BitmapFadePathCase kPathCases[] = {
    {"Shader", 0xFFFF0104, 8, 4096, 255, true, BitmapFadePath::Shader},
    {"ShaderOneTwo", 0xFFFF0102, 2, 4096, 255, true, BitmapFadePath::Shader},
    {"SoftEdgeOnShaderDevice", 0xFFFF0104, 8, 4096, 254, true, BitmapFadePath::Mask},
    {"NoShaders", 0xFFFF0101, 8, 4096, 255, true, BitmapFadePath::Mask},
    {"OneStage", 0xFFFF0104, 1, 4096, 255, true, BitmapFadePath::CrossFade},
    {"Tiled", 0xFFFF0104, 8, 32, 255, true, BitmapFadePath::CrossFade},
    {"NoRule", 0xFFFF0104, 8, 4096, 255, false, BitmapFadePath::CrossFade},
};

INSTANTIATE_TEST_SUITE_P(Devices, BitmapFadePathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BitmapFadeScreenTest : public BitmapFadeTest {
protected:
    static constexpr int kW = 1280;
    static constexpr int kH = 720;

    void OpenScreen(uint32_t pixelShader, uint32_t maxTexture = 4096) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.caps.PixelShaderVersion = pixelShader;
        profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = maxTexture;
        Gpu::SetProfile(profile);
        Open(kW, kH);
        m_ScreenWidth = kW;
        m_ScreenHeight = kH;
        MakePicture(m_Outgoing, "outgoing", &OutgoingTexel);
        MakePicture(m_Incoming, "incoming", &IncomingTexel);
        // The rule image has the size of the screen, so no repeat enters the per-pixel
        // expectations.
        ASSERT_TRUE(LoadBitmapFadeRule(WriteBmp("rule", kW, kH, RuleTexels(kW, kH)), kW, kH));
    }

    // A fresh transiter for each frame, so nothing kept from an earlier one can influence the
    // result.
    std::vector<uint32_t> Frame(int32_t progress, bool* drawn) {
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        EXPECT_TRUE(transiter.Create(2));
        return Frame(transiter, progress, drawn);
    }

    // Takes the caller's transiter, for tests that need what it keeps between frames. The screen
    // is read after EndScene, when the frame's drawing is finished.
    std::vector<uint32_t> Frame(CTransiter3D& transiter, int32_t progress, bool* drawn) {
        EXPECT_TRUE(Device()->BeginScene());
        *drawn = DrawTransitionFrame(
            Device(), transiter, [&] { m_Outgoing.Draw(0, 0, 0xFFFFFFFF); },
            [&] { m_Incoming.Draw(0, 0, 0xFFFFFFFF); }, progress);
        Device()->EndScene();
        return ReadScreen();
    }

    // The frame against alpha(x, y) choices of the outgoing picture over the incoming one.
    void ExpectFade(int32_t progress, const std::function<void(int, int, std::vector<int>&)>& alphas) {
        bool drawn = false;
        const std::vector<uint32_t> screen = Frame(progress, &drawn);
        EXPECT_TRUE(drawn);
        std::vector<int> choices;
        ExpectScreen(
            screen, kW, kH,
            [&](int x, int y, std::vector<TransBlend>& allowed) {
                choices.clear();
                alphas(x, y, choices);
                for (int alpha : choices) {
                    // Each alpha becomes one allowed blend, so a path with uncertain rounding can
                    // offer two neighbours. The textures' own alpha is masked off because the
                    // blend works on colour alone.
                    allowed.push_back({OutgoingTexel(x, y) & 0xFFFFFF, IncomingTexel(x, y) & 0xFFFFFF,
                                       std::clamp(alpha, 0, 255)});
                }
            },
            "progress " + std::to_string(progress));
    }

    // Stage states a later plain draw relies on.
    void ExpectStatesPutBack() {
        EXPECT_EQ(Device()->GetTexture(0), nullptr);
        EXPECT_EQ(Device()->GetTexture(1), nullptr);
        EXPECT_EQ(Device()->GetVertexShader(), 0u);
        EXPECT_EQ(Device()->GetPixelShader(), 0u);
    }

    CTrans3DFactory m_Factory;
    CTextureMulti m_Outgoing;
    CTextureMulti m_Incoming;
};

TEST_F(BitmapFadeScreenTest, TheMaskPathFadesEachPixelByItsRuleLevel) {
    OpenScreen(0xFFFF0101);
    for (int softness : {0, 90, 255}) {
        G2::GetBitmapFadeInfo()->m_Softness = static_cast<uint8_t>(softness);
        for (int32_t progress : {1, 300, 600, 1000}) {
            ExpectFade(progress, [&](int x, int y, std::vector<int>& alphas) {
                // One mask pixel covers 2 x 2 screen pixels and reads the map at their top left
                // corner. Screen pixel (5, 3) uses map pixel (4, 2) with level 22; at progress 300
                // and softness 255 that is 149 - 22 = 127 steps and alpha 128.
                const int level = static_cast<int>(RuleTexel(x / 2 * 2, y / 2 * 2) & 255);
                alphas.push_back(TableEntry(255, progress, softness, level));
            });
            ExpectStatesPutBack();
        }
    }
}

// The mask is kept from frame to frame: where a smaller map loaded meanwhile does not reach, it is clear.
TEST_F(BitmapFadeScreenTest, TheKeptMaskIsClearBeyondASmallerMap) {
    OpenScreen(0xFFFF0101);
    CTransiter3D transiter;
    transiter.SetFactory(&m_Factory);
    ASSERT_TRUE(transiter.Create(2));
    bool drawn = false;
    // The first frame fills the mask over the whole screen from the large map, which leaves old
    // values for the second frame to clear.
    Frame(transiter, 300, &drawn);
    ASSERT_TRUE(LoadBitmapFadeRule(WriteBmp("small", 400, 300, RuleTexels(400, 300)), 0, 0));
    const std::vector<uint32_t> screen = Frame(transiter, 300, &drawn);
    EXPECT_TRUE(drawn);
    ExpectScreen(
        screen, kW, kH,
        [&](int x, int y, std::vector<TransBlend>& allowed) {
            const int level = static_cast<int>(RuleTexel(x / 2 * 2, y / 2 * 2) & 255);
            // Beyond 400 x 300 the incoming picture must show alone; alpha left over from the
            // first frame would let the outgoing one through there.
            const int alpha = x < 400 && y < 300 ? TableEntry(255, 300, 255, level) : 0;
            allowed.push_back({OutgoingTexel(x, y) & 0xFFFFFF, IncomingTexel(x, y) & 0xFFFFFF, alpha});
        },
        "smaller map");
}

TEST_F(BitmapFadeScreenTest, TheShaderPathFollowsTwiceTheProgressLessTheRule) {
    OpenScreen(0xFFFF0104);
    for (int32_t progress : {1, 256, 512, 700, 1000}) {
        const double p = progress / 1024.0;
        ExpectFade(progress, [&](int x, int y, std::vector<int>& alphas) {
            // The shader reads the rule at full resolution, so there is no rounding to even
            // coordinates here. At progress 512, level 102 is 0.4, the clamped difference is 0.6
            // and the alpha is 0.4 * 255 = 102.
            const double rule = (RuleTexel(x, y) >> 24) / 255.0;
            const double alpha = (1.0 - std::clamp(2 * p - rule, 0.0, 1.0)) * 255.0;
            // The exact alpha is seldom a whole number, so the values on both sides of it are
            // accepted.
            alphas.push_back(static_cast<int>(std::floor(alpha)));
            alphas.push_back(static_cast<int>(std::ceil(alpha)));
        });
        ExpectStatesPutBack();
    }
}

TEST_F(BitmapFadeScreenTest, EndsAndMissingRulesFallBackToThePlainRules) {
    OpenScreen(0xFFFF0104);
    ExpectFade(0, [](int, int, std::vector<int>& alphas) { alphas.push_back(255); });
    ExpectFade(1023, [](int, int, std::vector<int>& alphas) { alphas.push_back(0); });
    ReleaseBitmapFadeRule();
    // Without a rule the whole picture fades evenly: progress 400 is a quarter of that, 100, taken
    // off 255.
    ExpectFade(400, [](int, int, std::vector<int>& alphas) { alphas.push_back(255 - 100); });
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
