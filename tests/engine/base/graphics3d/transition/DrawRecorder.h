// The draws a device makes, as the device saw them: constants, blend, textures, target, viewport, vertices,
// and on request the target's pixels after each draw.
#pragma once

#include "engine/base/graphics3d/D3DDevice.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Pipeline.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

struct ObservedDraw {
    std::array<Gpu::Vector4, 6> vertexConstants{};
    std::array<Gpu::Vector4, 4> pixelConstants{};
    bool pixelShader = false;
    bool alphaBlend = false;
    uint32_t srcBlend = 0;
    uint32_t destBlend = 0;
    // Identities and sizes of what was read and written.
    std::array<const uint8_t*, 4> textures{};
    std::array<uint32_t, 4> minFilters{};
    const uint8_t* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    Gpu::Viewport viewport;
    std::vector<uint8_t> vertices;
    uint32_t stride = 0;
    // The target's texels after the draw, row by row, when pixels were asked for.
    std::vector<uint32_t> after;

    // A pre-transformed vertex of the draw.
    ScreenTexturedVertex Vertex(size_t i) const {
        ScreenTexturedVertex vertex;
        std::memcpy(&vertex, vertices.data() + i * stride, sizeof(vertex));
        return vertex;
    }
};

// Records from construction to destruction.
class CDrawRecorder {
public:
    CDrawRecorder(CD3DDevice* device, bool pixels) : m_pDevice(device->GetDevice()) {
        m_pDevice->ObserveDraws([this, pixels](const Gpu::DrawState& state, const uint8_t* vertices,
                                               uint32_t stride, uint32_t count) {
            ObservedDraw draw;
            std::copy(state.vertexConstants, state.vertexConstants + 6, draw.vertexConstants.begin());
            std::copy(state.pixelConstants, state.pixelConstants + 4, draw.pixelConstants.begin());
            draw.pixelShader = state.pixelShader != nullptr;
            draw.alphaBlend = state.renderStates[Gpu::RenderState::AlphaBlendEnable] != 0;
            draw.srcBlend = state.renderStates[Gpu::RenderState::SrcBlend];
            draw.destBlend = state.renderStates[Gpu::RenderState::DestBlend];
            for (size_t s = 0; s < 4; ++s) {
                draw.textures[s] = state.textures[s] != nullptr ? state.textures[s]->bits : nullptr;
                draw.minFilters[s] = state.stageStates[s][Gpu::StageState::MinFilter];
            }
            draw.target = state.target.bits;
            draw.targetWidth = state.target.width;
            draw.targetHeight = state.target.height;
            draw.viewport = state.viewport;
            draw.vertices.assign(vertices, vertices + static_cast<size_t>(stride) * count);
            draw.stride = stride;
            if (pixels) {
                draw.after = ReadPixels(state.target);
            }
            draws.push_back(std::move(draw));
        });
    }
    ~CDrawRecorder() { m_pDevice->ObserveDraws(nullptr); }
    CDrawRecorder(const CDrawRecorder&) = delete;
    CDrawRecorder& operator=(const CDrawRecorder&) = delete;

    // A 32-bit surface's texels, row by row (X8R8G8B8 read as opaque).
    static std::vector<uint32_t> ReadPixels(const Gpu::PixelRect& rect) {
        std::vector<uint32_t> pixels(static_cast<size_t>(rect.width) * rect.height);
        for (int y = 0; y < rect.height; ++y) {
            std::memcpy(&pixels[static_cast<size_t>(y) * rect.width], rect.bits + y * rect.pitch,
                        static_cast<size_t>(rect.width) * 4);
        }
        if (rect.format == Gpu::Format::X8R8G8B8) {
            for (uint32_t& pixel : pixels) {
                pixel |= 0xFF000000u;
            }
        }
        return pixels;
    }

    std::vector<ObservedDraw> draws;

private:
    Gpu::CDevice* m_pDevice;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
