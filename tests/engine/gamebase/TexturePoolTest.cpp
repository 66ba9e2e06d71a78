// The texture pool on the headless device: sharing by name and colour-key flag, counts, release-all and
// reload-all in place, failed loads, and two threads at once.
#include "engine/gamebase/TexturePool.h"

#include "platform/system/ThreadInfo.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"
#include "tests/support/Colours.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace QuonGameSDK4th::GameBase {
namespace {

using Base::Graphics::Graphics3D::CTextureMulti;
using Base::Graphics::Graphics3D::D3DTest;
using Base::Graphics::Graphics3D::GetTexturePixel;

using CorvelTest::kRed;
constexpr uint32_t kKeyGreen = 0xFF00FF00;

class TexturePoolTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        Open();
        // Green on the right: the pool's colour key.
        m_Picture =
            WriteBmp("picture", 4, 2, {kRed, kRed, kKeyGreen, kKeyGreen, kRed, kRed, kKeyGreen, kKeyGreen});
        m_Other = WriteBmp("other", 2, 2, {kRed, kRed, kRed, kRed});
    }

    CTexturePool m_Pool;
    std::string m_Picture;
    std::string m_Other;
};

TEST_F(TexturePoolTest, SharesOneTexturePerExactNameAndKeyFlag) {
    CTextureMulti* plain = m_Pool.Load(m_Picture, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(m_Pool.Load(m_Picture, false), plain);
    EXPECT_EQ(m_Pool.GetReferenceCount(plain), 2);

    CTextureMulti* keyed = m_Pool.Load(m_Picture, true);
    ASSERT_NE(keyed, nullptr);
    EXPECT_NE(keyed, plain);
    EXPECT_EQ(GetTexturePixel(3, 1, plain), kKeyGreen);
    EXPECT_EQ(GetTexturePixel(3, 1, keyed) >> 24, 0u); // keyed with 0xFF00FF00
    EXPECT_EQ(GetTexturePixel(0, 0, keyed), kRed);

    // The file layer finds the file whatever its case; the pool still tells the names apart.
    std::string upper = m_Picture;
    upper.replace(upper.size() - 11, 7, "PICTURE");
    CTextureMulti* other = m_Pool.Load(upper, false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, plain);
    EXPECT_EQ(m_Pool.GetEntryCount(), 3);

    m_Pool.Release(plain);
    EXPECT_EQ(m_Pool.GetReferenceCount(plain), 1);
    EXPECT_TRUE(plain->IsCreated());
    m_Pool.Release(plain);
    EXPECT_EQ(m_Pool.GetReferenceCount(plain), 0);
    EXPECT_EQ(m_Pool.GetEntryCount(), 2);
}

TEST_F(TexturePoolTest, ReleaseOfAPointerItDidNotHandOutChangesNothing) {
    CTextureMulti* pooled = m_Pool.Load(m_Picture, false);
    CTextureMulti stranger;
    ASSERT_TRUE(stranger.LoadFile(m_Picture, 21, Base::Graphics::Graphics3D::kPoolManaged, false));
    m_Pool.Release(&stranger);
    m_Pool.Release(nullptr);
    EXPECT_TRUE(stranger.IsCreated());
    EXPECT_EQ(m_Pool.GetReferenceCount(pooled), 1);
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
}

TEST_F(TexturePoolTest, AMissingOrDamagedFileLeavesNoEntry) {
    m_Folder.Write("damaged.bmp", "BM\x10\x00 not a bitmap");
    EXPECT_EQ(m_Pool.Load(m_Folder.Windows("missing.bmp"), false), nullptr);
    EXPECT_EQ(m_Pool.Load(m_Folder.Windows("damaged.bmp"), false), nullptr);
    EXPECT_EQ(m_Pool.GetEntryCount(), 0);
    // A later good load of the same key is a fresh entry with one reference.
    CTextureMulti* texture = m_Pool.Load(m_Picture, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(m_Pool.GetReferenceCount(texture), 1);
}

TEST_F(TexturePoolTest, ReleaseAllAndReloadAllKeepThePointersHandedOut) {
    CTextureMulti* keyed = m_Pool.Load(m_Picture, true);
    CTextureMulti* other = m_Pool.Load(m_Other, false);
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(other, nullptr);
    m_Pool.Load(m_Other, false);

    m_Pool.ReleaseAllTexture();
    EXPECT_FALSE(keyed->IsCreated());
    EXPECT_FALSE(other->IsCreated());
    EXPECT_EQ(m_Pool.GetEntryCount(), 2);
    EXPECT_EQ(m_Pool.GetReferenceCount(other), 2);

    // One file goes meanwhile: its entry stays, empty.
    std::filesystem::remove(m_Folder.Host() / "other.bmp");
    m_Pool.ReloadAllTexture();
    EXPECT_TRUE(keyed->IsCreated());
    EXPECT_EQ(GetTexturePixel(3, 1, keyed) >> 24, 0u); // loaded again with its key
    EXPECT_FALSE(other->IsCreated());
    EXPECT_EQ(m_Pool.GetReferenceCount(other), 2);
    EXPECT_EQ(m_Pool.Load(m_Picture, true), keyed);
}

// Two threads of the application load and release shared and own pictures at once.
TEST_F(TexturePoolTest, TwoThreadsShareThePoolSafely) {
    CTextureMulti* held = m_Pool.Load(m_Picture, false);
    ASSERT_NE(held, nullptr);
    const uint32_t owner = Platform::System::GetCurrentThreadId();
    std::atomic<int> mismatches{0};
    const auto work = [&](const std::string& own) {
        Base::AppFrame::CAppManager::GetInstance()->AttachThread(owner);
        for (int i = 0; i < 100; ++i) {
            CTextureMulti* shared = m_Pool.Load(m_Picture, false);
            CTextureMulti* mine = m_Pool.Load(own, i % 2 == 0);
            if (shared != held || mine == nullptr || !mine->IsCreated()) {
                ++mismatches;
            }
            m_Pool.Release(mine);
            m_Pool.Release(shared);
        }
    };
    std::thread first(work, m_Other);
    std::thread second(work, WriteBmp("third", 2, 2, {kRed, kRed, kRed, kRed}));
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(m_Pool.GetReferenceCount(held), 1);
    EXPECT_EQ(m_Pool.GetEntryCount(), 1);
}

} // namespace
} // namespace QuonGameSDK4th::GameBase
