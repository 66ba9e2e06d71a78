// The motion blur: a copy of the previous frame blended over each new one, so moving pictures leave trails.
#pragma once

#include "engine/base/graphics3d/Restore3DResource.h"
#include "engine/base/math/Counter.h"

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DTexture;

// Owned by a transition task list, which switches it on and off, runs the fade of its level and reads and
// sets its fields directly. The owner registers it for device loss; the destructor unregisters it.
class CMotionBlur3D : public IRestore3DResource, public CD3DDeviceReference {
public:
    CMotionBlur3D() = default;
    CMotionBlur3D(const CMotionBlur3D&) = delete;
    CMotionBlur3D& operator=(const CMotionBlur3D&) = delete;
    ~CMotionBlur3D() override;

    // Any held picture goes back first; then a kept pool render texture of the back buffer's size and format.
    // Logs and holds nothing when that cannot be made.
    bool _Create();
    void _ReleaseTexture();
    // Off: no picture, level 0, skip and fade flags cleared.
    void Release();
    // With the frame drawn on the current target: unless skipping, the kept frame over it at the level's
    // opacity (three times at half the level from 128, for a stronger trail); then the target is kept for the
    // next frame. Nothing without a picture. Always true.
    bool Draw();

    void OnDeviceLost() override;
    // The picture is made again and skipped once: it holds no frame yet.
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override { Release(); }

    // The alpha of the kept frame, 0 to 255.
    int32_t m_Level = 0;
    CD3DTexture* m_pTexture = nullptr;
    // The kept frame holds no picture yet: the next draw only keeps.
    bool m_Skip = false;
    bool m_Fade = false;
    // The owner's fade of the level to 0.
    Math::CLinearCounter m_FadeCounter;
    // The picture was given up at a device loss and is made again at the restore.
    bool m_Rebuild = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
