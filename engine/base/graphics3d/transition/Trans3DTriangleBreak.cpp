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
        return TransBreakRadialReach(width);
    }
    return std::sqrt(static_cast<float>(width * width + height * height));
}

} // namespace

CTransBreakCellWalk::CTransBreakCellWalk(ITexture* picture) : m_pPicture(picture) {
    picture->GetSize(&m_Width, &m_Height);
}

void CTransBreakCellWalk::_StartRow() {
    int unused = 0;
    m_RowHeight = 0;
    m_pPicture->GetTileSize(&unused, &m_RowHeight, 0, m_TileRow);
}

bool CTransBreakCellWalk::Next(TransBreakCell* cell) {
    if (m_Top >= m_Height || m_Width <= 0) {
        return false;
    }
    if (m_Left == 0) {
        _StartRow();
    }
    int tileWidth = 0, tileHeight = 0, textureWidth = 0, textureHeight = 0;
    m_pPicture->GetTileSize(&tileWidth, &tileHeight, m_TileColumn, m_TileRow);
    m_pPicture->GetTileTextureSize(&textureWidth, &textureHeight, m_TileColumn, m_TileRow);
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    cell->left = m_Left;
    cell->top = m_Top;
    cell->tile = m_pPicture->GetTile(m_TileColumn, m_TileRow);
    cell->uL = static_cast<float>(m_OffsetX) / tw;
    cell->uR = static_cast<float>(m_OffsetX + kCell) / tw;
    cell->vT = static_cast<float>(m_OffsetY) / th;
    cell->vB = static_cast<float>(m_OffsetY + kCell) / th;

    m_Left += kCell;
    m_OffsetX += kCell;
    if (m_OffsetX >= tileWidth) {
        ++m_TileColumn;
        m_OffsetX = 0;
    }
    if (m_Left >= m_Width) {
        m_Top += kCell;
        m_OffsetY += kCell;
        if (m_OffsetY >= m_RowHeight) {
            ++m_TileRow;
            m_OffsetY = 0;
        }
        m_Left = 0;
        m_OffsetX = 0;
        m_TileColumn = 0;
    }
    return true;
}

void DrawTransBreakTriangle(const TransBreakCell& cell, int half, const Matrix& matrix, uint32_t color) {
    if (cell.tile == nullptr) {
        return;
    }
    const float corners[2][3][2] = {{{0, 0}, {kCell, 0}, {0, kCell}},
                                    {{kCell, 0}, {0, kCell}, {kCell, kCell}}};
    const float u[2][3] = {{cell.uL, cell.uR, cell.uL}, {cell.uR, cell.uL, cell.uR}};
    const float v[2][3] = {{cell.vT, cell.vT, cell.vB}, {cell.vT, cell.vB, cell.vB}};
    ScreenTexturedVertex vertices[3];
    for (int i = 0; i < 3; ++i) {
        Gpu::Vector3 corner{corners[half][i][0], corners[half][i][1], 0.0f};
        Gpu::Vec3TransformCoord(&corner, &corner, &matrix);
        vertices[i].x = corner.x;
        vertices[i].y = corner.y;
        vertices[i].z = 0.0f;
        vertices[i].rhw = 1.0f;
        vertices[i].color = color;
        vertices[i].u = u[half][i];
        vertices[i].v = v[half][i];
    }
    cell.tile->DrawVertices(vertices, sizeof(ScreenTexturedVertex), kScreenTexturedFvf,
                            static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 1);
}

float TransBreakRadialReach(int width) {
    const int half = width / 2;
    return std::sqrt(static_cast<float>(2 * half * half));
}

void TransBreakRadialFlight(int centreX, int centreY, int width, int height, float reach, int32_t p, float* x,
                            float* y) {
    const int dx = centreX - width / 2;
    const int dy = centreY - height / 2;
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float theta = dx + 1 == 0 ? 0.0f : std::atan2(static_cast<float>(dy), static_cast<float>(dx + 1));
    const float length = (reach - distance) * static_cast<float>(p) / static_cast<float>(kFullProgress);
    *x = static_cast<float>(centreX) + std::cos(theta) * length;
    *y = static_cast<float>(centreY) + std::sin(theta) * length;
}

void DrawTriangleBreak(CD3DDevice* device, ITexture* picture, int32_t p, const TransBreakStyle& style) {
    Math::CRandom random;
    random.SetSeed(kTransTriangleBreakSeed);
    int width = 0, height = 0;
    picture->GetSize(&width, &height);
    const float reach = Reach(style.flight, width, height);
    const Matrix toCentre = Translation(-kHalfCell, -kHalfCell);

    device->SetRenderState(Gpu::Cull::None);
    CTransBreakCellWalk walk(picture);
    TransBreakCell cell;
    while (walk.Next(&cell)) {
        const int centreX = cell.left + kCell / 2, centreY = cell.top + kCell / 2;
        for (int half = 0; half < 2; ++half) {
            const uint32_t r1 = random.GenRand(), r2 = random.GenRand(), r3 = random.GenRand();
            const int32_t kz = static_cast<int32_t>(r1 & 2047) * p / kFullProgress;
            const int32_t kx = static_cast<int32_t>(r2 & 511) * p / kFullProgress;
            const int32_t ky = static_cast<int32_t>(r3 & 511) * p / kFullProgress;
            float px = 0.0f, py = 0.0f;
            if (style.flight == TransBreakFlight::Radial) {
                TransBreakRadialFlight(centreX, centreY, width, height, reach, p, &px, &py);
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
            DrawTransBreakTriangle(cell, half, matrix, style.color);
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
