// The sand, rain and deep rain layers with their generators' seed fixed: spawn counts, where and how each
// record starts (against models of the draws), the fixed-point step and the deaths, and where a record's
// picture lands on the headless device.
#include "engine/base/math/SinTable.h"
#include "engine/gamelibrary/effects/TalkCgImageRain.h"
#include "engine/gamelibrary/effects/TalkCgImageRainEx.h"
#include "engine/gamelibrary/effects/TalkCgImageSand.h"
#include "platform/system/Clock.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/engine/gamelibrary/effects/WeatherProbe.h"

#include <gtest/gtest.h>

#include <set>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using Base::Math::CRandom;
using Record = CTalkCgImageWeather::Record;

// Given both to the clock override and to the model generators, so a layer and its model run
// through the same sequence of draws.
constexpr uint32_t kWeatherSeed = 777;

// The speed of a kind from the speed base p, as the layer's generator draws it.
int32_t ModelSpeed(CRandom& r, int32_t kind, int32_t p) {
    // The divisions are integer ones and have to round as the layer's do. For p = 100 the bases
    // are 75, 38 and 21 for kinds 0, 1 and 2; for p = 7 they are 6, 3 and 2. Kind 0 is the
    // fastest.
    switch (kind) {
    case 0:
        return static_cast<int32_t>(r.GetRand(static_cast<uint32_t>(p / 2))) + p - p / 4;
    case 1:
        return static_cast<int32_t>(r.GetRand(static_cast<uint32_t>(p / 4))) + p / 2 - p / 8;
    default:
        return static_cast<int32_t>(r.GetRand(static_cast<uint32_t>(p / 4))) + p / 3 - p / 8;
    }
}

int32_t Into512(int32_t direction) {
    // A full turn is 512 units, so -20 becomes 492. One turn is added at most, which is enough for
    // the small negative angles drawn here.
    return direction < 0 ? direction + 512 : direction;
}

Record ModelSand(CRandom& r, int32_t p, int* side) {
    // The order of the draws is part of the model: kind, direction, scale, side, place along the
    // side, speed. Each call advances the generator, so moving one would put every later value out
    // of step with the layer.
    Record grain;
    grain.kind = static_cast<int32_t>(r.GenRand() % 3);
    // Gives -20 to 19, a narrow fan around direction 0.
    grain.direction = Into512(static_cast<int32_t>(r.GenRand() % 40) - 20);
    // From 0 to just under 20, in steps of 1/1024.
    grain.scale = static_cast<float>(r.GenRand() % 20480) / 1024.0f;
    // Twice the drawn size of a 64 pixel grain: scale 0.5 gives 64. It is how far outside the
    // field the grain starts.
    const auto m = static_cast<int32_t>(grain.scale * 128.0f);
    *side = static_cast<int>(r.GenRand() & 3);
    // Sides 0 and 1 are left and right, so the place runs along the height of 600; sides 2 and 3
    // are top and bottom and use the width of 800.
    const int32_t along = static_cast<int32_t>(r.GenRand() % (*side < 2 ? 600 : 800));
    const int32_t xs[] = {-m, m + 800, along, along};
    const int32_t ys[] = {along, along, -m, m + 600};
    // Positions are held in sixteenths of a pixel.
    grain.x = xs[*side] * 16;
    grain.y = ys[*side] * 16;
    grain.speed = ModelSpeed(r, grain.kind, p);
    return grain;
}

Record ModelRain(CRandom& r, int32_t p, int* side) {
    Record drop;
    drop.kind = static_cast<int32_t>(r.GenRand() % 3);
    // Gives -10 to 0, which wraps to 502 to 511 or stays 0.
    drop.direction = Into512(static_cast<int32_t>(r.GenRand() % 11) - 10);
    *side = static_cast<int>(r.GenRand() & 3);
    // One draw whichever side is chosen, so the sequence stays in step. The range is -108 to 971
    // down a side and -192 to 1727 across the top or bottom.
    const int32_t along = *side < 2 ? static_cast<int32_t>(r.GenRand() % 1080) - 108
                                    : static_cast<int32_t>(r.GenRand() % 1920) - 192;
    // All four starting lines lie 888 pixels outside the 1280 x 720 field: 1280 + 888 = 2168 and
    // 720 + 888 = 1608.
    const int32_t xs[] = {-888, 2168, along, along};
    const int32_t ys[] = {along, along, -888, 1608};
    drop.x = xs[*side] * 16;
    drop.y = ys[*side] * 16;
    drop.speed = ModelSpeed(r, drop.kind, p);
    return drop;
}

Record ModelRainEx(CRandom& r, int32_t p, int32_t cx, int32_t cy) {
    Record drop;
    drop.kind = static_cast<int32_t>(r.GenRand() % 3);
    // Any direction of the full circle. The mask cannot give a negative value, so no wrapping is
    // needed.
    drop.direction = static_cast<int32_t>(r.GenRand() & 511);
    // The tail starts far below zero while the head starts at its default, so the head becomes
    // visible first.
    drop.tailAlpha = -128;
    // Starts 212 to 193 pixels left of cx. A streak is drawn with its middle about 202 pixels
    // right of its x, so the middle begins within some ten pixels of the emitter.
    drop.x = (cx + static_cast<int32_t>(r.GenRand() % 20) - 212) * 16;
    drop.y = (cy + static_cast<int32_t>(r.GenRand() % 20) - 10) * 16;
    drop.speed = ModelSpeed(r, drop.kind, p);
    return drop;
}

void ExpectSame(const Record& actual, const Record& expected) {
    EXPECT_TRUE(actual.alive);
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.direction, expected.direction);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.speed, expected.speed);
    // Exact equality works for this float because the model computes it with the same operations.
    EXPECT_EQ(actual.scale, expected.scale);
    EXPECT_EQ(actual.tailAlpha, expected.tailAlpha);
    EXPECT_EQ(actual.headAlpha, expected.headAlpha);
    // 9999 marks a record that has not been stepped yet; Step is what fills in the screen
    // position.
    EXPECT_EQ(actual.screenX, 9999);
    EXPECT_EQ(actual.screenY, 9999);
}

class WeatherTest : public LayerDeviceTest {
protected:
    void SetUp() override {
        LayerDeviceTest::SetUp();
        // Set before a test opens its first layer, so each generator starts from the known seed.
        Platform::System::SetClockSeedOverride(kWeatherSeed);
    }
    void TearDown() override {
        // Takes the override away again, so the fixed seed does not reach tests that run later in
        // the same process.
        Platform::System::SetClockSeedOverride(std::nullopt);
        LayerDeviceTest::TearDown();
    }

    template <typename Layer>
    CWeatherProbe<Layer>* Probe(int windowType = 0, bool screenEffects = true) {
        // Lets one test open several probes in turn. The pointer from the previous call is dead
        // afterwards, and the new layer's generator begins again from the seed.
        m_Layer.reset();
        m_Manager.reset();
        return OpenWith<CWeatherProbe<Layer>>(windowType, screenEffects);
    }

    // Grains of kinds 0, 1, 2 in red, green and blue; a 404 x 6 white streak.
    void WritePictures() {
        // The index is the kind, which is also the last digit of the picture's name, so a pixel's
        // colour tells which kind was drawn.
        const uint32_t colours[] = {kRed, kGreen, kBlue};
        for (int kind = 0; kind < 3; ++kind) {
            WriteBmp("parts/0_000_00" + std::to_string(kind), 64, 64,
                     std::vector<uint32_t>(64 * 64, colours[kind]));
        }
        WriteBmp("sys/rain", 404, 6, std::vector<uint32_t>(404 * 6, kWhite));
    }

    // One record of the kind alone in the layer.
    template <typename Layer>
    void Only(CWeatherProbe<Layer>* layer, int32_t kind, int32_t direction, int32_t screenX, int32_t screenY,
              float scale = 0.0f) {
        // The screen position is set directly, so the record can be drawn without a Step. The
        // assign below drops whatever the layer held before.
        Record record;
        record.kind = kind;
        record.direction = direction;
        record.screenX = screenX;
        record.screenY = screenY;
        record.scale = scale;
        layer->Records().assign(1, record);
    }
};

TEST_F(WeatherTest, SandAndRainComeInFromEverySideAsTheModelDraws) {
    // 100 divides fairly evenly, while 7 makes every division in the speed formula round.
    for (int32_t p : {100, 7}) {
        SCOPED_TRACE(p);
        auto* sand = Probe<CTalkCgImageSand>();
        sand->Arm(p, 100);
        CRandom model;
        model.SetSeed(kWeatherSeed);
        std::set<int> sides, kinds;
        for (int i = 0; i < 200; ++i) {
            int side = 0;
            ExpectSame(sand->Spawn(), ModelSand(model, p, &side));
            sides.insert(side);
        }
        // Shows that 200 draws reached all four sides, so each entry of the position tables was
        // compared.
        EXPECT_EQ(sides.size(), 4u);

        auto* rain = Probe<CTalkCgImageRain>();
        rain->Arm(p, 100);
        // The rain probe has a generator of its own that starts at the seed, so the model has to
        // go back there too.
        model.SetSeed(kWeatherSeed);
        sides.clear();
        for (int i = 0; i < 200; ++i) {
            int side = 0;
            // Kept in a variable because each Spawn call uses up draws and makes another record.
            const Record drop = rain->Spawn();
            ExpectSame(drop, ModelRain(model, p, &side));
            sides.insert(side);
            kinds.insert(drop.kind);
            EXPECT_TRUE(drop.direction == 0 || (drop.direction >= 502 && drop.direction <= 511));
        }
        EXPECT_EQ(sides.size(), 4u);
        EXPECT_EQ(kinds.size(), 3u);
    }
}

TEST_F(WeatherTest, DeepRainStartsNearTheEmitterOfTheWindowClass) {
    struct Case {
        int type;
        int32_t cx, cy;
    };
    // The emitter (640, 360) authored 1280 wide; (511, 287) becomes (408, 229) at 1024 and (319, 179) at 800.
    for (const Case& c : {Case{0, 640, 360}, Case{11, 408, 229}, Case{2, 319, 179}}) {
        SCOPED_TRACE(c.type);
        auto* layer = Probe<CTalkCgImageRainEx>(c.type);
        // With a largest count of -1, Load spawns nothing and so leaves the generator untouched.
        // That is why a newly seeded model matches from the first Spawn on.
        static_cast<CTalkCgImageRainEx*>(layer)->Load(0, -1, c.type == 0 ? 640 : 511,
                                                      c.type == 0 ? 360 : 287);
        CRandom model;
        model.SetSeed(kWeatherSeed);
        for (int i = 0; i < 50; ++i) {
            ExpectSame(layer->Spawn(), ModelRainEx(model, 0, c.cx, c.cy));
        }
        // Changes the speed base but not the emitter. The model is not seeded again, as the
        // layer's generator simply runs on.
        layer->Arm(90, 10);
        for (int i = 0; i < 50; ++i) {
            ExpectSame(layer->Spawn(), ModelRainEx(model, 90, c.cx, c.cy));
        }
    }
}

TEST_F(WeatherTest, SpawnsAtLeastFiveByTheCountRuleAndNoneAboveTheLargestCount) {
    struct Case {
        int32_t maxCount;
        int present;
        uint32_t range; // of the count drawn; 0 draws nothing
        bool spawns;
    };
    // The range depends on how full the field is. With a largest count of 1000 it is 7 up to 332
    // records and 1000 / 24 = 41 from 333, a third of the count. Above the largest count nothing
    // is spawned.
    const Case cases[] = {
        {1000, 0, 7, true},     {1000, 332, 7, true}, {1000, 333, 41, true}, {1000, 1000, 41, true},
        {1000, 1001, 0, false}, {100, 0, 0, true},    {100, 90, 4, true},    {0, 0, 0, true},
        {0, 1, 0, false},       {-5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxCount << " with " << c.present);
        auto* layer = Probe<CTalkCgImageSand>();
        layer->Arm(100, c.maxCount);
        // Records that stay in the field this update.
        Record still;
        // Moves one pixel to the right from (100, 100), well inside the field. A record dying in
        // this update would disturb the count the case sets up.
        still.direction = 0;
        still.speed = 16;
        still.x = still.y = 100 * 16;
        layer->Records().assign(static_cast<size_t>(c.present), still);
        CRandom model;
        model.SetSeed(kWeatherSeed);
        // The same first draw as the layer's, which holds only while Update draws the count before
        // anything else.
        const uint32_t drawn = model.GetRand(c.range);
        layer->Update();
        // Small draws are raised to five: with a range of 4 the result is always 5.
        EXPECT_EQ(layer->m_Spawned, c.spawns ? static_cast<int>(std::max(drawn, 5u)) : 0);
    }
    // A full field takes one more burst past its largest count.
    auto* layer = Probe<CTalkCgImageSand>();
    layer->Arm(100, 10);
    Record still;
    still.speed = 16;
    // Ten records against a largest count of 10 are not above it, so a burst still comes. 10 / 24
    // is 0, which leaves the minimum of five.
    layer->Records().assign(10, still);
    layer->Update();
    EXPECT_EQ(layer->m_Spawned, 5);
}

TEST_F(WeatherTest, SpeedBasesOfZeroAndOneKillAtTheFirstStep) {
    auto* layer = Probe<CTalkCgImageSand>();
    layer->Arm(0, 100);
    layer->Update();
    // All three kinds get speed 0 here, and a step at speed 0 ends a record. The five are counted
    // and gone after one Update, so new records are already stepped in the update that spawns
    // them.
    EXPECT_EQ(layer->m_Spawned, 5);
    EXPECT_TRUE(layer->Records().empty());

    layer = Probe<CTalkCgImageSand>();
    // With a base of 1 every quotient is 0, so kind 0 gets speed 1 while kinds 1 and 2 get 0 and
    // die at their first step.
    layer->Arm(1, 1000);
    for (int i = 0; i < 20; ++i) {
        layer->Update();
    }
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(layer->Records().empty());
    for (const Record& grain : layer->Records()) {
        EXPECT_EQ(grain.kind, 0);
        EXPECT_EQ(grain.speed, 1);
    }
}

TEST_F(WeatherTest, StepsInFixedPointAndDiesOnLeavingTheFieldItHeadsFor) {
    struct Case {
        // Positions are in sixteenths of a pixel, and so is the speed per step: 16 moves one
        // pixel. Direction 0 heads right and 128, a quarter turn, heads up the window.
        int32_t direction, speed, x, y;
        int32_t expectX, expectY, screenX, screenY;
        bool alive;
    };
    // Rain's field: 1280 x 720 widened by 404 (x -404..1684, y -404..1124).
    const Case cases[] = {
        {0, 32, 0, 0, 32, 0, 2, 0, true},
        {128, 16, 0, 0, 0, -16, 0, -1, true},
        // Table sines shifted arithmetically: one unit of speed at one step moves (+1, -1), drawn at (0, 0).
        {1, 1, 0, 0, 1, -1, 0, 0, true},
        {0, 0, 0, 0, 0, 0, 0, 0, false},
        {0, 16, 1683 * 16, 0, 1684 * 16, 0, 1684, 0, true},
        {0, 16, 1684 * 16, 0, 1685 * 16, 0, 1685, 0, false},
        // Diagonals: one pixel past a side they head for, or still on the edge.
        {100, 16, 100 * 16, -403 * 16, -1, -1, -1, -1, true},
        {100, 16, 100 * 16, -405 * 16, -1, -1, -1, -1, false},
        {200, 16, -405 * 16, 0, -1, -1, -1, -1, false},
        {200, 16, -403 * 16, 0, -1, -1, -1, -1, true},
        {200, 16, 0, -405 * 16, -1, -1, -1, -1, false},
        {300, 16, 0, 1125 * 16, -1, -1, -1, -1, false},
        {300, 16, -405 * 16, 0, -1, -1, -1, -1, false},
        {300, 16, -403 * 16, 1123 * 16, -1, -1, -1, -1, true},
        {450, 16, 1685 * 16, 0, -1, -1, -1, -1, false},
        {450, 16, 0, 1125 * 16, -1, -1, -1, -1, false},
        {450, 16, 1683 * 16, 1123 * 16, -1, -1, -1, -1, true},
        // Heading away from a side it is beyond keeps it.
        {0, 16, -2000 * 16, 0, -1, -1, -1999, -1, true},
    };
    auto* rain = Probe<CTalkCgImageRain>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " at " << c.x << "," << c.y);
        Record drop;
        drop.direction = c.direction;
        drop.speed = c.speed;
        drop.x = c.x;
        drop.y = c.y;
        rain->Step(&drop);
        // This one test covers both coordinates, so the case that ends at (1, -1) still has its y
        // compared.
        if (c.expectX != -1) {
            EXPECT_EQ(drop.x, c.expectX);
            EXPECT_EQ(drop.y, c.expectY);
        }
        // The screen position drops the fraction toward zero: a y of -1 sixteenth is drawn at 0,
        // where an arithmetic shift would give -1.
        if (c.screenX != -1) {
            EXPECT_EQ(drop.screenX, c.screenX);
        }
        if (c.screenY != -1) {
            EXPECT_EQ(drop.screenY, c.screenY);
        }
        EXPECT_EQ(drop.alive, c.alive);
    }

    // Sand's margin is twice the grain's size: 128 at scale 1 on the 800 x 600 field.
    auto* sand = Probe<CTalkCgImageSand>();
    // The right limit is 800 + 128 = 928. From 927 the step lands on the limit and the grain
    // lives; from 928 it lands on 929 and dies.
    for (int32_t x : {927, 928}) {
        Record grain;
        grain.scale = 1.0f;
        grain.speed = 16;
        grain.x = x * 16;
        sand->Step(&grain);
        EXPECT_EQ(grain.alive, x == 927) << x;
    }
}

TEST_F(WeatherTest, DeepRainFadesInBySpeedOverFiftyAndHoldsAt255) {
    struct Case {
        int32_t speed;
        int steps;
        int32_t tail, head;
    };
    // Each step adds speed / 50 in whole numbers. At 150 that is 3, so 100 steps take the tail
    // from -128 to 172, while the head would reach 300 and stops at 255. At 49 it is 0: the head
    // stays dark, yet the tail still climbs by one a step until it reaches 0.
    const Case cases[] = {
        {100, 1, -126, 2}, {49, 1, -127, 0}, {49, 300, 0, 0}, {150, 100, 172, 255}, {30000, 1, 255, 255}};
    auto* layer = Probe<CTalkCgImageRainEx>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " x " << c.steps);
        Record drop;
        drop.direction = 0;
        drop.speed = c.speed;
        drop.tailAlpha = -128;
        drop.x = -100000;
        for (int i = 0; i < c.steps; ++i) {
            // Put back before each step, so only the fading adds up. Heading right from far left
            // of the field, the record is not ended by the side behind it.
            drop.x = -100000;
            layer->Step(&drop);
        }
        EXPECT_EQ(drop.tailAlpha, c.tail);
        EXPECT_EQ(drop.headAlpha, c.head);
    }
}

TEST_F(WeatherTest, LoadFillsTheFieldAndUpdatesNothingBefore) {
    WritePictures();
    auto* sand = Probe<CTalkCgImageSand>();
    // Not loaded yet, so this update must leave the layer without records.
    sand->Update();
    EXPECT_TRUE(sand->Records().empty());
    ASSERT_TRUE(sand->Load(200, 0, 1000));
    // Load runs the field in before it returns, so the layer does not start out empty.
    EXPECT_GT(sand->Records().size(), 300u);
    // A burst begins only at 1000 records or fewer and adds at most 1000 / 24 = 41, so 1041 is the
    // upper limit.
    EXPECT_LE(sand->Records().size(), 1000u + 1000u / 24u);
    EXPECT_EQ(sand->GetType(), 11);

    auto* rain = Probe<CTalkCgImageRain>();
    ASSERT_TRUE(rain->Load(200, 0, 1000));
    EXPECT_GT(rain->Records().size(), 300u);
    EXPECT_EQ(rain->GetType(), 7);
    auto* deep = Probe<CTalkCgImageRainEx>();
    // The deep rain takes the largest count second and then the emitter, where sand and rain take
    // the field angle second and the count last.
    ASSERT_TRUE(deep->Load(200, 1000, 640, 360));
    EXPECT_GT(deep->Records().size(), 300u);
    EXPECT_EQ(deep->GetType(), 8);

    // Kept and returned, never drawn.
    deep->SetPos(3, 4);
    deep->SetAlpha(9);
    Base::Graphics::Graphics2D::POINT pos;
    EXPECT_EQ(deep->GetPos(&pos).y, 4);
    EXPECT_EQ(deep->GetAlpha(), 9);
    Base::Graphics::Graphics2D::SIZE size;
    EXPECT_EQ(deep->GetSize(&size).cx, 0);
}

TEST_F(WeatherTest, SandGrainsLandScaledAboutTheirCentresInTheTurnedField) {
    WritePictures();
    auto* sand = Probe<CTalkCgImageSand>();
    // The largest count of -1 keeps the field empty, so the one record placed below is the only
    // thing drawn.
    ASSERT_TRUE(sand->Load(100, 0, -1));
    ASSERT_TRUE(sand->Records().empty());
    // Half size at (10, 20): (26, 36) to (58, 68).
    Only(sand, 0, 0, 10, 20, 0.5f);
    Frame();
    // A 64 pixel grain at (10, 20) has its centre at (42, 52), and half size leaves 16 pixels on
    // each side. The far edge is exclusive: 57 is lit, 58 is not.
    EXPECT_EQ(At(26, 36), kRed);
    EXPECT_EQ(At(57, 67), kRed);
    EXPECT_EQ(At(25, 50), kBlack);
    EXPECT_EQ(At(58, 50), kBlack);
    EXPECT_EQ(At(40, 35), kBlack);
    EXPECT_EQ(At(40, 68), kBlack);
    EXPECT_EQ(Device()->GetStateCache().stages[0].magFilter, 1u);

    // A field angle of 64 turns the window a quarter about its origin: (26..58, -44..-12) to
    // (12..44, 26..58).
    auto* turned = Probe<CTalkCgImageSand>();
    // The field angle counts 256 to a turn, where a record's direction counts 512. This quarter
    // turn takes (x, y) to (-y, x), so the grain needs a negative y to land inside the window.
    ASSERT_TRUE(turned->Load(100, 64, -1));
    Only(turned, 2, 0, 10, -60, 0.5f);
    Frame();
    EXPECT_EQ(At(13, 27), kBlue);
    EXPECT_EQ(At(43, 57), kBlue);
    EXPECT_EQ(At(11, 40), kBlack);
    EXPECT_EQ(At(45, 40), kBlack);

    // Suspending hides the layer but keeps its records: after resuming, the same grain is back in
    // its place.
    turned->OnSuspend();
    Frame();
    EXPECT_TRUE(IsBlank());
    turned->OnResume();
    Frame();
    EXPECT_EQ(At(13, 27), kBlue);

    // With screen effects switched off the layer loads and holds a record as usual, yet draws
    // nothing.
    auto* off = Probe<CTalkCgImageSand>(0, false);
    ASSERT_TRUE(off->Load(100, 0, -1));
    Only(off, 0, 0, 10, 20, 0.5f);
    Frame();
    EXPECT_TRUE(IsBlank());
}

TEST_F(WeatherTest, RainStreaksLandTurnedByTheirDirectionAndTheField) {
    WritePictures();
    struct Case {
        int32_t fieldAngle, direction, screenX, screenY;
        std::vector<std::pair<int, int>> lit, dark;
    };
    const Case cases[] = {
        // Flat: x 1..103 (the streak's left half off the window), rows 12 and 13.
        {0, 0, -200, 10, {{0, 12}, {102, 13}, {50, 12}}, {{104, 12}, {50, 11}, {50, 14}}},
        // Turned upright by a direction of 128: x 49..51, y 0..54.
        {0, 128, -152, -50, {{49, 30}, {50, 0}, {50, 52}}, {{47, 30}, {52, 30}, {50, 56}}},
        // The field a quarter turn about (400, 300): the flat streak at (-100, 647) stands at x 49..51.
        {64, 0, -100, 647, {{49, 60}, {50, 100}}, {{47, 60}, {52, 60}, {50, 105}}},
    };
    // This field turns about (400, 300), not about the window's origin as the sand does. In the
    // last case the streak's middle, near (102, 650), goes to (400 - 350, 300 - 298) = (50, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fieldAngle << " / " << c.direction);
        auto* rain = Probe<CTalkCgImageRain>();
        ASSERT_TRUE(rain->Load(100, c.fieldAngle, -1));
        Only(rain, 1, c.direction, c.screenX, c.screenY);
        Frame();
        for (auto [x, y] : c.lit) {
            // A white streak over black reads back its own alpha, here about 100 of 255. The
            // tolerance leaves room for filtering and rounding.
            EXPECT_NEAR(static_cast<int>(At(x, y) >> 16 & 0xFF), 0x64, 3) << x << "," << y;
        }
        for (auto [x, y] : c.dark) {
            EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
        }
    }
}

TEST_F(WeatherTest, DeepRainStreaksFadeFromTailToHeadAndComeBackAfterADeviceReset) {
    WritePictures();
    auto* deep = Probe<CTalkCgImageRainEx>();
    ASSERT_TRUE(deep->Load(100, -1, 640, 360));
    // The quad spans x -49.25..152.75; alpha runs from the tail's 0 to the head's 200 across it.
    Only(deep, 2, 0, -150, 10);
    // Both ends lie outside what can be drawn: the 900 has to come out as 200 and the -5 as 0.
    deep->Records().front().headAlpha = 900;
    deep->Records().front().tailAlpha = -5;
    const auto expectStreak = [&] {
        Frame();
        for (int x : {0, 50, 100, 150}) {
            // Taken at the pixel's centre and measured from the quad's left edge at -49.25 over
            // its width of 202. At x = 50 that gives 200 * 99.75 / 202, about 98.8.
            const double alpha = 200.0 * (x + 0.5 + 49.25) / 202.0;
            EXPECT_NEAR(static_cast<double>(At(x, 12) >> 16 & 0xFF), alpha, 4.0) << x;
            EXPECT_NEAR(static_cast<double>(At(x, 13) & 0xFF), alpha, 4.0) << x;
        }
        EXPECT_EQ(At(154, 12), kBlack);
        EXPECT_EQ(At(100, 11), kBlack);
        EXPECT_EQ(At(100, 14), kBlack);
    };
    expectStreak();
    EXPECT_EQ(Device()->GetStateCache().stages[0].minFilter, 1u);

    ASSERT_TRUE(Device()->ResetDevice(0, 0, 0));
    // The reset leaves the records alone, so once Refresh has run the same streak must appear
    // without another Load.
    deep->Refresh();
    expectStreak();

    // Not loaded: Refresh builds nothing.
    auto* unloaded = Probe<CTalkCgImageRainEx>();
    Only(unloaded, 0, 0, -150, 10);
    // The record alone must not be enough: Refresh only restores what an earlier Load had set up.
    unloaded->Refresh();
    Frame();
    EXPECT_TRUE(IsBlank());

    auto* rain = Probe<CTalkCgImageRain>();
    ASSERT_TRUE(rain->Load(100, 0, -1));
    Only(rain, 0, 0, -200, 10);
    ASSERT_TRUE(Device()->ResetDevice(0, 0, 0));
    // The plain rain needs the same recovery, checked by a single pixel in the middle of its flat
    // streak.
    rain->Refresh();
    Frame();
    EXPECT_NEAR(static_cast<int>(At(50, 12) >> 16 & 0xFF), 0x64, 3);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
