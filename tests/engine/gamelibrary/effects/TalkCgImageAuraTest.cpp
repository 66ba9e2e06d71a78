// The aura layer on the headless device: its file names, the side file, one flame generation against a model
// written here for both pixel formats and the three colour kinds, the warm-up, the shared every-second-update
// rule, the pulse, and what its draws put on the screen at a scaled window, without screen effects and in
// the thumbnail.
#include "engine/gamelibrary/effects/TalkCgImageAura.h"
#include "engine/gamelibrary/effects/AuraFileNames.h"
#include "engine/gamelibrary/effects/AuraFlame.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/math/Random.h"
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/talk/TalkCgImageManager.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {
namespace {

namespace G2D = Base::Graphics::Graphics2D;
namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::CSinTable;

// ModelFlame and the code under test each draw from their own random generator. SetUp fixes the
// clock seed to this value so that both give the same sequence; without it the random seeds would
// not match.
constexpr uint32_t kAuraSeed = 4711u;

// The flame generation as written down for the aura, over pixels held as 32-bit values (16-bit pixels in
// their low half).
void ModelFlame(std::vector<uint32_t>& px, int w, int h, bool wide, int phase, int intensity, int kind) {
    // Both tables are indexed by the colour kind. Kinds 1 and 2 share their band colour and differ
    // in the hot one.
    const uint32_t bands[] = {0xFF808000u, 0xFF008080u, 0xFF008080u};
    const uint32_t hots[] = {0xFFFFFF00u, 0xFF0080FFu, 0xFF00FFFFu};
    // Channel shifts in A8R8G8B8: plain, cooled.
    const int plainOf[] = {16, 0, 8};
    // Kind 0 burns in red with green cooled, kind 1 in blue with green cooled, kind 2 in green
    // with blue cooled. The third channel is written as 0.
    const int cooledOf[] = {8, 8, 0};
    const int q = w / 4;
    // Intensity 128 gives the full band of w - 2q pixels and smaller values a proportional part.
    // For w = 21, q is 5 and the full band 11; intensity 40 leaves 11 * 40 >> 7 = 3.
    const int length = ((w - 2 * q) * intensity) >> 7;
    // The table has 512 steps a turn, so adding 128 turns the sine into a cosine, and the mask
    // wraps larger phases: 700 + 128 becomes 316.
    const int c = CSinTable::Get(static_cast<uint32_t>(phase + 128) & 511);
    // The cosine is scaled by 65536, hence the shift. The band starts at 2q at phase 0, at q at
    // phase 128 and at 0 at phase 256.
    const int start = q + static_cast<int>((static_cast<int64_t>(c) * q) >> 16);
    Base::Math::CRandom random;
    // Keeps the upper four bits of each channel: 0xFF808000 becomes 0xF880.
    auto four = [](uint32_t argb) {
        return ((argb >> 28) << 12) | (((argb >> 20) & 0xF) << 8) | (((argb >> 12) & 0xF) << 4) |
               ((argb >> 4) & 0xF);
    };
    for (int x = 0; x < w; ++x) {
        uint32_t color = 0;
        if (x >= start && x < start + length) {
            // No random number is drawn inside the band. Drawing one there would shift the
            // sequence for the pixels to its right and break the match.
            color = bands[kind];
        } else if (random.GenRand() % 3 == 0) {
            // About one pixel in three outside the band is hot; the others become 0, which also
            // clears their alpha.
            color = hots[kind];
        }
        // The seeds go into the last row but one. The bottom row is read by the spread below but
        // never written.
        px[static_cast<size_t>((h - 2) * w + x)] = wide ? color : four(color);
    }
    // The copy is taken after seeding, so the spread already works with the new seeds.
    const std::vector<uint32_t> before = px;
    auto old = [&](int x, int y, int shift) {
        const uint32_t p = before[static_cast<size_t>(y * w + x)];
        // A 4-bit channel lies at half the shift of its 8-bit counterpart (red at 8 instead of
        // 16). Multiplying by 16 brings it to the 8-bit range, where 0xF counts as 240.
        return wide ? (p >> shift) & 0xFF : ((p >> (shift / 2)) & 0xF) * 16;
    };
    // The result for row y is stored in row y - 1, so the flames climb one row per generation.
    // Rows 0 to h - 3 are rewritten, without their first and last pixels, which lack a neighbour
    // on one side.
    for (int y = 1; y <= h - 2; ++y) {
        for (int x = 1; x <= w - 2; ++x) {
            const int ps = plainOf[kind];
            const int cs = cooledOf[kind];
            const uint32_t plain =
                (old(x - 1, y, ps) + old(x, y, ps) + old(x + 1, y, ps) + old(x, y + 1, ps)) >> 2;
            uint32_t out = 0;
            if (wide) {
                // The masks clear low bits of the pixel and of the one below it, so this channel
                // fades even in an even area: four values of 255 give (249 + 242 + 255 + 255) >> 2
                // = 250, while the plain channel stays at 255.
                const uint32_t cooled = ((old(x, y, cs) & 0xF9) + (old(x, y + 1, cs) & 0xF2) +
                                         old(x - 1, y, cs) + old(x + 1, y, cs)) >>
                                        2;
                out = 0xFF000000u | plain << ps | cooled << cs;
            } else {
                // The 16-bit form has no masks; this channel fades just by the cut to four bits.
                // Three neighbours of 15 and one of 14 average to 236, which is stored as 14.
                const uint32_t second =
                    (old(x - 1, y, cs) + old(x, y, cs) + old(x + 1, y, cs) + old(x, y + 1, cs)) >> 2;
                out = 0xF000u | (plain >> 4) << (ps / 2) | (second >> 4) << (cs / 2);
            }
            px[static_cast<size_t>((y - 1) * w + x)] = out;
        }
    }
}

std::vector<uint32_t> ReadTexels(G3D::CD3DTexture& texture) {
    const auto size = texture.GetSize();
    const bool wide = texture.GetFormat() == G2D::FORMAT_A8R8G8B8;
    std::vector<uint32_t> px(static_cast<size_t>(size.cx * size.cy));
    // gtest's ASSERT macros need a function returning void, so a failed lock is merely reported
    // here, whereas WriteTexels stops.
    EXPECT_TRUE(texture.Lock());
    for (int y = 0; y < size.cy; ++y) {
        // Rows are stepped by the pitch because a locked row may be longer than its pixels.
        const uint8_t* row = texture.GetBits() + y * texture.GetPitch();
        for (int x = 0; x < size.cx; ++x) {
            if (wide) {
                std::memcpy(&px[static_cast<size_t>(y * size.cx + x)], row + x * 4, 4);
            } else {
                // Any format but A8R8G8B8 is read as two bytes per pixel, which also fits the
                // A1R5G5B5 texture used below.
                uint16_t p = 0;
                std::memcpy(&p, row + x * 2, 2);
                px[static_cast<size_t>(y * size.cx + x)] = p;
            }
        }
    }
    texture.Unlock();
    return px;
}

void WriteTexels(G3D::CD3DTexture& texture, const std::vector<uint32_t>& px) {
    const auto size = texture.GetSize();
    const bool wide = texture.GetFormat() == G2D::FORMAT_A8R8G8B8;
    // px must hold at least width times height values, row by row, in the layout ReadTexels
    // returns.
    ASSERT_TRUE(texture.Lock());
    for (int y = 0; y < size.cy; ++y) {
        uint8_t* row = texture.GetBits() + y * texture.GetPitch();
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t p = px[static_cast<size_t>(y * size.cx + x)];
            if (wide) {
                std::memcpy(row + x * 4, &p, 4);
            } else {
                // 16-bit pixels are kept in the low half, so the cut loses nothing.
                const auto half = static_cast<uint16_t>(p);
                std::memcpy(row + x * 2, &half, 2);
            }
        }
    }
    texture.Unlock();
}

class TalkCgImageAuraTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        ::Platform::System::SetClockSeedOverride(kAuraSeed);
        // The toggle outlives the auras. One left flipped by an earlier test would swap the
        // updates in which flames are generated.
        CAura::ResetSharedToggle();
    }
    void TearDown() override {
        LayerDeviceTest::TearDown();
        CAura::ResetSharedToggle();
        ::Platform::System::SetClockSeedOverride(std::nullopt);
    }

    // A 64x64 red picture "aura.bmp", its 100x10 white outline and the side file's text.
    CTalkCgImageAura* Aura(int windowType, const std::string& side, bool outline = true,
                           bool effects = true) {
        CTalkCgImageAura* layer = OpenWith<CTalkCgImageAura>(windowType, effects);
        WriteBmp("aura", 64, 64, std::vector<uint32_t>(64 * 64, kRed));
        if (outline) {
            WriteBmp("aura_ol", 100, 10, std::vector<uint32_t>(100 * 10, kWhite));
        }
        // The files must exist before LoadAura, which finds the side file and the outline by the
        // picture's name.
        m_Folder.Write("aura.txt", side);
        EXPECT_TRUE(layer->LoadAura("aura.bmp", 0));
        layer->ShowNow();
        return layer;
    }
    // Texels after one generation, with the texture starting from the given texels.
    std::vector<uint32_t> Generated(int32_t format, int w, int h, const std::vector<uint32_t>& start,
                                    int phase, int intensity, int kind) {
        G3D::CD3DTexture texture;
        EXPECT_TRUE(texture.Create(w, h, format, G3D::kPoolManaged, false));
        // GenerateAuraFlame chooses its arithmetic by the texture's real format, so a device that
        // gave another one would make the comparison with the model meaningless.
        EXPECT_EQ(texture.GetFormat(), format);
        WriteTexels(texture, start);
        GenerateAuraFlame(&texture, phase, intensity, kind);
        return ReadTexels(texture);
    }
};

TEST_F(TalkCgImageAuraTest, SideFileAndOutlineAreNamedAfterThePicture) {
    const struct {
        const char* picture;
        const char* side;
        const char* outline;
    } cases[] = {
        {"chr\\hero.bmp", "chr\\hero.txt", "chr\\hero_ol.bmp"},
        {"chr\\\\sub\\\\hero.png", "chr\\sub\\hero.txt", "chr\\sub\\hero_ol.png"},
        {"Z:\\game\\a.b.bmp", "Z:\\game\\a.b.txt", "Z:\\game\\a.b_ol.bmp"},
        {"hero.bmp", "hero.txt", "hero_ol.bmp"},
    };
    // The name is cut at its last dot, so a.b.bmp keeps "a.b". The outline keeps the picture's
    // extension, the side file takes .txt, and doubled backslashes become single ones.
    for (const auto& c : cases) {
        EXPECT_EQ(GetAuraSideFileName(c.picture), c.side) << c.picture;
        EXPECT_EQ(GetAuraOutlineFileName(c.picture), c.outline) << c.picture;
    }
}

TEST_F(TalkCgImageAuraTest, OneGenerationMatchesTheModelForBothFormatsAndEveryKind) {
    Open(kWidth, kHeight);
    // A width that isn't a multiple of 4 brings the rounding of q into the test: 21 / 4 = 5,
    // leaving a band of 11 rather than half the width.
    constexpr int w = 21;
    constexpr int h = 9;
    for (const int32_t format : {G2D::FORMAT_A8R8G8B8, G2D::FORMAT_A4R4G4B4}) {
        const bool wide = format == G2D::FORMAT_A8R8G8B8;
        // A start that shows which pixels the generation keeps.
        std::vector<uint32_t> start(w * h);
        for (int i = 0; i < w * h; ++i) {
            // The unsigned products wrap around and scatter the values, so neighbours differ and a
            // pixel taken from the wrong place shows up. The alpha is kept opaque.
            start[static_cast<size_t>(i)] = wide ? 0xFF000000u | (static_cast<uint32_t>(i) * 2654435761u >> 8)
                                                 : 0xF000u | ((static_cast<uint32_t>(i) * 40503u) & 0x0FFF);
        }
        for (const int kind : {0, 1, 2}) {
            // The pairs include an empty band (11 * 1 >> 7 = 0 at intensity 1) and a phase beyond
            // one turn (700 acts as 188).
            for (const auto& [phase, intensity] : {std::pair{0, 128}, {256, 40}, {100, 1}, {700, 90}}) {
                SCOPED_TRACE(testing::Message() << "format " << format << " kind " << kind << " phase "
                                                << phase << " intensity " << intensity);
                std::vector<uint32_t> model = start;
                ModelFlame(model, w, h, wide, phase, intensity, kind);
                ASSERT_EQ(Generated(format, w, h, start, phase, intensity, kind), model);
                // Kept: the bottom row and the side columns above the seed row.
                const std::vector<uint32_t> out = Generated(format, w, h, start, phase, intensity, kind);
                for (int x = 0; x < w; ++x) {
                    EXPECT_EQ(out[static_cast<size_t>((h - 1) * w + x)],
                              start[static_cast<size_t>((h - 1) * w + x)]);
                }
                // The loop stops above row h - 2 because the seeds fill that row over its whole
                // width, side columns included.
                for (int y = 0; y < h - 2; ++y) {
                    EXPECT_EQ(out[static_cast<size_t>(y * w)], start[static_cast<size_t>(y * w)]);
                    EXPECT_EQ(out[static_cast<size_t>(y * w + w - 1)],
                              start[static_cast<size_t>(y * w + w - 1)]);
                }
            }
        }
    }
}

TEST_F(TalkCgImageAuraTest, TheSeedBandFollowsPhaseAndIntensity) {
    Open(kWidth, kHeight);
    constexpr int w = 80;
    constexpr int h = 4;
    const std::vector<uint32_t> black(w * h, 0xFF000000u);
    const uint32_t band = GetAuraFlameColors(0).band;
    struct Case {
        int phase;
        int intensity;
        int start;
        int length;
    };
    // q = 20: in the middle at phase 0, at the left edge at phase 256, W - 2q wide at intensity 128.
    for (const Case& c :
         {Case{0, 128, 40, 40}, Case{256, 128, 0, 40}, Case{0, 64, 40, 20}, Case{128, 128, 20, 40}}) {
        const std::vector<uint32_t> out =
            Generated(G2D::FORMAT_A8R8G8B8, w, h, black, c.phase, c.intensity, 0);
        // The spread writes no lower than row h - 3, so the seeds can still be read here after the
        // generation.
        const uint32_t* seeds = &out[static_cast<size_t>((h - 2) * w)];
        for (int x = 0; x < w; ++x) {
            const bool inBand = x >= c.start && x < c.start + c.length;
            if (inBand) {
                EXPECT_EQ(seeds[x], band) << "phase " << c.phase << " x " << x;
            } else {
                // Which outside pixels are hot depends on the random sequence; this test checks
                // just that no other colour appears.
                EXPECT_TRUE(seeds[x] == 0 || seeds[x] == GetAuraFlameColors(0).hot) << x;
            }
        }
    }
}

TEST_F(TalkCgImageAuraTest, OtherFormatsAndTooShortTexturesAreLeftAsTheyAre) {
    Open(kWidth, kHeight);
    G3D::CD3DTexture other;
    ASSERT_TRUE(other.Create(8, 8, G2D::FORMAT_A1R5G5B5, G3D::kPoolManaged, false));
    ASSERT_EQ(other.GetFormat(), G2D::FORMAT_A1R5G5B5);
    WriteTexels(other, std::vector<uint32_t>(64, 0x3456u));
    // The start is read back from the texture, so the comparison is between two reads of the same
    // surface.
    const std::vector<uint32_t> start = ReadTexels(other);
    GenerateAuraFlame(&other, 0, 128, 0);
    EXPECT_EQ(ReadTexels(other), start);
    G3D::CD3DTexture flat;
    ASSERT_TRUE(flat.Create(8, 1, G2D::FORMAT_A8R8G8B8, G3D::kPoolManaged, false));
    WriteTexels(flat, std::vector<uint32_t>(8, 0x00123456u));
    // With a height of 1 the seed row h - 2 would be row -1, so the texture must be left alone.
    GenerateAuraFlame(&flat, 0, 128, 0);
    EXPECT_EQ(ReadTexels(flat), std::vector<uint32_t>(8, 0x00123456u));
    // A null texture has to be accepted; the test would crash here otherwise.
    GenerateAuraFlame(nullptr, 0, 128, 0);
}

TEST_F(TalkCgImageAuraTest, TheSideFileGivesOneWarmedColumnPerLineOfItsBlock) {
    Open(kWidth, kHeight);
    // A line gives height, left and right: "200 40 120" is a column 80 wide and 200 high. The
    // lines before "#aura_pos" and after "##" must not count.
    m_Folder.Write("side.txt", "x 1 2\n#aura_pos\n200 40 120\n9 0 5\n1 0 5\n0 0 5\n12 30 30\n12 30 10\n"
                               "7 -3 4\n##\n50 0 10\n");
    CAura aura;
    EXPECT_TRUE(aura.Load("side.txt", 2));
    const auto& columns = aura.GetColumns();
    ASSERT_EQ(columns.size(), 3u)
        << "heights 1 and 0 and widths 0 and -20 are skipped; \"##\" ends the block";
    // The warm-up runs height / 2 generations, each adding 1 to the phase and to the intensity,
    // which starts at 1 and is held at 40. Heights 200, 9 and 7 give phases 100, 4 and 3 and
    // intensities 40, 5 and 4.
    const struct {
        CAura::RECT dst;
        int32_t phase;
        int32_t intensity;
    } expected[] = {{{40, 0, 120, 200}, 100, 40}, {{0, 0, 5, 9}, 4, 5}, {{-3, 0, 4, 7}, 3, 4}};
    for (size_t i = 0; i < 3; ++i) {
        const CAura::Column& c = columns[i];
        // Texture numbers count the columns kept, not the lines read, so the skipped lines leave
        // no gaps.
        EXPECT_EQ(c.texture, static_cast<int32_t>(i));
        EXPECT_EQ(c.dstRect.left, expected[i].dst.left);
        EXPECT_EQ(c.dstRect.right, expected[i].dst.right);
        EXPECT_EQ(c.dstRect.bottom, expected[i].dst.bottom);
        EXPECT_EQ(c.srcRect.right, expected[i].dst.right - expected[i].dst.left);
        EXPECT_EQ(c.phase, expected[i].phase);
        EXPECT_EQ(c.intensity, expected[i].intensity);
        EXPECT_EQ(c.speed, 1);
    }
    EXPECT_EQ(aura.GetTexture(0)->GetSize().cx, 80);
    EXPECT_EQ(aura.GetTexture(0)->GetSize().cy, 200);
    // The warm-up: height / 2 generations of kind 0 from opaque black, whatever the layer's kind.
    std::vector<uint32_t> model(5 * 9, 0xFF000000u);
    // The column is advanced before it generates, so the first generation already has phase 1 and
    // intensity 2.
    for (int i = 1; i <= 4; ++i) {
        ModelFlame(model, 5, 9, true, i, std::min(1 + i, 40), 0);
    }
    EXPECT_EQ(ReadTexels(*aura.GetTexture(1)), model);

    const struct {
        const char* what;
        const char* text;
    } empty[] = {{"no block", "200 40 120\n"},
                 {"block at the end", "#aura_pos\n"},
                 {"closed at once", "#aura_pos\n##\n10 0 4\n"}};
    for (const auto& c : empty) {
        m_Folder.Write("empty.txt", c.text);
        // The same aura is loaded again and again; it still held three columns before the first of
        // these files, so Load has to drop the old ones.
        aura.Load("empty.txt", 0);
        EXPECT_TRUE(aura.GetColumns().empty()) << c.what;
    }
    m_Folder.Write("open.txt", "#aura_pos\n10 0 4");
    aura.Load("open.txt", 0);
    EXPECT_EQ(aura.GetColumns().size(), 1u) << "the end of the file ends the block";
    // A column whose texture cannot be made is skipped, and the others stay.
    m_Folder.Write("two.txt", "#aura_pos\n10 0 4\n12 4 10\n");
    ::Platform::Gpu::InjectFailure(::Platform::Gpu::Call::CreateTexture,
                                   ::Platform::Gpu::Result::OutOfVideoMemory, 1);
    aura.Load("two.txt", 0);
    ::Platform::Gpu::ClearInjectedFailures();
    // The injected failure hits one creation, that of the first line's texture. The second line's
    // column then moves up to texture 0.
    ASSERT_EQ(aura.GetColumns().size(), 1u);
    EXPECT_EQ(aura.GetColumns()[0].dstRect.left, 4);
    EXPECT_EQ(aura.GetColumns()[0].texture, 0);
    EXPECT_FALSE(aura.Load("missing.txt", 0));
    EXPECT_FALSE(aura.Load("", 0));
    // The aura held one column before these calls, so a failed load empties it too.
    EXPECT_TRUE(aura.GetColumns().empty());
}

// The toggle is shared and flipped by each aura's first draw of an update: one aura generates every second
// update; of two drawn in every update, the first drawn generates every time and the second never.
TEST_F(TalkCgImageAuraTest, FlamesAdvanceOnceAnUpdateAndGenerateAsTheSharedToggleSays) {
    Open(kWidth, kHeight);
    m_Folder.Write("side.txt", "#aura_pos\n10 0 8\n");
    CAura first, second;
    ASSERT_TRUE(first.Load("side.txt", 0));
    ASSERT_TRUE(second.Load("side.txt", 0));
    ASSERT_TRUE(Device()->BeginScene());
    std::vector<int> generatedFirst, generatedSecond;
    for (int update = 1; update <= 4; ++update) {
        // A new seed each time, so that every generation changes something.
        ::Platform::System::SetClockSeedOverride(kAuraSeed + static_cast<uint32_t>(update));
        // ClearGenerated opens a new update for the aura: the next Draw counts as its first and
        // may advance it and flip the toggle.
        first.ClearGenerated();
        second.ClearGenerated();
        const auto before1 = ReadTexels(*first.GetTexture(0));
        const auto before2 = ReadTexels(*second.GetTexture(0));
        first.Draw();
        second.Draw();
        first.Draw(); // a second draw in the same update (the thumbnail) advances nothing
        // Generating is recognised by changed texels, since phase and intensity advance in either
        // case.
        if (ReadTexels(*first.GetTexture(0)) != before1) {
            generatedFirst.push_back(update);
        }
        if (ReadTexels(*second.GetTexture(0)) != before2) {
            generatedSecond.push_back(update);
        }
        // The warm-up of a column 10 high leaves phase 5 and intensity 6. Both auras go on from
        // there, even the one that never generates.
        EXPECT_EQ(first.GetColumns()[0].phase, 5 + update);
        EXPECT_EQ(second.GetColumns()[0].intensity, 6 + update);
    }
    Device()->EndScene();
    // In each update the first aura flips the toggle to generate and the second flips it back, so
    // the roles never change.
    EXPECT_EQ(generatedFirst, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(generatedSecond, (std::vector<int>{}));
    // Alone, every second update.
    std::vector<int> alone;
    ASSERT_TRUE(Device()->BeginScene());
    for (int update = 5; update <= 8; ++update) {
        ::Platform::System::SetClockSeedOverride(kAuraSeed + static_cast<uint32_t>(update));
        second.ClearGenerated();
        const auto before = ReadTexels(*second.GetTexture(0));
        second.Draw();
        if (ReadTexels(*second.GetTexture(0)) != before) {
            alone.push_back(update);
        }
    }
    Device()->EndScene();
    // Eight flips have left the toggle as it began. Now there is one flip an update, so 5 and 7
    // generate while 6 and 8 don't.
    EXPECT_EQ(alone, (std::vector<int>{5, 7}));
}

TEST_F(TalkCgImageAuraTest, ThePulseSwingsBetween128And255Every128Updates) {
    // The block is empty, which shows that the pulse needs no columns.
    CTalkCgImageAura* layer = Aura(0, "#aura_pos\n");
    EXPECT_EQ(layer->GetPulseLevel(), 0);
    std::vector<int32_t> levels;
    // 256 updates cover two full swings, as 128 steps of 4 make the 512 steps of the sine table.
    for (int update = 1; update <= 256; ++update) {
        layer->Update();
        levels.push_back(layer->GetPulseLevel());
    }
    // Phase 4 n after n updates.
    EXPECT_EQ(levels[31], 255) << "phase 128, clamped from 256";
    EXPECT_EQ(levels[95], 128) << "phase 384";
    EXPECT_EQ(levels[127], 192) << "phase 512";
    EXPECT_EQ(levels[255], 192) << "phase 1024 wraps to 0";
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 128);
    // The level is 192 plus 64 times the sine. The peak would be 256 and is held at 255, while the
    // lowest value, 128, needs no clamp.
    EXPECT_EQ(levels[0], 192 + (CSinTable::Get(4) * 64 >> 16));
}

TEST_F(TalkCgImageAuraTest, FlamesAndOutlineStayUnscaledWhileThePictureScales) {
    CTalkCgImageAura* layer = Aura(2, "#aura_pos\n40 110 130\n"); // an 800-wide window: pictures at 0.625
    layer->SetPos(0, 20);
    // The pulse level is 0 until the first Update, and the outline would add nothing at that
    // level.
    layer->Update();
    Frame();
    // The picture scaled: 64 pixels at 0.625 end at 40, from y 12.5.
    EXPECT_EQ(At(39, 30), (kRed & 0xFFFF0000u) | (At(39, 30) & 0xFFFF)) << "red under the outline";
    EXPECT_EQ(At(45, 40), kBlack);
    // The outline unscaled at the layer position (0, 20), 100 x 10, added at the pulse level.
    // Added with its alpha at the level too: about level x level / 255 on each channel.
    const int level = layer->GetPulseLevel();
    for (const int shift : {16, 8, 0}) {
        EXPECT_NEAR(static_cast<int>(At(90, 25) >> shift & 0xFF), level * level / 255, 2);
    }
    EXPECT_EQ(At(90, 30), kBlack);
    // The column 110..130 from y 20, 38 rows: the same as its texture added four times there by hand.
    const std::vector<uint32_t> drawn = m_Target;
    ASSERT_TRUE(Device()->BeginScene());
    Device()->ClearTarget(kBlack);
    for (int i = 0; i < 4; ++i) {
        // The texture is 40 high, but only rows 0 to 37 are drawn: the seed row 38 and the bottom
        // row 39 stay off the screen.
        layer->GetAura().GetTexture(0)->DrawAddStretch({110.0f, 20.0f, 130.0f, 58.0f},
                                                       {0.0f, 0.0f, 20.0f, 38.0f}, 0xFFFFFFFFu);
    }
    Device()->EndScene();
    m_Target = ReadTarget();
    bool lit = false;
    // The area reaches a few pixels beyond the column, so flames drawn outside it would fail too.
    // It starts to the right of the outline, which ends at x 100.
    for (int y = 20; y < 62; ++y) {
        for (int x = 105; x < 135; ++x) {
            ASSERT_EQ(drawn[static_cast<size_t>(y * kWidth + x)], At(x, y)) << x << ',' << y;
            lit = lit || At(x, y) != kBlack;
        }
    }
    // Without this check two black pictures would pass as equal.
    EXPECT_TRUE(lit);
}

// Every level of every channel added four times over targets dark and light, against one draw of their sum:
// the same pixels, held at 255 where they overflow.
TEST_F(TalkCgImageAuraTest, OneDrawOfTheSumGivesThePixelsOfFourAdditions) {
    OpenWith<CTalkCgImageAura>(0);
    constexpr int kW = 128, kH = 4;
    std::vector<uint32_t> levels(kW * kH);
    // The 512 texels take each channel through all its 256 values twice, since the factors 5, 3
    // and 1 are odd. The channels run differently, so mixed-up channels would show.
    for (uint32_t i = 0; i < levels.size(); ++i) {
        levels[i] = ((i * 5) & 255) << 24 | (i & 255) << 16 | ((i * 3 + 7) & 255) << 8 | (255 - i % 256);
    }
    G3D::CD3DTexture flame, sum;
    ASSERT_TRUE(flame.Create(kW, kH, G2D::FORMAT_A8R8G8B8, G3D::kPoolManaged, false));
    ASSERT_TRUE(sum.Create(kW, kH, G2D::FORMAT_A8R8G8B8, G3D::kPoolManaged, false));
    WriteTexels(flame, levels);
    ASSERT_TRUE(SumAuraFlameAdditions(&flame, &sum));
    // Source and target have the same size, so no filtering can blur the comparison.
    const G3D::D3DRectF dst{10.0f, 20.0f, 10.0f + kW, 20.0f + kH}, src{0.0f, 0.0f, kW, kH};
    // On the brightest background a small addition already overflows: red 0xF0 has room for just
    // 15 more. Values that never fall can be clamped at each step or once at the end with the same
    // result.
    for (const uint32_t background : {0xFF000000u, 0xFF7F8081u, 0xFFF0E0D0u}) {
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(background);
        for (int i = 0; i < 4; ++i) {
            flame.DrawAddStretch(dst, src, 0xFFFFFFFFu);
        }
        Device()->EndScene();
        const std::vector<uint32_t> added = ReadTarget();
        ASSERT_TRUE(Device()->BeginScene());
        Device()->ClearTarget(background);
        sum.DrawSumStretch(dst, src, 0xFFFFFFFFu);
        Device()->EndScene();
        EXPECT_EQ(ReadTarget(), added) << std::hex << background;
        // Pixel (100, 21) lies inside the drawn area and must have changed, so two draws that did
        // nothing can't pass.
        EXPECT_NE(added[static_cast<size_t>(21 * kWidth + 100)], background);
    }
    G3D::CD3DTexture small;
    ASSERT_TRUE(small.Create(kW - 1, kH, G2D::FORMAT_A8R8G8B8, G3D::kPoolManaged, false));
    EXPECT_FALSE(SumAuraFlameAdditions(&flame, &small)) << "sizes apart";
}

TEST_F(TalkCgImageAuraTest, WithoutScreenEffectsOnlyThePictureIsDrawnButTheThumbnailShowsAll) {
    CTalkCgImageAura* layer = Aura(0, "#aura_pos\n40 110 130\n", true, false);
    layer->Update();
    const std::vector<uint32_t> before = ReadTexels(*layer->GetAura().GetTexture(0));
    Frame();
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(90, 5), kBlack) << "no outline";
    EXPECT_EQ(At(115, 30), kBlack) << "no flames";
    EXPECT_EQ(ReadTexels(*layer->GetAura().GetTexture(0)), before) << "nor advanced";
    // Frame drew no flames and left the toggle alone, so the thumbnail makes the first flip after
    // SetUp's reset and generates.
    SmallFrame();
    EXPECT_NE(At(90, 5), kBlack);
    EXPECT_NE(ReadTexels(*layer->GetAura().GetTexture(0)), before);
}

TEST_F(TalkCgImageAuraTest, WithoutAnOutlineThereAreNoFlames) {
    CTalkCgImageAura* layer = Aura(0, "#aura_pos\n40 110 130\n", false);
    // The side file exists and holds a valid line, so the absent outline alone keeps the columns
    // away.
    EXPECT_TRUE(layer->GetAura().GetColumns().empty());
    layer->Update();
    EXPECT_EQ(layer->GetPulseLevel(), 0) << "no pulse either";
    Frame();
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(115, 30), kBlack);
}

TEST_F(TalkCgImageAuraTest, RefreshRebuildsTheColumnsFromTheSideFile) {
    CTalkCgImageAura* layer = Aura(0, "#aura_pos\n40 110 130\n");
    for (int i = 0; i < 5; ++i) {
        layer->Update();
        Frame();
    }
    // The height of 40 gives 20 warm-up generations, and each of the five drawn updates adds 1.
    EXPECT_EQ(layer->GetAura().GetColumns()[0].phase, 25);
    m_Folder.Write("aura.txt", "#aura_pos\n20 0 10\n30 20 30\n");
    layer->Refresh();
    ASSERT_EQ(layer->GetAura().GetColumns().size(), 2u);
    // The new first line is 20 high, hence 10; a phase carried over from the old column would be
    // 25 or more.
    EXPECT_EQ(layer->GetAura().GetColumns()[0].phase, 10) << "warmed up again";
    layer->Release();
    EXPECT_TRUE(layer->GetAura().GetColumns().empty());
    EXPECT_FALSE(layer->GetOutline().m_Texture.IsCreated());
    EXPECT_FALSE(layer->IsLoaded());
    // A load that fails after Release has to report it.
    EXPECT_FALSE(layer->LoadAura("none.bmp", 0));
}

TEST_F(TalkCgImageAuraTest, TheManagerPlacesAnAuraWithItsColourKindRecorded) {
    SetWindowType(m_Config, 0);
    Open(kWidth, kHeight);
    WriteBmp("aura", 64, 64, std::vector<uint32_t>(64 * 64, kRed));
    WriteBmp("aura_ol", 100, 10, std::vector<uint32_t>(100 * 10, kWhite));
    m_Folder.Write("aura.txt", "#aura_pos\n40 110 130\n");
    // The manager is given the pool's address, so the pool is declared first and destroyed last.
    GameBase::CTexturePool pool;
    CTalkCgImageManager images(&m_Config, &pool);
    // A failed creation must leave neither a layer nor a record in the slot, which the successful
    // call then uses.
    EXPECT_FALSE(images.CreateCgAura(3, true, "none.bmp", 1));
    EXPECT_EQ(images.GetCg(3), nullptr);
    EXPECT_EQ(images.FindGraphicsData(3), nullptr);
    ASSERT_TRUE(images.CreateCgAura(3, true, "aura.bmp", 2));
    auto* layer = dynamic_cast<CTalkCgImageAura*>(images.GetCg(3));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetAura().GetColumns().size(), 1u);
    EXPECT_EQ(layer->GetFileName(), "aura.bmp");
    const auto* record = images.FindGraphicsData(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Type, 11);
    EXPECT_EQ(record->m_FileName, "aura.bmp");
    // The colour kind passed to CreateCgAura is checked in the manager's record, not in the layer.
    EXPECT_EQ(record->m_AuraParam, 2);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
