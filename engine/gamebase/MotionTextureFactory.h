// Motion textures made by kind number and taken back.
#pragma once

#include "engine/gamebase/MotionTexture.h"

namespace QuonGameSDK4th::GameBase {

class IMotionTextureFactory {
public:
    // A new hidden motion texture of the kind; null only when memory cannot be had.
    virtual CMotionTextureBase* Create(int kind) = 0;
    // Destroys a motion texture this factory made; null is ignored.
    virtual void Release(CMotionTextureBase* texture) = 0;
    virtual ~IMotionTextureFactory() = default;
};

// Kind 1 fades; 2 to 25 zoom (even) and zoom while fading (odd); 26 to 37 slide (even) and slide while
// fading (odd); 38 and 40 rotate, 39 and 41 rotate while fading; 42 and 43 tear the picture with noise. A
// kind outside the table shows and hides at once.
class CMotionTextureFactory : public IMotionTextureFactory {
public:
    CMotionTextureBase* Create(int kind) override;
    void Release(CMotionTextureBase* texture) override;
};

} // namespace QuonGameSDK4th::GameBase
