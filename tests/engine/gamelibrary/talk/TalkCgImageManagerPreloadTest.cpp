// The preload cache of the picture-layer manager: its keys, what a placement takes, the loader thread on a
// device of enough texture memory, and layers placed while the loader works.
#include "platform/gpu/Direct3D.h"
#include "tests/engine/gamelibrary/effects/LayerDeviceFixture.h"
#include "tests/engine/gamelibrary/talk/TalkCgImageManagerFixture.h"

#include <gmock/gmock.h>

#include <thread>

namespace QuonGameSDK4th::GameLibrary {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Without a device there is no loader: queued entries stay unmade.
TEST_F(TalkCgImageManagerTest, EachKindQueuesOncePerKeyAndAPlacementDropsItsEntry) {
    // One texture name is set, so this set-up differs from a default one in that field alone. The
    // particle row below uses the two to show that the contents of the set-up are part of the key,
    // not just its number.
    ParticleInitializeInfo info;
    info.m_TextureFileName[2] = "p";
    // The first call is made two times and must leave one entry. The second call differs from it
    // in an argument or in the kind of layer and must add another entry.
    struct Queue {
        const char* what;
        std::function<void(CTalkCgImageManager&)> twice;
        std::function<void(CTalkCgImageManager&)> other;
    };
    // Some rows keep all arguments and change only the kind: scroll y against scroll x, sand
    // against rain, eyes against picture. They would fail if the key were built from the arguments
    // without the kind.
    const Queue queues[] = {
        {"picture", [](auto& m) { m.PreloadCgImage("a"); }, [](auto& m) { m.PreloadCgImage("b"); }},
        {"animation", [](auto& m) { m.PreloadCgAnimeEx("a", 2, 3, true); },
         [](auto& m) { m.PreloadCgAnimeEx("a", 2, 3, false); }},
        {"script animation", [](auto& m) { m.PreloadCgAnime2("a", 2, true); },
         [](auto& m) { m.PreloadCgAnime2("a", 3, true); }},
        {"noise", [](auto& m) { m.PreloadCgNoise(4, 5); }, [](auto& m) { m.PreloadCgNoise(4, 6); }},
        {"picture noise", [](auto& m) { m.PreloadCgNoiseEx("n", 4, 5); },
         [](auto& m) { m.PreloadCgNoiseEx("m", 4, 5); }},
        {"scroll", [](auto& m) { m.PreloadCgScrollX("s", 1.5f); },
         [](auto& m) { m.PreloadCgScrollX("s", 2.0f); }},
        {"scroll y", [](auto& m) { m.PreloadCgScrollY("s", 1.5f); },
         [](auto& m) { m.PreloadCgScrollX("s", 1.5f); }},
        {"sand", [](auto& m) { m.PreloadCgSand(1, 2, 3); }, [](auto& m) { m.PreloadCgRain(1, 2, 3); }},
        {"3-D rain", [](auto& m) { m.PreloadCgRainEx(1, 2, 3, 4, 5); },
         [](auto& m) { m.PreloadCgRainEx(1, 9, 3, 4, 5); }},
        {"aura", [](auto& m) { m.PreloadCgAura("a", 1); }, [](auto& m) { m.PreloadCgAura("a", 2); }},
        {"slash", [](auto& m) { m.PreloadCgZangeki(1, 2, 3); }, [](auto& m) { m.PreloadCgZangeki(1, 2, 4); }},
        {"particles", [info](auto& m) { m.PreloadCgParticle1(1, info); },
         [](auto& m) { m.PreloadCgParticle1(1, ParticleInitializeInfo()); }},
        {"eyes", [](auto& m) { m.PreloadCgEye("e"); }, [](auto& m) { m.PreloadCgImage("e"); }},
    };
    for (const Queue& q : queues) {
        SCOPED_TRACE(q.what);
        // Every row counts from an empty queue; entries left by the row before would raise both
        // expected counts.
        m_Manager->ClearPreload();
        q.twice(*m_Manager);
        q.twice(*m_Manager);
        EXPECT_EQ(m_Manager->GetPreloadCount(), 1u);
        q.other(*m_Manager);
        EXPECT_EQ(m_Manager->GetPreloadCount(), 2u);
    }

    m_Manager->ClearPreload();
    m_Manager->PreloadCgScrollX("s", 1.5f);
    m_Manager->PreloadCgImage("g");
    // A shared name is not enough to take an entry. Speed 2.0 does not match the queued 1.5, and a
    // glasses placement named "g" does not match the queued picture "g", so both entries stay.
    ASSERT_TRUE(m_Manager->CreateCgScrollX(1, true, "s", 2.0f));
    ASSERT_TRUE(m_Manager->CreateCgGlasses2(2, "g"));
    EXPECT_EQ(m_Manager->GetPreloadCount(), 2u);
    Take();
    ASSERT_TRUE(m_Manager->CreateCgScrollX(1, true, "s", 1.5f));
    // The entry was still unmade, so the placement creates the layer itself and the entry is
    // dropped, taking the count from 2 to 1. No "~s" appears for the layer it replaces, because a
    // removed layer is not destroyed inside the placement call.
    EXPECT_THAT(Take(), ElementsAre("create 6 s 0,0,0,0,0,0 00000000 1.5 0"));
    EXPECT_EQ(m_Manager->GetPreloadCount(), 1u);
    EXPECT_TRUE(m_Manager->IsMovieNotPreloaded("g"));
    m_Manager->ClearAll();
    EXPECT_EQ(m_Manager->GetPreloadCount(), 0u);
}

// Runs the manager on a real device, so that its loader thread can start. TearDown destroys the
// manager before the base closes the device, because the layers and the loader use that device.
class TalkCgImageManagerLoaderTest : public LayerDeviceTest {
protected:
    void TearDown() override {
        m_Images.reset();
        LayerDeviceTest::TearDown();
    }
    // The order matters: the profile is set before the device opens, and the manager is built
    // after it. The recording kinds go in while nothing is queued, so the loader has no layer to
    // make from the rows being replaced.
    void OpenWith(uint32_t memory) {
        ::Platform::Gpu::Profile profile = ::Platform::Gpu::DefaultProfile();
        profile.textureMemory = memory;
        ::Platform::Gpu::SetProfile(profile);
        Open();
        m_Config.Initialize();
        m_Images = std::make_unique<CTalkCgImageManager>(&m_Config, &m_Pool);
        for (int32_t code = 0; code < CTalkCgImageKinds::kCodeCount; ++code) {
            RecordKind(*m_Images, code, m_Log, m_Config);
        }
    }
    // Waits for the loader to make what it can; the lock taken by the count orders the log after it.
    void WaitMade(size_t count) {
        // At least a millisecond passes per round, so a loader that makes too few layers fails the
        // test after some two seconds instead of hanging it.
        for (int round = 0; round < 2000 && m_Images->GetPreloadMadeCount() < count; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(m_Images->GetPreloadMadeCount(), count);
    }
    std::vector<std::string> Take() {
        m_Images->GetPreloadCount();
        return std::exchange(m_Log, {});
    }

    GameBase::CTexturePool m_Pool;
    std::vector<std::string> m_Log;
    // Declared last and so destroyed first: layers write to the log as they go, and the manager
    // holds the pool's address.
    std::unique_ptr<CTalkCgImageManager> m_Images;
};

TEST_F(TalkCgImageManagerLoaderTest, NoLoaderAtFortyMebibytesOrLess) {
    // 0x2800000 is 40 * 1048576 bytes, the limit itself, which still gets no loader. The next test
    // adds a single byte and gets one.
    OpenWith(0x2800000);
    EXPECT_FALSE(m_Images->IsRunning());
}

TEST_F(TalkCgImageManagerLoaderTest, LoaderMakesQueuedLayersThatPlacementsTake) {
    OpenWith(0x2800001);
    ASSERT_TRUE(m_Images->IsRunning());
    // Queued first, so that it has been tried by the time the two good layers are made. A layer
    // that fails to load is destroyed and its entry dropped, which is why the count below is 2 and
    // not 3.
    m_Images->PreloadCgImage("bad");
    m_Images->PreloadCgImage("a");
    m_Images->PreloadCgEye("e");
    WaitMade(2);
    EXPECT_EQ(m_Images->GetPreloadCount(), 2u);
    EXPECT_THAT(Take(),
                ElementsAre("create 0 bad 0,0,0,0,0,0 00000000 0 0", "~bad",
                            "create 0 a 0,0,0,0,0,0 00000000 0 0", "create 16 e 0,0,0,0,0,0 00000000 0 0"));
    // The finished layer moves from the cache to layer 1, so nothing is created here.
    ASSERT_TRUE(m_Images->CreateCgImage(1, true, "a"));
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_NE(m_Images->GetCg(1), nullptr);
    // The refresh reaches both the placed layer and the one still waiting in the cache.
    m_Images->Refresh();
    EXPECT_THAT(Take(), ElementsAre("refresh a", "refresh e"));
    // Clearing destroys only what the cache still holds; "a" now belongs to its placement and
    // stays.
    m_Images->ClearPreload();
    EXPECT_THAT(Take(), ElementsAre("~e"));
}

// Run under the thread sanitizer: the game thread places, queues and draws while the loader makes layers.
TEST_F(TalkCgImageManagerLoaderTest, PlacementsRaceNothingWithTheLoader) {
    OpenWith(256u << 20);
    // Layers that write nothing: the shared log is the test's, not the manager's.
    TalkCgImageKind quiet = m_Images->GetKinds().Find(0);
    quiet.make = []() -> ITalkCgImageTaskBase* { return new CRecordingLayer(); };
    quiet.create = [](ITalkCgImageTaskBase&, const TalkCgImageArgs&) { return true; };
    m_Images->GetKinds().Set(0, quiet);
    // Each round queues the name it places at once and another that is placed three rounds later:
    // round 0 queues p0 and p3, and round 3 places p3. Placements can thus meet entries that are
    // unmade, in the making or finished. Layers 0 to 4 take turns, on screen at once in even
    // rounds and at the next transition in odd ones.
    for (int round = 0; round < 200; ++round) {
        const std::string name = "p" + std::to_string(round % 7);
        m_Images->PreloadCgImage(name);
        m_Images->PreloadCgImage("p" + std::to_string((round + 3) % 7));
        ASSERT_TRUE(m_Images->CreateCgImage(round % 5, round % 2 == 0, name));
        m_Images->SetPos(round % 5, round, round);
        m_Images->Update();
        m_Images->Draw();
        // Rounds 49, 99, 149 and 199 empty the cache while the loader may be in the middle of a
        // layer.
        if (round % 50 == 49) {
            m_Images->ClearPreload();
        }
    }
    // Destroyed here, right after the last clear, so that stopping the thread is part of what the
    // sanitizer watches.
    m_Images.reset();
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary

namespace QuonGameSDK4th::GameLibrary {
namespace {

// The loader makes a real picture layer, its texture from the loader's own thread.
TEST_F(TalkCgImageManagerLoaderTest, LoaderMakesAPictureWithItsTexture) {
    OpenWith(256u << 20);
    // Puts the built-in row for pictures back in place of the recording one.
    m_Images->GetKinds().Set(0, CTalkCgImageKinds().Find(0));
    const std::string name = WriteBmp("pic.bmp", 8, 8, std::vector<uint32_t>(64, 0xFFFF0000u));
    m_Images->PreloadCgImage(name);
    // Without this wait the placement could make the layer itself, and the size below would say
    // nothing about the loader.
    WaitMade(1);
    ASSERT_TRUE(m_Images->CreateCgImage(1, true, name));
    EXPECT_EQ(m_Images->GetSize(1).cx, 8);
}

} // namespace
} // namespace QuonGameSDK4th::GameLibrary
