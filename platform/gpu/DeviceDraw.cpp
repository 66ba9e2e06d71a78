// The software device: clears, rectangle copies and draws.
#include "platform/gpu/Device.h"

#include "platform/gpu/Format.h"
#include "platform/gpu/Kernels.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::Gpu {
namespace {

std::uint32_t VertexCount(PrimitiveType type, std::uint32_t primitiveCount) {
    switch (type) {
    case PrimitiveType::TriangleList:
        return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

} // namespace

HResult CDevice::Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                       float, std::uint32_t) {
    std::lock_guard lock(m_Mutex);
    if ((flags & (Clear::ZBuffer | Clear::Stencil)) != 0 || (count != 0 && rects == nullptr) ||
        m_RenderTarget == nullptr || !m_RenderTarget->_IsUsable()) {
        return Result::InvalidCall;
    }
    if ((flags & Clear::Target) == 0 || m_Loss != Loss::None) {
        return Result::Ok;
    }
    const PixelRect& target = m_RenderTarget->_Pixels();
    const Rect viewport{static_cast<std::int32_t>(m_Viewport.X), static_cast<std::int32_t>(m_Viewport.Y),
                        static_cast<std::int32_t>(m_Viewport.X + m_Viewport.Width),
                        static_cast<std::int32_t>(m_Viewport.Y + m_Viewport.Height)};
    auto areaOf = [&](std::uint32_t i) {
        Rect area = viewport;
        if (count != 0) {
            area.left = std::max(area.left, rects[i].left);
            area.top = std::max(area.top, rects[i].top);
            area.right = std::min(area.right, rects[i].right);
            area.bottom = std::min(area.bottom, rects[i].bottom);
        }
        return area;
    };
    if (count > 1) {
        _CarryOutClear(m_RenderTarget);
        for (std::uint32_t i = 0; i < count; ++i) {
            _Fill(target, areaOf(i), color);
        }
        return Result::Ok;
    }
    const Rect area = areaOf(0);
    if (area.left >= area.right || area.top >= area.bottom) {
        return Result::Ok;
    }
    _KeepClear(area, color);
    return Result::Ok;
}

void CDevice::_Fill(const PixelRect& target, const Rect& area, std::uint32_t color) {
    const int step = BytesPerPixel(target.format);
    const int bytes = (area.right - area.left) * step;
    if (bytes <= 0) {
        return;
    }
    std::uint8_t pixel[4];
    WritePixel(target.format, pixel, color);
    // One row of the colour, copied to the area's other rows.
    std::uint8_t* first = target.bits + area.top * target.pitch + area.left * step;
    if (step == 4) {
        std::uint32_t value;
        std::memcpy(&value, pixel, 4);
        BestKernels().fill(reinterpret_cast<std::uint32_t*>(first), area.right - area.left, value);
    } else {
        for (int at = 0; at < bytes; at += step) {
            std::memcpy(first + at, pixel, static_cast<std::size_t>(step));
        }
    }
    for (int y = area.top + 1; y < area.bottom; ++y) {
        std::memcpy(target.bits + y * target.pitch + area.left * step, first,
                    static_cast<std::size_t>(bytes));
    }
}

void CDevice::_KeepClear(const Rect& area, std::uint32_t color) {
    // A kept part outside the new area shows through there: it is written first, whole.
    if (m_PendingClear.surface != m_RenderTarget) {
        _CarryOutClear(m_PendingClear.surface);
    }
    const PixelRect& target = m_RenderTarget->_Pixels();
    for (const Rect& kept : m_PendingClear.areas) {
        if (kept.left < area.left || kept.top < area.top || kept.right > area.right ||
            kept.bottom > area.bottom) {
            _Fill(target, kept, m_PendingClear.color);
        }
    }
    m_PendingClear.surface = m_RenderTarget;
    m_PendingClear.color = color;
    m_PendingClear.areas.assign(1, area);
}

void CDevice::_CarryOutClear(const CSurface* surface) {
    if (surface == nullptr || m_PendingClear.surface != surface) {
        return;
    }
    for (const Rect& area : m_PendingClear.areas) {
        _Fill(surface->_Pixels(), area, m_PendingClear.color);
    }
    m_PendingClear.surface = nullptr;
    m_PendingClear.areas.clear();
}

void CDevice::_CarryOutClearIn(const Rect& box) {
    _TakeClearOut(box, true);
}

void CDevice::_TakeClearOut(const Rect& box, bool fill) {
    if (m_PendingClear.surface != m_RenderTarget || m_PendingClear.surface == nullptr) {
        return;
    }
    // Kept in this many pieces at most; beyond, all of it is written.
    constexpr std::size_t kMostAreas = 32;
    std::vector<Rect>& areas = m_PendingClear.areas;
    const PixelRect& target = m_RenderTarget->_Pixels();
    for (std::size_t i = 0; i < areas.size();) {
        const Rect a = areas[i];
        const Rect inside{std::max(a.left, box.left), std::max(a.top, box.top), std::min(a.right, box.right),
                          std::min(a.bottom, box.bottom)};
        if (inside.left >= inside.right || inside.top >= inside.bottom) {
            ++i;
            continue;
        }
        if (fill) {
            _Fill(target, inside, m_PendingClear.color);
        }
        // What is left of the area: the bands above and below the box, and beside it between them.
        const Rect pieces[] = {{a.left, a.top, a.right, inside.top},
                               {a.left, inside.bottom, a.right, a.bottom},
                               {a.left, inside.top, inside.left, inside.bottom},
                               {inside.right, inside.top, a.right, inside.bottom}};
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
        for (const Rect& piece : pieces) {
            if (piece.left < piece.right && piece.top < piece.bottom) {
                areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(i), piece);
                ++i;
            }
        }
    }
    if (areas.size() > kMostAreas) {
        _CarryOutClear(m_RenderTarget);
    } else if (areas.empty()) {
        m_PendingClear.surface = nullptr;
    }
}

HResult CDevice::CopyRects(CSurface* source, const Rect* rects, std::uint32_t count, CSurface* destination,
                           const Point* points) {
    std::lock_guard lock(m_Mutex);
    if (source == nullptr || destination == nullptr || source->m_Device != this ||
        destination->m_Device != this || !source->_IsUsable() || !destination->_IsUsable() ||
        source->_Pixels().format != destination->_Pixels().format) {
        return Result::InvalidCall;
    }
    _CarryOutClear(source);
    _CarryOutClear(destination);
    destination->_Written();
    const PixelRect& from = source->_Pixels();
    const PixelRect& to = destination->_Pixels();
    const Rect whole{0, 0, from.width, from.height};
    const std::uint32_t copies = rects == nullptr ? 1 : count;
    for (std::uint32_t i = 0; i < copies; ++i) {
        const Rect& rect = rects == nullptr ? whole : rects[i];
        const Point at = points == nullptr ? Point{rect.left, rect.top} : points[i];
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (rect.left < 0 || rect.top < 0 || width <= 0 || height <= 0 || rect.right > from.width ||
            rect.bottom > from.height || at.x < 0 || at.y < 0 || at.x > to.width - width ||
            at.y > to.height - height) {
            return Result::InvalidCall;
        }
    }
    const int step = BytesPerPixel(from.format);
    for (std::uint32_t i = 0; i < copies; ++i) {
        const Rect& rect = rects == nullptr ? whole : rects[i];
        const Point at = points == nullptr ? Point{rect.left, rect.top} : points[i];
        const std::size_t bytes = static_cast<std::size_t>((rect.right - rect.left) * step);
        for (int y = 0; y < rect.bottom - rect.top; ++y) {
            std::memmove(to.bits + (at.y + y) * to.pitch + at.x * step,
                         from.bits + (rect.top + y) * from.pitch + rect.left * step, bytes);
        }
    }
    return Result::Ok;
}

HResult CDevice::DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
    std::lock_guard lock(m_Mutex);
    const std::uint32_t vertexCount = VertexCount(type, primitiveCount);
    if (m_Stream == nullptr || !m_Stream->_IsUsable() || m_StreamStride == 0 || vertexCount == 0) {
        return Result::InvalidCall;
    }
    const std::uint64_t end =
        (std::uint64_t{startVertex} + vertexCount - 1) * m_StreamStride + m_StreamStride;
    if (end > m_Stream->_Size()) {
        return Result::InvalidCall;
    }
    return _Draw(type, primitiveCount, m_Stream->_Data() + std::uint64_t{startVertex} * m_StreamStride,
                 m_StreamStride, vertexCount);
}

HResult CDevice::DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                 std::uint32_t stride) {
    std::lock_guard lock(m_Mutex);
    m_Stream = nullptr;
    m_StreamStride = 0;
    const std::uint32_t vertexCount = VertexCount(type, primitiveCount);
    if (vertices == nullptr || stride == 0 || vertexCount == 0) {
        return Result::InvalidCall;
    }
    return _Draw(type, primitiveCount, static_cast<const std::uint8_t*>(vertices), stride, vertexCount);
}

HResult CDevice::_Draw(PrimitiveType type, std::uint32_t primitiveCount, const std::uint8_t* vertices,
                       std::uint32_t stride, std::uint32_t vertexCount) {
    if (m_RenderTarget == nullptr || !m_RenderTarget->_IsUsable() || m_VertexShader == 0) {
        return Result::InvalidCall;
    }
    DrawState state;
    if ((m_VertexShader & 1) != 0) {
        state.vertexShader = m_VertexShaders.at(m_VertexShader).get();
        if (static_cast<int>(stride) < state.vertexShader->stride) {
            return Result::InvalidCall;
        }
    } else {
        state.fvf = m_VertexShader;
        if (stride < FvfStride(state.fvf)) {
            return Result::InvalidCall;
        }
    }
    if (m_PixelShader != 0) {
        state.pixelShader = m_PixelShaders.at(m_PixelShader).get();
    }
    state.stageStates = m_StageStates;
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        if (m_Textures[stage] != nullptr) {
            CSurface* level = m_Textures[stage]->_Level();
            if (!level->_IsUsable()) {
                return Result::InvalidCall;
            }
            int top = 0, bottom = 0;
            state.textures[stage] = DrawTextureRows(state, stage, vertices, stride, vertexCount,
                                                    level->_Pixels().height, &top, &bottom)
                                        ? &level->_SampledRows(top, bottom)
                                        : &level->_SampledPixels();
        }
    }
    if (m_Loss != Loss::None) {
        return Result::Ok;
    }
    state.target = m_RenderTarget->_Pixels();
    state.viewport = m_Viewport;
    state.renderStates = m_RenderStates;
    state.stageStatesVersion = m_StageStatesVersion;
    state.world = &m_World;
    state.view = &m_View;
    state.projection = &m_Projection;
    state.vertexConstants = m_VertexConstants;
    state.pixelConstants = m_PixelConstants;
    state.kernels = m_Kernels;
    // A fill of one colour over everything kept is kept in its place, unwritten; any other draw writes the
    // kept parts it may touch first, and all of them when an observer is to see the target.
    if (m_DrawObserver) {
        _CarryOutClear(m_RenderTarget);
    }
    const HResult prepared = PrepareDraw(state);
    if (Succeeded(prepared) && !m_DrawObserver && DrawLeavesTarget(state, vertices, stride, vertexCount)) {
        return Result::Ok;
    }
    Rect covered;
    std::uint32_t color = 0;
    if (Succeeded(prepared) &&
        DrawFillsRectangle(state, type, primitiveCount, vertices, stride, &covered, &color) &&
        covered.left < covered.right && covered.top < covered.bottom && !m_DrawObserver &&
        (m_PendingClear.surface == nullptr || m_PendingClear.surface == m_RenderTarget)) {
        bool coversKept = true;
        for (const Rect& kept : m_PendingClear.areas) {
            coversKept = coversKept && covered.left <= kept.left && covered.top <= kept.top &&
                         covered.right >= kept.right && covered.bottom >= kept.bottom;
        }
        if (coversKept) {
            _KeepClear(covered, color);
            return Result::Ok;
        }
    }
    if (m_PendingClear.surface == m_RenderTarget) {
        const Rect bounds = DrawBounds(state, vertices, stride, vertexCount);
        const bool meetsClear =
            std::any_of(m_PendingClear.areas.begin(), m_PendingClear.areas.end(), [&](const Rect& area) {
                return area.left < bounds.right && bounds.left < area.right && area.top < bounds.bottom &&
                       bounds.top < area.bottom;
            });
        // Under an opaque picture laid over as it is, the kept colour would never show.
        if (meetsClear && Succeeded(prepared) &&
            DrawCopiesOpaqueRectangle(state, type, primitiveCount, vertices, stride, &covered)) {
            _TakeClearOut(covered, false);
        }
        _CarryOutClearIn(bounds);
    }
    const HResult result = Failed(prepared)
                               ? prepared
                               : DrawPrimitives(state, type, primitiveCount, vertices, stride, vertexCount);
    if (m_DrawObserver && Succeeded(result)) {
        m_DrawObserver(state, vertices, stride, vertexCount);
    }
    return result;
}

void CDevice::ObserveDraws(DrawObserver observer) {
    std::lock_guard lock(m_Mutex);
    m_DrawObserver = std::move(observer);
}

} // namespace Platform::Gpu
