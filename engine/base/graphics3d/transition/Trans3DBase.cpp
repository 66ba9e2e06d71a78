// The draw slots an effect does not use.
#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include "engine/base/graphics3d/Texture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

bool IsTransPictureReady(ITexture* picture) {
    return picture != nullptr && picture->IsCreated();
}

bool ITrans3DBase::DrawNone(CD3DDevice*, int32_t) {
    return false;
}

bool ITrans3DBase::DrawGoes(CD3DDevice*, ITexture*, int32_t) {
    return false;
}

bool ITrans3DBase::DrawComes(CD3DDevice*, ITexture*, int32_t) {
    return false;
}

bool ITrans3DBase::DrawGoesComes(CD3DDevice*, ITexture*, ITexture*, int32_t) {
    return false;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
