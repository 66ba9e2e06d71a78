// The plain effects and the flash colour record.
#include "engine/base/graphics3d/transition/Trans3DFade.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

FlushColorSettings& GetFlushColorSettings() {
    static FlushColorSettings settings;
    return settings;
}

bool DrawTransGoesEnd(ITexture* goes, int32_t progress) {
    if (progress < 1) {
        goes->Draw(0.0f, 0.0f, kTransPlainColor);
    }
    return progress < 1 || progress > 1022;
}

bool DrawTransComesEnd(ITexture* comes, int32_t progress) {
    if (progress > 1022) {
        comes->Draw(0.0f, 0.0f, kTransPlainColor);
    }
    return progress < 1 || progress > 1022;
}

bool DrawTransBothEnd(ITexture* goes, ITexture* comes, int32_t progress) {
    if (progress < 1) {
        goes->Draw(0.0f, 0.0f, kTransPlainColor);
    } else if (progress > 1022) {
        comes->Draw(0.0f, 0.0f, kTransPlainColor);
    }
    return progress < 1 || progress > 1022;
}

bool CTrans3DNone::DrawNone(CD3DDevice*, int32_t) {
    return true;
}

bool CTrans3DFade::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes)) {
        return false;
    }
    if (progress <= 1022) {
        goes->Draw(0.0f, 0.0f, progress <= 0 ? kTransPlainColor : TransInverseAlphaColor(progress));
    }
    return true;
}

bool CTrans3DFlush::DrawNone(CD3DDevice* device, int32_t) {
    return device != nullptr && device->ClearTarget(GetFlushColorSettings().color);
}

bool CTrans3DFlushFade::DrawNone(CD3DDevice* device, int32_t level) {
    if (device == nullptr) {
        return false;
    }
    FlushColorSettings& settings = GetFlushColorSettings();
    settings.fadeColor = static_cast<uint32_t>(level) << 24 | static_cast<uint32_t>(settings.red) << 16 |
                         static_cast<uint32_t>(settings.green) << 8 | static_cast<uint32_t>(settings.blue);
    int width = 0, height = 0;
    device->GetBackBufferSize(&width, &height);
    return DrawFillRect(device, settings.fadeColor, 0.0f, 0.0f, static_cast<float>(width),
                        static_cast<float>(height));
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
