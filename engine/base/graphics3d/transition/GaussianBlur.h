// The Gaussian blur passes: a separable Gaussian filter drawn with a four-tap pixel program, used by the blur
// transitions and by the talk picture layers.
#pragma once

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DDevice;
class ID3DTexture;
class ITexture;

// One horizontal pass of the Gaussian of sigma texels from the source into the target, which becomes the
// render target for the time of the pass: draws of four taps each, the first overwriting, the others
// adding. False, with the target untouched, without device, target or source, on a device of fewer than
// four texture stages or without pixel programs 1.0, or for a sigma that is not finite or whose taps
// reach beyond twice the largest texture. Render target, viewport, depth, lighting, alpha-blend switch and
// cull mode are put back; the blend factors, stages 0 to 3, the shaders and the stream are left unset.
bool GaussianBlurX(CD3DDevice* device, ID3DTexture* target, ID3DTexture* source, float sigma);
// The same down the columns.
bool GaussianBlurY(CD3DDevice* device, ID3DTexture* target, ID3DTexture* source, float sigma);
// The source picture drawn stretched to the target's size into a temporary pool texture of the source's
// format, then one horizontal pass from it into the target.
bool GaussianBlurToTarget(CD3DDevice* device, ID3DTexture* target, float sigma, ITexture* source);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
