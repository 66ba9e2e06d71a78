// The Mersenne Twister with its original seeding, and the clock seed.
#include "engine/base/math/Random.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace QuonGameSDK4th::Base::Math {
namespace {

TEST(Random, SeedingReproducesTheReferenceSequence) {
    CRandom random;
    random.SetSeed(4357);
    EXPECT_EQ(random.GenRand(), 2867219139u);
    EXPECT_EQ(random.GenRand(), 1585203162u);
    EXPECT_EQ(random.GenRand(), 3113124129u);
    for (int i = 3; i < 999; ++i) {
        random.GenRand();
    }
    EXPECT_EQ(random.GenRand(), 1030650439u); // across the first regeneration
}

TEST(Random, GetRandOfZeroConsumesNothing) {
    CRandom a, b;
    a.SetSeed(99);
    b.SetSeed(99);
    EXPECT_EQ(a.GetRand(0), 0u);
    EXPECT_EQ(a.GetRand(1000), b.GenRand() % 1000);
}

TEST(Random, DefaultSeedComesThroughTheClockSeam) {
    Platform::System::SetClockSeedOverride(4357u);
    CRandom seeded;
    Platform::System::SetClockSeedOverride(std::nullopt);
    EXPECT_EQ(seeded.GenRand(), 2867219139u);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Math
