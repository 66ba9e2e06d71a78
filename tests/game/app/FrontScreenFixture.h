// The front screens under the application's frame loop: pictures of sizes of their own so that every draw
// is known by its size, and the draws of one Draw call read back as rectangles with their colour.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "tests/engine/base/graphics3d/transition/DrawRecorder.h"
#include "tests/game/app/MenuBarFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace CorvelTest {

// One draw as the screen saw it: its bounds in window pixels and the first vertex's colour.
struct DrawnQuad {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    uint32_t color = 0;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    uint32_t Alpha() const { return color >> 24; }
};

class FrontScreenTestBase : public MenuBarTestBase {
protected:
    // The draws the body makes, in order.
    std::vector<DrawnQuad> Recorded(const std::function<void()>& body) {
        namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
        G3D::CD3DDevice* device = m_App->GetDrawFrame().GetDevice();
        std::vector<DrawnQuad> quads;
        EXPECT_TRUE(device->BeginScene());
        {
            G3D::CDrawRecorder recorder(device, false);
            body();
            for (const G3D::ObservedDraw& draw : recorder.draws) {
                DrawnQuad quad;
                const size_t count = draw.stride == 0 ? 0 : draw.vertices.size() / draw.stride;
                quad.left = quad.top = 1e9f;
                quad.right = quad.bottom = -1e9f;
                // Position first and the colour after z and rhw in every pre-transformed format drawn here,
                // with or without texture coordinates.
                for (size_t i = 0; i < count; ++i) {
                    const uint8_t* vertex = draw.vertices.data() + i * draw.stride;
                    float x = 0.0f, y = 0.0f;
                    std::memcpy(&x, vertex, sizeof x);
                    std::memcpy(&y, vertex + sizeof x, sizeof y);
                    quad.left = std::min(quad.left, x);
                    quad.top = std::min(quad.top, y);
                    quad.right = std::max(quad.right, x);
                    quad.bottom = std::max(quad.bottom, y);
                    if (i == 0 && draw.stride >= 5 * sizeof(float)) {
                        std::memcpy(&quad.color, vertex + 4 * sizeof(float), sizeof quad.color);
                    }
                }
                quads.push_back(quad);
            }
        }
        device->EndScene();
        return quads;
    }
    // The draws of that size (within a pixel), in order.
    static std::vector<DrawnQuad> OfSize(const std::vector<DrawnQuad>& quads, float width, float height) {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads) {
            if (std::abs(q.Width() - width) < 1.0f && std::abs(q.Height() - height) < 1.0f) {
                out.push_back(q);
            }
        }
        return out;
    }
};

} // namespace CorvelTest
