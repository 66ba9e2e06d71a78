// The glasses layer's draw.
#include "engine/gamelibrary/effects/TalkCgImageGlasses2.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/gamelibrary/effects/LayerMatrix.h"

namespace QuonGameSDK4th::GameLibrary {

// Draws nothing; while loaded, it replaces an all-zero m_Matrix with the identity, leaving a
// usable transform behind.
void CTalkCgImageGlasses2::Draw() {
    if (IsLoaded() && IsZeroMatrix(m_Matrix)) {
        Base::Graphics::Graphics3D::MatrixIdentity(&m_Matrix);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
