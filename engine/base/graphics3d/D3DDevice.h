// The Direct3D device of a window: creation with its fallbacks, presentation, loss and restore, and one
// wrapper per setting or call the engine makes, with a record of what was set.
#pragma once

#include "engine/base/graphics3d/D3DTypes.h"
#include "engine/base/thread/CriticalSection.h"
#include "platform/gpu/Constants.h"
#include "platform/gpu/Matrix.h"
#include "platform/gpu/Structs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gpu {
class CDevice;
class CSurface;
class CTexture;
class CVertexBuffer;
} // namespace Platform::Gpu

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

class CDirect3D8;
class CD3DDeviceCaps;
class CD3DSurface;
class CD3DTexture;
class CD3DTexturePool;
class CD3DVertexBuffer;
class ID3DTexture;

// Format code of a creation request that stands for the back buffer's format.
inline constexpr int32_t kBackBufferFormat = 103;
inline constexpr uint32_t kTextureStageCount = 8;

// What the wrappers last set successfully.
struct D3DStageState {
    ID3DTexture* texture = nullptr;
    uint32_t addressU = 0;
    uint32_t addressV = 0;
    uint32_t minFilter = 0;
    uint32_t magFilter = 0;
    uint32_t colorOp = 0;
    uint32_t colorArg1 = 0;
    uint32_t colorArg2 = 0;
    uint32_t alphaOp = 0;
    uint32_t alphaArg1 = 0;
    uint32_t alphaArg2 = 0;
};

struct D3DStateCache {
    uint32_t vertexShader = 0;
    CD3DVertexBuffer* vertexBuffer = nullptr;
    bool dither = false;
    bool specular = false;
    bool edgeAntialias = false;
    uint32_t shadeMode = 0;
    uint32_t fillMode = 0;
    uint32_t cullMode = 0;
    bool zEnable = false;
    bool zWrite = false;
    uint32_t zFunc = 0;
    bool stencil = false;
    bool alphaBlend = false;
    uint32_t srcBlend = 0;
    uint32_t destBlend = 0;
    bool alphaTest = false;
    uint32_t alphaFunc = 0;
    uint32_t alphaRef = 0;
    bool lighting = false;
    uint32_t ambient = 0;
    D3DStageState stages[kTextureStageCount];
    bool fog = false;
    uint32_t fogColor = 0;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    bool rangeFog = false;
    uint32_t pixelShader = 0;
};

struct D3DLightEntry {
    uint32_t index = 0;
    bool enabled = false;
};

// Every operation runs under the device's re-entrant lock and, while the device is not ready (absent, lost,
// or a restore failed), answers false, null or 0 without calling Direct3D.
class CD3DDevice {
public:
    // Creates the device for the owner window, windowed, and keeps its default target and viewport.
    explicit CD3DDevice(CDirect3D8* owner);
    CD3DDevice(const CD3DDevice&) = delete;
    CD3DDevice& operator=(const CD3DDevice&) = delete;
    // Tells the window's resources the device goes, then releases it.
    virtual ~CD3DDevice();

    bool CreateDevice();
    // colorDepth 0 is windowed, 15, 16 or 32 full screen; width and height 0 take the client size. A depth
    // of 24 shows the refusal box and ends the process with exit code 1.
    bool CreateDevice(int width, int height, int colorDepth);
    // Declines unless the calling thread's window is active, not minimised, and the device resettable;
    // a failed reset becomes a new creation.
    bool ResetDevice(int width, int height, int colorDepth);
    // Lost, reset, restored: the window's resources are told before and after.
    bool RestoreDevice();
    bool IsDeviceLost();
    bool _IsLostNotResettable();
    bool IsDeviceReady();
    void _ReleaseDevice();

    bool BeginScene();
    bool EndScene();
    bool IsInScene();
    bool Present();
    bool Present(const Gpu::Rect& rect);
    bool ResourceManagerDiscardBytes();

    CDirect3D8* GetDirect3D8() { return m_pOwner; }
    CD3DDeviceCaps* GetDeviceCaps();
    Gpu::CDevice* GetDevice();
    bool HasZBuffer();
    void GetBackBufferSize(int* width, int* height);
    int32_t GetBackBufferFormat();
    bool IsPresentVSync();
    Thread::CCriticalSection* GetSection() { return &m_Section; }

    // Render and texture-stage states.
    bool EnableDither(bool enable);
    bool EnableSpecular(bool enable);
    bool EnableAntialias(bool enable);
    bool SetShadeMode();
    bool SetRenderState(uint32_t cullMode);
    uint32_t GetRenderState();
    // Both switches are forced off: the device has no depth buffer.
    bool EnableZBuffer(bool enable, bool write);
    bool IsZBufferEnabled();
    bool IsZBufferWriteEnabled();
    bool SetZBufferFunc();
    bool EnableStencil(bool enable);
    bool EnableAlphaBlend(bool enable);
    bool IsAlphaBlendEnabled();
    bool SetAlphaBlendMode(uint32_t source, uint32_t destination);
    bool EnableAlphaBlendTest(bool enable);
    bool SetAlphaBlendTestFunc();
    bool EnableLight(bool enable);
    bool IsLightEnabled();
    bool SetLightAmbient();
    bool EnableLightObject(uint32_t index);
    bool SetMaterial();
    // Stages above 7 answer false. The recorded texture is forgotten before the call.
    bool SetTexture(ID3DTexture* texture, uint32_t stage);
    ID3DTexture* GetTexture(uint32_t stage);
    bool SetTextureAddressMode(uint32_t stage, uint32_t addressU, uint32_t addressV);
    bool SetTextureFilter(uint32_t stage, uint32_t minFilter, uint32_t magFilter);
    // Argument 2 is always the current colour.
    bool SetTextureColorBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1);
    bool SetTextureAlphaBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2);
    bool EnableFog(bool enable);
    bool SetFogColor();
    bool SetFogRange(float start, float end);
    const D3DStateCache& GetStateCache() { return m_State; }

    // Transforms and viewport.
    bool SetViewTransform(const Gpu::Matrix& matrix);
    bool SetProjectionTransform(const Gpu::Matrix& matrix);
    bool SetPerspective(float nearZ, float farZ, float fieldOfView);
    bool SetViewport(const CD3DViewport* viewport);
    CD3DViewport GetViewport();
    // Back to the viewport read when the device was built.
    bool ApplyViewport();

    // Shaders and the vertex stream. Handle 0 is recorded without a call.
    bool SetVertexShader(uint32_t handle);
    uint32_t GetVertexShader();
    bool SetVertexShaderConstant(const void* data);
    bool SetPixelShader(uint32_t handle);
    uint32_t GetPixelShader();
    bool SetPixelShaderConstant(const void* data, uint32_t count);
    // The recorded buffer is forgotten first, even when the device is not ready.
    bool SetVertexBuffer(CD3DVertexBuffer* buffer);
    CD3DVertexBuffer* GetVertexBuffer();
    uint32_t CreateVertexShader(const uint32_t* declaration, const uint32_t* function);
    bool DeleteVertexShader(uint32_t handle);
    uint32_t CreatePixelShader(const uint32_t* function);
    bool DeletePixelShader(uint32_t handle);

    // Clears and draws.
    bool ClearTarget(uint32_t color);
    bool ClearZBuffer(float z);
    // The quad of four vertices of the recorded buffer, as a strip; false without one.
    bool DrawPrimitive();
    bool DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // The textures' own draw: the texture at stage 0 and the vertex format set, alpha blending by the two
    // factors, clamped addressing, no culling, texture times diffuse in colour and alpha; the primitives
    // drawn; then culling counter-clockwise and the format and texture unset. The same calls as made one by
    // one, under one hold of the section and one readiness check: textures draw hundreds of these a frame.
    struct TextureDraw {
        uint32_t format;
        uint32_t sourceBlend;
        uint32_t destinationBlend;
        uint32_t type;
        uint32_t count;
    };
    bool DrawTextureUP(ID3DTexture* texture, const TextureDraw& draw, const void* vertices, uint32_t stride);

    // Surfaces, render targets and resources; surfaces handed out carry a reference for the caller.
    Gpu::CSurface* GetBackBuffer();
    Gpu::CSurface* GetRenderTargetSurface();
    Gpu::CSurface* GetRenderZBufferSurface();
    bool SetRenderTarget(CD3DSurface* target);
    bool SetRenderTargetAndZBuffer(CD3DSurface* target, CD3DSurface* depth);
    bool SetRenderTargetTexture(ID3DTexture* texture);
    bool DefaultRenderTargetAndZBuffer();
    bool CopyRects(Gpu::CSurface* destination, Gpu::CSurface* source, const Gpu::Point& point,
                   const Gpu::Rect& rect);
    Gpu::CSurface* CreateSurface(int width, int height, int32_t format);
    Gpu::CSurface* CreateStencilSurface(int width, int height, int32_t format);
    Gpu::CTexture* CreateTexture(int width, int height, int32_t format, int32_t pool, bool renderTarget);
    Gpu::CVertexBuffer* CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, int32_t pool);

    // A render-target texture of the pool, its count raised; null (with a message) when the budget is spent.
    CD3DTexture* CreatePoolTexture(int32_t format, bool keep, int width, int height);
    void ReleasePoolTexture(CD3DTexture* texture);
    CD3DTexturePool* GetTexturePool() { return m_pTexturePool.get(); }

    bool _SetDefaultStates();
    void _ClearStateCache();

private:
    Gpu::PresentParameters _MakePresentParameters(int width, int height, int colorDepth);
    bool _SetState(const char* method, uint32_t state, const char* name, uint32_t value);
    bool _SetStageState(const char* method, uint32_t stage, uint32_t state, const char* name, uint32_t value);
    // The bodies of the setters of the same names, for a caller that holds the section and found the device
    // ready.
    bool _SetTexture(ID3DTexture* texture, uint32_t stage);
    bool _SetVertexShader(uint32_t handle);
    bool _EnableAlphaBlend(bool enable);
    bool _SetTextureAddressMode(uint32_t stage, uint32_t addressU, uint32_t addressV);
    bool _SetCullMode(uint32_t cullMode);
    bool _SetAlphaBlendMode(uint32_t source, uint32_t destination);
    bool _SetTextureColorBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1);
    bool _SetTextureAlphaBlendMode(uint32_t stage, uint32_t operation, uint32_t argument1,
                                   uint32_t argument2);
    bool _DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // After the device is made anew or reset, which puts its states back to its own defaults.
    void _ForgetDeviceStates();
    bool _Check(const char* method, const char* call, int32_t result);
    // IsDeviceReady for a caller that holds the section.
    bool _IsReady();
    void _KeepDefaultTargets();
    void _ReleaseDefaultTargets();

    Thread::CCriticalSection m_Section;
    CDirect3D8* m_pOwner = nullptr;
    Gpu::CDevice* m_pDevice = nullptr;
    int m_BackBufferWidth = 0;
    int m_BackBufferHeight = 0;
    int32_t m_BackBufferFormat = 0;
    int m_ColorDepth = 0;
    bool m_InScene = false;
    bool m_PresentVSync = false;
    std::unique_ptr<CD3DTexturePool> m_pTexturePool;
    D3DStateCache m_State;
    // The device's render and stage states as last set through here: setting one again to the same value
    // is skipped, since effects set the same dozen states around each of hundreds of draws a frame.
    struct DeviceState {
        uint32_t value = 0;
        bool known = false;
    };
    DeviceState m_DeviceRenderStates[Gpu::RenderState::Count];
    DeviceState m_DeviceStageStates[kTextureStageCount][Gpu::StageState::Count];
    std::vector<D3DLightEntry> m_Lights;
    CD3DMaterial m_Material;
    Gpu::CSurface* m_pDefaultRenderTarget = nullptr;
    Gpu::CSurface* m_pDefaultZBuffer = nullptr;
    CD3DViewport m_Viewport;
    bool m_HasZBuffer = false;
    bool m_ResetFailed = false;
};

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
