// The picture interface every drawn image goes through: an image held in one or more Direct3D textures
// (tiles), sized, filled, drawn, copied and restored in image coordinates; and the image textures' face.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/graphics2d/Surface.h"
#include "engine/base/graphics3d/D3DDrawTypes.h"
#include "engine/base/graphics3d/Restore3DResource.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

class CD3DSurface;
class CD3DTexture;
class ID3DTexture;

// The draw forms of one blend group that every group has, G being nothing, Add, Sub or Overwrite; each
// calls only forms of its own group and answers false at once when the texture is not created.
#define QUON_ITEXTURE_DRAW_GROUP(G)                                                                          \
    virtual bool Draw##G##MatrixStretchClip(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,  \
                                            const Graphics2D::RECT& clip, uint32_t color);                   \
    virtual bool Draw##G##MatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,      \
                                        uint32_t color);                                                     \
    virtual bool Draw##G##MatrixRectClip(const Matrix* matrix, float x, float y, const D3DRectF& src,        \
                                         const Graphics2D::RECT& clip, uint32_t color);                      \
    virtual bool Draw##G##MatrixClip(const Matrix* matrix, float x, float y, const Graphics2D::RECT& clip,   \
                                     uint32_t color);                                                        \
    virtual bool Draw##G##MatrixRect(const Matrix* matrix, float x, float y, const D3DRectF& src,            \
                                     uint32_t color);                                                        \
    virtual bool Draw##G##Matrix(const Matrix* matrix, float x, float y, uint32_t color);                    \
    virtual bool Draw##G##StretchClip(const D3DRectF& dst, const D3DRectF& src,                              \
                                      const Graphics2D::RECT& clip, uint32_t color);                         \
    virtual bool Draw##G##Stretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color);                 \
    virtual bool Draw##G##RectClip(float x, float y, const D3DRectF& src, const Graphics2D::RECT& clip,      \
                                   uint32_t color);                                                          \
    virtual bool Draw##G##Clip(float x, float y, const Graphics2D::RECT& clip, uint32_t color);              \
    virtual bool Draw##G##Rect(float x, float y, const D3DRectF& src, uint32_t color);                       \
    virtual bool Draw##G(float x, float y, uint32_t color);

// The two forms with a perspective centre of their own; the overwrite group has none.
#define QUON_ITEXTURE_CENTRE_FORMS(G)                                                                        \
    virtual bool Draw##G##MatrixStretchCentreClip(const Matrix* matrix, const D3DRectF& dst,                 \
                                                  const D3DRectF& src, const Graphics2D::RECT& clip,         \
                                                  uint32_t color, float centreX, float centreY);             \
    virtual bool Draw##G##MatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst,                     \
                                              const D3DRectF& src, uint32_t color, float centreX,            \
                                              float centreY);

// Tile (col, row) covers the image from the sum of the widths of the tiles left of it in its row and the
// sum of the heights of the rows above, GetTileSize wide and high. The shared routines cut every operation
// into one call per tile it touches and answer true when every such call did (also when none was made).
class ITexture : public CD3DDeviceReference, public IRestore3DResource {
public:
    using Matrix = Platform::Gpu::Matrix;

    ITexture() = default;
    ITexture(const ITexture&) = delete;
    ITexture& operator=(const ITexture&) = delete;
    ~ITexture() override = default;

    virtual void Release() = 0;
    virtual bool IsCreated() = 0;
    virtual int32_t GetFormat() = 0;
    virtual int32_t GetPool() = 0;
    virtual void GetTileCount(int* columns, int* rows) = 0;
    // Image pixels the tile covers; 0 x 0 when not created.
    virtual void GetTileSize(int* width, int* height, int col, int row) = 0;
    virtual void GetSize(int* width, int* height) = 0;
    virtual void GetTileTextureSize(int* width, int* height, int col, int row) = 0;
    virtual void GetTextureSize(int* width, int* height) = 0;
    // Null outside the grid or when not created.
    virtual CD3DTexture* GetTile(int col, int row) = 0;
    // Releases the tiles keeping what rebuilds them; Revalidate rebuilds them.
    virtual void Invalidate() = 0;
    virtual void Revalidate() = 0;
    virtual bool Clear();
    virtual bool Fill(uint32_t color);
    virtual bool FillRect(uint32_t color, Graphics2D::RECT rect);

    QUON_ITEXTURE_CENTRE_FORMS()
    QUON_ITEXTURE_DRAW_GROUP()
    QUON_ITEXTURE_CENTRE_FORMS(Add)
    QUON_ITEXTURE_DRAW_GROUP(Add)
    QUON_ITEXTURE_CENTRE_FORMS(Sub)
    QUON_ITEXTURE_DRAW_GROUP(Sub)
    QUON_ITEXTURE_DRAW_GROUP(Overwrite)

    // Copies into the image at (dstX, dstY): same-format from a Direct3D surface or texture, from another
    // picture tile by tile, or from any 2D surface converted by the software blitter.
    virtual bool CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                                 int height);
    virtual bool CopyFromTexture(CD3DTexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                                 int height);
    virtual bool CopyFromITexture(ITexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                                  int height);
    virtual bool BltFromSurface(Graphics2D::ISurface* source, int dstX, int dstY, int srcX, int srcY,
                                int width, int height);
    virtual void SetColorKey(uint32_t argb) { m_ColorKey = argb; }
    // The key at the precision of the texture's format, low bits and alpha 0; unchanged for other formats.
    virtual uint32_t GetColorKeyInFormat();
    // Takes effect at the next creation or load.
    virtual void SetAutoRestore(bool autoRestore) { m_AutoRestore = autoRestore; }
    virtual bool IsAutoRestore() { return m_AutoRestore; }

    void RegisterIfAutoRestore();

    // Rectangles of the image drawn as DrawMatrixStretch draws each, the pieces that fall in one tile drawn
    // together as one list of triangles: for effects that draw hundreds of strips a frame. The rectangles
    // must not overlap on the target, since the pieces are drawn tile by tile.
    bool DrawMatrixStretchRects(const Matrix* matrix, const D3DRectF* dst, const D3DRectF* src, int count,
                                uint32_t color);

    // Calls visit(tile, x0, y0, width, height) for every tile in row order with its image rectangle, sized
    // by GetTileSize; true when every visit answered true.
    bool ForEachTile(const std::function<bool(CD3DTexture*, int, int, int, int)>& visit);

private:
    struct DrawGroup;
    static const DrawGroup& _Group(D3DBlendGroup group);

    bool _DrawStretchTiles(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src, uint32_t color,
                           const Matrix* matrix, float centreX, float centreY);
    bool _DrawMatrixStretchCentreClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                      const D3DRectF& src, const Graphics2D::RECT& clip, uint32_t color,
                                      float centreX, float centreY);
    bool _DrawMatrixStretchClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                const D3DRectF& src, const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawMatrixRectClip(const DrawGroup& g, const Matrix* matrix, float x, float y, const D3DRectF& src,
                             const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawMatrixRect(const DrawGroup& g, const Matrix* matrix, float x, float y, const D3DRectF& src,
                         uint32_t color);
    bool _DrawStretchClip(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src,
                          const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawRectClip(const DrawGroup& g, float x, float y, const D3DRectF& src,
                       const Graphics2D::RECT& clip, uint32_t color);
    bool _DrawRect(const DrawGroup& g, float x, float y, const D3DRectF& src, uint32_t color);
    D3DRectF _WholeImage();
    // The pieces of the rectangle {left, top, right, bottom} that fall in each tile.
    bool _ForEachPiece(const Graphics2D::RECT& area,
                       const std::function<bool(CD3DTexture*, int, int, const Graphics2D::RECT&)>& visit);

    bool m_AutoRestore = true;
    uint32_t m_ColorKey = Graphics2D::kDefaultColorKey;
};

// What image textures add: blank creation and loading from image files.
class IImageTexture : public ITexture {
public:
    virtual bool Create(int width, int height, int32_t format, int32_t pool, bool renderTarget) = 0;
    virtual bool LoadImage(Graphics2D::IImageFile* image, int32_t format, int32_t pool, bool colorKey) = 0;
    virtual bool LoadFile(const std::string& path, int32_t format, int32_t pool, bool colorKey) = 0;
};

// Copies (srcX, srcY, width x height) of the image to (dstX, dstY) of a 2D surface, converting formats, or
// of one Direct3D texture; false when an argument is null or a side is not created.
bool CopyTextureToSurface(ITexture* texture, Graphics2D::ISurface* destination, int dstX, int dstY, int srcX,
                          int srcY, int width, int height);
bool CopyTextureToD3DTexture(ITexture* texture, ID3DTexture* destination, int dstX, int dstY, int srcX,
                             int srcY, int width, int height);
// The texels as stored into a surface of the texture's own format, in one copy where CopyTextureToSurface
// stages and blends them: X bits, and colours under zero alpha, come across too. False also when the formats
// differ.
bool CopyTextureTexels(ITexture* texture, CD3DSurface* destination, int dstX, int dstY, int srcX, int srcY,
                       int width, int height);
// The texel at (x, y) as A8R8G8B8; 0 when not created or outside every tile.
uint32_t GetTexturePixel(int x, int y, ITexture* texture);

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
