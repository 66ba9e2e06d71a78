// The shatter's pieces over the cells of the picture's tiles.
#include "game/story/TriangleBreak.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/transition/Trans3DTriangleBreak.h"
#include "engine/base/graphics3d/transition/Trans3DZoom.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/Random.h"
#include "game/app/App.h"
#include "platform/gpu/Constants.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
namespace Gpu = Platform::Gpu;
using Gpu::Matrix;

namespace {

constexpr int kCell = 64;
constexpr float kHalfCell = kCell / 2;
// From progress 1020 to here the alpha is already 0. The cut also keeps 1024 out of the alpha
// formula, where 255 - 256 = -1 would wrap to an opaque 255.
constexpr int32_t kLastDrawn = 1022;

Matrix Translation(float x, float y) {
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1);
}

// The turn about Y the shatter uses: its sine above the diagonal, unlike the transitions' turn.
Matrix RotationY(int32_t steps) {
    const float s = G3D::TransSin(steps), c = G3D::TransCos(steps);
    return Matrix(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}

// Vectors are rows, with the translation in the last row, so a is applied first and b after it.
Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out;
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

} // namespace

void CTriangleBreak::Draw(G3D::CTextureMulti* picture, const Matrix& matrix, uint32_t color) {
    if (picture == nullptr || !picture->IsCreated()) {
        m_Finished = 1;
        return;
    }
    const int32_t p = m_Counter.GetValue();
    // The caller's colour counts here alone; the pieces further down are white with an alpha of
    // their own.
    if (p < 1) {
        picture->DrawMatrix(&matrix, 0.0f, 0.0f, color);
        return;
    }
    if (p > kLastDrawn) {
        return;
    }
    int width = 0;
    int height = 0;
    picture->GetSize(&width, &height);
    // Seeded afresh every frame, so each triangle keeps its axes and speeds for the whole shatter.
    QuonGameSDK4th::Base::Math::CRandom random;
    random.SetSeed(kSeed);
    const float reach = G3D::TransBreakRadialReach(width);
    // The alpha falls by one every four steps: progress 512 gives 255 - 128 = 127.
    const uint32_t vertexColor = static_cast<uint32_t>(255 - p / 4) << 24 | 0xFFFFFFu;
    const Matrix toCentre = Translation(-kHalfCell, -kHalfCell);
    G3D::CD3DDevice* device = GetOwner() != nullptr ? GetOwner()->GetDrawFrame().GetDevice() : nullptr;
    // The triangles turn their backs to the viewer while they tumble, and culling would make them
    // vanish for part of each turn.
    if (device != nullptr) {
        device->SetRenderState(Gpu::Cull::None);
    }
    G3D::CTransBreakCellWalk walk(picture);
    G3D::TransBreakCell cell;
    while (walk.Next(&cell)) {
        float x = 0.0f;
        float y = 0.0f;
        G3D::TransBreakRadialFlight(cell.left + kCell / 2, cell.top + kCell / 2, width, height, reach, p, &x,
                                    &y);
        const Matrix flight = Translation(x, y);
        for (int half = 0; half < 2; ++half) {
            // Exactly three draws for each triangle, in separate statements to fix their order. An
            // extra draw, or one skipped for some cell, would shift the numbers of every later
            // triangle.
            const uint32_t r1 = random.GenRand();
            const uint32_t r2 = random.GenRand();
            const uint32_t r3 = random.GenRand();
            // The mask picks the final angle and the progress scales it: 1000 steps at progress
            // 512 give 500. The largest product, 2047 * 1022, stays well inside 32 bits.
            const int32_t aZ = static_cast<int32_t>(r1 & 2047) * p / kFullProgress;
            const int32_t aX = static_cast<int32_t>(r2 & 511) * p / kFullProgress;
            const int32_t aY = static_cast<int32_t>(r3 & 511) * p / kFullProgress;
            // The centre goes to the origin before the turns, so a piece spins about its cell's
            // middle and not its corner; the flight, shared by both halves, comes after them.
            const Matrix turn = Product(
                Product(Product(toCentre, G3D::TransRotationX(aX)), G3D::TransRotationZ(aZ)), RotationY(aY));
            G3D::DrawTransBreakTriangle(cell, half, Product(Product(turn, flight), matrix), vertexColor);
        }
    }
    if (device != nullptr) {
        // The early returns all lie above the switch to no culling, so it cannot stay off after
        // Draw.
        device->SetRenderState(Gpu::Cull::Ccw);
    }
}
