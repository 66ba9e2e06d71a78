// The effect interface of the screen transitions and the factory interface that makes effects by number.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;
class ITexture;

// Which pictures an effect needs, and so which draw slot the driver calls.
enum TransDrawType : int {
    TRANS_DRAW_NONE = 0,       // no picture; the screen holds the incoming scene
    TRANS_DRAW_GOES = 1,       // the outgoing picture over the incoming scene
    TRANS_DRAW_COMES = 2,      // the incoming picture over the outgoing scene
    TRANS_DRAW_GOES_COMES = 3, // both pictures; the effect covers the whole screen
};

// Progress runs from 0 (only the outgoing screen) to 1024 (only the incoming one). Pictures have the back
// buffer's size. Every effect overrides GetDrawType and the one draw slot its type selects; the others
// draw nothing and answer false.
class ITrans3DBase {
public:
    virtual int GetDrawType() = 0;
    virtual bool DrawNone(CD3DDevice* device, int32_t progress);
    virtual bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress);
    virtual bool DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress);
    virtual bool DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes, int32_t progress);
    virtual ~ITrans3DBase() = default;
};

// Whether an effect has the picture it needs: given and created.
bool IsTransPictureReady(ITexture* picture);

class ITrans3DFactory {
public:
    // A new effect for the number, owned by the caller until Release; null when none could be made.
    virtual ITrans3DBase* Create(int32_t number) = 0;
    // Ignores null.
    virtual void Release(ITrans3DBase* effect) = 0;
    virtual ~ITrans3DFactory() = default;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
