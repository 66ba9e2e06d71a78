// The vote's pictures: loading them, and drawing the columns, the opening and the bubbles.
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "game/app/ScreenDraw.h"
#include "game/story/VoteSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

namespace {

// Full-alpha white for draws that should keep the picture's own colours; the doors use a faded
// white instead.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kColumnWidth = 400;
// Height of the point the swinging pictures turn about. The rope's top edge is drawn at the same
// height outside the opening.
constexpr int32_t kHangerY = 79;
// Shared by the whole draw in Draw, the clipped redraw and the opaque-row sum in _DrawColumn; the
// three must agree, or rows would be skipped that the first draw did not cover.
constexpr float kColumnBackY = 94.0f;
constexpr float kDegrees = 3.141592f / 180.0f;

// Cells per figure picture. Entries 0 to 5 are the crowd; 6 and 7 are the two gauge pictures,
// whose six cells are picked directly by the heroine's gauge, so that value has to stay within 0
// to 5.
constexpr int32_t kFigureColumns[CVoteSystem::kFigurePictures] = {7, 9, 7, 7, 6, 8, 6, 6};
constexpr int32_t kExpressionColumns[CVoteSystem::kHeroines] = {10, 12, 10};
// Added to the column's left edge and the figure's own x. Column 1, group 2, figure 5 lands at 440
// + 170 + 109 = 719.
constexpr int32_t kGroupShifts[CVoteSystem::kCrowdGroups] = {0, 90, 170, 250};

// Figure pictures in drawing order with their place in a group.
struct Figure {
    int k;
    int32_t x, y;
};
// Drawn from left to right here, so picture 0 ends up on top of its group. The k values also index
// the counters, so reordering the entries changes the overlap but not the animation.
constexpr Figure kFigureOrder[CVoteSystem::kFigures] = {{5, 109, 568}, {4, 74, 568}, {3, 89, 568},
                                                        {2, 82, 568},  {1, 52, 568}, {0, 51, 558}};

// Left edges are 40, 440 and 840; the last column ends at 1240, leaving 40 units free on both
// sides of the 1280-wide screen.
int32_t ColumnX(int h) {
    return 40 + kColumnWidth * h;
}

// The clip box is in real screen pixels, while the draws are scaled by their matrix, so r is
// applied by hand here. For column 0 and r = 1.5 the box is 60, 111, 660, 1050. The right edge is
// computed from the same number as the next column's left edge and truncated alike, so
// neighbouring boxes meet without gap or overlap.
RECT ColumnBox(int h, float r) {
    const int32_t x0 = ColumnX(h);
    RECT box;
    box.left = static_cast<int32_t>(static_cast<float>(x0) * r);
    box.top = static_cast<int32_t>(74.0f * r);
    box.right = static_cast<int32_t>(static_cast<float>(x0 + kColumnWidth) * r);
    box.bottom = static_cast<int32_t>(700.0f * r);
    return box;
}

int32_t Width(G3D::ITexture& picture) {
    int w = 0, h = 0;
    picture.GetSize(&w, &h);
    return w;
}

// At (x, y), turned by the angle about the hanger above the picture's horizontal centre.
Matrix Swung(const Matrix& screen, float x, float y, int32_t width, int32_t angle) {
    if (angle == 0) {
        return MatrixAt(screen, x, y);
    }
    // The order matters: the picture is first moved to its place, then turned about a pivot given
    // in 1280-wide coordinates, and scaled to the screen last. A picture 200 wide at x = 100 turns
    // about (200, 79).
    Matrix shift, turn, turned, out;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    G3D::MatrixRotationAt(&turn, 0.0f, 0.0f, static_cast<float>(angle) * kDegrees,
                          x + static_cast<float>(width) / 2.0f, static_cast<float>(kHangerY));
    QuonGameSDK4th::Base::Math::MatrixMultiply(&turned, &shift, &turn);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &turned, &screen);
    return out;
}

// 0 up to amplitude - 1; nothing to shake by for an amplitude of 0 or less.
int32_t RandomWithin(QuonGameSDK4th::Base::Math::CRandom& random, int32_t amplitude) {
    // Without the test a negative amplitude would turn into a huge unsigned range. An amplitude of
    // 5 gives 0 to 4, so random shakes push right and down from the anchor, unlike the sideways
    // shake that jumps to both sides.
    return amplitude > 0 ? static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(amplitude))) : 0;
}

// The position is already in the matrix, hence the zero offsets.
void DrawClipped(G3D::ITexture& picture, const Matrix& m, const RECT& clip) {
    picture.DrawMatrixClip(&m, 0.0f, 0.0f, clip, kWhite);
}

void DrawCellClipped(QuonGameSDK4th::GameBase::CDivideTexture& cells, int col, const Matrix& m,
                     const RECT& clip) {
    cells.DrawMatrixClip(&m, 0.0f, 0.0f, kWhite, col, 0, clip);
}

} // namespace

void CVoteSystem::_LoadPictures() {
    const int32_t format = QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8;
    const auto load = [format](G3D::CTextureMulti& picture, const std::string& file) {
        picture.LoadFile(file, format, G3D::kPoolManaged, false);
    };
    const auto grid = [](QuonGameSDK4th::GameBase::CDivideTexture& cells, G3D::ITexture& picture, int cols) {
        // The grid keeps a pointer to a picture that is a member of the same object, which holds
        // as long as the object stays in place; the class cannot be copied.
        cells.m_pTexture = &picture;
        cells.m_Cols = cols;
        cells.m_Rows = 1;
    };
    load(m_ColumnBack, "obj\\o010_000.bmp");
    // Both values are read from the loaded picture, so they must follow its load. _DrawColumn
    // relies on them to leave out redraws.
    m_ColumnBackStays = IsOpaquePicture(m_ColumnBack) && Width(m_ColumnBack) <= kColumnWidth;
    m_ColumnBackOpaqueRows = OpaqueTopRows(m_ColumnBack);
    load(m_Hook, "obj\\o012_000.bmp");
    load(m_Coffin, "obj\\o012_001.bmp");
    load(m_Face, "obj\\o012_002.bmp");
    grid(m_FaceCells, m_Face, kHeroines);
    load(m_Rope, "obj\\o012_003.bmp");
    load(m_CoffinFront, "obj\\o012_004.bmp");
    load(m_FaceFront, "obj\\o012_005.bmp");
    grid(m_FaceFrontCells, m_FaceFront, kHeroines);
    char name[32];
    for (int k = 0; k < kFigurePictures; ++k) {
        std::snprintf(name, sizeof name, "obj\\o013_%03d.bmp", k);
        load(m_Figures[k], name);
        grid(m_FigureCells[k], m_Figures[k], kFigureColumns[k]);
    }
    for (int h = 0; h < kHeroines; ++h) {
        std::snprintf(name, sizeof name, "obj\\o014_%03d.bmp", h);
        load(m_Expressions[h], name);
        grid(m_ExpressionCells[h], m_Expressions[h], kExpressionColumns[h]);
    }
    load(m_Doors, "obj\\o008_001.bmp");
    grid(m_DoorCells, m_Doors, 6);
}

// The three backs go down whole before the first column's contents, so a back wider than its
// column cannot cover a neighbour's figures. The doors come last, over the finished columns.
void CVoteSystem::Draw(const Matrix* matrix, float r) {
    const Matrix& screen = *matrix;
    for (int h = 0; h < kHeroines; ++h) {
        DrawPictureAt(m_ColumnBack, screen, static_cast<float>(ColumnX(h)), kColumnBackY, kWhite);
    }
    for (int h = 0; h < kHeroines; ++h) {
        _DrawColumn(h, screen, r);
    }
    if (m_Phase == kOpening && m_SubState == 0) {
        const uint32_t color = WhiteWithAlpha(m_DoorFade.GetValue());
        for (int n = 0; n < 6; ++n) {
            // Six doors at x = 40, 240 and so on up to 1040, one cell of the picture for each.
            const Matrix at = MatrixAt(screen, static_cast<float>(40 + 200 * n), 96.0f);
            m_DoorCells.DrawMatrix(&at, 0.0f, 0.0f, color, n, 0);
        }
    }
}

// Layers from back to front: column back, crowd, hanging group, gauge. They are clipped to the
// column's own box, which keeps one column from disturbing the back of the next; the skipped
// redraw below depends on that.
void CVoteSystem::_DrawColumn(int h, const Matrix& screen, float r) {
    if (!m_ColumnBackStays) {
        // The back's opaque top rows drawn whole are still there, as nothing drawn since reaches its box: the
        // screen rows they cover (less one for the rounding of the edge) would take the same pixels again.
        RECT box = ColumnBox(h, r);
        if (m_ColumnBackOpaqueRows > 0) {
            // With r = 1 and 100 opaque rows the end is 94 + 100 = 194, so the redraw starts at
            // row 193 instead of 74.
            const float opaqueEnd = (kColumnBackY + static_cast<float>(m_ColumnBackOpaqueRows)) * r;
            box.top = std::max(box.top, static_cast<int32_t>(std::floor(opaqueEnd)) - 1);
        }
        // Nothing is left to redraw when the opaque rows reach past the box: 607 rows at r = 1 end
        // at 701, which puts the top at 700, equal to the bottom.
        if (box.top < box.bottom) {
            DrawClipped(m_ColumnBack, MatrixAt(screen, static_cast<float>(ColumnX(h)), kColumnBackY), box);
        }
    }
    _DrawCrowd(h, screen, r);
    if (m_Phase == kOpening) {
        _DrawOpeningGroup(h, screen, r);
    } else {
        _DrawGroup(h, screen, r);
    }
    _DrawGauge(h, screen, r);
}

void CVoteSystem::_DrawCrowd(int h, const Matrix& screen, float r) {
    const RECT box = ColumnBox(h, r);
    const int32_t x0 = ColumnX(h);
    for (int g = 0; g < kCrowdGroups; ++g) {
        for (const Figure& figure : kFigureOrder) {
            // Counters are stored by group and then by picture number, so group 2, picture 5 reads
            // entry 17. The column is not part of the index: the three crowds move in step.
            const int32_t cell = CrowdCell(figure.k, m_Crowd[g * kFigures + figure.k]);
            const Matrix at = MatrixAt(screen, static_cast<float>(x0 + kGroupShifts[g] + figure.x),
                                       static_cast<float>(figure.y));
            DrawCellClipped(m_FigureCells[figure.k], cell, at, box);
        }
    }
}

// Adds the coffin effect's shake, the closing shake and the landing bounce to a copy of the face
// anchor. The move and the closing drop are left to the caller. Random shakes draw new numbers on
// each call, so two calls in one frame can give different points.
CVoteSystem::Point CVoteSystem::_FacePoint(int h) {
    Heroine& heroine = m_Heroines[h];
    Point p = heroine.faceAnchor;
    if (heroine.shaking) {
        if (heroine.shakeMode == kShakeX) {
            // The flicker flag picks the side: an amplitude of 4 puts the face 4 right or 4 left
            // of its anchor.
            p.x += heroine.shakeFlicker ? heroine.shakeAmplitude : -heroine.shakeAmplitude;
        } else {
            p.x += RandomWithin(m_Random, heroine.shakeAmplitude);
            p.y += RandomWithin(m_Random, heroine.shakeAmplitude);
        }
    }
    p.x += heroine.closingShake.x;
    p.y += heroine.closingShake.y;
    if (heroine.moveState == kLanding) {
        p.y += heroine.landingFlicker ? heroine.landingAmplitude : -heroine.landingAmplitude;
    }
    return p;
}

void CVoteSystem::_DrawGroup(int h, const Matrix& screen, float r) {
    Heroine& heroine = m_Heroines[h];
    const RECT box = ColumnBox(h, r);
    const int32_t x0 = ColumnX(h);
    // Outside kMoving the counter is ignored and the anchors alone give the height.
    const int32_t moveY = heroine.moveState == kMoving ? heroine.move.GetValue() : 0;
    // The closing drop lowers the face, the expression and the gauge of an elected heroine; the
    // coffin, rope and hook stay.
    const int32_t dropY = heroine.elected ? m_ClosingDrop.GetValue() : 0;
    const int32_t angle = heroine.effect == kSwing ? heroine.swing.GetValue() : 0;
    // Taken once and used for both face layers, so a random shake cannot pull them apart.
    const Point face = _FacePoint(h);
    const float faceX = static_cast<float>(face.x);
    const float faceY = static_cast<float>(face.y + moveY + dropY);
    const float coffinX = static_cast<float>(heroine.coffinAnchor.x);
    const float coffinY = static_cast<float>(heroine.coffinAnchor.y + moveY);
    int cellWidth = 0, cellHeight = 0;

    // Despite its name this layer is drawn before m_Coffin, 5 units right and down, and so lies
    // behind it. The face pair below is built the same way.
    DrawClipped(m_CoffinFront, Swung(screen, coffinX + 5.0f, coffinY + 5.0f, Width(m_CoffinFront), angle),
                box);
    DrawClipped(m_Rope, MatrixAt(screen, static_cast<float>(x0 + 61), 79.0f), box);
    // The pivot needs the width of one cell; the width of the whole three-cell picture would move
    // it off the face's centre.
    m_FaceFrontCells.GetCellSize(&cellWidth, &cellHeight);
    DrawCellClipped(m_FaceFrontCells, h, Swung(screen, faceX + 5.0f, faceY + 5.0f, cellWidth, angle), box);
    DrawClipped(m_Coffin, Swung(screen, coffinX, coffinY, Width(m_Coffin), angle), box);
    DrawClipped(m_Hook, MatrixAt(screen, static_cast<float>(x0 + 56), 74.0f), box);
    m_FaceCells.GetCellSize(&cellWidth, &cellHeight);
    DrawCellClipped(m_FaceCells, h, Swung(screen, faceX, faceY, cellWidth, angle), box);
    // Once the phase is kDone the face remains but its expression is no longer drawn.
    if (m_Phase > kClosing) {
        return;
    }
    // The expression has a shake of its own, separate from the one in _FacePoint. It follows the
    // move and the closing drop, but is not turned by the swing.
    int32_t dx = 0, dy = 0;
    if (heroine.faceShaking) {
        if (heroine.faceShakeMode == kShakeX) {
            dx = heroine.faceFlicker ? heroine.faceShakeAmplitude : -heroine.faceShakeAmplitude;
        } else {
            dx = RandomWithin(m_Random, heroine.faceShakeAmplitude);
            dy = RandomWithin(m_Random, heroine.faceShakeAmplitude);
        }
    }
    const Matrix at = MatrixAt(screen, static_cast<float>(heroine.thirdAnchor.x + dx),
                               static_cast<float>(heroine.thirdAnchor.y + dy + moveY + dropY));
    DrawCellClipped(m_ExpressionCells[h], heroine.faceCell, at, box);
}

void CVoteSystem::_DrawOpeningGroup(int h, const Matrix& screen, float r) {
    const Heroine& heroine = m_Heroines[h];
    const RECT box = ColumnBox(h, r);
    const int32_t x0 = ColumnX(h);
    // Subtracted from the heights, so a value of 300 holds the whole group, rope and hook
    // included, 300 units above its place, and 0 puts it at rest. Swing, shakes and moves play no
    // part here.
    const float lift = static_cast<float>(m_StageDrop.GetValue());
    const float coffinX = static_cast<float>(heroine.coffinAnchor.x);
    const float coffinY = static_cast<float>(heroine.coffinAnchor.y) - lift;
    const float faceX = static_cast<float>(heroine.faceAnchor.x);
    const float faceY = static_cast<float>(heroine.faceAnchor.y) - lift;
    DrawClipped(m_CoffinFront, MatrixAt(screen, coffinX + 5.0f, coffinY), box);
    DrawClipped(m_Rope, MatrixAt(screen, static_cast<float>(x0 + 61), 79.0f - lift), box);
    DrawCellClipped(m_FaceFrontCells, h, MatrixAt(screen, faceX, faceY), box);
    DrawClipped(m_Coffin, MatrixAt(screen, coffinX, coffinY), box);
    DrawClipped(m_Hook, MatrixAt(screen, static_cast<float>(x0 + 56), 74.0f - lift), box);
    DrawCellClipped(m_FaceCells, h, MatrixAt(screen, faceX, faceY), box);
}

void CVoteSystem::_DrawGauge(int h, const Matrix& screen, float r) {
    const Heroine& heroine = m_Heroines[h];
    const RECT box = ColumnBox(h, r);
    const int32_t x0 = ColumnX(h);
    const int32_t dropY = heroine.elected ? m_ClosingDrop.GetValue() : 0;
    // An elected heroine with a drop of 30 and a closing shake of -4 has her gauge at 474 + 30 - 4
    // = 500.
    const float y = static_cast<float>(474 + dropY + heroine.closingShake.y);
    DrawCellClipped(m_FigureCells[7], heroine.gauge,
                    MatrixAt(screen, static_cast<float>(x0 + 58 + heroine.closingShake.x), y), box);
    // Starts 120 units left of the column, so the clip box cuts off that part of the cell.
    DrawCellClipped(m_FigureCells[6], heroine.gauge,
                    MatrixAt(screen, static_cast<float>(x0 - 120 + heroine.closingShake.x), y), box);
}

// Positions and shakes are set for the bubbles first, then they are drawn in list order, later
// ones on top. Empty bubbles are passed over in both loops.
void CVoteSystem::DrawMessages(const Matrix* matrix, float r) {
    for (Message& message : m_Messages) {
        CSVTexture& bubble = *message.bubble;
        if (bubble.IsEmpty()) {
            continue;
        }
        Heroine& heroine = m_Heroines[message.heroine];
        const int32_t moveY = heroine.moveState == kMoving ? heroine.move.GetValue() : 0;
        // Uses the plain anchor plus the move, so a bubble rides along with a moving group but
        // ignores the face's shakes and landing bounce.
        bubble.SetPos(heroine.faceAnchor.x, heroine.faceAnchor.y + moveY);
        // The request names the bubbles by id; it holds them shaking until it names another.
        if (m_MessageShake.set && bubble.m_Tag == m_MessageShake.id) {
            bubble.m_Shake = 1;
            bubble.m_ShakeRange = m_MessageShake.amplitude;
            bubble.m_ShakeFrames = m_MessageShake.duration;
        }
    }
    for (Message& message : m_Messages) {
        if (!message.bubble->IsEmpty()) {
            message.bubble->Draw(matrix, r);
        }
    }
}
