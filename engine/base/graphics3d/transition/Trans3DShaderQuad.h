// The screen quad the shader paths of the transitions draw.
#pragma once

#include <cstdint>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;
class CD3DPixelShader;
class CD3DVertexShader;
class ID3DTexture;

// Draws four vertices as a two-triangle strip from a vertex buffer made for the call, through the shader pair
// with the two stages' textures and count pixel constants from register 0, blended by source alpha; the
// shaders, stream and textures are unset afterwards. False when the buffer cannot be made or the draw fails.
bool DrawTransShaderQuad(CD3DDevice* device, CD3DVertexShader& vertexShader, CD3DPixelShader& pixelShader,
                         ID3DTexture* stage0, ID3DTexture* stage1, const void* vertices, uint32_t vertexSize,
                         uint32_t fvf, const void* constants, uint32_t count);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
