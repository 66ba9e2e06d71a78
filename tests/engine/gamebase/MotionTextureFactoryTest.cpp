// The factory's table of motion kinds, the kinds outside it, and what every new motion texture starts with.
#include "engine/gamebase/MotionTextureFactory.h"

#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamebase/MoveMotionTexture.h"
#include "engine/gamebase/RotateMotionTexture.h"
#include "engine/gamebase/ZoomMotionTexture.h"
#include "engine/gamebase/ZyamizyamiMotionTexture.h"

#include <gtest/gtest.h>

#include <map>
#include <typeindex>

namespace QuonGameSDK4th::GameBase {
namespace {

// Creates and releases one motion per listed kind. The class is compared by its dynamic type, so a
// wrong entry in the factory's table fails with the kind in the message.
TEST(MotionTextureFactoryTest, EveryKindMakesItsClassAndOthersShowAndHideAtOnce) {
    // From 2 to 41 an even kind is the plain motion and the odd kind after it the fading one. Zoom
    // n is kind 2n, so 20 is CZoom10MotionTexture and 21 its fade; move n is 24 + 2n and rotate n
    // is 36 + 2n. The last rows lie outside 1 to 43, just past both ends and far away, and must
    // give the null motion instead of a null pointer.
    const std::map<int, std::type_index> expected = {
        {1, typeid(CFadeMotionTexture)},         {2, typeid(CZoom1MotionTexture)},
        {3, typeid(CZoomFade1MotionTexture)},    {4, typeid(CZoom2MotionTexture)},
        {5, typeid(CZoomFade2MotionTexture)},    {6, typeid(CZoom3MotionTexture)},
        {7, typeid(CZoomFade3MotionTexture)},    {8, typeid(CZoom4MotionTexture)},
        {9, typeid(CZoomFade4MotionTexture)},    {10, typeid(CZoom5MotionTexture)},
        {11, typeid(CZoomFade5MotionTexture)},   {12, typeid(CZoom6MotionTexture)},
        {13, typeid(CZoomFade6MotionTexture)},   {14, typeid(CZoom7MotionTexture)},
        {15, typeid(CZoomFade7MotionTexture)},   {16, typeid(CZoom8MotionTexture)},
        {17, typeid(CZoomFade8MotionTexture)},   {18, typeid(CZoom9MotionTexture)},
        {19, typeid(CZoomFade9MotionTexture)},   {20, typeid(CZoom10MotionTexture)},
        {21, typeid(CZoomFade10MotionTexture)},  {22, typeid(CZoom11MotionTexture)},
        {23, typeid(CZoomFade11MotionTexture)},  {24, typeid(CZoom12MotionTexture)},
        {25, typeid(CZoomFade12MotionTexture)},  {26, typeid(CMove1MotionTexture)},
        {27, typeid(CMoveFade1MotionTexture)},   {28, typeid(CMove2MotionTexture)},
        {29, typeid(CMoveFade2MotionTexture)},   {30, typeid(CMove3MotionTexture)},
        {31, typeid(CMoveFade3MotionTexture)},   {32, typeid(CMove4MotionTexture)},
        {33, typeid(CMoveFade4MotionTexture)},   {34, typeid(CMove5MotionTexture)},
        {35, typeid(CMoveFade5MotionTexture)},   {36, typeid(CMove6MotionTexture)},
        {37, typeid(CMoveFade6MotionTexture)},   {38, typeid(CRotate1MotionTexture)},
        {39, typeid(CRotateFade1MotionTexture)}, {40, typeid(CRotate2MotionTexture)},
        {41, typeid(CRotateFade2MotionTexture)}, {42, typeid(CZyamizyami1MotionTexture)},
        {43, typeid(CZyamizyami2MotionTexture)}, {0, typeid(CNullMotionTexture)},
        {-1, typeid(CNullMotionTexture)},        {44, typeid(CNullMotionTexture)},
        {1000, typeid(CNullMotionTexture)},      {INT32_MIN, typeid(CNullMotionTexture)},
    };
    CMotionTextureFactory factory;
    // Create and Release are called through the interface here, so the overrides are what gets
    // tested.
    IMotionTextureFactory& face = factory;
    for (const auto& [kind, type] : expected) {
        CMotionTextureBase* motion = face.Create(kind);
        // Has to stop the test: typeid on a dereferenced null pointer throws std::bad_typeid.
        ASSERT_NE(motion, nullptr) << kind;
        EXPECT_EQ(std::type_index(typeid(*motion)), type) << kind;
        EXPECT_FALSE(motion->IsVisible()) << kind;
        EXPECT_FALSE(motion->IsMoving());
        EXPECT_EQ(motion->GetTexture(), nullptr);
        EXPECT_EQ(motion->GetAlpha(), 255);
        EXPECT_EQ(motion->GetMotionTime(), 0);
        EXPECT_EQ(motion->GetUserId(), -1);
        // Filled with ones, so a getter that left its output untouched would be noticed. The x is
        // read from the returned value and the y from the output argument, which checks both ways
        // out.
        CMotionTextureBase::POINT pos{1, 1};
        EXPECT_EQ(motion->GetPos(&pos).x, 0);
        EXPECT_EQ(pos.y, 0);
        CMotionTextureBase::RECT rect{1, 1, 1, 1};
        motion->GetSrcRect(&rect);
        // An untouched rectangle would add up to 4.
        EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom, 0);
        std::pair<int32_t, int32_t> param{1, 1};
        EXPECT_EQ(motion->GetUserParam(&param), std::make_pair(0, 0));
        motion->Draw(); // no texture: nothing to draw with
        face.Release(motion);
    }
    // Null must be accepted; there is no result to check, the call just has to return.
    face.Release(nullptr);
}

// Moves every setting and the state away from a new motion's.
void Use(CMotionTextureBase* motion) {
    motion->SetPos(5, 6);
    motion->SetAlpha(7);
    motion->SetMotionTime(8);
    motion->SetUserId(9);
    motion->SetUserParam(1, 2);
    motion->SetSrcRect({1, 2, 3, 4});
    motion->ShowNow();
}

// Checks the values that Use changes, so a setting that survives in reused memory is caught. The
// class is compared too, since reused memory could still hold an object of another type.
void ExpectNew(CMotionTextureBase* motion, const std::type_info& type) {
    // Leaves this helper only; the calling test goes on after it.
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(std::type_index(typeid(*motion)), std::type_index(type));
    EXPECT_FALSE(motion->IsVisible());
    EXPECT_EQ(motion->GetAlpha(), 255);
    EXPECT_EQ(motion->GetMotionTime(), 0);
    EXPECT_EQ(motion->GetUserId(), -1);
    CMotionTextureBase::POINT pos{1, 1};
    EXPECT_EQ(motion->GetPos(&pos).x + pos.y, 0);
    CMotionTextureBase::RECT rect{1, 1, 1, 1};
    motion->GetSrcRect(&rect);
    EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom, 0);
    std::pair<int32_t, int32_t> param{1, 1};
    EXPECT_EQ(motion->GetUserParam(&param), std::make_pair(0, 0));
}

// A class the factory has no kind for, although it derives from the class of kind 1. The extra
// array makes it 128 bytes larger than its base data, so its memory is not interchangeable with
// that of a plain fade motion.
class CForeignMotion : public CFadeMotionTexture {
    int32_t m_Extra[32] = {};
};

TEST(MotionTextureFactoryTest, MotionsMadeInTheMemoryOfUsedOnesStartAsNew) {
    CMotionTextureFactory factory;
    CMotionTextureBase* used = factory.Create(1);
    // Used before its release, because a motion still holding its defaults could not show whether
    // the second Create resets it.
    Use(used);
    factory.Release(used);
    CMotionTextureBase* again = factory.Create(1);
    EXPECT_EQ(again, used) << "the memory is kept for the kind";
    ExpectNew(again, typeid(CFadeMotionTexture));

    Use(again);
    // Same kind: the object is expected at the same address, but with its settings back at the
    // defaults.
    CMotionTextureBase* remade = factory.Remake(again, 1);
    EXPECT_EQ(remade, again);
    ExpectNew(remade, typeid(CFadeMotionTexture));
    Use(remade);
    // A different kind: the result must be of the new class, and remade must not be used after
    // this call. The fade motion created next checks that kind 1 still works after its object was
    // turned into another kind.
    CMotionTextureBase* other = factory.Remake(remade, 42);
    ExpectNew(other, typeid(CZyamizyami1MotionTexture));
    CMotionTextureBase* fade = factory.Create(1);
    ExpectNew(fade, typeid(CFadeMotionTexture));
    factory.Release(fade);
    // Remake accepts null in place of an old motion; whatever it returns goes straight back to the
    // factory.
    factory.Release(factory.Remake(nullptr, 7));

    // The motions stay ordinary heap objects, and a class outside the table is never kept for a kind.
    delete other;
    // A motion made by one factory is released by another, a temporary that is destroyed at the
    // end of this statement.
    CMotionTextureFactory().Release(factory.Create(3));
    // Released just before the next motions of kind 1 are made, so keeping this object for its
    // base's kind would show up as a wrong type in ExpectNew.
    factory.Release(new CForeignMotion);
    // The copy is made while the original is alive and has already released motions. Both are
    // destroyed at the end of the test, so they must not both free the same kept memory.
    CMotionTextureFactory copy = factory;
    fade = copy.Create(1);
    ExpectNew(fade, typeid(CFadeMotionTexture));
    copy.Release(fade);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
