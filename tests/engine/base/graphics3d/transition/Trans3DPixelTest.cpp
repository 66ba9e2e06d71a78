// The blinds, waves and mosaics on the headless device, pixel by pixel against models of their rules,
// through both drivers (the copy driver's pictures tiled), on screens that are and are not whole numbers of
// strips, bands and blocks, and on screens too small for the banded blinds and the waves.
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/math/SinTable.h"
#include "tests/engine/base/graphics3d/transition/TransFixture.h"
#include "tests/engine/base/graphics3d/transition/TransModel.h"

#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

class Trans3DScreenTest : public TransitionTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        m_W = GetParam().width;
        m_H = GetParam().height;
        // Tiles of at most 128 texels, so even the small screens are cut into several.
        OpenDriver(GetParam().renderTargets, m_W, m_H, 128);
        MakePicture(m_Outgoing, "outgoing", &OutgoingTexel);
        MakePicture(m_Incoming, "incoming", &IncomingTexel);
    }

    // One frame of the transition at the progress as the screen then shows it, with the effect's answer.
    std::vector<uint32_t> Frame(int32_t number, int32_t progress, bool* drawn = nullptr) {
        CTransiter3D transiter;
        transiter.SetFactory(&m_Factory);
        EXPECT_TRUE(transiter.Create(number));
        EXPECT_TRUE(Device()->BeginScene());
        const bool answer = DrawTransitionFrame(
            Device(), transiter, [&] { m_Outgoing.Draw(0, 0, 0xFFFFFFFF); },
            [&] { m_Incoming.Draw(0, 0, 0xFFFFFFFF); }, progress);
        Device()->EndScene();
        if (drawn != nullptr) {
            *drawn = answer;
        }
        return ReadScreen();
    }

    std::string Name(int32_t number, int32_t progress) const {
        return "number " + std::to_string(number) + " at " + std::to_string(progress) + " on " +
               std::to_string(m_W) + "x" + std::to_string(m_H);
    }

    void ExpectModel(const std::vector<uint32_t>& screen,
                     const std::function<void(int, int, std::vector<TransBlend>&)>& model,
                     const std::string& what) {
        ExpectScreen(screen, m_W, m_H, model, what);
    }

    int m_W = 0;
    int m_H = 0;
    CTrans3DFactory m_Factory;
    CTextureMulti m_Outgoing;
    CTextureMulti m_Incoming;
};

class Trans3DStripTest : public Trans3DScreenTest {};
class Trans3DMosaicTest : public Trans3DScreenTest {};

// Blind members by number: the kind (0 rows, 1 columns, 2 bands from the top, 3 from the left, 4 from the
// bottom, 5 from the right) and whether the strips fade in.
struct Blind {
    int number;
    int kind;
    bool fade;
};

const Blind kBlinds[] = {{41, 0, false}, {42, 0, true}, {43, 1, false}, {44, 1, true},
                         {45, 2, false}, {46, 2, true}, {47, 3, false}, {48, 3, true},
                         {49, 4, false}, {50, 4, true}, {51, 5, false}, {52, 5, true}};

TEST_P(Trans3DStripTest, BlindsOpenTheirStripsAsTheModelSays) {
    for (const Blind& blind : kBlinds) {
        for (int32_t a : {1, 31, 32, 300, 512, 790, 1000, 1022}) {
            const bool rows = blind.kind % 2 == 0;
            const int cut = rows ? m_H : m_W;
            // Members 3 to 6: sixteen bands of c, the band k opening from budget step 4k, the rest of the
            // picture in one more band; false when the last band has not begun or the cut is too small.
            const int band = cut >> 4;
            const int budget = band > 0 ? a * (band + cut * 4 / band) / 1024 : 0;
            const int lastBand = band > 0 ? (cut + band - 1) / band - 1 : 0;
            const bool banded = blind.kind >= 2;
            auto covered = [&](int x, int y) {
                const int along = rows ? y : x;
                if (!banded) {
                    return along % 32 < a * 32 / 1024;
                }
                if (band == 0) {
                    return false;
                }
                const int fromEdge = blind.kind >= 4 ? cut - 1 - along : along;
                const int k = fromEdge / band;
                return budget - 4 * k > 0 && fromEdge - k * band < std::min(band, budget - 4 * k);
            };
            const int alpha = blind.fade ? a >> 2 : 255;
            bool drawn = false;
            ExpectModel(
                Frame(blind.number, a, &drawn),
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    allowed.push_back(
                        {covered(x, y) ? Incoming(x, y) : Outgoing(x, y), Outgoing(x, y), alpha});
                },
                Name(blind.number, a));
            EXPECT_EQ(drawn, !banded || (band > 0 && budget - 4 * lastBand > 0)) << Name(blind.number, a);
        }
    }
}

// Wave members by number: rows or columns, and which pictures they draw.
enum class WavePictures { Goes, Comes, Both };
struct Wave {
    int number;
    bool rows;
    WavePictures pictures;
};

const Wave kWaves[] = {{12, true, WavePictures::Goes},   {13, true, WavePictures::Comes},
                       {14, true, WavePictures::Both},   {15, false, WavePictures::Goes},
                       {16, false, WavePictures::Comes}, {17, false, WavePictures::Both}};

TEST_P(Trans3DStripTest, WavesShiftWholeStripsAsTheModelSays) {
    for (const Wave& wave : kWaves) {
        for (int32_t a : {1, 200, 511, 512, 777, 1022}) {
            auto shift = [&](int k) {
                int32_t amplitude = 0, index = 0;
                switch (wave.pictures) {
                case WavePictures::Goes:
                    amplitude = a >> 2;
                    index = (4 * k + a) & 511;
                    break;
                case WavePictures::Comes:
                    amplitude = (1024 - a) >> 2;
                    index = (4 * k + 1024 - a) & 511;
                    break;
                case WavePictures::Both:
                    amplitude = a <= 511 ? a >> 1 : (1024 - a) >> 1;
                    index = (a + 8 * k) & 511;
                    break;
                }
                return static_cast<int>(std::floor(Math::CSinTable::Get(static_cast<uint32_t>(index)) *
                                                   static_cast<double>(amplitude) / 65536.0));
            };
            ExpectModel(
                Frame(wave.number, a),
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    // The strip of the pixel, whole strips only; the texel it shows after the shift.
                    const int k = (wave.rows ? y : x) / 4;
                    const bool whole = 4 * k + 4 <= (wave.rows ? m_H : m_W);
                    const int sx = wave.rows && whole ? x - shift(k) : x;
                    const int sy = !wave.rows && whole ? y - shift(k) : y;
                    const bool shown = whole && sx >= 0 && sx < m_W && sy >= 0 && sy < m_H;
                    switch (wave.pictures) {
                    case WavePictures::Goes:
                        allowed.push_back(
                            {shown ? Outgoing(sx, sy) : Incoming(x, y), Incoming(x, y), 255 - (a >> 2)});
                        break;
                    case WavePictures::Comes:
                        allowed.push_back(
                            {shown ? Incoming(sx, sy) : Outgoing(x, y), Outgoing(x, y), a >> 2});
                        break;
                    case WavePictures::Both:
                        allowed.push_back(shown ? TransBlend{Incoming(sx, sy), Outgoing(sx, sy), a >> 2}
                                                : TransBlend{0, 0, 255});
                        break;
                    }
                },
                Name(wave.number, a));
        }
    }
}

// Mosaic members by number: the sides the block grows on (0 width, 1 height, 2 both) and the cross-fade.
struct Mosaic {
    int number;
    int axis;
    bool fade;
};

const Mosaic kMosaics[] = {{6, 0, false}, {7, 0, true},   {8, 1, false},
                           {9, 1, true},  {10, 2, false}, {11, 2, true}};

// For each pixel along a side, the texels a point-sampled shrink by the block and enlargement back may leave
// there: the pixel reads the shrunk texel j, which holds the picture's texel i.
std::vector<std::vector<int>> BlockTexels(int size, int block) {
    const int shrunk = size / block;
    std::vector<std::vector<int>> out(static_cast<size_t>(size));
    for (int at = 0; at < size && shrunk > 0; ++at) {
        for (int j : Candidates((at + 0.5) * shrunk / size)) {
            for (int i : Candidates((j + 0.5) * size / shrunk)) {
                if (j >= 0 && j < shrunk && i >= 0 && i < size) {
                    out[static_cast<size_t>(at)].push_back(i);
                }
            }
        }
    }
    return out;
}

TEST_P(Trans3DMosaicTest, MosaicsShowBlocksOfTheModelsSize) {
    for (const Mosaic& mosaic : kMosaics) {
        for (int32_t a : {1, 16, 300, 511, 512, 700, 1016, 1022}) {
            // Blocks grow on the old picture and shrink on the new one; the fades do both at once.
            const int old = mosaic.fade ? (a > 15 ? a >> 4 : 1) : a > 7 ? a >> 3 : 1;
            const int fresh = mosaic.fade ? std::max((1024 - a) >> 4, 1) : std::max((1024 - a) >> 3, 1);
            // The texels of one picture at a pixel, its blocks grown along the member's sides.
            struct Blocks {
                std::vector<std::vector<int>> across, down;
                uint32_t (*picture)(int, int);
                std::vector<uint32_t> At(int x, int y) const {
                    std::vector<uint32_t> out;
                    for (int i : across[static_cast<size_t>(x)]) {
                        for (int j : down[static_cast<size_t>(y)]) {
                            out.push_back(picture(i, j));
                        }
                    }
                    return out;
                }
            };
            auto blocks = [&](int block, uint32_t (*picture)(int, int)) {
                return Blocks{BlockTexels(m_W, mosaic.axis != 1 ? block : 1),
                              BlockTexels(m_H, mosaic.axis != 0 ? block : 1), picture};
            };
            const Blocks outgoing = blocks(old, &Outgoing), incoming = blocks(fresh, &Incoming);
            ExpectModel(
                Frame(mosaic.number, a),
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    if (!mosaic.fade) {
                        for (uint32_t texel : (a >= 512 ? incoming : outgoing).At(x, y)) {
                            allowed.push_back({texel});
                        }
                        return;
                    }
                    for (uint32_t over : incoming.At(x, y)) {
                        for (uint32_t under : outgoing.At(x, y)) {
                            allowed.push_back({over, under, a >> 2});
                        }
                    }
                },
                Name(mosaic.number, a));
        }
    }
}

// Every effect of these families, even on the smallest screens, shows the old screen before it starts and
// the new one after it ends.
TEST_P(Trans3DStripTest, EffectsShowThePlainScreensAtTheEnds) {
    for (int32_t number = 6; number <= 52; number = number == 17 ? 41 : number + 1) {
        for (int32_t a : {-2, 0, 1023, 1500}) {
            bool drawn = false;
            const std::vector<uint32_t> screen = Frame(number, a, &drawn);
            ExpectModel(
                screen,
                [&](int x, int y, std::vector<TransBlend>& allowed) {
                    allowed.push_back({a > 0 ? Incoming(x, y) : Outgoing(x, y)});
                },
                Name(number, a));
            EXPECT_TRUE(drawn) << Name(number, a);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Trans3DMosaicTest,
                         ::testing::Values(Screen{true, 320, 192}, Screen{false, 320, 192},
                                           Screen{true, 305, 101}, Screen{false, 305, 101}),
                         ScreenName);

// Whole numbers of strips, bands and cells; none of them; the smallest screens the banded blinds (16) and
// the waves (4) draw on, and one below both.
INSTANTIATE_TEST_SUITE_P(Screens, Trans3DStripTest,
                         ::testing::Values(Screen{true, 320, 192}, Screen{false, 320, 192},
                                           Screen{true, 305, 101}, Screen{false, 305, 101},
                                           Screen{true, 16, 5}, Screen{false, 16, 5}, Screen{true, 15, 3},
                                           Screen{false, 15, 3}),
                         ScreenName);

TEST_P(Trans3DMosaicTest, DrawSlotsRefuseAMissingDeviceOrPicture) {
    for (int32_t number = 6; number <= 52; number = number == 17 ? 41 : number + 1) {
        std::unique_ptr<ITrans3DBase> effect(m_Factory.Create(number));
        for (CD3DDevice* device : {static_cast<CD3DDevice*>(nullptr), Device()}) {
            ITexture* picture = device == nullptr ? &m_Incoming : nullptr;
            switch (effect->GetDrawType()) {
            case TRANS_DRAW_GOES:
                EXPECT_FALSE(effect->DrawGoes(device, picture, 512)) << number;
                break;
            case TRANS_DRAW_COMES:
                EXPECT_FALSE(effect->DrawComes(device, picture, 512)) << number;
                break;
            default:
                EXPECT_FALSE(effect->DrawGoesComes(device, picture, &m_Incoming, 512)) << number;
                EXPECT_FALSE(effect->DrawGoesComes(device, &m_Outgoing, picture, 512)) << number;
            }
        }
    }
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
