// Bilinear reads of an upright picture row after row: each texel row's mix across is kept per target
// column, so the output rows that fall between the same texel rows mix only down.
#pragma once

#include "platform/gpu/Kernels.h"
#include "platform/gpu/ShaderVm.h"

#include <climits>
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
    // The same at the ramp kernel's coordinates start + i * step.
    void SampleRamp(int x, float start, float step, float t, int count, std::uint32_t* argb);

private:
    // The mix across of texel row `row` at target columns x .. x + count - 1, each at its key (the
    // column in 1/256 of a texel, less half a texel), computed where not kept.
    const std::uint32_t* _Across(int row, int ahead, int x, const std::int32_t* keys, int count);
    // The upper and lower texel rows of a target row read at t, and the weight down in 1/256.
    void _RowsAt(float t, int* row0, int* row1, int* weight);
    // The texel row whose texels are asked for while `row` is mixed.
    int _Ahead(int row) const;
    // Makes sure the mixes across of texel row `row` are kept at target columns begin .. end - 1 with the
    // keys of the line.
    void _Cover(int row, int begin, int end);

    TexelSource m_Source{};
    // The upper texel row of the last row sampled, and how far it moved down from the one before.
    int m_LastRow = 0;
    int m_Step = 2;
    // By the texel row's parity: the texel row, the key and the mix of each target column.
    std::vector<std::int32_t> m_Rows[2];
    std::vector<std::int32_t> m_Keys[2];
    std::vector<std::uint32_t> m_Mixes[2];
    // Where the ramps give whole keys a whole step apart, the key of target column x is
    // m_LineBase + x * m_LineStep whatever piece it falls in; by parity, the texel row kept at the columns
    // between begin and end with those keys.
    bool m_OnLine = false;
    std::int64_t m_LineBase = 0;
    int m_LineStep = 0;
    struct Covered {
        int row = INT_MIN;
        int begin = 0;
        int end = 0;
    };
    Covered m_Covered[2];
};

} // namespace Platform::Gpu
