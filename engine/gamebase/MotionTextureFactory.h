// Motion textures made by kind number and taken back.
#pragma once

#include "engine/gamebase/MotionTexture.h"

#include <vector>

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
//
// A text layout makes and drops two motions per character on every new text, so the memory of a destroyed
// motion of a kind from the table is kept for the next motion of that kind. The motions stay ordinary heap
// objects: one may also be deleted directly, or released to another factory.
class CMotionTextureFactory : public IMotionTextureFactory {
public:
    CMotionTextureFactory() = default;
    // A copy keeps no memory of its own yet.
    CMotionTextureFactory(const CMotionTextureFactory&) : IMotionTextureFactory() {}
    CMotionTextureFactory& operator=(const CMotionTextureFactory&) { return *this; }
    ~CMotionTextureFactory() override;

    CMotionTextureBase* Create(int kind) override;
    void Release(CMotionTextureBase* texture) override;
    // Release and Create in one: a motion of the kind's own class is made anew in its own memory.
    CMotionTextureBase* Remake(CMotionTextureBase* texture, int kind);

private:
    // The kept memory blocks of one kind of the table.
    struct Spare {
        int entry = 0;
        std::vector<void*> blocks;
    };

    Spare& _Spare(int entry);

    std::vector<Spare> m_Spares;
};

} // namespace QuonGameSDK4th::GameBase
