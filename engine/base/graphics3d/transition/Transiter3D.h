// The transition driver: one screen transition at a time for a task list, captured and drawn by whichever
// inner driver the device's maximum texture size allows.
#pragma once

#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>
#include <memory>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// Each frame of a transition the task list calls, in this order: clear the target to opaque black,
// BeginGoes, clear, draw the outgoing tasks, EndGoes, BeginComes, clear, draw the shown tasks, EndComes,
// Draw with the progress. Captures open and close within that one frame.
class ITransiter3D {
public:
    virtual void SetFactory(ITrans3DFactory* factory) = 0;
    // Drops any current transition first; true when the effect and every picture it needs exist.
    virtual bool Create(int32_t number) = 0;
    // Closes an open capture, gives the pictures back and returns the effect to the factory.
    virtual void Release() = 0;
    virtual bool IsCreate() = 0;
    virtual bool BeginGoes() = 0;
    virtual bool EndGoes() = 0;
    virtual bool BeginComes() = 0;
    virtual bool EndComes() = 0;
    // The effect's draw slot with the progress; true without drawing when no effect is held.
    virtual bool Draw(int32_t progress) = 0;
    virtual ~ITransiter3D() = default;
};

// Both maximum texture sides, each taken as at most 2048, must reach this for the render-target driver.
inline constexpr uint32_t kRenderTargetDriverMinSide = 1024;

// The facade the task lists hold. Without an inner driver the bool operations answer false.
class CTransiter3D : public ITransiter3D, public CD3DDeviceReference {
public:
    // Chooses the driver from the calling thread's device: render targets when both maximum texture sides
    // allow them, else copies into tiled pictures. Without a device it takes the render-target driver,
    // whose every capture then fails harmlessly.
    CTransiter3D();
    CTransiter3D(const CTransiter3D&) = delete;
    CTransiter3D& operator=(const CTransiter3D&) = delete;
    ~CTransiter3D() override;

    void SetFactory(ITrans3DFactory* factory) override;
    bool Create(int32_t number) override;
    void Release() override;
    bool IsCreate() override;
    bool BeginGoes() override;
    bool EndGoes() override;
    bool BeginComes() override;
    bool EndComes() override;
    bool Draw(int32_t progress) override;

    ITransiter3D* GetInner() { return m_pInner.get(); }

private:
    std::unique_ptr<ITransiter3D> m_pInner;
};

// What the two inner drivers share: the factory, the effect and its number, and the rebuild after a device
// reset. Registered for device loss while it lives: a loss drops the transition and the restore builds the
// same number again, so the task list's progress goes on.
class CTransiter3DInnerBase : public ITransiter3D, public IRestore3DResource, public CD3DDeviceReference {
public:
    CTransiter3DInnerBase();
    CTransiter3DInnerBase(const CTransiter3DInnerBase&) = delete;
    CTransiter3DInnerBase& operator=(const CTransiter3DInnerBase&) = delete;
    ~CTransiter3DInnerBase() override;

    // A held effect goes back to the factory that made it before another factory is taken.
    void SetFactory(ITrans3DFactory* factory) override;
    bool IsCreate() override { return m_pTrans != nullptr; }

    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;

    ITrans3DBase* GetTrans() { return m_pTrans; }
    int32_t GetNumber() const { return m_Number; }

protected:
    // Releases the transition, then asks the factory for the number's effect; false without factory or
    // effect, the driver then idle.
    bool _CreateTrans(int32_t number);
    // The effect back to the factory; number and rebuild cleared.
    void _ReleaseTrans();
    // The effect's draw type; -1 without effect.
    int _GetDrawType();
    // The effect's draw slot for its type; false for an unknown type.
    bool _DrawTrans(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress);

private:
    ITrans3DFactory* m_pFactory = nullptr;
    int32_t m_Number = 0;
    ITrans3DBase* m_pTrans = nullptr;
    bool m_Rebuild = false;
    int32_t m_RebuildNumber = 0;
};

// Whether a device of these maximum texture sides gets the render-target driver.
bool UsesRenderTargetDriver(uint32_t maxTextureWidth, uint32_t maxTextureHeight);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
