// Where the parts of a relationship tree sit: the node buttons, faces, marks, stems and forks of a rank, in
// the 1280-wide layout (the caller scales by window width / 1280).
#pragma once

#include <cstdint>
#include <string>

struct TreePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TreePoint&) const = default;
};

// Rank node counts 2 to 4 are laid out; any other count puts the part here.
inline constexpr TreePoint kTreeOffScreen{-9999, -9999};
// Where an obtained node's button of the rank-up tree is put away.
inline constexpr TreePoint kTreeAway{9999, 9999};

// A layout point in window pixels at the window's scale s, truncated.
inline TreePoint TreeWindowPoint(TreePoint at, float s) {
    return {static_cast<int32_t>(static_cast<float>(at.x) * s),
            static_cast<int32_t>(static_cast<float>(at.y) * s)};
}

// Node k of rank r: away for an obtained node (value 1 or more), else on the rank's row.
TreePoint TreeNodePos(int k, int r, int num, int32_t value);
// As TreeNodePos, but an obtained node stays on the diagram, shifted to the right.
TreePoint DiagramNodePos(int k, int r, int num, int32_t value);
// The stem below answer a of rank r.
TreePoint TreeStemPos(int a, int r, int num);
TreePoint DiagramStemPos(int a, int r, int num);
// The mark of node k; the rows are 136 apart, not 135.
TreePoint TreeMarkPos(int k, int r, int num);
// The fork to a rank of num nodes below rank r.
TreePoint TreeBranchPos(int num, int r);
// The fork picture for a rank of num nodes; empty for counts that have none.
std::string TreeBranchFile(int num);
