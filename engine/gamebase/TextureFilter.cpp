#include "engine/gamebase/TextureFilter.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Restore3DResource.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

void SetCurrentTextureFilter(int minFilter, int magFilter) {
    if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice(); device != nullptr) {
        device->SetTextureFilter(0, static_cast<std::uint32_t>(minFilter),
                                 static_cast<std::uint32_t>(magFilter));
    }
}

void SetLinearTextureFilter() {
    SetCurrentTextureFilter(2, 2);
}

} // namespace QuonGameSDK4th::GameLibrary
