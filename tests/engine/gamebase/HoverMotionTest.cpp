// The hover motions' own kind numbers.
#include "engine/gamebase/HoverMotion.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/RotateMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <utility>
#include <vector>

namespace QuonGameSDK4th::GameBase {
namespace {

TEST(HoverMotionTest, EachKindMakesItsMotionAndOthersNone) {
    // The numbers do not follow the class names: zoom 10 comes before 9, and 12 before 11. The
    // table therefore has to be kept by hand and cannot be computed.
    const std::vector<std::pair<int, std::type_index>> expected = {
        {0, typeid(CNullMotionTexture)},        {1, typeid(CFadeMotionTexture)},
        {2, typeid(CZoomFade10MotionTexture)},  {3, typeid(CZoomFade9MotionTexture)},
        {4, typeid(CZoomFade12MotionTexture)},  {5, typeid(CZoomFade11MotionTexture)},
        {6, typeid(CRotateFade2MotionTexture)},
    };
    for (const auto& [kind, type] : expected) {
        const std::unique_ptr<CMotionTextureBase> motion = CreateHoverMotion(kind);
        // Must stop the test on null, because typeid of a dereferenced null pointer throws.
        // Dereferencing gives the type of the object made, not the base class.
        ASSERT_NE(motion, nullptr) << kind;
        EXPECT_EQ(std::type_index(typeid(*motion)), type) << kind;
    }
    // The nearest numbers on both sides of the range 0 to 6 give a null pointer.
    EXPECT_EQ(CreateHoverMotion(-1), nullptr);
    EXPECT_EQ(CreateHoverMotion(7), nullptr);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
