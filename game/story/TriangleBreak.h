// A picture shattered into triangles: 64 x 64 cells of two triangles each, every triangle turning about three
// axes by its own random angles while its cell flies away from the picture's centre and the pieces fade.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"
#include "platform/gpu/Matrix.h"

#include <cstdint>

class CApp;

// The owner (the application, whose window's device draws it) starts it by setting the counter to
// (0, 1024, 30) with the running flag, and while it runs marks it finished once the counter is at its end and
// steps the counter on; setting the counter to 1024 jumps to the end.
class CTriangleBreak : public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    static constexpr int32_t kFullProgress = 1024;
    static constexpr uint32_t kSeed = 32143;

    CTriangleBreak() = default;
    CTriangleBreak(const CTriangleBreak&) = delete;
    CTriangleBreak& operator=(const CTriangleBreak&) = delete;
    ~CTriangleBreak() override = default;

    // Below progress 1 the whole picture under the matrix in the colour; from 1023 nothing; in between the
    // pieces, each triangle's corners through T(-32, -32) x X x Z x Y turns x T(flight) x the matrix, faded
    // by the progress. A null or empty picture only sets the finished flag. The same progress gives the same
    // pieces in every frame.
    void Draw(QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti* picture,
              const Platform::Gpu::Matrix& matrix, uint32_t color);

    QuonGameSDK4th::Base::Math::CLinearCounter m_Counter;
    uint8_t m_Running = 0;
    uint8_t m_Finished = 0;
};
