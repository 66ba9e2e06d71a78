// The rule-image fade: the process-wide rule map and rule texture the talk engine loads before the fade, the
// alpha mask written from the map, and the effect that fades the outgoing picture in the rule's order.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/Trans3DBase.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

class ISurface;

// An 8-bit rule level per pixel: dark levels fade first.
class CBitmapFadeInfo {
public:
    CBitmapFadeInfo() = default;
    CBitmapFadeInfo(const CBitmapFadeInfo&) = delete;
    CBitmapFadeInfo& operator=(const CBitmapFadeInfo&) = delete;
    virtual ~CBitmapFadeInfo();

    // The map of width x height levels (the surface's own size where a size is 0) read from the blue of the
    // surface, which repeats where it is smaller and is cut where it is larger. False, with no map, for a
    // missing or empty surface, a refused allocation or lock.
    bool Create(ISurface* rule, int width, int height);
    void Release();

    const uint8_t* GetMap() const { return m_pMap; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPitch() const { return m_Pitch; }

    // The edge width, 0 (hard) to 255 (the shader path's timing).
    uint8_t m_Softness = 255;

private:
    uint8_t* m_pMap = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
};

CBitmapFadeInfo* GetBitmapFadeInfo();

// Writes the mask's alpha for base alpha (0..255) and progress (0..1024) into the rectangle of locked pixels,
// pixel (x, y) from the rule level at (2x, 2y); colour bits stay. False without a rule map or for a format
// that is not a 2D one; true, writing nothing, for formats without alpha.
bool WriteBitmapFadeAlpha(int32_t baseAlpha, int32_t progress, uint8_t* bits, int32_t format, int32_t pitch,
                          const RECT& rect);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// The rule as an A8R8G8B8 texture whose alpha is the image's alpha plane, for the shader path.
CD3DTexture* GetBitmapFadeTexture();

// Loads the rule for a window of the size (the file's own size where a size is 0): its map always, its
// texture when the device can take the shader path. False, with the map released, on any failure.
bool LoadBitmapFadeRule(const std::string& path, int width, int height);
// Frees the map; the texture stays.
void ReleaseBitmapFadeRule();

class CTrans3DBitmapFade : public ITrans3DBase {
public:
    CTrans3DBitmapFade();
    int GetDrawType() override { return TRANS_DRAW_GOES; }
    // A pixel program where the device has one, an alpha mask drawn through two stages otherwise, and the
    // cross-fade on a tiled picture, a device of one stage, or with no rule loaded.
    bool DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) override;

    class Shader {
    public:
        Shader();
        virtual ~Shader() = default;
        CD3DVertexShader m_VertexShader;
        CD3DPixelShader m_PixelShader;
    };

private:
    bool _DrawShader(CD3DDevice* device, ITexture* goes, int32_t progress);
    bool _DrawMask(CD3DDevice* device, ITexture* goes, int32_t progress);

    Shader m_Shader;
    // Kept from frame to frame: only its alpha is written, over the area the rule map reaches.
    CD3DTexture m_Mask;
};

// Which way the rule fade draws a frame.
enum class BitmapFadePath { CrossFade, Shader, Mask };
BitmapFadePath ChooseBitmapFadePath(CD3DDevice* device, ITexture* goes);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
