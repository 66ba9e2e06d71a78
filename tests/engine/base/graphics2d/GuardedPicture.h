// A picture of random bytes in one of the ten formats, with guard bytes around every row and guard rows
// above and below, so a test can prove that a routine wrote nothing outside the pixels it should.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "tests/engine/base/graphics2d/PixelReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace CorvelTest {

using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

class GuardedPicture {
public:
    static constexpr int kGuardBytes = 5;
    static constexpr int kGuardRows = 2;

    GuardedPicture(const FormatSpec& format, int width, int height, bool plane, std::mt19937& random)
        : m_Format(&format), m_Width(width), m_Height(height),
          m_Pitch(kGuardBytes + width * format.bytes + kGuardBytes),
          m_Bytes(static_cast<size_t>(m_Pitch) * (height + 2 * kGuardRows)),
          m_PlanePitch(plane ? kGuardBytes + width + kGuardBytes : 0),
          m_Plane(static_cast<size_t>(m_PlanePitch) * (height + 2 * kGuardRows)) {
        for (uint8_t& byte : m_Bytes) {
            byte = static_cast<uint8_t>(random());
        }
        for (uint8_t& byte : m_Plane) {
            byte = static_cast<uint8_t>(random());
        }
    }

    const FormatSpec& Format() const { return *m_Format; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int32_t Pitch() const { return m_Pitch; }
    int32_t PlanePitch() const { return m_PlanePitch; }
    bool HasPlane() const { return m_PlanePitch != 0; }

    uint8_t* Bits() { return m_Bytes.data() + kGuardRows * m_Pitch + kGuardBytes; }
    uint8_t* Plane() {
        return HasPlane() ? m_Plane.data() + kGuardRows * m_PlanePitch + kGuardBytes : nullptr;
    }
    uint8_t* PixelAt(int x, int y) { return Bits() + y * m_Pitch + x * m_Format->bytes; }
    uint32_t Raw(int x, int y) { return LoadRaw(PixelAt(x, y), m_Format->bytes); }
    void SetRaw(int x, int y, uint32_t value) { StoreRaw(PixelAt(x, y), m_Format->bytes, value); }
    uint8_t& PlaneAt(int x, int y) { return Plane()[y * m_PlanePitch + x]; }

    // Every byte, guards included, equals the other picture's; the first difference is reported.
    void ExpectSameBytes(const GuardedPicture& expected, const std::string& what) const {
        ExpectSame(m_Bytes, expected.m_Bytes, m_Pitch, what + " pixels");
        ExpectSame(m_Plane, expected.m_Plane, m_PlanePitch, what + " plane");
    }

private:
    static void ExpectSame(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                           int pitch, const std::string& what) {
        for (size_t i = 0; i < actual.size(); ++i) {
            if (actual[i] != expected[i]) {
                const int row = static_cast<int>(i) / pitch - kGuardRows;
                const int column = static_cast<int>(i) % pitch - kGuardBytes;
                ADD_FAILURE() << what << ": byte " << column << " of row " << row << " is " << int(actual[i])
                              << ", expected " << int(expected[i]);
                return;
            }
        }
    }

    const FormatSpec* m_Format;
    int m_Width;
    int m_Height;
    int32_t m_Pitch;
    std::vector<uint8_t> m_Bytes;
    int32_t m_PlanePitch;
    std::vector<uint8_t> m_Plane;
};

// Where a blit of srcRect landing at (x, y) writes: inside the destination and the clip rectangle, and only
// where the matching source pixel lies inside srcRect and the source.
struct Placement {
    RECT srcRect;
    int x;
    int y;
    RECT clipRect;

    // The source pixel for destination (dx, dy), or false when that destination pixel is not written.
    bool SourceOf(int dx, int dy, int dstWidth, int dstHeight, int srcWidth, int srcHeight, int* sx,
                  int* sy) const {
        if (dx < 0 || dy < 0 || dx >= dstWidth || dy >= dstHeight || dx < clipRect.left ||
            dx >= clipRect.right || dy < clipRect.top || dy >= clipRect.bottom) {
            return false;
        }
        *sx = dx - x + srcRect.left;
        *sy = dy - y + srcRect.top;
        return *sx >= 0 && *sy >= 0 && *sx < srcWidth && *sy < srcHeight && *sx >= srcRect.left &&
               *sx < srcRect.right && *sy >= srcRect.top && *sy < srcRect.bottom;
    }

    // The destination rectangle written and the source pixel under its top-left corner; false when nothing is
    // written.
    bool Clipped(int dstWidth, int dstHeight, int srcWidth, int srcHeight, RECT* dst, int* srcLeft,
                 int* srcTop) const {
        *dst = {dstWidth, dstHeight, 0, 0};
        for (int y = 0; y < dstHeight; ++y) {
            for (int x = 0; x < dstWidth; ++x) {
                int sx = 0;
                int sy = 0;
                if (SourceOf(x, y, dstWidth, dstHeight, srcWidth, srcHeight, &sx, &sy)) {
                    dst->left = std::min(dst->left, x);
                    dst->top = std::min(dst->top, y);
                    dst->right = std::max(dst->right, x + 1);
                    dst->bottom = std::max(dst->bottom, y + 1);
                }
            }
        }
        *srcLeft = dst->left - x + srcRect.left;
        *srcTop = dst->top - y + srcRect.top;
        return dst->right > dst->left;
    }
};

// Placements of an 11 x 7 source on a 13 x 9 destination: inside, cut by every edge of the destination, the
// source and the clip rectangle, and wholly away.
inline std::vector<Placement> MakePlacements() {
    const RECT whole = {0, 0, 13, 9};
    return {
        {{1, 1, 8, 6}, 2, 2, whole},           {{0, 0, 11, 7}, -3, -2, whole},
        {{0, 0, 11, 7}, 6, 5, whole},          {{-2, -1, 13, 9}, 4, 3, whole},
        {{0, 0, 11, 7}, 0, 0, {3, 2, 9, 7}},   {{2, 3, 3, 4}, 12, 8, whole},
        {{0, 0, 11, 7}, 20, 0, whole},         {{0, 0, 11, 7}, 0, 0, {5, 5, 5, 9}},
        {{0, 0, 11, 7}, 0, 0, {-9, -9, 0, 0}},
    };
}

} // namespace CorvelTest
