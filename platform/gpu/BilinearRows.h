// Bilinear reads of an upright picture row after row: each texel row's mix across is kept per target
// column, so the output rows that fall between the same texel rows mix only down.
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/ShaderVm.h"

#include <cstdint>
#include <vector>

namespace Platform::Gpu {

class CBilinearRows {
public:
    // False when the processor lacks the instructions; the reads then stay with the row kernels.
    static bool IsAvailable();

    // Forgets what was kept; the texture is clamped across (at least two texels wide), clamped or repeated
    // down, and is read by target columns 0 .. targetWidth - 1.
    void Begin(const TexelSource& source, int targetWidth);
    bool IsBegun() const { return !m_Rows[0].empty(); }
    // Back to not begun, for a draw of another picture.
    void Forget();

    // The pixels of target columns x .. x + count - 1 (count up to kMaxSpan) of one row read at texel
    // coordinates s[i], t: the same values as the row kernels' bilinear read.
    void Sample(int x, const float* s, float t, int count, std::uint32_t* argb);

private:
    // The mix across of texel row `row` at target columns x .. x + count - 1, each at its key (the
    // column in 1/256 of a texel, less half a texel), computed where not kept.
    const std::uint32_t* _Across(int row, int ahead, int x, const std::int32_t* keys, int count);

    TexelSource m_Source{};
    // The upper texel row of the last row sampled, and how far it moved down from the one before.
    int m_LastRow = 0;
    int m_Step = 2;
    // By the texel row's parity: the texel row, the key and the mix of each target column.
    std::vector<std::int32_t> m_Rows[2];
    std::vector<std::int32_t> m_Keys[2];
    std::vector<std::uint32_t> m_Mixes[2];
};

} // namespace Platform::Gpu
