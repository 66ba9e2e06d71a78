// The software device: render and texture-stage states, transforms, viewport, material and lights.
#include "platform/gpu/Device.h"

#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"

#include <bit>

namespace Platform::Gpu {
namespace {

Matrix Identity() {
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

} // namespace

void CDevice::_SetDefaultStates() {
    std::uint32_t* rs = m_RenderStates;
    std::fill(rs, rs + RenderState::Count, 0u);
    rs[RenderState::FillMode] = 3;
    rs[RenderState::ShadeMode] = 2;
    rs[RenderState::ZWriteEnable] = 1;
    rs[RenderState::LastPixel] = 1;
    rs[RenderState::SrcBlend] = Blend::One;
    rs[RenderState::DestBlend] = Blend::Zero;
    rs[RenderState::CullMode] = Cull::Ccw;
    rs[RenderState::ZFunc] = Cmp::LessEqual;
    rs[RenderState::AlphaFunc] = Cmp::Always;
    rs[RenderState::FogEnd] = std::bit_cast<std::uint32_t>(1.0f);
    rs[RenderState::TextureFactor] = 0xFFFFFFFF;
    rs[RenderState::Lighting] = 1;
    rs[RenderState::SoftwareVertexProcessing] =
        (m_BehaviorFlags & Create::SoftwareVertexProcessing) != 0 ? 1 : 0;
    rs[RenderState::ColorWriteEnable] = 0xF;
    rs[RenderState::BlendOp] = BlendOp::Add;
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        std::uint32_t* ss = m_StageStates[stage];
        std::fill(ss, ss + StageState::Count, 0u);
        ss[StageState::ColorOp] = stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
        ss[StageState::ColorArg1] = TextureArg::Texture;
        ss[StageState::ColorArg2] = TextureArg::Current;
        ss[StageState::AlphaOp] = stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
        ss[StageState::AlphaArg1] = TextureArg::Texture;
        ss[StageState::AlphaArg2] = TextureArg::Current;
        ss[StageState::TexCoordIndex] = stage;
        ss[StageState::AddressU] = Address::Wrap;
        ss[StageState::AddressV] = Address::Wrap;
        ss[StageState::MagFilter] = Filter::Point;
        ss[StageState::MinFilter] = Filter::Point;
        m_Textures[stage] = nullptr;
    }
    m_StageStatesVersion = NewStageStatesVersion();
    m_World = m_View = m_Projection = Identity();
    m_Material = {};
    m_Lights.clear();
    m_VertexShader = 0;
    m_PixelShader = 0;
    m_Stream = nullptr;
    m_StreamStride = 0;
    const PixelRect& target = m_RenderTarget->_Pixels();
    m_Viewport = {
        0,    0,   static_cast<std::uint32_t>(target.width), static_cast<std::uint32_t>(target.height),
        0.0f, 1.0f};
}

HResult CDevice::SetRenderTarget(CSurface* renderTarget, CSurface* depthStencil) {
    std::lock_guard lock(m_Mutex);
    if (depthStencil != nullptr) {
        return Result::InvalidCall;
    }
    if (renderTarget == nullptr) {
        return Result::Ok;
    }
    if (renderTarget->m_Device != this || !renderTarget->m_Valid ||
        (renderTarget->_Usage() & Usage::RenderTarget) == 0) {
        return Result::InvalidCall;
    }
    if (renderTarget != m_RenderTarget) {
        _CarryOutClear(m_RenderTarget);
    }
    m_RenderTarget = renderTarget;
    const PixelRect& target = renderTarget->_Pixels();
    m_Viewport = {
        0,    0,   static_cast<std::uint32_t>(target.width), static_cast<std::uint32_t>(target.height),
        0.0f, 1.0f};
    return Result::Ok;
}

HResult CDevice::GetRenderTarget(CSurface** renderTarget) {
    std::lock_guard lock(m_Mutex);
    if (renderTarget == nullptr || m_RenderTarget == nullptr) {
        return Result::InvalidCall;
    }
    m_RenderTarget->AddRef();
    *renderTarget = m_RenderTarget;
    return Result::Ok;
}

HResult CDevice::SetTransform(TransformState state, const Matrix* matrix) {
    std::lock_guard lock(m_Mutex);
    if (matrix == nullptr) {
        return Result::InvalidCall;
    }
    switch (state) {
    case TransformState::World:
        m_World = *matrix;
        return Result::Ok;
    case TransformState::View:
        m_View = *matrix;
        return Result::Ok;
    case TransformState::Projection:
        m_Projection = *matrix;
        return Result::Ok;
    }
    return Result::InvalidCall;
}

HResult CDevice::GetTransform(TransformState state, Matrix* matrix) {
    std::lock_guard lock(m_Mutex);
    if (matrix == nullptr) {
        return Result::InvalidCall;
    }
    switch (state) {
    case TransformState::World:
        *matrix = m_World;
        return Result::Ok;
    case TransformState::View:
        *matrix = m_View;
        return Result::Ok;
    case TransformState::Projection:
        *matrix = m_Projection;
        return Result::Ok;
    }
    return Result::InvalidCall;
}

HResult CDevice::SetViewport(const Viewport* viewport) {
    std::lock_guard lock(m_Mutex);
    if (viewport == nullptr || m_RenderTarget == nullptr) {
        return Result::InvalidCall;
    }
    const PixelRect& target = m_RenderTarget->_Pixels();
    const std::uint64_t right = std::uint64_t{viewport->X} + viewport->Width;
    const std::uint64_t bottom = std::uint64_t{viewport->Y} + viewport->Height;
    if (right > static_cast<std::uint64_t>(target.width) ||
        bottom > static_cast<std::uint64_t>(target.height) ||
        !(viewport->MinZ >= 0.0f && viewport->MaxZ <= 1.0f && viewport->MinZ <= viewport->MaxZ)) {
        return Result::InvalidCall;
    }
    m_Viewport = *viewport;
    return Result::Ok;
}

HResult CDevice::GetViewport(Viewport* viewport) {
    std::lock_guard lock(m_Mutex);
    if (viewport == nullptr) {
        return Result::InvalidCall;
    }
    *viewport = m_Viewport;
    return Result::Ok;
}

HResult CDevice::SetMaterial(const Material* material) {
    std::lock_guard lock(m_Mutex);
    if (material == nullptr) {
        return Result::InvalidCall;
    }
    m_Material = *material;
    return Result::Ok;
}

HResult CDevice::GetMaterial(Material* material) {
    std::lock_guard lock(m_Mutex);
    if (material == nullptr) {
        return Result::InvalidCall;
    }
    *material = m_Material;
    return Result::Ok;
}

HResult CDevice::LightEnable(std::uint32_t index, bool enable) {
    std::lock_guard lock(m_Mutex);
    m_Lights[index] = enable;
    return Result::Ok;
}

HResult CDevice::GetLightEnable(std::uint32_t index, bool* enable) {
    std::lock_guard lock(m_Mutex);
    const auto found = m_Lights.find(index);
    if (enable == nullptr || found == m_Lights.end()) {
        return Result::InvalidCall;
    }
    *enable = found->second;
    return Result::Ok;
}

HResult CDevice::SetRenderState(std::uint32_t state, std::uint32_t value) {
    std::lock_guard lock(m_Mutex);
    if (state >= RenderState::Count) {
        return Result::InvalidCall;
    }
    m_RenderStates[state] = value;
    return Result::Ok;
}

HResult CDevice::GetRenderState(std::uint32_t state, std::uint32_t* value) {
    std::lock_guard lock(m_Mutex);
    if (state >= RenderState::Count || value == nullptr) {
        return Result::InvalidCall;
    }
    *value = m_RenderStates[state];
    return Result::Ok;
}

HResult CDevice::SetTexture(std::uint32_t stage, CTexture* texture) {
    std::lock_guard lock(m_Mutex);
    if (stage >= kStageCount || (texture != nullptr && (texture->m_Device != this || !texture->m_Valid))) {
        return Result::InvalidCall;
    }
    m_Textures[stage] = texture;
    return Result::Ok;
}

HResult CDevice::GetTexture(std::uint32_t stage, CTexture** texture) {
    std::lock_guard lock(m_Mutex);
    if (stage >= kStageCount || texture == nullptr) {
        return Result::InvalidCall;
    }
    *texture = m_Textures[stage];
    if (*texture != nullptr) {
        (*texture)->AddRef();
    }
    return Result::Ok;
}

HResult CDevice::SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) {
    std::lock_guard lock(m_Mutex);
    if (stage >= kStageCount || state >= StageState::Count) {
        return Result::InvalidCall;
    }
    if (m_StageStates[stage][state] != value) {
        m_StageStates[stage][state] = value;
        m_StageStatesVersion = NewStageStatesVersion();
    }
    return Result::Ok;
}

HResult CDevice::GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) {
    std::lock_guard lock(m_Mutex);
    if (stage >= kStageCount || state >= StageState::Count || value == nullptr) {
        return Result::InvalidCall;
    }
    *value = m_StageStates[stage][state];
    return Result::Ok;
}

} // namespace Platform::Gpu
