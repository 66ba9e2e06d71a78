/*
 * Computes where each part of a rank sits, as a column origin chosen by the rank's node count plus
 * fixed steps per node and per rank. The public functions differ mainly in the origins and first
 * row they hand to Column, which answers kTreeOffScreen for counts other than 2 to 4.
 */
#include "game/story/TreeLayout.h"

namespace {

constexpr int32_t kNodeSpacing = 274;
constexpr int32_t kRankSpacing = 135;
constexpr int32_t kMarkRankSpacing = 136;

// Column origin by node count 2, 3, 4; false for other counts.
bool Origin(int num, int32_t two, int32_t three, int32_t four, int32_t* x) {
    switch (num) {
    case 2:
        *x = two;
        return true;
    case 3:
        *x = three;
        return true;
    case 4:
        *x = four;
        return true;
    default:
        return false;
    }
}

TreePoint Column(int index, int r, int num, int32_t two, int32_t three, int32_t four, int32_t rowStart,
                 int32_t rowSpacing) {
    int32_t x = 0;
    if (!Origin(num, two, three, four, &x)) {
        return kTreeOffScreen;
    }
    return {kNodeSpacing * index + x, rowSpacing * r + rowStart};
}

} // namespace

TreePoint TreeNodePos(int k, int r, int num, int32_t value) {
    // Tested before the count, so an obtained node goes to kTreeAway whatever num is. Otherwise
    // node 1 of rank 2 among three sits at 274 + 234 = 508, 270 + 126 = 396.
    if (value >= 1) {
        return kTreeAway;
    }
    return Column(k, r, num, 371, 234, 97, 126, kRankSpacing);
}

TreePoint DiagramNodePos(int k, int r, int num, int32_t value) {
    if (value >= 1) {
        return Column(k, r, num, 589, 452, 315, 149, kRankSpacing);
    }
    return TreeNodePos(k, r, num, value);
}

TreePoint TreeStemPos(int a, int r, int num) {
    return Column(a, r, num, 501, 364, 217, 203, kRankSpacing);
}

TreePoint DiagramStemPos(int a, int r, int num) {
    // Differs from TreeStemPos only for four nodes, with origin 227 instead of 217.
    return Column(a, r, num, 501, 364, 227, 203, kRankSpacing);
}

TreePoint TreeMarkPos(int k, int r, int num) {
    return Column(k, r, num, 428, 291, 154, 113, kMarkRankSpacing);
}

TreePoint TreeBranchPos(int num, int r) {
    // Index 0, since one fork serves the whole rank and num alone picks its x.
    return Column(0, r, num, 495, 353, 213, 239, kRankSpacing);
}

std::string TreeBranchFile(int num) {
    switch (num) {
    case 2:
        return "obj\\m010_001.bmp";
    case 3:
        return "obj\\m010_002.bmp";
    case 4:
        return "obj\\m010_003.bmp";
    default:
        return {};
    }
}
