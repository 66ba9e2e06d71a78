// The device's wrappers of settings, transforms, shaders, draws and resources, and its default states.
#include "engine/base/graphics3d/D3DDevice.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <bit>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace RS = Gpu::RenderState;
namespace SS = Gpu::StageState;
using Thread::CCriticalLock;

// Passes settings, transforms, shaders, draws and resource requests to the Direct3D device, mostly
// as lock, readiness check, call, then record on success. Two records are kept apart: m_State is
// what the getters and DrawPrimitive read, while the m_DeviceRenderStates and m_DeviceStageStates
// tables let _SetState and _SetStageState skip a value the device already has. Clearing m_State
// therefore does not make any state be sent again; _ForgetDeviceStates does that. Methods with a
// leading underscore that share a setter's name take no lock and check nothing, so DrawTextureUP
// can chain them under one hold. Public methods may call each other because the section is
// re-entrant.
void CD3DDevice::_ClearStateCache() {
    m_State = D3DStateCache{};
}

// Only the known flags drop; the old values stay but are no longer trusted. Without this, a state
// set to 1 before a reset and again after it would be skipped, though the reset had put the device
// back to its own default.
void CD3DDevice::_ForgetDeviceStates() {
    for (DeviceState& state : m_DeviceRenderStates) {
        state.known = false;
    }
    for (auto& stage : m_DeviceStageStates) {
        for (DeviceState& state : stage) {
            state.known = false;
        }
    }
}

// The call's name is only formed for the failure message.
bool CD3DDevice::_SetState(const char* method, uint32_t state, const char* name, uint32_t value) {
    // The caller must hold the section and have found the device ready, since m_pDevice is used
    // unchecked, and state must be below RenderState::Count because it indexes the table directly.
    DeviceState& kept = m_DeviceRenderStates[state];
    if (kept.known && kept.value == value) {
        return true;
    }
    const Gpu::HResult result = m_pDevice->SetRenderState(state, value);
    // A failed call leaves known false, so the same value is tried again next time. Setting 1
    // twice with success makes one device call; if the first fails, the second is made too.
    kept = {value, Gpu::Succeeded(result)};
    return Gpu::Succeeded(result) ||
           _Check(method, (std::string("SetRenderState(") + name + ")").c_str(), result);
}

// Works as _SetState does, but with a table row per stage, so the same value on stages 0 and 1 is
// sent once for each. The callers check that stage is below 8 before it indexes the row.
bool CD3DDevice::_SetStageState(const char* method, uint32_t stage, uint32_t state, const char* name,
                                uint32_t value) {
    DeviceState& kept = m_DeviceStageStates[stage][state];
    if (kept.known && kept.value == value) {
        return true;
    }
    const Gpu::HResult result = m_pDevice->SetTextureStageState(stage, state, value);
    kept = {value, Gpu::Succeeded(result)};
    return Gpu::Succeeded(result) ||
           _Check(method, (std::string("SetTextureStageState(") + name + ")").c_str(), result);
}

// The readiness check must come first, since _SetState uses the device pointer. The bool travels
// as 0 or 1, and m_State changes only on success, which the other on/off setters here follow as
// well.
bool CD3DDevice::EnableDither(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableDither", RS::DitherEnable, "D3DRS_DITHERENABLE", enable)) {
        return false;
    }
    m_State.dither = enable;
    return true;
}

bool CD3DDevice::EnableSpecular(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableSpecular", RS::SpecularEnable, "D3DRS_SPECULARENABLE", enable)) {
        return false;
    }
    m_State.specular = enable;
    return true;
}

bool CD3DDevice::EnableAntialias(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableAntialias", RS::EdgeAntialias, "D3DRS_EDGEANTIALIAS", enable)) {
        return false;
    }
    m_State.edgeAntialias = enable;
    return true;
}

// Sets smooth shading and solid filling together. Each value is recorded right after its own call,
// so if the second call fails the shade mode is still recorded as set while fillMode keeps its
// former value.
bool CD3DDevice::SetShadeMode() {
    constexpr uint32_t kGouraud = 2;
    constexpr uint32_t kSolid = 3;
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("SetShadeMode", RS::ShadeMode, "D3DRS_SHADEMODE", kGouraud)) {
        return false;
    }
    m_State.shadeMode = kGouraud;
    if (!_SetState("SetShadeMode", RS::FillMode, "D3DRS_FILLMODE", kSolid)) {
        return false;
    }
    m_State.fillMode = kSolid;
    return true;
}

// Culling is the one render state this sets; the lock and readiness check are done here and the
// work in _SetCullMode.
bool CD3DDevice::SetRenderState(uint32_t cullMode) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _SetCullMode(cullMode);
}

// Needs the section held and a ready device. DrawTextureUP uses it directly to turn culling off
// and on around its draw.
bool CD3DDevice::_SetCullMode(uint32_t cullMode) {
    if (!_SetState("SetRenderState", RS::CullMode, "D3DRS_CULLMODE", cullMode)) {
        return false;
    }
    m_State.cullMode = cullMode;
    return true;
}

// Answers the recorded cull mode without asking the device, so it also works while the device is
// lost.
uint32_t CD3DDevice::GetRenderState() {
    CCriticalLock lock(&m_Section);
    return m_State.cullMode;
}

bool CD3DDevice::EnableZBuffer(bool enable, bool write) {
    CCriticalLock lock(&m_Section);
    // Without a depth buffer a request for (true, true) is carried out as (false, false): the call
    // can still succeed, and IsZBufferEnabled then answers false. Callers should read the state
    // back rather than assume it from the return value.
    if (!m_HasZBuffer) {
        enable = false;
        write = false;
    }
    if (!_IsReady() || !_SetState("EnableZBuffer", RS::ZEnable, "D3DRS_ZENABLE", enable)) {
        return false;
    }
    m_State.zEnable = enable;
    if (!_SetState("EnableZBuffer", RS::ZWriteEnable, "D3DRS_ZWRITEENABLE", write)) {
        return false;
    }
    m_State.zWrite = write;
    return true;
}

bool CD3DDevice::IsZBufferEnabled() {
    CCriticalLock lock(&m_Section);
    return m_State.zEnable;
}

bool CD3DDevice::IsZBufferWriteEnabled() {
    CCriticalLock lock(&m_Section);
    return m_State.zWrite;
}

// Nearer or equal depth passes. Without a depth buffer this answers false before touching the
// device, and zFunc keeps its recorded value.
bool CD3DDevice::SetZBufferFunc() {
    CCriticalLock lock(&m_Section);
    if (!m_HasZBuffer || !_IsReady() ||
        !_SetState("SetZBufferFunc", RS::ZFunc, "D3DRS_ZFUNC", Gpu::Cmp::LessEqual)) {
        return false;
    }
    m_State.zFunc = Gpu::Cmp::LessEqual;
    return true;
}

bool CD3DDevice::EnableStencil(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableStencil", RS::StencilEnable, "D3DRS_STENCILENABLE", enable)) {
        return false;
    }
    m_State.stencil = enable;
    return true;
}

bool CD3DDevice::EnableAlphaBlend(bool enable) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _EnableAlphaBlend(enable);
}

// Needs the section held and a ready device. A repeat of the current value costs no device call,
// so draws can switch blending on each time.
bool CD3DDevice::_EnableAlphaBlend(bool enable) {
    if (!_SetState("EnableAlphaBlend", RS::AlphaBlendEnable, "D3DRS_ALPHABLENDENABLE", enable)) {
        return false;
    }
    m_State.alphaBlend = enable;
    return true;
}

bool CD3DDevice::IsAlphaBlendEnabled() {
    CCriticalLock lock(&m_Section);
    return m_State.alphaBlend;
}

bool CD3DDevice::SetAlphaBlendMode(uint32_t source, uint32_t destination) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _SetAlphaBlendMode(source, destination);
}

// The source factor goes first and is recorded on its own, so a failure on the destination factor
// leaves the new source beside the old destination, both in the device and in m_State.
bool CD3DDevice::_SetAlphaBlendMode(uint32_t source, uint32_t destination) {
    if (!_SetState("SetAlphaBlendMode", RS::SrcBlend, "D3DRS_SRCBLEND", source)) {
        return false;
    }
    m_State.srcBlend = source;
    if (!_SetState("SetAlphaBlendMode", RS::DestBlend, "D3DRS_DESTBLEND", destination)) {
        return false;
    }
    m_State.destBlend = destination;
    return true;
}

bool CD3DDevice::EnableAlphaBlendTest(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() ||
        !_SetState("EnableAlphaBlendTest", RS::AlphaTestEnable, "D3DRS_ALPHATESTENABLE", enable)) {
        return false;
    }
    m_State.alphaTest = enable;
    return true;
}

// With the comparison at Always, every pixel passes the alpha test even while the test is enabled;
// the reference value of 0 then has no effect.
bool CD3DDevice::SetAlphaBlendTestFunc() {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("SetAlphaBlendTestFunc", RS::AlphaRef, "D3DRS_ALPHAREF", 0)) {
        return false;
    }
    m_State.alphaRef = 0;
    if (!_SetState("SetAlphaBlendTestFunc", RS::AlphaFunc, "D3DRS_ALPHAFUNC", Gpu::Cmp::Always)) {
        return false;
    }
    m_State.alphaFunc = Gpu::Cmp::Always;
    return true;
}

bool CD3DDevice::EnableLight(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableLight", RS::Lighting, "D3DRS_LIGHTING", enable)) {
        return false;
    }
    m_State.lighting = enable;
    return true;
}

bool CD3DDevice::IsLightEnabled() {
    CCriticalLock lock(&m_Section);
    return m_State.lighting;
}

// Ambient 0 is black, so with lighting on the global ambient term adds nothing.
bool CD3DDevice::SetLightAmbient() {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("SetLightAmbient", RS::Ambient, "D3DRS_AMBIENT", 0)) {
        return false;
    }
    m_State.ambient = 0;
    return true;
}

// The call passes false, so the light at this index is switched off. LightEnable is called each
// time, as lights do not go through the tables that skip repeated values.
bool CD3DDevice::EnableLightObject(uint32_t index) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_Check("EnableLightObject", "LightEnable()", m_pDevice->LightEnable(index, false))) {
        return false;
    }
    // The loop does not stop at the first match, so several entries with the same index are all
    // marked off. An index that is not listed changes nothing here and still counts as success.
    for (D3DLightEntry& light : m_Lights) {
        if (light.index == index) {
            light.enabled = false;
        }
    }
    return true;
}

bool CD3DDevice::SetMaterial() {
    CCriticalLock lock(&m_Section);
    const CD3DMaterial zero;
    if (!_IsReady() || !_Check("SetMaterial", "SetMaterial()", m_pDevice->SetMaterial(&zero))) {
        return false;
    }
    // Kept only after the device has accepted it, so m_Material matches the last material set
    // through here.
    m_Material = zero;
    return true;
}

bool CD3DDevice::SetTexture(ID3DTexture* texture, uint32_t stage) {
    CCriticalLock lock(&m_Section);
    // The range check comes before the readiness check because the not-ready path below writes to
    // stages[stage]; stage 8 would write past the array.
    if (stage >= kTextureStageCount) {
        return false;
    }
    if (!_IsReady()) {
        // Drops the recorded pointer even though nothing was unbound, so GetTexture does not hand
        // out a texture that may be destroyed while the device is away.
        m_State.stages[stage].texture = nullptr;
        return false;
    }
    return _SetTexture(texture, stage);
}

// Textures are bound on every call, with no skipping of repeats. The record is cleared first, so a
// failed bind leaves null and not the previous texture.
bool CD3DDevice::_SetTexture(ID3DTexture* texture, uint32_t stage) {
    m_State.stages[stage].texture = nullptr;
    Gpu::CTexture* bound = texture != nullptr ? texture->GetD3DTexture() : nullptr;
    const Gpu::HResult result = m_pDevice->SetTexture(stage, bound);
    if (Gpu::Failed(result)) {
        Auxiliary::ErrorPrint("D3DDevice::SetTexture() SetTexture()に失敗[APIReturnValue:%s]",
                              HResultToString(result).c_str());
        return false;
    }
    // An empty texture binds nothing, and is not kept: it may be destroyed without unbinding itself.
    m_State.stages[stage].texture = bound != nullptr ? texture : nullptr;
    return true;
}

// The pointer is the recorded one, with no reference added for the caller. A stage above 7 gives
// null, the same answer as a stage with nothing bound.
ID3DTexture* CD3DDevice::GetTexture(uint32_t stage) {
    CCriticalLock lock(&m_Section);
    return stage < kTextureStageCount ? m_State.stages[stage].texture : nullptr;
}

bool CD3DDevice::SetTextureAddressMode(uint32_t stage, uint32_t addressU, uint32_t addressV) {
    CCriticalLock lock(&m_Section);
    // The stage is tested first and the chain stops at the first false, so the inner method may
    // index its arrays without checks of its own.
    return stage < kTextureStageCount && _IsReady() && _SetTextureAddressMode(stage, addressU, addressV);
}

// U is sent and recorded before V, so a failure on V leaves the new U in force. Needs a valid
// stage, the section held and a ready device.
bool CD3DDevice::_SetTextureAddressMode(uint32_t stage, uint32_t addressU, uint32_t addressV) {
    if (!_SetStageState("SetTextureAddressMode", stage, SS::AddressU, "D3DTSS_ADDRESSU", addressU)) {
        return false;
    }
    m_State.stages[stage].addressU = addressU;
    if (!_SetStageState("SetTextureAddressMode", stage, SS::AddressV, "D3DTSS_ADDRESSV", addressV)) {
        return false;
    }
    m_State.stages[stage].addressV = addressV;
    return true;
}

// Sets minification, then magnification, each recorded as soon as it succeeds. The stage check
// stands first because both the device table and m_State are indexed by it.
bool CD3DDevice::SetTextureFilter(uint32_t stage, uint32_t minFilter, uint32_t magFilter) {
    CCriticalLock lock(&m_Section);
    if (stage >= kTextureStageCount || !_IsReady() ||
        !_SetStageState("SetTextureFilter", stage, SS::MinFilter, "D3DTSS_MINFILTER", minFilter)) {
        return false;
    }
    m_State.stages[stage].minFilter = minFilter;
    if (!_SetStageState("SetTextureFilter", stage, SS::MagFilter, "D3DTSS_MAGFILTER", magFilter)) {
        return false;
    }
    m_State.stages[stage].magFilter = magFilter;
    return true;
}

bool CD3DDevice::SetTextureColorBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1) {
    CCriticalLock lock(&m_Section);
    return stage < kTextureStageCount && _IsReady() && _SetTextureColorBlendMode(stage, operation, argument1);
}

// Sends the operation, then argument 1, then argument 2, and stops at the first failure; what was
// sent before it stays in force and recorded. Needs a valid stage, the section held and a ready
// device.
bool CD3DDevice::_SetTextureColorBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1) {
    const char* method = "SetTextureColorBlendMode";
    if (!_SetStageState(method, stage, SS::ColorOp, "D3DTSS_COLOROP", operation)) {
        return false;
    }
    D3DStageState& record = m_State.stages[stage];
    record.colorOp = operation;
    if (!_SetStageState(method, stage, SS::ColorArg1, "D3DTSS_COLORARG1", argument1)) {
        return false;
    }
    record.colorArg1 = argument1;
    // At stage 0 Direct3D takes the current colour to be the diffuse colour, so Modulate with
    // Texture there gives texture times diffuse.
    if (!_SetStageState(method, stage, SS::ColorArg2, "D3DTSS_COLORARG2", Gpu::TextureArg::Current)) {
        return false;
    }
    record.colorArg2 = Gpu::TextureArg::Current;
    return true;
}

bool CD3DDevice::SetTextureAlphaBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1,
                                          uint32_t argument2) {
    CCriticalLock lock(&m_Section);
    return stage < kTextureStageCount && _IsReady() &&
           _SetTextureAlphaBlendMode(stage, operation, argument1, argument2);
}

// Unlike the colour version, argument 2 is the caller's choice: DrawTextureUP passes Diffuse and
// the default states pass Current. A failure part way leaves the earlier values in force and
// recorded.
bool CD3DDevice::_SetTextureAlphaBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1,
                                           uint32_t argument2) {
    const char* method = "SetTextureAlphaBlendMode";
    if (!_SetStageState(method, stage, SS::AlphaOp, "D3DTSS_ALPHAOP", operation)) {
        return false;
    }
    D3DStageState& record = m_State.stages[stage];
    record.alphaOp = operation;
    if (!_SetStageState(method, stage, SS::AlphaArg1, "D3DTSS_ALPHAARG1", argument1)) {
        return false;
    }
    record.alphaArg1 = argument1;
    if (!_SetStageState(method, stage, SS::AlphaArg2, "D3DTSS_ALPHAARG2", argument2)) {
        return false;
    }
    record.alphaArg2 = argument2;
    return true;
}

bool CD3DDevice::EnableFog(bool enable) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("EnableFog", RS::FogEnable, "D3DRS_FOGENABLE", enable)) {
        return false;
    }
    m_State.fog = enable;
    return true;
}

// The colour is laid out as alpha, red, green, blue, so 0xFF000000 is opaque black.
bool CD3DDevice::SetFogColor() {
    constexpr uint32_t kBlack = 0xFF000000;
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_SetState("SetFogColor", RS::FogColor, "D3DRS_FOGCOLOR", kBlack)) {
        return false;
    }
    m_State.fogColor = kBlack;
    return true;
}

bool CD3DDevice::SetFogRange(float start, float end) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() ||
        !_SetState("SetFogRange", RS::FogStart, "D3DRS_FOGSTART", std::bit_cast<uint32_t>(start))) {
        return false;
    }
    m_State.fogStart = start;
    if (!_SetState("SetFogRange", RS::FogEnd, "D3DRS_FOGEND", std::bit_cast<uint32_t>(end))) {
        return false;
    }
    m_State.fogEnd = end;
    // Range-based fog is turned off along with each new range, so fog goes by depth and not by
    // distance from the eye.
    if (!_SetState("SetFogRange", RS::RangeFogEnable, "D3DRS_RANGEFOGENABLE", 0)) {
        return false;
    }
    m_State.rangeFog = false;
    return true;
}

// Transforms are neither recorded nor compared, so each call reaches the device.
bool CD3DDevice::SetViewTransform(const Gpu::Matrix& matrix) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("SetViewTransform", "SetTransform()",
                                m_pDevice->SetTransform(Gpu::TransformState::View, &matrix));
}

bool CD3DDevice::SetProjectionTransform(const Gpu::Matrix& matrix) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("SetProjectionTransform", "SetTransform()",
                                m_pDevice->SetTransform(Gpu::TransformState::Projection, &matrix));
}

// The aspect comes from the owner's client size at the time of the call, so a projection set
// before the window changes size has to be set again. Without an owner both sizes stay 0.
// SetProjectionTransform takes the section a second time, which its re-entrancy allows.
bool CD3DDevice::SetPerspective(float nearZ, float farZ, float fieldOfView) {
    CCriticalLock lock(&m_Section);
    int width = 0, height = 0;
    if (m_pOwner != nullptr) {
        m_pOwner->GetClientSize(&width, &height);
    }
    Gpu::Matrix projection;
    return SetProjectionTransform(
        *MatrixPerspectiveFov(&projection, nearZ, farZ, fieldOfView, width, height));
}

// A null viewport stands for a default-constructed CD3DViewport, not for leaving the current one
// alone.
bool CD3DDevice::SetViewport(const CD3DViewport* viewport) {
    CCriticalLock lock(&m_Section);
    const CD3DViewport none;
    return _IsReady() && _Check("SetViewport", "SetViewport()",
                                m_pDevice->SetViewport(viewport != nullptr ? viewport : &none));
}

CD3DViewport CD3DDevice::GetViewport() {
    CCriticalLock lock(&m_Section);
    CD3DViewport viewport;
    if (_IsReady()) {
        Gpu::Viewport read;
        if (_Check("GetViewport", "GetViewport()", m_pDevice->GetViewport(&read))) {
            // Only the Gpu::Viewport part is overwritten. When the device is not ready or the read
            // fails, the caller gets a default-constructed viewport, with no other sign of
            // failure.
            static_cast<Gpu::Viewport&>(viewport) = read;
        }
    }
    return viewport;
}

bool CD3DDevice::ApplyViewport() {
    CCriticalLock lock(&m_Section);
    return SetViewport(&m_Viewport);
}

bool CD3DDevice::SetVertexShader(uint32_t handle) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _SetVertexShader(handle);
}

// With handle 0 the device keeps the shader or vertex format it had; only the record becomes 0. A
// draw after that needs a real handle set first. Other handles reach the device each time,
// repeated or not.
bool CD3DDevice::_SetVertexShader(uint32_t handle) {
    if (handle != 0 && !_Check("SetVertexShader", "SetVertexShader()", m_pDevice->SetVertexShader(handle))) {
        return false;
    }
    m_State.vertexShader = handle;
    return true;
}

uint32_t CD3DDevice::GetVertexShader() {
    CCriticalLock lock(&m_Section);
    return m_State.vertexShader;
}

// Fills constant registers 0 to 5. A register is four floats, so data must point to at least 24
// floats, or 96 bytes.
bool CD3DDevice::SetVertexShaderConstant(const void* data) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("SetVertexShaderConstant", "SetVertexShaderConstant()",
                                m_pDevice->SetVertexShaderConstant(0, data, 6));
}

// Handle 0 does go to the device here, unlike in SetVertexShader, since it is how Direct3D 8
// returns to the fixed texture stages.
bool CD3DDevice::SetPixelShader(uint32_t handle) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady() || !_Check("SetPixelShader", "SetPixelShader()", m_pDevice->SetPixelShader(handle))) {
        return false;
    }
    m_State.pixelShader = handle;
    return true;
}

uint32_t CD3DDevice::GetPixelShader() {
    CCriticalLock lock(&m_Section);
    return m_State.pixelShader;
}

// Starts at register 0 and counts in registers of four floats, not in bytes: a count of 2 reads 32
// bytes from data.
bool CD3DDevice::SetPixelShaderConstant(const void* data, uint32_t count) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _Check("SetPixelShaderConstant", "SetPixelShaderConstant()",
                                m_pDevice->SetPixelShaderConstant(0, data, count));
}

bool CD3DDevice::SetVertexBuffer(CD3DVertexBuffer* buffer) {
    CCriticalLock lock(&m_Section);
    m_State.vertexBuffer = nullptr;
    if (!_IsReady()) {
        return false;
    }
    // A null buffer unbinds stream 0. A real one is bound with its own vertex size as the stride,
    // so the buffer's size must match the vertex format in use.
    const Gpu::HResult result =
        buffer != nullptr ? m_pDevice->SetStreamSource(0, buffer->GetVertexBuffer(), buffer->GetVertexSize())
                          : m_pDevice->SetStreamSource(0, nullptr, 0);
    if (!_Check("SetVertexBuffer", "SetStreamSource()", result)) {
        return false;
    }
    // The record is a plain pointer with no reference added, and it is what lets DrawPrimitive
    // run; a buffer about to be destroyed has to be unset first.
    m_State.vertexBuffer = buffer;
    return true;
}

CD3DVertexBuffer* CD3DDevice::GetVertexBuffer() {
    CCriticalLock lock(&m_Section);
    return m_State.vertexBuffer;
}

uint32_t CD3DDevice::CreateVertexShader(const uint32_t* declaration, const uint32_t* function) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady()) {
        return 0;
    }
    uint32_t software = 0;
    // A shader must be created for the kind of vertex processing it will run under. If the state
    // cannot be read, software processing is assumed and the software usage flag is passed, just
    // as when the state reads nonzero.
    const bool softwareProcessing =
        Gpu::Failed(m_pDevice->GetRenderState(RS::SoftwareVertexProcessing, &software)) || software != 0;
    uint32_t handle = 0;
    if (!_Check("CreateVertexShader", "CreateVertexShader()",
                m_pDevice->CreateVertexShader(declaration, function, &handle,
                                              softwareProcessing ? Gpu::Usage::SoftwareProcessing : 0))) {
        return 0;
    }
    return handle;
}

bool CD3DDevice::DeleteVertexShader(uint32_t handle) {
    CCriticalLock lock(&m_Section);
    return _IsReady() &&
           _Check("DeleteVertexShader", "DeleteVertexShader()", m_pDevice->DeleteVertexShader(handle));
}

// Handle 0 is the failure answer, so callers test for 0; the reason for a failed call goes through
// _Check.
uint32_t CD3DDevice::CreatePixelShader(const uint32_t* function) {
    CCriticalLock lock(&m_Section);
    uint32_t handle = 0;
    if (!_IsReady() || !_Check("CreatePixelShader", "CreatePixelShader()",
                               m_pDevice->CreatePixelShader(function, &handle))) {
        return 0;
    }
    return handle;
}

bool CD3DDevice::DeletePixelShader(uint32_t handle) {
    CCriticalLock lock(&m_Section);
    return _IsReady() &&
           _Check("DeletePixelShader", "DeletePixelShader()", m_pDevice->DeletePixelShader(handle));
}

bool CD3DDevice::ClearTarget(uint32_t color) {
    CCriticalLock lock(&m_Section);
    // A count of 0 with no rectangles clears the whole viewport, so a smaller viewport left set
    // limits what is cleared.
    return _IsReady() &&
           _Check("ClearTarget", "Clear()", m_pDevice->Clear(0, nullptr, Gpu::Clear::Target, color, 0.0f, 0));
}

// z runs from 0 to 1, with 1 the farthest. Without a depth buffer this answers false and makes no
// call, as Direct3D refuses a depth clear when there is none.
bool CD3DDevice::ClearZBuffer(float z) {
    CCriticalLock lock(&m_Section);
    return m_HasZBuffer && _IsReady() &&
           _Check("ClearZBuffer", "Clear()", m_pDevice->Clear(0, nullptr, Gpu::Clear::ZBuffer, 0, z, 0));
}

bool CD3DDevice::DrawPrimitive() {
    CCriticalLock lock(&m_Section);
    return m_State.vertexBuffer != nullptr && _IsReady() &&
           _Check("DrawPrimitive", "DrawPrimitive()",
                  m_pDevice->DrawPrimitive(Gpu::PrimitiveType::TriangleStrip, 0, 2));
}

bool CD3DDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride) {
    CCriticalLock lock(&m_Section);
    return _IsReady() && _DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

// type must hold a valid primitive type number, as it is cast unchecked. vertices must cover all
// the primitives at the given stride: two triangles of a list need 6 * stride bytes, as a strip 4
// * stride.
bool CD3DDevice::_DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    return _Check(
        "DrawPrimitiveUP", "DrawPrimitiveUP()",
        m_pDevice->DrawPrimitiveUP(static_cast<Gpu::PrimitiveType>(type), primitiveCount, vertices, stride));
}

// The inner setters are used throughout because the lock and readiness check are done once at the
// top. When the same draw is repeated, most sets are skipped by the tables: of its 13 render and
// stage states only the two cull changes reach the device, since culling goes to None and back
// every time. The returned value is that of the draw itself.
bool CD3DDevice::DrawTextureUP(ID3DTexture* texture, const TextureDraw& draw, const void* vertices,
                               uint32_t stride) {
    CCriticalLock lock(&m_Section);
    if (!_IsReady()) {
        // Mirrors what SetTexture does on a device that is not ready, so the record at stage 0
        // does not outlive the texture.
        m_State.stages[0].texture = nullptr;
        return false;
    }
    _SetTexture(texture, 0);
    _SetVertexShader(draw.format);
    _EnableAlphaBlend(true);
    _SetTextureAddressMode(0, Gpu::Address::Clamp, Gpu::Address::Clamp);
    _SetCullMode(Gpu::Cull::None);
    _SetAlphaBlendMode(draw.sourceBlend, draw.destinationBlend);
    _SetTextureColorBlendMode(0, Gpu::TextureOp::Modulate, Gpu::TextureArg::Texture);
    _SetTextureAlphaBlendMode(0, Gpu::TextureOp::Modulate, Gpu::TextureArg::Texture,
                              Gpu::TextureArg::Diffuse);
    const bool drawn = _DrawPrimitiveUP(draw.type, draw.count, vertices, stride);
    // Puts culling back to the value _SetDefaultStates chose, which other drawing may count on.
    // Blending, clamping and the stage operations stay as set.
    _SetCullMode(Gpu::Cull::Ccw);
    _SetVertexShader(0);
    // Unbinding after the draw means neither the device nor the record still refers to the
    // texture, so the caller may then destroy it.
    _SetTexture(nullptr, 0);
    return drawn;
}

// Hands out the first back buffer. The device adds a reference to the surface, so the caller must
// release it, or the leftover reference makes a later reset of the device fail.
Gpu::CSurface* CD3DDevice::GetBackBuffer() {
    CCriticalLock lock(&m_Section);
    Gpu::CSurface* surface = nullptr;
    if (!_IsReady() ||
        !_Check("GetBackBuffer", "GetBackBuffer()", m_pDevice->GetBackBuffer(0, 0, &surface))) {
        return nullptr;
    }
    return surface;
}

Gpu::CSurface* CD3DDevice::GetRenderTargetSurface() {
    CCriticalLock lock(&m_Section);
    Gpu::CSurface* surface = nullptr;
    if (!_IsReady() ||
        !_Check("GetRenderTargetSurface", "GetRenderTarget()", m_pDevice->GetRenderTarget(&surface))) {
        return nullptr;
    }
    return surface;
}

// Always null, so callers have to cope with having no depth surface.
Gpu::CSurface* CD3DDevice::GetRenderZBufferSurface() {
    return nullptr;
}

bool CD3DDevice::SetRenderTarget(CD3DSurface* target) {
    CCriticalLock lock(&m_Section);
    return target != nullptr && _IsReady() &&
           _Check("SetRenderTarget", "SetRenderTarget()",
                  m_pDevice->SetRenderTarget(target->GetD3DSurface(), nullptr));
}

bool CD3DDevice::SetRenderTargetAndZBuffer(CD3DSurface* target, CD3DSurface* depth) {
    CCriticalLock lock(&m_Section);
    // Without a depth buffer, depth is ignored and may be null; with one, both surfaces are
    // required and a null depth gives false.
    if (!m_HasZBuffer) {
        return SetRenderTarget(target);
    }
    return target != nullptr && depth != nullptr && _IsReady() &&
           _Check("SetRenderTargetAndZBuffer", "SetRenderTarget()",
                  m_pDevice->SetRenderTarget(target->GetD3DSurface(), depth->GetD3DSurface()));
}

bool CD3DDevice::SetRenderTargetTexture(ID3DTexture* texture) {
    CCriticalLock lock(&m_Section);
    if (texture == nullptr || !texture->AcquireSurface()) {
        return false;
    }
    // The surface object is only used between AcquireSurface and ReleaseSurface. Releasing it
    // straight after is fine because the device holds its own reference to the current render
    // target.
    const bool result = SetRenderTarget(texture->GetSurfaceObject());
    texture->ReleaseSurface();
    return result;
}

// Returns to the surfaces kept when the device was built, which ends drawing to a texture set by
// SetRenderTargetTexture. Without a kept target it answers false and the current target stays.
bool CD3DDevice::DefaultRenderTargetAndZBuffer() {
    CCriticalLock lock(&m_Section);
    return m_pDefaultRenderTarget != nullptr && _IsReady() &&
           _Check("DefaultRenderTargetAndZBuffer", "SetRenderTarget()",
                  m_pDevice->SetRenderTarget(m_pDefaultRenderTarget, m_pDefaultZBuffer));
}

bool CD3DDevice::CopyRects(Gpu::CSurface* destination, Gpu::CSurface* source, const Gpu::Point& point,
                           const Gpu::Rect& rect) {
    CCriticalLock lock(&m_Section);
    // The order turns round here: the wrapper takes the destination first, Direct3D the source.
    // One rectangle is copied to one point, without scaling or format conversion, so both surfaces
    // need the same format.
    return _IsReady() &&
           _Check("CopyRects", "CopyRects()", m_pDevice->CopyRects(source, &rect, 1, destination, &point));
}

// The surface lies in system memory, for use with copies and locks, not as a render target. Sizes
// are cast to unsigned, so a width of -1 would be asked for as 4294967295.
Gpu::CSurface* CD3DDevice::CreateSurface(int width, int height, int32_t format) {
    CCriticalLock lock(&m_Section);
    Gpu::CSurface* surface = nullptr;
    if (!_IsReady() ||
        !_Check("CreateSurface", "CreateImageSurface()",
                m_pDevice->CreateImageSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                              static_cast<Gpu::Format>(format), &surface))) {
        return nullptr;
    }
    return surface;
}

Gpu::CSurface* CD3DDevice::CreateStencilSurface(int, int, int32_t) {
    return nullptr;
}

Gpu::CTexture* CD3DDevice::CreateTexture(int width, int height, int32_t format, int32_t pool,
                                         bool renderTarget) {
    CCriticalLock lock(&m_Section);
    Gpu::CTexture* texture = nullptr;
    if (!_IsReady() ||
        !_Check("CreateTexture", "CreateTexture()",
                m_pDevice->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1,
                                         renderTarget ? Gpu::Usage::RenderTarget : 0,
                                         static_cast<Gpu::Format>(format), static_cast<Gpu::Pool>(pool),
                                         &texture))) {
        return nullptr;
    }
    return texture;
}

Gpu::CVertexBuffer* CD3DDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                   int32_t pool) {
    CCriticalLock lock(&m_Section);
    Gpu::CVertexBuffer* buffer = nullptr;
    if (!_IsReady() ||
        !_Check("CreateVertexBuffer", "CreateVertexBuffer()",
                m_pDevice->CreateVertexBuffer(length, usage, fvf, static_cast<Gpu::Pool>(pool), &buffer))) {
        return nullptr;
    }
    return buffer;
}

// Brings the device and m_State to one known starting point through the public setters. Each
// setter checks readiness itself, their results are not collected, and the answer is true in every
// case. States the tables already hold are skipped, so after a reset _ForgetDeviceStates has to
// come first for all of them to be sent.
bool CD3DDevice::_SetDefaultStates() {
    CCriticalLock lock(&m_Section);
    EnableZBuffer(false, false);
    EnableStencil(false);
    ClearTarget(0xFF000000);
    ClearZBuffer(1.0f);
    SetVertexShader(0);
    SetVertexBuffer(nullptr);
    EnableDither(false);
    EnableSpecular(false);
    EnableAntialias(false);
    SetShadeMode();
    SetRenderState(Gpu::Cull::Ccw);
    Gpu::Matrix view;
    const Gpu::Vector3 eye{0.0f, 0.0f, 0.0f}, target{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    // MatrixLookAt takes the target before the eye. The camera stands at the origin and looks
    // along positive Z, with Y up.
    SetViewTransform(*MatrixLookAt(&view, target, eye, up));
    // The angle 0.7853982 is a quarter of pi, or 45 degrees; the near and far planes lie at 100
    // and 1000.
    SetPerspective(100.0f, 1000.0f, 0.7853982f);
    SetZBufferFunc();
    EnableAlphaBlend(false);
    // One and Zero give source * 1 + destination * 0, so if blending were enabled with these
    // factors the new pixel would simply replace the old.
    SetAlphaBlendMode(Gpu::Blend::One, Gpu::Blend::Zero);
    EnableAlphaBlendTest(false);
    SetAlphaBlendTestFunc();
    SetPixelShader(0);
    EnableLight(false);
    SetLightAmbient();
    while (!m_Lights.empty()) {
        const uint32_t index = m_Lights.back().index;
        // The index is copied out and the entry removed before the light is switched off, so the
        // loop ends even if the device refuses each call, and EnableLightObject never walks a list
        // that still holds this entry.
        m_Lights.pop_back();
        EnableLightObject(index);
    }
    SetMaterial();
    // Stages are reset one by one, first dropping the texture. Disabling the colour operation at
    // stage 0 turns texturing off, so a later textured draw has to set its operations again, as
    // DrawTextureUP does.
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        SetTexture(nullptr, stage);
        SetTextureAddressMode(stage, Gpu::Address::Clamp, Gpu::Address::Clamp);
        SetTextureFilter(stage, Gpu::Filter::Point, Gpu::Filter::Point);
        SetTextureColorBlendMode(stage, Gpu::TextureOp::Disable, Gpu::TextureArg::Texture);
        SetTextureAlphaBlendMode(stage, Gpu::TextureOp::Disable, Gpu::TextureArg::Texture,
                                 Gpu::TextureArg::Current);
    }
    EnableFog(false);
    SetFogColor();
    // Fog is off at this point, so the range from 0 to 1 only gives the device and m_State
    // definite values.
    SetFogRange(0.0f, 1.0f);
    return true;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
