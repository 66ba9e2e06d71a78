// Vertex and pixel shaders assembled at run time from their text and built again after a device loss.
#pragma once

#include "engine/base/graphics3d/Restore3DResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

// What both kinds share: the handle, the kept text, and the rebuild. Registered for restore from
// construction to destruction.
class CD3DShaderBase : public CD3DDeviceReference, public IRestore3DResource {
public:
    CD3DShaderBase();
    CD3DShaderBase(const CD3DShaderBase&) = delete;
    CD3DShaderBase& operator=(const CD3DShaderBase&) = delete;
    ~CD3DShaderBase() override;

    // Unbinds the shader when the device uses it, deletes it, and forgets the text.
    void Release();
    uint32_t GetHandle() const { return m_Handle; }

    void OnDeviceLost() override;
    void OnDeviceRestore() override;
    void OnDeviceDestroy() override;

protected:
    // Assembles the text and makes the shader; false (logged with the kind's name) when assembly fails.
    bool _Create(const char* className, const std::vector<uint32_t>& declaration, const char* text,
                 uint32_t length);

private:
    virtual uint32_t _MakeShader(const std::vector<uint32_t>& declaration, const uint32_t* tokens) = 0;
    virtual bool _IsBound(uint32_t handle) = 0;
    virtual void _Unbind() = 0;
    virtual void _Delete(uint32_t handle) = 0;
    virtual void _Rebuild(const std::vector<uint32_t>& declaration, const std::string& text) = 0;

    uint32_t m_Handle = 0;
    std::vector<uint32_t> m_Declaration;
    std::string m_Text;
    bool m_Saved = false;
    std::vector<uint32_t> m_SavedDeclaration;
    std::string m_SavedText;
};

class CD3DPixelShader : public CD3DShaderBase {
public:
    ~CD3DPixelShader() override;
    bool CreateShader(const char* text, uint32_t length);

private:
    uint32_t _MakeShader(const std::vector<uint32_t>& declaration, const uint32_t* tokens) override;
    bool _IsBound(uint32_t handle) override;
    void _Unbind() override;
    void _Delete(uint32_t handle) override;
    void _Rebuild(const std::vector<uint32_t>& declaration, const std::string& text) override;
};

class CD3DVertexShader : public CD3DShaderBase {
public:
    ~CD3DVertexShader() override;
    // The declaration is kept up to and including its end token 0xFFFFFFFF.
    bool CreateShader(const uint32_t* declaration, const char* text, uint32_t length);

private:
    uint32_t _MakeShader(const std::vector<uint32_t>& declaration, const uint32_t* tokens) override;
    bool _IsBound(uint32_t handle) override;
    void _Unbind() override;
    void _Delete(uint32_t handle) override;
    void _Rebuild(const std::vector<uint32_t>& declaration, const std::string& text) override;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
