// The triangle breaks: the cell walk over the picture's tiles, each triangle's random turn and flight, and
// the members' end rules and colours.
#include "engine/base/graphics3d/transition/Trans3DTriangleBreak.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Trans3DZoom.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/Random.h"
#include "platform/gpu/Constants.h"

#include <cmath>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;
using Gpu::Matrix;

namespace {

constexpr int32_t kFullProgress = 1024;
constexpr int kCell = kTransTriangleBreakCell;
constexpr float kHalfCell = kCell / 2;

Matrix Translation(float x, float y) {
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1);
}

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out;
    Math::MatrixMultiply(&out, &a, &b);
    return out;
}

// The picture's share of the flight: members 1 and 2 count only the width.
float Reach(TransBreakFlight flight, int width, int height) {
    if (flight == TransBreakFlight::Radial) {
        const int half = width / 2;
        return std::sqrt(static_cast<float>(2 * half * half));
    }
    return std::sqrt(static_cast<float>(width * width + height * height));
}

// Where the centre of a cell flies to at p, for members 1 and 2: straight out from the picture's centre,
// by what the cell's distance from the centre leaves of the reach.
void RadialFlight(int centreX, int centreY, int width, int height, float reach, int32_t p, float* x,
                  float* y) {
    const int dx = centreX - width / 2;
    const int dy = centreY - height / 2;
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float theta = dx + 1 == 0 ? 0.0f : std::atan2(static_cast<float>(dy), static_cast<float>(dx + 1));
    const float length = (reach - distance) * static_cast<float>(p) / static_cast<float>(kFullProgress);
    *x = static_cast<float>(centreX) + std::cos(theta) * length;
    *y = static_cast<float>(centreY) + std::sin(theta) * length;
}

// One triangle of a cell: its corners in the cell and their texture coordinates.
struct BreakTriangle {
    float corners[3][2];
    float u[3];
    float v[3];
};

void DrawPiece(CD3DTexture* tile, const BreakTriangle& triangle, const Matrix& matrix, uint32_t color) {
    ScreenTexturedVertex vertices[3];
    for (int i = 0; i < 3; ++i) {
        Gpu::Vector3 corner{triangle.corners[i][0], triangle.corners[i][1], 0.0f};
        Gpu::Vec3TransformCoord(&corner, &corner, &matrix);
        vertices[i].x = corner.x;
        vertices[i].y = corner.y;
        vertices[i].z = 0.0f;
        vertices[i].rhw = 1.0f;
        vertices[i].color = color;
        vertices[i].u = triangle.u[i];
        vertices[i].v = triangle.v[i];
    }
    tile->DrawVertices(vertices, sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                       static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 1);
}

} // namespace

void DrawTriangleBreak(CD3DDevice* device, ITexture* picture, int32_t p, const TransBreakStyle& style) {
    Math::CRandom random;
    random.SetSeed(kTransTriangleBreakSeed);
    int width = 0, height = 0;
    picture->GetSize(&width, &height);
    const float reach = Reach(style.flight, width, height);
    const Matrix toCentre = Translation(-kHalfCell, -kHalfCell);

    device->SetRenderState(Gpu::Cull::None);
    // (ex, ey): the cell's offset inside its tile; a cell moves to the next tile once the offset reaches the
    // tile's image size (the row's first tile for the height).
    int tileRow = 0, ey = 0;
    for (int y = 0; y < height; y += kCell) {
        int rowHeight = 0, unused = 0;
        picture->GetTileSize(&unused, &rowHeight, 0, tileRow);
        int tileColumn = 0, ex = 0;
        for (int x = 0; x < width; x += kCell) {
            CD3DTexture* tile = picture->GetTile(tileColumn, tileRow);
            int tileWidth = 0, tileHeight = 0, textureWidth = 0, textureHeight = 0;
            picture->GetTileSize(&tileWidth, &tileHeight, tileColumn, tileRow);
            picture->GetTileTextureSize(&textureWidth, &textureHeight, tileColumn, tileRow);
            const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
            const float uL = static_cast<float>(ex) / tw, uR = static_cast<float>(ex + kCell) / tw;
            const float vT = static_cast<float>(ey) / th, vB = static_cast<float>(ey + kCell) / th;
            const BreakTriangle triangles[2] = {
                {{{0, 0}, {kCell, 0}, {0, kCell}}, {uL, uR, uL}, {vT, vT, vB}},
                {{{kCell, 0}, {0, kCell}, {kCell, kCell}}, {uR, uL, uR}, {vT, vB, vB}},
            };
            const int centreX = x + kCell / 2, centreY = y + kCell / 2;
            for (const BreakTriangle& triangle : triangles) {
                const uint32_t r1 = random.GenRand(), r2 = random.GenRand(), r3 = random.GenRand();
                const int32_t kz = static_cast<int32_t>(r1 & 2047) * p / kFullProgress;
                const int32_t kx = static_cast<int32_t>(r2 & 511) * p / kFullProgress;
                const int32_t ky = static_cast<int32_t>(r3 & 511) * p / kFullProgress;
                float px = 0.0f, py = 0.0f;
                if (style.flight == TransBreakFlight::Radial) {
                    RadialFlight(centreX, centreY, width, height, reach, p, &px, &py);
                } else {
                    const int32_t direction = static_cast<int32_t>(random.GenRand() & 511);
                    const float length = reach * TransSin((p >> 3) & 511);
                    px = static_cast<float>(centreX) + TransCos(direction) * length;
                    py = static_cast<float>(centreY) + TransSin(direction) * length;
                }
                const Matrix matrix =
                    Product(Product(Product(Product(toCentre, TransRotationX(kx)), TransRotationZ(kz)),
                                    TransRotationY(ky)),
                            Translation(px, py));
                if (tile != nullptr) {
                    DrawPiece(tile, triangle, matrix, style.color);
                }
            }
            ex += kCell;
            if (ex >= tileWidth) {
                ++tileColumn;
                ex = 0;
            }
        }
        ey += kCell;
        if (ey >= rowHeight) {
            ++tileRow;
            ey = 0;
        }
    }
    device->SetRenderState(Gpu::Cull::Ccw);
}

bool CTrans3DTriangleBreakGoesBase::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes)) {
        return false;
    }
    if (!DrawTransGoesEnd(goes, progress)) {
        DrawTriangleBreak(device, goes, progress, _Style(progress));
    }
    return true;
}

bool CTrans3DTriangleBreakComesBase::DrawComes(CD3DDevice* device, ITexture* comes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(comes)) {
        return false;
    }
    if (!DrawTransComesEnd(comes, progress)) {
        DrawTriangleBreak(device, comes, kFullProgress - progress, _Style(progress));
    }
    return true;
}

TransBreakStyle CTrans3DTriangleBreak1::_Style(int32_t) {
    return {TransBreakFlight::Radial, kTransPlainColor};
}

TransBreakStyle CTrans3DTriangleBreakFade1::_Style(int32_t progress) {
    return {TransBreakFlight::Radial, TransInverseAlphaColor(progress)};
}

TransBreakStyle CTrans3DTriangleBreak2::_Style(int32_t) {
    return {TransBreakFlight::Radial, kTransPlainColor};
}

TransBreakStyle CTrans3DTriangleBreakFade2::_Style(int32_t progress) {
    return {TransBreakFlight::Radial, TransAlphaColor(progress)};
}

TransBreakStyle CTrans3DTriangleBreak3::_Style(int32_t) {
    return {TransBreakFlight::Scatter, kTransPlainColor};
}

TransBreakStyle CTrans3DTriangleBreakFade3::_Style(int32_t progress) {
    return {TransBreakFlight::Scatter, TransInverseAlphaColor(progress)};
}

TransBreakStyle CTrans3DTriangleBreak4::_Style(int32_t) {
    return {TransBreakFlight::Scatter, kTransPlainColor};
}

TransBreakStyle CTrans3DTriangleBreakFade4::_Style(int32_t progress) {
    return {TransBreakFlight::Scatter, TransAlphaColor(progress)};
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
