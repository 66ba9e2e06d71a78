/*
 * Loads the bitmaps for one level of a tree, works out where each one goes, and draws them piece
 * by piece under the caller's matrix. Load has to come first: it fills the textures, the cell
 * grids that point at them and the position tables. The draw methods then pair a texture with its
 * stored position and do no range checks, so r, k and n must be valid indexes.
 */
#include "game/story/TreeLevelPictures.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "game/story/TreeButtons.h"
#include "game/story/TreeDraw.h"

using QuonGameSDK4th::Base::Auxiliary::FormatString;

namespace {

// Wide, so a level a damaged save brings names a picture no folder holds instead of overflowing.
long long PictureNumber(int level, int r) {
    // Each level owns three consecutive numbers: level 2, r 1 gives 3 * 2 + 1 = 7, so heroine 0's
    // node picture is m003_007.bmp.
    return 3LL * level + r;
}

} // namespace

TreeLevelPictures::TreeLevelPictures() {
    for (int r = 0; r < kTreeRankCount; ++r) {
        facePos[r].fill(kTreeOffScreen);
        markPos[r].fill(kTreeOffScreen);
    }
}

void TreeLevelPictures::Load(const TreeLevelShape& shape, int h, int level, StemLayout stemLayout) {
    for (int r = 0; r < kTreeRankCount; ++r) {
        LoadTreePicture(nodes[r], FormatString("obj\\m%03d_%03lld.bmp", h + 3, PictureNumber(level, r)));
        LoadTreePicture(locked[r], FormatString("obj\\m008_%03d.bmp", 20 + r));
        LoadTreePicture(faces[r], FormatString("obj\\m%03d_%03lld.bmp", h + 6, PictureNumber(level, r)));
        faceGrids[r].m_pTexture = &faces[r];
        faceGrids[r].m_Cols = kTreeNodeSlots;
        faceGrids[r].m_Rows = 1;
    }
    LoadTreePicture(obtained, "obj\\m009_000.bmp");
    LoadTreePicture(stem, "obj\\m010_000.bmp");
    // A fork leads into the next rank, so its picture follows that rank's node count; rank 0 has
    // no fork above it.
    LoadTreePicture(branches[0], TreeBranchFile(shape.num[1]));
    LoadTreePicture(branches[1], TreeBranchFile(shape.num[2]));
    for (int n = 0; n < kTreeRouteCount; ++n) {
        LoadTreePicture(routes[n], shape.routeFile[n]);
        routePos[n] = TreeRoutePos(n, shape.routeColumn[n]);
    }
    LoadTreePicture(mark, "obj\\m012_000.bmp");
    LoadTreePicture(dayStamp, "obj\\m012_001.bmp");
    dayStampGrid.m_pTexture = &dayStamp;
    dayStampGrid.m_Cols = kTreeLevelCount;
    dayStampGrid.m_Rows = 1;

    for (int r = 0; r < kTreeRankCount; ++r) {
        const int32_t num = shape.num[r];
        // Cleared before placing because Load can run again: going from four nodes to two must
        // send slots 2 and 3 back off screen.
        facePos[r].fill(kTreeOffScreen);
        markPos[r].fill(kTreeOffScreen);
        for (int k = 0; k < TreeSlotCount(num); ++k) {
            facePos[r][k] = TreeNodePos(k, r, num, 0);
            markPos[r][k] = TreeMarkPos(k, r, num);
        }
    }
    // The stem hangs below the answer's node, so it needs the answer's index besides the rank and
    // its node count.
    stemPos[0] = stemLayout(shape.ans[0], 0, shape.num[0]);
    stemPos[1] = stemLayout(shape.ans[1], 1, shape.num[1]);
    branchPos[0] = TreeBranchPos(shape.num[1], 0);
    branchPos[1] = TreeBranchPos(shape.num[2], 1);
}

void TreeLevelPictures::DrawStem(const Platform::Gpu::Matrix& screen, float s, int r, uint32_t color) {
    DrawTreePicture(stem, screen, s, stemPos[r], color);
    DrawTreePicture(branches[r], screen, s, branchPos[r], color);
}

void TreeLevelPictures::DrawRoute(const Platform::Gpu::Matrix& screen, float s, int n, uint32_t color) {
    DrawTreePicture(routes[n], screen, s, routePos[n], color);
}

void TreeLevelPictures::DrawFace(const Platform::Gpu::Matrix& screen, float s, int r, int k, uint32_t color) {
    DrawTreeCell(faceGrids[r], screen, s, facePos[r][k], color, k);
}

void TreeLevelPictures::DrawMark(const Platform::Gpu::Matrix& screen, float s, int r, int k, uint32_t color) {
    DrawTreePicture(mark, screen, s, markPos[r][k], color);
}
