// The screen quad of the transitions' shader paths.
#include "engine/base/graphics3d/transition/Trans3DShaderQuad.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "platform/gpu/Constants.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

bool DrawTransShaderQuad(CD3DDevice* device, CD3DVertexShader& vertexShader, CD3DPixelShader& pixelShader,
                         ID3DTexture* stage0, ID3DTexture* stage1, const void* vertices, uint32_t vertexSize,
                         uint32_t fvf, const void* constants, uint32_t count) {
    CD3DVertexBuffer buffer;
    buffer.SetAutoRestore(false);
    if (!buffer.Create(vertexSize, fvf, 4, true, true, kPoolDefault) || !buffer.Lock()) {
        return false;
    }
    std::memcpy(buffer.GetData(), vertices, 4 * static_cast<size_t>(vertexSize));
    buffer.Unlock();
    device->SetTexture(stage0, 0);
    device->SetTexture(stage1, 1);
    device->SetVertexShader(vertexShader.GetHandle());
    device->SetPixelShader(pixelShader.GetHandle());
    device->SetVertexBuffer(&buffer);
    device->SetPixelShaderConstant(constants, count);
    device->EnableAlphaBlend(true);
    device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha);
    const bool drawn = device->DrawPrimitive();
    device->SetVertexShader(0);
    device->SetPixelShader(0);
    device->SetVertexBuffer(nullptr);
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
    return drawn;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
