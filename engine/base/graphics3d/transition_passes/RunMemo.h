// A run of a streak lays one source pixel over many destination pixels; where the destination pixel (and its
// plane byte) equals the one the last blend of that source pixel started from, the blend's bytes are repeated
// instead of worked out again. The result is the same to the byte.
#pragma once

#include "engine/base/graphics2d/PixelFormat.h"

#include <cstdint>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

template <int32_t D>
class CRunMemo {
public:
    // At the start of every row or column: the same source position there is another pixel.
    void Forget() { m_Valid = false; }

    // blend() blends source position source onto pixel (and plane, which may be null).
    template <class Blend>
    void Write(int32_t source, uint8_t* pixel, uint8_t* plane, Blend blend) {
        if (m_Valid && source == m_Source && std::memcmp(pixel, m_In, kBytes) == 0 &&
            (!plane || *plane == m_InPlane)) {
            std::memcpy(pixel, m_Out, kBytes);
            if (plane) {
                *plane = m_OutPlane;
            }
            return;
        }
        std::memcpy(m_In, pixel, kBytes);
        m_InPlane = plane ? *plane : 0;
        blend();
        std::memcpy(m_Out, pixel, kBytes);
        m_OutPlane = plane ? *plane : 0;
        m_Source = source;
        m_Valid = true;
    }

private:
    static constexpr size_t kBytes = static_cast<size_t>(Graphics2D::GetBytesPerPixel(D));

    bool m_Valid = false;
    int32_t m_Source = 0;
    uint8_t m_In[4] = {};
    uint8_t m_Out[4] = {};
    uint8_t m_InPlane = 0;
    uint8_t m_OutPlane = 0;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
