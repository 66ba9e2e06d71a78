// The factory: every number's class and draw type, and the capability conditions on both sides.
#include "engine/base/graphics3d/transition/Trans3DFactory.h"
#include "engine/base/graphics3d/transition/Trans3DBit.h"
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"
#include "engine/base/graphics3d/transition/Trans3DBlind.h"
#include "engine/base/graphics3d/transition/Trans3DBlur.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Trans3DMosaic.h"
#include "engine/base/graphics3d/transition/Trans3DTriangleBreak.h"
#include "engine/base/graphics3d/transition/Trans3DWave.h"
#include "engine/base/graphics3d/transition/Trans3DZoom.h"
#include "engine/base/graphics3d/transition/Trans3DZyamiZyami.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <memory>
#include <typeindex>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// Checks which effect class the factory returns for a number and which numbers a device may use.
// One test walks a table of numbers against a device strong enough for the whole table, comparing
// the dynamic type and draw type of each effect. A parameterised test then opens weaker devices
// around the limits and asks IsTrans3DSupported, and confirms that Create gives the cross-fade in
// place of a refused effect. Both go through a fixture that must set the device profile before
// anything reads capabilities, while the last test passes null capabilities and needs no device.
struct Expected {
    int32_t number;
    std::type_index type;
    // Must equal GetDrawType(). The waves show the scheme: 12 has type 1 and draws the outgoing
    // picture, 13 has type 2 and draws the incoming one, 14 has type 3 and draws both.
    int drawType;
};

// Covers each number from -1 to 56 once, plus -2, 57 and 1000, which lie outside that range and
// must give CTrans3DNone. Entries are grouped by family rather than sorted; the order has no
// effect, because each one is created and released on its own. A new effect number needs a row
// here, and 57 then stops being an out-of-range sample.
std::vector<Expected> OwnClasses() {
    const std::type_index fade = typeid(CTrans3DFade);
    std::vector<Expected> table = {
        {-2, typeid(CTrans3DNone), 0},
        {-1, typeid(CTrans3DFlush), 0},
        {0, typeid(CTrans3DNone), 0},
        {1, fade, 1},
        {18, typeid(CTrans3DZoom1), 2},
        {19, typeid(CTrans3DZoomFade1), 2},
        {20, typeid(CTrans3DZoom2), 1},
        {21, typeid(CTrans3DZoomFade2), 1},
        {22, typeid(CTrans3DRotateZoom1), 2},
        {23, typeid(CTrans3DRotateZoomFade1), 2},
        {24, typeid(CTrans3DRotateZoom2), 1},
        {25, typeid(CTrans3DRotateZoomFade2), 1},
        {26, typeid(CTrans3DRotateZoom3), 2},
        {27, typeid(CTrans3DRotateZoomFade3), 2},
        {28, typeid(CTrans3DRotateZoom4), 1},
        {29, typeid(CTrans3DRotateZoomFade4), 1},
        {53, typeid(CTrans3DZoom3), 3},
        {56, typeid(CTrans3DFlushFade), 0},
        {57, typeid(CTrans3DNone), 0},
        {1000, typeid(CTrans3DNone), 0},
        {6, typeid(CTrans3DMosaic1), 3},
        {7, typeid(CTrans3DMosaicFade1), 3},
        {8, typeid(CTrans3DMosaic2), 3},
        {9, typeid(CTrans3DMosaicFade2), 3},
        {10, typeid(CTrans3DMosaic3), 3},
        {11, typeid(CTrans3DMosaicFade3), 3},
        {12, typeid(CTrans3DWave1), 1},
        {13, typeid(CTrans3DWave2), 2},
        {14, typeid(CTrans3DWave3), 3},
        {15, typeid(CTrans3DWave4), 1},
        {16, typeid(CTrans3DWave5), 2},
        {17, typeid(CTrans3DWave6), 3},
        {30, typeid(CTrans3DTriangleBreak1), 1},
        {31, typeid(CTrans3DTriangleBreakFade1), 1},
        {32, typeid(CTrans3DTriangleBreak2), 2},
        {33, typeid(CTrans3DTriangleBreakFade2), 2},
        {34, typeid(CTrans3DTriangleBreak3), 1},
        {35, typeid(CTrans3DTriangleBreakFade3), 1},
        {36, typeid(CTrans3DTriangleBreak4), 2},
        {37, typeid(CTrans3DTriangleBreakFade4), 2},
        {41, typeid(CTrans3DBlind1), 2},
        {42, typeid(CTrans3DBlindFade1), 2},
        {43, typeid(CTrans3DBlind2), 2},
        {44, typeid(CTrans3DBlindFade2), 2},
        {45, typeid(CTrans3DBlind3), 2},
        {46, typeid(CTrans3DBlindFade3), 2},
        {47, typeid(CTrans3DBlind4), 2},
        {48, typeid(CTrans3DBlindFade4), 2},
        {49, typeid(CTrans3DBlind5), 2},
        {50, typeid(CTrans3DBlindFade5), 2},
        {51, typeid(CTrans3DBlind6), 2},
        {52, typeid(CTrans3DBlindFade6), 2},
        {38, typeid(CTrans3DBlur1), 3},
        {39, typeid(CTrans3DBlur2), 3},
        {40, typeid(CTrans3DBlur3), 3},
        {2, typeid(CTrans3DBitmapFade), 1},
        {3, typeid(CTrans3DBit1), 1},
        {4, typeid(CTrans3DBit2), 1},
        {5, typeid(CTrans3DBit3), 1},
        {54, typeid(CTrans3DZyamiZyami1), 3},
        {55, typeid(CTrans3DZyamiZyami2), 3},
    };
    return table;
}

// Opens no device by itself: each test picks one through OpenWith before it uses Caps() or the
// factory.
class Trans3DFactoryTest : public D3DTest {
protected:
    // A device of the given texture memory figure, transform-and-lighting bit and pixel-shader version.
    void OpenWith(uint32_t memory, bool hardwareTnL, uint32_t pixelShader = 0xFFFF0104) {
        Gpu::Profile profile = Gpu::DefaultProfile();
        profile.textureMemory = memory;
        // The bit is set or cleared explicitly, so the outcome does not depend on what the default
        // profile holds.
        profile.caps.DevCaps = hardwareTnL ? profile.caps.DevCaps | Gpu::CapBits::DevHwTransformAndLight
                                           : profile.caps.DevCaps & ~Gpu::CapBits::DevHwTransformAndLight;
        profile.caps.PixelShaderVersion = pixelShader;
        // The profile has to be in place before Open, since the device opened there is the one
        // whose capabilities the tests examine.
        Gpu::SetProfile(profile);
        Open();
    }
};

TEST_F(Trans3DFactoryTest, EveryNumberGivesItsClassAndDrawType) {
    // Well above the 0x2800000 limit and with transform-and-lighting on, so no conditional number
    // is swapped for the cross-fade and the table can name each real class.
    OpenWith(256u << 20, true);
    CTrans3DFactory factory;
    for (const Expected& expected : OwnClasses()) {
        ITrans3DBase* effect = factory.Create(expected.number);
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(effect, nullptr) << expected.number;
        // Dereferencing makes typeid report the dynamic class; typeid of the pointer itself would
        // give the same type for every effect.
        EXPECT_EQ(std::type_index(typeid(*effect)), expected.type) << expected.number;
        EXPECT_EQ(effect->GetDrawType(), expected.drawType) << expected.number;
        factory.Release(effect);
    }
    // Releasing null must be harmless, so callers need not check first.
    factory.Release(nullptr);
}

// One device, as the three inputs of OpenWith, and the answer expected for each of the two groups
// of conditional numbers.
struct Condition {
    uint32_t memory;
    bool hardwareTnL;
    uint32_t pixelShader;
    // These need the memory; transform-and-lighting does not replace it, as the row with 0x2800000
    // and the bit set shows.
    bool memoryNumbers;      // 2, 54, 55
    // Either capability is enough for these, so this flag is true whenever memoryNumbers is.
    bool memoryOrTnLNumbers; // 6-11, 38-40
};

class Trans3DConditionTest : public Trans3DFactoryTest, public ::testing::WithParamInterface<Condition> {};

TEST_P(Trans3DConditionTest, ConditionalNumbersNeedTheirCapabilities) {
    const Condition& c = GetParam();
    OpenWith(c.memory, c.hardwareTnL, c.pixelShader);
    for (int32_t number : {2, 54, 55}) {
        EXPECT_EQ(IsTrans3DSupported(number, Caps()), c.memoryNumbers) << number;
    }
    for (int32_t number : {6, 7, 8, 9, 10, 11, 38, 39, 40}) {
        EXPECT_EQ(IsTrans3DSupported(number, Caps()), c.memoryOrTnLNumbers) << number;
    }
    // A sample of numbers that must pass on every device in the list, even the weakest. It
    // includes -1 and 57, so a number outside the effects counts as supported too.
    for (int32_t number : {-1, 0, 1, 5, 12, 18, 41, 53, 56, 57}) {
        EXPECT_TRUE(IsTrans3DSupported(number, Caps())) << number;
    }
    // An effect the device cannot carry is the cross-fade.
    CTrans3DFactory factory;
    // 54 belongs to the memory group, so memoryNumbers also predicts the class. With memory
    // 0x2800000 and transform-and-lighting on, Create(54) still has to give CTrans3DFade.
    std::unique_ptr<ITrans3DBase> effect(factory.Create(54));
    EXPECT_EQ(std::type_index(typeid(*effect)),
              std::type_index(c.memoryNumbers ? typeid(CTrans3DZyamiZyami1) : typeid(CTrans3DFade)));
}

// 0x2800000 is 40 << 20. Exactly that figure fails and one more passes, so the comparison is
// strictly greater. The last two rows report 256 << 20 but no pixel shaders, and the memory group
// is refused regardless; only transform-and-lighting still admits the second group.
INSTANTIATE_TEST_SUITE_P(Thresholds, Trans3DConditionTest,
                         ::testing::Values(Condition{0x2800000, false, 0xFFFF0104, false, false},
                                           Condition{0x2800001, false, 0xFFFF0104, true, true},
                                           Condition{0x2800000, true, 0xFFFF0104, false, true},
                                           // without pixel shaders the memory figure reads as 32
                                           Condition{256u << 20, false, 0, false, false},
                                           Condition{256u << 20, true, 0, false, true}));

// With null capabilities nothing can be proved about the device, so one number from each
// conditional group is refused while 18, which has no condition, passes.
TEST(Trans3DCondition, WithoutCapabilitiesOnlyUnconditionalNumbersPass) {
    EXPECT_FALSE(IsTrans3DSupported(2, nullptr));
    EXPECT_FALSE(IsTrans3DSupported(6, nullptr));
    EXPECT_TRUE(IsTrans3DSupported(18, nullptr));
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
