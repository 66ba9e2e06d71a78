// Shaders from assembly text, kept and rebuilt across device loss.
#include "engine/base/graphics3d/D3DShader.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/Direct3D8.h"
#include "platform/gpu/Assembler.h"

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

CD3DShaderBase::CD3DShaderBase() {
    RegisterRestore3DResource(this);
}

CD3DShaderBase::~CD3DShaderBase() {
    UnregisterRestore3DResource(this);
}

void CD3DShaderBase::Release() {
    CD3DDevice* device = GetDevice();
    if (device != nullptr && m_Handle != 0) {
        if (_IsBound(m_Handle)) {
            _Unbind();
        }
        _Delete(m_Handle);
    }
    m_Handle = 0;
    m_Declaration.clear();
    m_Text.clear();
    m_Saved = false;
    m_SavedDeclaration.clear();
    m_SavedText.clear();
}

bool CD3DShaderBase::_Create(const char* className, const std::vector<uint32_t>& declaration,
                             const char* text, uint32_t length) {
    Release();
    if (GetDevice() == nullptr) {
        return false;
    }
    Gpu::CBuffer* compiled = nullptr;
    const Gpu::HResult result = Gpu::AssembleShader(text, length, 0, nullptr, &compiled, nullptr);
    if (Gpu::Failed(result)) {
        Auxiliary::ErrorPrint("%s::CreateShader() D3DXAssembleShader()に失敗[APIReturnValue:%s]", className,
                              HResultToString(result).c_str());
        return false;
    }
    m_Handle = _MakeShader(declaration, static_cast<const uint32_t*>(compiled->GetBufferPointer()));
    compiled->Release();
    m_Declaration = declaration;
    m_Text.assign(text, length);
    return m_Handle != 0;
}

void CD3DShaderBase::OnDeviceLost() {
    if (m_Handle == 0) {
        return;
    }
    std::vector<uint32_t> declaration = m_Declaration;
    std::string text = m_Text;
    Release();
    m_SavedDeclaration = std::move(declaration);
    m_SavedText = std::move(text);
    m_Saved = true;
}

void CD3DShaderBase::OnDeviceRestore() {
    if (!m_Saved) {
        return;
    }
    const std::vector<uint32_t> declaration = m_SavedDeclaration;
    const std::string text = m_SavedText;
    _Rebuild(declaration, text);
}

void CD3DShaderBase::OnDeviceDestroy() {
    Release();
}

CD3DPixelShader::~CD3DPixelShader() {
    Release();
}

bool CD3DPixelShader::CreateShader(const char* text, uint32_t length) {
    return _Create("CD3DPixelShader", {}, text, length);
}

uint32_t CD3DPixelShader::_MakeShader(const std::vector<uint32_t>&, const uint32_t* tokens) {
    return GetDevice()->CreatePixelShader(tokens);
}

bool CD3DPixelShader::_IsBound(uint32_t handle) {
    return GetDevice()->GetPixelShader() == handle;
}

void CD3DPixelShader::_Unbind() {
    GetDevice()->SetPixelShader(0);
}

void CD3DPixelShader::_Delete(uint32_t handle) {
    GetDevice()->DeletePixelShader(handle);
}

void CD3DPixelShader::_Rebuild(const std::vector<uint32_t>&, const std::string& text) {
    CreateShader(text.data(), static_cast<uint32_t>(text.size()));
}

CD3DVertexShader::~CD3DVertexShader() {
    Release();
}

bool CD3DVertexShader::CreateShader(const uint32_t* declaration, const char* text, uint32_t length) {
    std::vector<uint32_t> kept;
    for (const uint32_t* token = declaration; token != nullptr; ++token) {
        kept.push_back(*token);
        if (*token == 0xFFFFFFFF) {
            break;
        }
    }
    return _Create("CD3DVertexShader", kept, text, length);
}

uint32_t CD3DVertexShader::_MakeShader(const std::vector<uint32_t>& declaration, const uint32_t* tokens) {
    return GetDevice()->CreateVertexShader(declaration.data(), tokens);
}

bool CD3DVertexShader::_IsBound(uint32_t handle) {
    return GetDevice()->GetVertexShader() == handle;
}

void CD3DVertexShader::_Unbind() {
    GetDevice()->SetVertexShader(0);
}

void CD3DVertexShader::_Delete(uint32_t handle) {
    GetDevice()->DeleteVertexShader(handle);
}

void CD3DVertexShader::_Rebuild(const std::vector<uint32_t>& declaration, const std::string& text) {
    CreateShader(declaration.data(), text.data(), static_cast<uint32_t>(text.size()));
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
