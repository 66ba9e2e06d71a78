// The shared routines of pictures: the tile walk, fills, draws in four blend groups, and copies.
#include "engine/base/graphics3d/Texture.h"

#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DViewportClip.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

using Graphics2D::RECT;
using Thread::CCriticalLock;

namespace {

// The part of src that falls in the tile at (x0, y0), width x height, in the tile's texels, and the part of
// dst it is drawn to; false when src misses the tile.
bool TilePiece(const D3DRectF& dst, const D3DRectF& src, int x0, int y0, int width, int height,
               D3DRectF* piece, D3DRectF* pieceSource) {
    // All four edges are first found in image coordinates, as the overlap of src with the tile.
    // Only the result in pieceSource is shifted to the tile's own origin.
    const float fx0 = static_cast<float>(x0);
    const float fy0 = static_cast<float>(y0);
    const float l = std::max(fx0, src.left);
    const float t = std::max(fy0, src.top);
    const float r = std::min(fx0 + static_cast<float>(width), src.right);
    const float b = std::min(fy0 + static_cast<float>(height), src.bottom);
    // Rectangles that merely touch count as a miss, and so does a NaN edge, because the comparison
    // is negated as a whole. Passing this test also means that src has a positive width and
    // height, so the divisions below cannot be by zero.
    if (!(r > l && b > t)) {
        return false;
    }
    // Screen units per source texel. For src 0 to 300, dst 100 to 700 and a tile at 256 with width
    // 256, kx is 2 and the overlap is 256 to 300. The piece runs from 612 to 700 and its source
    // from 0 to 44.
    const float kx = (dst.right - dst.left) / (src.right - src.left);
    const float ky = (dst.bottom - dst.top) / (src.bottom - src.top);
    piece->left = dst.left + (l - src.left) * kx;
    piece->top = dst.top + (t - src.top) * ky;
    // The far edges are built from the near ones with the same scale, so a dst with right less
    // than left gives a negative kx and a piece mirrored in the same way.
    piece->right = piece->left + (r - l) * kx;
    piece->bottom = piece->top + (b - t) * ky;
    *pieceSource = {l - fx0, t - fy0, r - fx0, b - fy0};
    return true;
}

// The intersection, or false when empty.
bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Right and bottom are exclusive, so rectangles sharing just an edge are empty. out is written
    // in either case and is meaningful only when the answer is true.
    return out->right > out->left && out->bottom > out->top;
}

} // namespace

// One blend group as a table of member pointers, so that each shared body below is written once.
// The first two entries draw on a single tile; the others are the picture's own forms, which the
// shared bodies call to pass a draw on to the next simpler form.
struct ITexture::DrawGroup {
    bool (CD3DTexture::*tileStretch)(const D3DRectF&, const D3DRectF&, uint32_t);
    bool (CD3DTexture::*tileMatrixStretchCentre)(const Matrix*, const D3DRectF&, const D3DRectF&, uint32_t,
                                                 float, float);
    bool (ITexture::*rect)(float, float, const D3DRectF&, uint32_t);
    bool (ITexture::*rectClip)(float, float, const D3DRectF&, const RECT&, uint32_t);
    bool (ITexture::*stretch)(const D3DRectF&, const D3DRectF&, uint32_t);
    bool (ITexture::*matrixRect)(const Matrix*, float, float, const D3DRectF&, uint32_t);
    bool (ITexture::*matrixRectClip)(const Matrix*, float, float, const D3DRectF&, const RECT&, uint32_t);
    bool (ITexture::*matrixStretch)(const Matrix*, const D3DRectF&, const D3DRectF&, uint32_t);
    // Null for the overwrite group, which has no centre forms.
    bool (ITexture::*matrixStretchCentre)(const Matrix*, const D3DRectF&, const D3DRectF&, uint32_t, float,
                                          float);
};

// The enumerator's value is the row index, so the rows must stay in the order of D3DBlendGroup's
// values. The entries within a row are positional too and must follow the order of DrawGroup's
// members, since neighbours of the same signature could be swapped without a compile error.
const ITexture::DrawGroup& ITexture::_Group(D3DBlendGroup group) {
    static const DrawGroup kGroups[] = {
        {&CD3DTexture::DrawStretch, &CD3DTexture::DrawMatrixStretchCentre, &ITexture::DrawRect,
         &ITexture::DrawRectClip, &ITexture::DrawStretch, &ITexture::DrawMatrixRect,
         &ITexture::DrawMatrixRectClip, &ITexture::DrawMatrixStretch, &ITexture::DrawMatrixStretchCentre},
        {&CD3DTexture::DrawAddStretch, &CD3DTexture::DrawAddMatrixStretchCentre, &ITexture::DrawAddRect,
         &ITexture::DrawAddRectClip, &ITexture::DrawAddStretch, &ITexture::DrawAddMatrixRect,
         &ITexture::DrawAddMatrixRectClip, &ITexture::DrawAddMatrixStretch,
         &ITexture::DrawAddMatrixStretchCentre},
        {&CD3DTexture::DrawSubStretch, &CD3DTexture::DrawSubMatrixStretchCentre, &ITexture::DrawSubRect,
         &ITexture::DrawSubRectClip, &ITexture::DrawSubStretch, &ITexture::DrawSubMatrixRect,
         &ITexture::DrawSubMatrixRectClip, &ITexture::DrawSubMatrixStretch,
         &ITexture::DrawSubMatrixStretchCentre},
        {&CD3DTexture::DrawOverwriteStretch, &CD3DTexture::DrawOverwriteMatrixStretchCentre,
         &ITexture::DrawOverwriteRect, &ITexture::DrawOverwriteRectClip, &ITexture::DrawOverwriteStretch,
         &ITexture::DrawOverwriteMatrixRect, &ITexture::DrawOverwriteMatrixRectClip,
         &ITexture::DrawOverwriteMatrixStretch, nullptr},
    };
    return kGroups[static_cast<int>(group)];
}

// May be called again for a picture already registered, because the registry ignores a pair it
// already holds. The entry belongs to the window of the calling thread.
void ITexture::RegisterIfAutoRestore() {
    if (IsAutoRestore()) {
        RegisterRestore3DResource(this);
    }
}

// Reduces the key to the bits that a low-precision format can hold, so that it can match texels
// stored in that format. With channel masks F8, FC and F8 a key of 0x00FF83FF becomes 0x00F880F8.
uint32_t ITexture::GetColorKeyInFormat() {
    const int32_t format = GetFormat();
    switch (format) {
    case Graphics2D::FORMAT_R5G6B5:
    case Graphics2D::FORMAT_X1R5G5B5:
    case Graphics2D::FORMAT_A1R5G5B5:
    case Graphics2D::FORMAT_A4R4G4B4:
    case Graphics2D::FORMAT_X4R4G4B4:
    case Graphics2D::FORMAT_R3G3B2:
    case Graphics2D::FORMAT_A8R3G3B2: {
        const Graphics2D::PixelColor precision = Graphics2D::GetChannelPrecision(format);
        // The mask covers the lower 24 bits, so the top byte of the key is cleared here, while the
        // default case returns the key with its top byte intact.
        return m_ColorKey & ((precision.r << 16) | (precision.g << 8) | precision.b);
    }
    default:
        return m_ColorKey;
    }
}

// Goes row by row and from left to right, adding up tile sizes to find each tile's origin in the
// picture. Tiles of width 256, 256 and 88 are visited with x0 at 0, 256 and 512. With no tiles the
// answer is true.
bool ITexture::ForEachTile(const std::function<bool(CD3DTexture*, int, int, int, int)>& visit) {
    int columns = 0, rows = 0;
    GetTileCount(&columns, &rows);
    bool result = true;
    int y0 = 0;
    for (int row = 0; row < rows; ++row) {
        int x0 = 0;
        int rowHeight = 0;
        for (int col = 0; col < columns; ++col) {
            int width = 0, height = 0;
            GetTileSize(&width, &height, col, row);
            // The first tile of a row sets how far the next row moves down, so the tiles of one
            // row are taken to have the same height.
            if (col == 0) {
                rowHeight = height;
            }
            // visit stands on the left of && so that it still runs after an earlier tile has
            // failed. One bad tile makes the answer false but does not leave the remaining tiles
            // undrawn.
            result = visit(GetTile(col, row), x0, y0, width, height) && result;
            x0 += width;
        }
        y0 += rowHeight;
    }
    return result;
}

// Narrows the walk to area. The visitor gets the piece in picture coordinates together with the
// tile's origin, and subtracts the origin itself where it needs texels of the tile.
bool ITexture::_ForEachPiece(const RECT& area,
                             const std::function<bool(CD3DTexture*, int, int, const RECT&)>& visit) {
    return ForEachTile([&](CD3DTexture* tile, int x0, int y0, int width, int height) {
        RECT piece;
        // A tile outside the area counts as a success without a visit, so an area that misses the
        // whole picture answers true.
        return !Intersect(area, {x0, y0, x0 + width, y0 + height}, &piece) || visit(tile, x0, y0, piece);
    });
}

// Serves as the default source rectangle of the draws without one, and its right and bottom double
// as the picture's width and height because the origin is 0.
D3DRectF ITexture::_WholeImage() {
    int width = 0, height = 0;
    GetSize(&width, &height);
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

// A fill with colour 0, which sets the alpha bits to zero along with the colour channels.
bool ITexture::Clear() {
    return FillRect(
        0, {0, 0, static_cast<int32_t>(_WholeImage().right), static_cast<int32_t>(_WholeImage().bottom)});
}

bool ITexture::Fill(uint32_t color) {
    const D3DRectF whole = _WholeImage();
    return FillRect(color, {0, 0, static_cast<int32_t>(whole.right), static_cast<int32_t>(whole.bottom)});
}

// Parts of rect outside the picture are dropped by the intersection. With tiles 256 wide, a fill
// from 200 to 300 becomes 200 to 256 in the first tile and 0 to 44 in the second.
bool ITexture::FillRect(uint32_t color, RECT rect) {
    return IsCreated() && _ForEachPiece(rect, [&](CD3DTexture* tile, int x0, int y0, const RECT& piece) {
               return tile->FillRect(color,
                                     {piece.left - x0, piece.top - y0, piece.right - x0, piece.bottom - y0});
           });
}

// The stretch forms of the four groups end here, with or without a matrix, and the clip, rect and
// whole-picture forms reach it through them. A null matrix selects the plain stretch, and the
// centre is then not used.
bool ITexture::_DrawStretchTiles(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src, uint32_t color,
                                 const Matrix* matrix, float centreX, float centreY) {
    if (!IsCreated()) {
        return false;
    }
    // The visitor holds one reference, small enough for the walk to take without a heap allocation: effects
    // draw hundreds of strips a frame through here.
    const struct {
        const DrawGroup& g;
        const D3DRectF& dst;
        const D3DRectF& src;
        uint32_t color;
        const Matrix* matrix;
        float centreX;
        float centreY;
    } draw{g, dst, src, color, matrix, centreX, centreY};
    // Capturing draw by reference, with the references inside it, holds because ForEachTile makes
    // its visits before it returns. The visitor must not be kept beyond this call.
    return ForEachTile([&draw](CD3DTexture* tile, int x0, int y0, int width, int height) {
        D3DRectF piece, pieceSource;
        // A tile that src does not reach has nothing to draw, which counts as a success.
        if (!TilePiece(draw.dst, draw.src, x0, y0, width, height, &piece, &pieceSource)) {
            return true;
        }
        if (draw.matrix == nullptr) {
            return (tile->*draw.g.tileStretch)(piece, pieceSource, draw.color);
        }
        // The centre goes to each tile as it is, not shifted by the tile's origin, so that the
        // pieces share one centre and the picture is not transformed tile by tile.
        return (tile->*draw.g.tileMatrixStretchCentre)(draw.matrix, piece, pieceSource, draw.color,
                                                       draw.centreX, draw.centreY);
    });
}

// Draws count quads, with dst[i] paired with src[i], in one call per tile instead of one per quad.
// The quads are therefore drawn grouped by tile: those of the first tile come before those of the
// second, whatever their order in the arrays. The centre is the middle of the whole picture, as in
// DrawMatrixStretch.
bool ITexture::DrawMatrixStretchRects(const Matrix* matrix, const D3DRectF* dst, const D3DRectF* src,
                                      int count, uint32_t color) {
    if (!IsCreated()) {
        return false;
    }
    const float centreX = _WholeImage().right * 0.5f;
    const float centreY = _WholeImage().bottom * 0.5f;
    // Each quad's strip of four corners as the two triangles of a list, in the strip's order.
    thread_local std::vector<ScreenTexturedVertex> list;
    return ForEachTile([&](CD3DTexture* tile, int x0, int y0, int width, int height) {
        // clear() keeps the capacity, so once the list has grown to its usual size, later tiles
        // and later calls on the same thread need no new allocation.
        list.clear();
        for (int i = 0; i < count; ++i) {
            D3DRectF piece, pieceSource;
            ScreenTexturedVertex quad[4];
            if (!TilePiece(dst[i], src[i], x0, y0, width, height, &piece, &pieceSource)) {
                continue;
            }
            if (!tile->GetMatrixStretchQuad(matrix, piece, pieceSource, color, centreX, centreY, quad)) {
                // Leaving here drops the quads already gathered for this tile, since they are
                // drawn only after the loop. ForEachTile still visits the other tiles, and the
                // call as a whole answers false.
                return false;
            }
            list.insert(list.end(), {quad[0], quad[1], quad[2], quad[1], quad[2], quad[3]});
        }
        // A tile that no quad touches makes no draw call and counts as a success. Otherwise three
        // vertices make one triangle: 10 quads give 60 vertices and 20 triangles.
        return list.empty() ||
               tile->DrawVertices(list.data(), sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                                  static_cast<uint32_t>(Platform::Gpu::PrimitiveType::TriangleList),
                                  static_cast<uint32_t>(list.size() / 3));
    });
}

// Calls the group's centre entry without a null test, so it must not be given the overwrite group.
// The centre macro, the one place that uses it, is not expanded for that group.
bool ITexture::_DrawMatrixStretchCentreClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                            const D3DRectF& src, const RECT& clip, uint32_t color,
                                            float centreX, float centreY) {
    // Tested before the clip object is made, so a picture that was not created does not get as far
    // as the device.
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run(
        [&] { return (this->*g.matrixStretchCentre)(matrix, dst, src, color, centreX, centreY); });
}

// The form for a caller without a centre: the group's matrixStretch supplies the middle of the
// whole picture, not the middle of src or of the clip rectangle.
bool ITexture::_DrawMatrixStretchClip(const DrawGroup& g, const Matrix* matrix, const D3DRectF& dst,
                                      const D3DRectF& src, const RECT& clip, uint32_t color) {
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.matrixStretch)(matrix, dst, src, color); });
}

// The clip is dealt with here once. The draw then goes on through the unclipped forms, from
// matrixRect to matrixStretch to the tile walk, and these need not know of it.
bool ITexture::_DrawMatrixRectClip(const DrawGroup& g, const Matrix* matrix, float x, float y,
                                   const D3DRectF& src, const RECT& clip, uint32_t color) {
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.matrixRect)(matrix, x, y, src, color); });
}

// Gives dst the size of src, so the scale in TilePiece comes out as 1. With x at 10 and src from
// 32 to 96, dst runs from 10 to 74. The matrix is applied on top of this unscaled rectangle.
bool ITexture::_DrawMatrixRect(const DrawGroup& g, const Matrix* matrix, float x, float y,
                               const D3DRectF& src, uint32_t color) {
    const D3DRectF dst{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    return IsCreated() && (this->*g.matrixStretch)(matrix, dst, src, color);
}

// The plain counterpart of _DrawMatrixStretchClip. dst and src go on uncut, so clipping does not
// change the scale or the texels picked; the clip rectangle goes to the viewport object alone.
bool ITexture::_DrawStretchClip(const DrawGroup& g, const D3DRectF& dst, const D3DRectF& src,
                                const RECT& clip, uint32_t color) {
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.stretch)(dst, src, color); });
}

// As in the other clip forms, Run receives the draw as a callable and its answer is returned, so a
// failed draw is reported to the caller.
bool ITexture::_DrawRectClip(const DrawGroup& g, float x, float y, const D3DRectF& src, const RECT& clip,
                             uint32_t color) {
    if (!IsCreated()) {
        return false;
    }
    CD3DViewportClip viewport(GetDevice(), clip);
    return viewport.Run([&] { return (this->*g.rect)(x, y, src, color); });
}

// Unscaled like _DrawMatrixRect, but it goes on to the group's stretch, which walks the tiles with
// a null matrix.
bool ITexture::_DrawRect(const DrawGroup& g, float x, float y, const D3DRectF& src, uint32_t color) {
    const D3DRectF dst{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    return IsCreated() && (this->*g.stretch)(dst, src, color);
}

// The forms every group has, handed to the shared bodies with the group's table.
#define QUON_ITEXTURE_DRAW_GROUP_BODIES(G, GROUP)                                                            \
    bool ITexture::Draw##G##MatrixStretchClip(const Matrix* matrix, const D3DRectF& dst,                     \
                                              const D3DRectF& src, const RECT& clip, uint32_t color) {       \
        return _DrawMatrixStretchClip(_Group(GROUP), matrix, dst, src, clip, color);                         \
    }                                                                                                        \
    bool ITexture::Draw##G##MatrixStretch(const Matrix* matrix, const D3DRectF& dst, const D3DRectF& src,    \
                                          uint32_t color) {                                                  \
        return _DrawStretchTiles(_Group(GROUP), dst, src, color, matrix, _WholeImage().right * 0.5f,         \
                                 _WholeImage().bottom * 0.5f);                                               \
    }                                                                                                        \
    bool ITexture::Draw##G##MatrixRectClip(const Matrix* matrix, float x, float y, const D3DRectF& src,      \
                                           const RECT& clip, uint32_t color) {                               \
        return _DrawMatrixRectClip(_Group(GROUP), matrix, x, y, src, clip, color);                           \
    }                                                                                                        \
    bool ITexture::Draw##G##MatrixClip(const Matrix* matrix, float x, float y, const RECT& clip,             \
                                       uint32_t color) {                                                     \
        return IsCreated() &&                                                                                \
               (this->*_Group(GROUP).matrixRectClip)(matrix, x, y, _WholeImage(), clip, color);              \
    }                                                                                                        \
    bool ITexture::Draw##G##MatrixRect(const Matrix* matrix, float x, float y, const D3DRectF& src,          \
                                       uint32_t color) {                                                     \
        return _DrawMatrixRect(_Group(GROUP), matrix, x, y, src, color);                                     \
    }                                                                                                        \
    bool ITexture::Draw##G##Matrix(const Matrix* matrix, float x, float y, uint32_t color) {                 \
        return IsCreated() && (this->*_Group(GROUP).matrixRect)(matrix, x, y, _WholeImage(), color);         \
    }                                                                                                        \
    bool ITexture::Draw##G##StretchClip(const D3DRectF& dst, const D3DRectF& src, const RECT& clip,          \
                                        uint32_t color) {                                                    \
        return _DrawStretchClip(_Group(GROUP), dst, src, clip, color);                                       \
    }                                                                                                        \
    bool ITexture::Draw##G##Stretch(const D3DRectF& dst, const D3DRectF& src, uint32_t color) {              \
        return _DrawStretchTiles(_Group(GROUP), dst, src, color, nullptr, 0.0f, 0.0f);                       \
    }                                                                                                        \
    bool ITexture::Draw##G##RectClip(float x, float y, const D3DRectF& src, const RECT& clip,                \
                                     uint32_t color) {                                                       \
        return _DrawRectClip(_Group(GROUP), x, y, src, clip, color);                                         \
    }                                                                                                        \
    bool ITexture::Draw##G##Clip(float x, float y, const RECT& clip, uint32_t color) {                       \
        return IsCreated() && (this->*_Group(GROUP).rectClip)(x, y, _WholeImage(), clip, color);             \
    }                                                                                                        \
    bool ITexture::Draw##G##Rect(float x, float y, const D3DRectF& src, uint32_t color) {                    \
        return _DrawRect(_Group(GROUP), x, y, src, color);                                                   \
    }                                                                                                        \
    bool ITexture::Draw##G(float x, float y, uint32_t color) {                                               \
        return IsCreated() && (this->*_Group(GROUP).rect)(x, y, _WholeImage(), color);                       \
    }

// Kept apart from the macro above so that the overwrite group can leave it out; its row in _Group
// has null for matrixStretchCentre.
#define QUON_ITEXTURE_CENTRE_BODIES(G, GROUP)                                                                \
    bool ITexture::Draw##G##MatrixStretchCentreClip(const Matrix* matrix, const D3DRectF& dst,               \
                                                    const D3DRectF& src, const RECT& clip, uint32_t color,   \
                                                    float centreX, float centreY) {                          \
        return _DrawMatrixStretchCentreClip(_Group(GROUP), matrix, dst, src, clip, color, centreX, centreY); \
    }                                                                                                        \
    bool ITexture::Draw##G##MatrixStretchCentre(const Matrix* matrix, const D3DRectF& dst,                   \
                                                const D3DRectF& src, uint32_t color, float centreX,          \
                                                float centreY) {                                             \
        return _DrawStretchTiles(_Group(GROUP), dst, src, color, matrix, centreX, centreY);                  \
    }

// The empty first argument pastes to nothing, so the normal group gets the names without an infix,
// such as DrawMatrixStretch, where Add gives DrawAddMatrixStretch. The second argument must name
// the row that matches the infix.
QUON_ITEXTURE_CENTRE_BODIES(, D3DBlendGroup::Normal)
QUON_ITEXTURE_DRAW_GROUP_BODIES(, D3DBlendGroup::Normal)
QUON_ITEXTURE_CENTRE_BODIES(Add, D3DBlendGroup::Add)
QUON_ITEXTURE_DRAW_GROUP_BODIES(Add, D3DBlendGroup::Add)
QUON_ITEXTURE_CENTRE_BODIES(Sub, D3DBlendGroup::Sub)
QUON_ITEXTURE_DRAW_GROUP_BODIES(Sub, D3DBlendGroup::Sub)
QUON_ITEXTURE_DRAW_GROUP_BODIES(Overwrite, D3DBlendGroup::Overwrite)

#undef QUON_ITEXTURE_DRAW_GROUP_BODIES
#undef QUON_ITEXTURE_CENTRE_BODIES

bool ITexture::CopyFromSurface(CD3DSurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                               int height) {
    // The destination rectangle is what gets split over the tiles, and each piece then finds its
    // source by its distance from dstX and dstY. Parts that fall outside this picture are dropped,
    // while the source rectangle is not checked against the source's size here.
    return IsCreated() && source != nullptr &&
           _ForEachPiece({dstX, dstY, dstX + width, dstY + height}, [&](CD3DTexture* tile, int x0, int y0,
                                                                        const RECT& p) {
               // With dstX 200, srcX 10, width 100 and a tile at 256, the piece is 256 to 300. It
               // is written at 0 in the tile and read from 10 + 256 - 200 = 66, for 44 texels.
               return tile->CopyFromSurface(source, p.left - x0, p.top - y0, srcX + p.left - dstX,
                                            srcY + p.top - dstY, p.right - p.left, p.bottom - p.top);
           });
}

bool ITexture::BltFromSurface(Graphics2D::ISurface* source, int dstX, int dstY, int srcX, int srcY, int width,
                              int height) {
    // Splits the rectangle exactly as CopyFromSurface does, but accepts a source of the general
    // ISurface type and hands the pieces to the tile's BltFromSurface.
    return IsCreated() && source != nullptr &&
           _ForEachPiece({dstX, dstY, dstX + width, dstY + height}, [&](CD3DTexture* tile, int x0, int y0,
                                                                        const RECT& p) {
               return tile->BltFromSurface(source, p.left - x0, p.top - y0, srcX + p.left - dstX,
                                           srcY + p.top - dstY, p.right - p.left, p.bottom - p.top);
           });
}

bool ITexture::CopyFromTexture(CD3DTexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                               int height) {
    // AcquireSurface stands last in the condition, so the earlier refusals leave nothing to give
    // back. Once it has succeeded, ReleaseSurface must follow.
    if (!IsCreated() || source == nullptr || !source->AcquireSurface()) {
        return false;
    }
    // The result is kept in a variable so that the surface is released whether the copy succeeded
    // or not; an early return between these lines would leave it acquired.
    const bool copied = CopyFromSurface(source->GetSurfaceObject(), dstX, dstY, srcX, srcY, width, height);
    source->ReleaseSurface();
    return copied;
}

bool ITexture::CopyFromITexture(ITexture* source, int dstX, int dstY, int srcX, int srcY, int width,
                                int height) {
    // Both pictures are cut into tiles, and the two grids need not agree. The outer walk cuts the
    // rectangle by the source's tiles, and the inner one cuts each of those pieces by this
    // picture's tiles.
    if (!IsCreated() || source == nullptr || !source->IsCreated()) {
        return false;
    }
    // The constant shift from source to destination coordinates; adding it moves a piece into this
    // picture, and subtracting it leads back to the source.
    const int dx = dstX - srcX;
    const int dy = dstY - srcY;
    return source->_ForEachPiece(
        {srcX, srcY, srcX + width, srcY + height},
        [&](CD3DTexture* sourceTile, int sx0, int sy0, const RECT& s) {
            const RECT moved{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy};
            // With dx 100 and tiles 256 wide on both sides, the source piece 0 to 256 moves to 100
            // to 356. It is cut into 100 to 256 and 256 to 356, and the second part reads from 256
            // - 100 - 0 = 156 in the source tile.
            return _ForEachPiece(moved, [&](CD3DTexture* tile, int x0, int y0, const RECT& p) {
                return tile->CopyFromTexture(sourceTile, p.left - x0, p.top - y0, p.left - dx - sx0,
                                             p.top - dy - sy0, p.right - p.left, p.bottom - p.top);
            });
        });
}

namespace {

// Walks (srcX, srcY, width x height) over the tiles' whole textures (padding included) and hands each piece
// on with its destination point and its place in the tile.
bool ForEachSourcePiece(ITexture* texture, int dstX, int dstY, int srcX, int srcY, int width, int height,
                        const std::function<bool(CD3DTexture*, int, int, int, int, int, int)>& copy) {
    // The last two arguments, the tile's size in the picture, are left unnamed because the
    // texture's full size is used instead. For a tile at 512 that is 88 wide in a texture of 128,
    // texels up to 640 can be reached, not just up to 600.
    return texture->ForEachTile([&](CD3DTexture* tile, int x0, int y0, int, int) {
        const Graphics2D::SIZE size = tile->GetTextureSize();
        RECT p;
        if (!Intersect({srcX, srcY, srcX + width, srcY + height}, {x0, y0, x0 + size.cx, y0 + size.cy}, &p)) {
            // A tile outside the source rectangle is a success without a copy, so a rectangle that
            // misses the textures altogether answers true with nothing copied.
            return true;
        }
        // The destination moves by as much as the piece lies inside the source rectangle: with
        // srcX 200, dstX 0 and a piece starting at 256, it is written at 56.
        return copy(tile, dstX + p.left - srcX, dstY + p.top - srcY, p.left - x0, p.top - y0,
                    p.right - p.left, p.bottom - p.top);
    });
}

} // namespace

// The objects are checked here once, so the walk can use the tiles directly. The destination is
// not tiled, so the pieces go to it in its own coordinates.
bool CopyTextureToSurface(ITexture* texture, Graphics2D::ISurface* destination, int dstX, int dstY, int srcX,
                          int srcY, int width, int height) {
    if (texture == nullptr || destination == nullptr || !texture->IsCreated() || !destination->IsCreated()) {
        return false;
    }
    return ForEachSourcePiece(texture, dstX, dstY, srcX, srcY, width, height,
                              [&](CD3DTexture* tile, int x, int y, int tx, int ty, int w, int h) {
                                  return CopyD3DTextureToSurface(tile, destination, x, y, tx, ty, w, h);
                              });
}

bool CopyTextureTexels(ITexture* texture, CD3DSurface* destination, int dstX, int dstY, int srcX, int srcY,
                       int width, int height) {
    // Unlike its two neighbours, this copy demands equal formats on both sides, and a mismatch is
    // refused before a tile is touched.
    if (texture == nullptr || destination == nullptr || !texture->IsCreated() || !destination->IsCreated() ||
        texture->GetFormat() != destination->GetFormat()) {
        return false;
    }
    return ForEachSourcePiece(texture, dstX, dstY, srcX, srcY, width, height,
                              [&](CD3DTexture* tile, int x, int y, int tx, int ty, int w, int h) {
                                  // Held for this one piece and released before the walk moves to
                                  // the next tile, so the copy as a whole is not one locked step.
                                  CCriticalLock lock(tile->GetSection());
                                  return CopyTextureSurfaceRect(destination, tile, x, y, tx, ty, w, h);
                              });
}

// The same walk with a texture as the destination, which takes each piece through its own
// CopyFromTexture. The formats are not compared here.
bool CopyTextureToD3DTexture(ITexture* texture, ID3DTexture* destination, int dstX, int dstY, int srcX,
                             int srcY, int width, int height) {
    if (texture == nullptr || destination == nullptr || !texture->IsCreated() || !destination->IsCreated()) {
        return false;
    }
    return ForEachSourcePiece(texture, dstX, dstY, srcX, srcY, width, height,
                              [&](CD3DTexture* tile, int x, int y, int tx, int ty, int w, int h) {
                                  return destination->CopyFromTexture(tile, x, y, tx, ty, w, h);
                              });
}

// Answers 0 for a missing picture and for a point outside it, which a caller cannot tell from a
// texel whose value is 0.
uint32_t GetTexturePixel(int x, int y, ITexture* texture) {
    if (texture == nullptr || !texture->IsCreated()) {
        return 0;
    }
    uint32_t pixel = 0;
    texture->ForEachTile([&](CD3DTexture* tile, int x0, int y0, int width, int height) {
        // The tile's size in the picture is used and not the texture's, so padding cannot be read
        // through here. The far edges are exclusive, so a point on the border of two tiles belongs
        // to the right or lower one.
        if (x >= x0 && y >= y0 && x < x0 + width && y < y0 + height) {
            pixel = tile->GetPixel(x - x0, y - y0);
        }
        // The walk has no early end, so it goes on through the remaining tiles after the hit. The
        // answer of ForEachTile is not used.
        return true;
    });
    return pixel;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
