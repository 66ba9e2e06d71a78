// The device-loss protocol: the per-window registry, and real resets that lose and restore resources.
#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "platform/gpu/Device.h"
#include "tests/engine/base/graphics3d/D3DFixture.h"

#include <functional>
#include <thread>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {
namespace {

// Counts its notifications and runs what the test asks inside them.
class CProbe : public IRestore3DResource {
public:
    void OnDeviceLost() override {
        ++lost;
        if (onLost) {
            onLost();
        }
    }
    void OnDeviceRestore() override { ++restored; }
    void OnDeviceDestroy() override { ++destroyed; }

    int lost = 0;
    int restored = 0;
    int destroyed = 0;
    std::function<void()> onLost;
};

class RestoreRegistryTest : public ::testing::Test {
protected:
    RestoreRegistryTest() : m_A(16, 16), m_B(16, 16) { m_A.Enter(); }
    ~RestoreRegistryTest() override {
        for (CProbe* probe : {&m_First, &m_Second, &m_Third}) {
            UnregisterRestore3DResource(probe);
        }
    }
    CRestore3DResourceManager* Manager() { return CRestore3DResourceManager::GetInstance(); }

    CTestApplication m_A;
    CTestApplication m_B;
    CProbe m_First, m_Second, m_Third;
};

TEST_F(RestoreRegistryTest, EachWindowNotifiesOnlyItsOwnResources) {
    RegisterRestore3DResource(&m_First);
    m_A.Leave();
    m_B.Enter();
    RegisterRestore3DResource(&m_Second);
    m_B.Leave();
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_First.lost, 1);
    EXPECT_EQ(m_Second.lost, 0);
    Manager()->NotifyDeviceDestroy(m_B.Handle());
    EXPECT_EQ(m_Second.destroyed, 1);
    EXPECT_EQ(m_First.destroyed, 0);
}

TEST_F(RestoreRegistryTest, RegisteringTwiceKeepsOneEntryAndOneRemovalDropsIt) {
    RegisterRestore3DResource(&m_First);
    RegisterRestore3DResource(&m_First);
    EXPECT_EQ(Manager()->CountEntries(&m_First), 1);
    UnregisterRestore3DResource(&m_First);
    EXPECT_EQ(Manager()->CountEntries(&m_First), 0);
}

TEST_F(RestoreRegistryTest, AResourceMayUnregisterAndRegisterItselfInsideItsNotification) {
    RegisterRestore3DResource(&m_First);
    m_First.onLost = [this] {
        UnregisterRestore3DResource(&m_First);
        RegisterRestore3DResource(&m_First);
    };
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(Manager()->CountEntries(&m_First), 1);
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_First.lost, 2);
}

TEST_F(RestoreRegistryTest, ChangesMadeDuringAPassTakeEffectAfterIt) {
    RegisterRestore3DResource(&m_First);
    RegisterRestore3DResource(&m_Second);
    m_First.onLost = [this] {
        UnregisterRestore3DResource(&m_Second);
        RegisterRestore3DResource(&m_Third);
    };
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_Second.lost, 0);
    EXPECT_EQ(m_Third.lost, 0);
    EXPECT_EQ(Manager()->CountEntries(&m_Second), 0);
    m_First.onLost = nullptr;
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_Third.lost, 1);
}

TEST_F(RestoreRegistryTest, ARegistrationWithdrawnInTheSamePassIsNeverCalled) {
    RegisterRestore3DResource(&m_First);
    m_First.onLost = [this] {
        RegisterRestore3DResource(&m_Second);
        UnregisterRestore3DResource(&m_Second);
    };
    Manager()->NotifyDeviceLost(m_A.Handle());
    m_First.onLost = nullptr;
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_Second.lost, 0);
    EXPECT_EQ(Manager()->CountEntries(&m_Second), 0);
}

TEST_F(RestoreRegistryTest, EntriesMadeInAnyWayAreRemovedOneRemovalEach) {
    // Pending while a pass runs, kept through its own notification, and one per window.
    m_First.onLost = [this] {
        RegisterRestore3DResource(&m_Second);
        UnregisterRestore3DResource(&m_First);
    };
    RegisterRestore3DResource(&m_First);
    Manager()->NotifyDeviceLost(m_A.Handle());
    m_First.onLost = nullptr;
    m_A.Leave();
    m_B.Enter();
    RegisterRestore3DResource(&m_Third);
    m_B.Leave();
    m_A.Enter();
    RegisterRestore3DResource(&m_Third);
    for (CProbe* probe : {&m_First, &m_Second}) {
        EXPECT_EQ(Manager()->CountEntries(probe), 1);
        UnregisterRestore3DResource(probe);
        EXPECT_EQ(Manager()->CountEntries(probe), 0);
    }
    EXPECT_EQ(Manager()->CountEntries(&m_Third), 2);
    UnregisterRestore3DResource(&m_Third);
    EXPECT_EQ(Manager()->CountEntries(&m_Third), 1);
    UnregisterRestore3DResource(&m_Third);
    EXPECT_EQ(Manager()->CountEntries(&m_Third), 0);
    Manager()->NotifyDeviceLost(m_A.Handle());
    EXPECT_EQ(m_First.lost, 1);
    EXPECT_EQ(m_Third.lost, 0);
}

TEST_F(RestoreRegistryTest, AThreadWithoutAWindowFindsNoDevice) {
    CD3DDevice* seen = reinterpret_cast<CD3DDevice*>(1);
    std::thread stranger([&] { seen = CD3DDeviceReference::GetDevice(); });
    stranger.join();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(D3DTest, RestoreAfterALossBringsPicturesBackByARealReset) {
    Open(64, 48);
    CProbe probe;
    RegisterRestore3DResource(&probe);
    const std::string path = WriteBmp("picture", 4, 4, std::vector<uint32_t>(16, 0xFF336699));
    CD3DTexture fromFile, blank;
    ASSERT_TRUE(fromFile.LoadFile(path, 22, kPoolDefault, false));
    ASSERT_TRUE(blank.Create(100, 30, 21, kPoolDefault, true));

    Device()->GetDevice()->MarkLost(true);
    EXPECT_TRUE(Device()->IsDeviceLost());
    EXPECT_TRUE(Device()->RestoreDevice());
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(probe.restored, 1);
    EXPECT_TRUE(Device()->IsDeviceReady());

    ASSERT_TRUE(fromFile.IsCreated());
    EXPECT_EQ(fromFile.GetPool(), kPoolDefault);
    ASSERT_TRUE(blank.IsCreated());
    EXPECT_EQ(blank.GetSize().cx, 100);
    EXPECT_TRUE(blank.IsRenderTarget());
    ASSERT_TRUE(Device()->BeginScene());
    EXPECT_TRUE(fromFile.DrawOverwrite(0, 0, 0xFFFFFFFF));
    Device()->EndScene();
    EXPECT_EQ(TargetPixel(3, 3), 0xFF336699u);
    UnregisterRestore3DResource(&probe);
}

TEST_F(D3DTest, AResetDeclinedWhileMinimisedIsRetriedWithoutASecondLoss) {
    Open();
    CProbe probe;
    RegisterRestore3DResource(&probe);
    Device()->GetDevice()->MarkLost(true);
    Application().Window().m_Iconic = true;
    EXPECT_FALSE(Device()->RestoreDevice());
    EXPECT_TRUE(Device()->IsDeviceLost());
    EXPECT_FALSE(Device()->RestoreDevice());
    EXPECT_EQ(probe.lost, 1);
    Application().Window().m_Iconic = false;
    EXPECT_TRUE(Device()->RestoreDevice());
    EXPECT_EQ(probe.lost, 1);
    EXPECT_EQ(probe.restored, 1);
    UnregisterRestore3DResource(&probe);
}

TEST_F(D3DTest, ALossThatCannotBeResetYetWaitsForTheDevice) {
    Open();
    Device()->GetDevice()->MarkLost(false);
    EXPECT_TRUE(Device()->_IsLostNotResettable());
    EXPECT_FALSE(Device()->RestoreDevice());
    Device()->GetDevice()->AllowReset();
    EXPECT_TRUE(Device()->RestoreDevice());
}

TEST_F(D3DTest, AFailedResetCreatesTheDeviceAnew) {
    Open();
    Gpu::InjectFailure(Gpu::Call::Reset, Gpu::Result::DeviceLost, 1);
    EXPECT_TRUE(Device()->ResetDevice(0, 0, 0));
    EXPECT_TRUE(Device()->IsDeviceReady());
}

TEST_F(D3DTest, DestroyingTheDeviceTellsTheWindowsResources) {
    Open();
    CProbe probe;
    RegisterRestore3DResource(&probe);
    Application().Close();
    EXPECT_EQ(probe.destroyed, 1);
    UnregisterRestore3DResource(&probe);
}

} // namespace
} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
