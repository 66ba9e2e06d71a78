// The software device: creation of textures, surfaces, vertex buffers and shaders, and the stream.
#include "platform/gpu/Device.h"

#include "platform/gpu/Direct3D.h"
#include "platform/gpu/Format.h"
#include "platform/gpu/Surface.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace Platform::Gpu {
namespace {

constexpr std::uint32_t kDeclarationEnd = 0xFFFFFFFF;
constexpr std::uint32_t kDeclarationStream = 0x20000000;
constexpr std::uint32_t kDeclarationRegister = 0x40000000;
constexpr std::uint32_t kDeclarationKindMask = 0xE0000000;

bool ParseDeclaration(const std::uint32_t* tokens, VertexShader* shader) {
    static constexpr int kSizes[] = {4, 8, 12, 16, 4};
    // A declaration longer than this is taken as one without its end token.
    constexpr int kLimit = 64;
    int offset = 0;
    for (int i = 0;; ++i) {
        if (i == kLimit) {
            return false;
        }
        const std::uint32_t token = tokens[i];
        if (token == kDeclarationEnd) {
            break;
        }
        if ((token & kDeclarationKindMask) == kDeclarationStream) {
            if ((token & 0xF) != 0) {
                return false;
            }
        } else if ((token & kDeclarationKindMask) == kDeclarationRegister) {
            const std::uint32_t type = (token >> 16) & 0xF;
            const std::uint32_t reg = token & 0x1F;
            if (type > 4 || reg >= 16) {
                return false;
            }
            shader->elements.push_back({static_cast<int>(reg), static_cast<ElementType>(type), offset});
            offset += kSizes[type];
        } else {
            return false;
        }
    }
    shader->stride = offset;
    return !shader->elements.empty();
}

std::uint32_t Version(const ShaderProgram& program) {
    return (program.pixel ? 0xFFFF0000u : 0xFFFE0000u) |
           static_cast<std::uint32_t>(program.major << 8 | program.minor);
}

} // namespace

HResult CDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                               std::uint32_t usage, Format format, Pool pool, CTexture** texture) {
    std::lock_guard lock(m_Mutex);
    if (texture == nullptr) {
        return Result::InvalidCall;
    }
    *texture = nullptr;
    const DeviceCaps& caps = m_Direct3D->_Profile().caps;
    if (width == 0 || height == 0 || levels != 1 || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight ||
        ((caps.TextureCaps & CapBits::TextureSquareOnly) != 0 && width != height) ||
        !m_Direct3D->_IsTextureFormat(format) ||
        ((usage & Usage::RenderTarget) != 0 && pool != Pool::Default) || pool > Pool::SystemMem) {
        return Result::InvalidCall;
    }
    if (HResult forced = TakeInjectedFailure(Call::CreateTexture); Failed(forced)) {
        return forced;
    }
    const std::uint64_t bytes =
        std::uint64_t{width} * height * static_cast<std::uint64_t>(BytesPerPixel(format));
    if (pool == Pool::Default && m_DefaultPoolBytes + bytes > m_Direct3D->GetTextureMemory()) {
        return Result::OutOfVideoMemory;
    }
    CTexture* created = new CTexture(this, format, static_cast<int>(width), static_cast<int>(height), pool,
                                     usage & (Usage::RenderTarget | Usage::Dynamic));
    if (!created->_Level()->m_Valid) {
        created->Release();
        return Result::OutOfMemory;
    }
    created->m_Bytes = bytes;
    if (pool == Pool::Default) {
        m_DefaultPoolBytes += bytes;
    }
    *texture = created;
    return Result::Ok;
}

HResult CDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                                    CVertexBuffer** buffer) {
    std::lock_guard lock(m_Mutex);
    if (buffer == nullptr) {
        return Result::InvalidCall;
    }
    *buffer = nullptr;
    if (length == 0 || (fvf != 0 && FvfStride(fvf) == 0) || pool > Pool::SystemMem ||
        ((usage & Usage::Dynamic) != 0 && pool == Pool::Managed)) {
        return Result::InvalidCall;
    }
    if (HResult forced = TakeInjectedFailure(Call::CreateVertexBuffer); Failed(forced)) {
        return forced;
    }
    *buffer = new CVertexBuffer(this, length, usage, fvf, pool);
    return Result::Ok;
}

HResult CDevice::CreateImageSurface(std::uint32_t width, std::uint32_t height, Format format,
                                    CSurface** surface) {
    std::lock_guard lock(m_Mutex);
    if (surface == nullptr) {
        return Result::InvalidCall;
    }
    *surface = nullptr;
    const std::uint32_t limit = m_Direct3D->_Profile().caps.MaxTextureWidth * 4;
    if (width == 0 || height == 0 || width > limit || height > limit || !IsColorFormat(format)) {
        return Result::InvalidCall;
    }
    if (HResult forced = TakeInjectedFailure(Call::CreateImageSurface); Failed(forced)) {
        return forced;
    }
    CSurface* created = new CSurface(this, nullptr, format, static_cast<int>(width), static_cast<int>(height),
                                     Pool::SystemMem, 0);
    if (!created->m_Valid) {
        created->Release();
        return Result::OutOfMemory;
    }
    *surface = created;
    return Result::Ok;
}

HResult CDevice::CreateVertexShader(const std::uint32_t* declaration, const std::uint32_t* function,
                                    std::uint32_t* handle, std::uint32_t) {
    std::lock_guard lock(m_Mutex);
    if (declaration == nullptr || function == nullptr || handle == nullptr) {
        return Result::InvalidCall;
    }
    auto shader = std::make_unique<VertexShader>();
    if (!ParseDeclaration(declaration, shader.get()) || !DecodeShader(function, &shader->program) ||
        shader->program.pixel || Version(shader->program) > m_Direct3D->_Profile().caps.VertexShaderVersion) {
        return Result::InvalidCall;
    }
    *handle = (m_NextHandle++ << 1) | 1;
    m_VertexShaders[*handle] = std::move(shader);
    return Result::Ok;
}

HResult CDevice::SetVertexShader(std::uint32_t handle) {
    std::lock_guard lock(m_Mutex);
    if ((handle & 1) != 0 ? m_VertexShaders.count(handle) == 0 : (handle != 0 && FvfStride(handle) == 0)) {
        return Result::InvalidCall;
    }
    m_VertexShader = handle;
    return Result::Ok;
}

HResult CDevice::GetVertexShader(std::uint32_t* handle) {
    std::lock_guard lock(m_Mutex);
    if (handle == nullptr) {
        return Result::InvalidCall;
    }
    *handle = m_VertexShader;
    return Result::Ok;
}

HResult CDevice::DeleteVertexShader(std::uint32_t handle) {
    std::lock_guard lock(m_Mutex);
    if (m_VertexShaders.erase(handle) == 0) {
        return Result::InvalidCall;
    }
    if (m_VertexShader == handle) {
        m_VertexShader = 0;
    }
    return Result::Ok;
}

HResult CDevice::SetVertexShaderConstant(std::uint32_t reg, const void* data, std::uint32_t count) {
    std::lock_guard lock(m_Mutex);
    if (data == nullptr || reg > kVertexShaderConstants || count > kVertexShaderConstants - reg) {
        return Result::InvalidCall;
    }
    std::memcpy(&m_VertexConstants[reg], data, count * sizeof(Vector4));
    return Result::Ok;
}

HResult CDevice::CreatePixelShader(const std::uint32_t* function, std::uint32_t* handle) {
    std::lock_guard lock(m_Mutex);
    if (function == nullptr || handle == nullptr) {
        return Result::InvalidCall;
    }
    ShaderProgram program;
    if (!DecodeShader(function, &program) || !program.pixel ||
        Version(program) > m_Direct3D->_Profile().caps.PixelShaderVersion) {
        return Result::InvalidCall;
    }
    *handle = (m_NextHandle++ << 1) | 1;
    m_PixelShaders[*handle] = std::make_unique<CPixelProgram>(std::move(program));
    return Result::Ok;
}

HResult CDevice::SetPixelShader(std::uint32_t handle) {
    std::lock_guard lock(m_Mutex);
    if (handle != 0 && m_PixelShaders.count(handle) == 0) {
        return Result::InvalidCall;
    }
    m_PixelShader = handle;
    return Result::Ok;
}

HResult CDevice::GetPixelShader(std::uint32_t* handle) {
    std::lock_guard lock(m_Mutex);
    if (handle == nullptr) {
        return Result::InvalidCall;
    }
    *handle = m_PixelShader;
    return Result::Ok;
}

HResult CDevice::DeletePixelShader(std::uint32_t handle) {
    std::lock_guard lock(m_Mutex);
    if (m_PixelShaders.erase(handle) == 0) {
        return Result::InvalidCall;
    }
    if (m_PixelShader == handle) {
        m_PixelShader = 0;
    }
    return Result::Ok;
}

HResult CDevice::SetPixelShaderConstant(std::uint32_t reg, const void* data, std::uint32_t count) {
    std::lock_guard lock(m_Mutex);
    if (data == nullptr || reg > kPixelShaderConstants || count > kPixelShaderConstants - reg) {
        return Result::InvalidCall;
    }
    std::memcpy(&m_PixelConstants[reg], data, count * sizeof(Vector4));
    return Result::Ok;
}

HResult CDevice::SetStreamSource(std::uint32_t stream, CVertexBuffer* buffer, std::uint32_t stride) {
    std::lock_guard lock(m_Mutex);
    if (stream != 0 || (buffer != nullptr && (buffer->m_Device != this || !buffer->m_Valid))) {
        return Result::InvalidCall;
    }
    m_Stream = buffer;
    m_StreamStride = buffer != nullptr ? stride : 0;
    return Result::Ok;
}

HResult CDevice::GetStreamSource(std::uint32_t stream, CVertexBuffer** buffer, std::uint32_t* stride) {
    std::lock_guard lock(m_Mutex);
    if (stream != 0 || buffer == nullptr || stride == nullptr) {
        return Result::InvalidCall;
    }
    *buffer = m_Stream;
    *stride = m_StreamStride;
    if (m_Stream != nullptr) {
        m_Stream->AddRef();
    }
    return Result::Ok;
}

} // namespace Platform::Gpu
