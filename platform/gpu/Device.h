// The software device: states, resources, scenes, presentation, reset and device loss.
#pragma once

#include "platform/gpu/Caps.h"
#include "platform/gpu/DeviceMutex.h"
#include "platform/gpu/Matrix.h"
#include "platform/gpu/Pipeline.h"
#include "platform/gpu/PixelMemory.h"
#include "platform/gpu/PixelProgram.h"
#include "platform/gpu/Resource.h"
#include "platform/gpu/Structs.h"
#include "platform/gpu/Unknown.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Gpu {

class CDirect3D;
class CSurface;
class CTexture;
class CVertexBuffer;
class IPresentTarget;
struct FrameRows;

// Draws on the processor. Every call takes the device's re-entrant lock, so loader and movie threads
// may use it beside the game thread. Shader handles are odd numbers, so SetVertexShader tells them from
// flexible vertex formats (whose bit 0 is always clear).
class CDevice : public CUnknown {
public:
    HResult TestCooperativeLevel();
    std::uint32_t GetAvailableTextureMem();
    HResult ResourceManagerDiscardBytes(std::uint32_t bytes);
    HResult GetDirect3D(CDirect3D** direct3D);
    HResult GetDeviceCaps(DeviceCaps* caps);
    HResult GetDisplayMode(DisplayMode* mode);

    // Drops the contents of every default-pool resource (later use of one answers InvalidCall), puts every
    // state back to its default and sizes the back buffer anew.
    HResult Reset(PresentParameters* parameters);
    // Copies the back buffer (or sourceRect of it, to destRect's corner) into the window's frame and shows
    // it; without a window, into a front buffer of the device's own. The override window and dirty region are
    // not supported and must be null. Where the window keeps its frame's rows for it, the back buffer lives
    // there from a whole frame on, and a whole frame is shown without a copy; the frame then holds what was
    // drawn since as well, so a part presented, or GetFrontBuffer, after more drawing sees that drawing
    // outside the part.
    HResult Present(const Rect* sourceRect, const Rect* destRect, IPresentTarget* overrideWindow,
                    const void* dirtyRegion);
    HResult GetBackBuffer(std::uint32_t index, std::uint32_t type, CSurface** backBuffer);
    // Copies the last presented frame into an A8R8G8B8 image surface of the back buffer's size.
    HResult GetFrontBuffer(CSurface* destination);

    HResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                          std::uint32_t usage, Format format, Pool pool, CTexture** texture);
    HResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, Pool pool,
                               CVertexBuffer** buffer);
    HResult CreateImageSurface(std::uint32_t width, std::uint32_t height, Format format, CSurface** surface);
    // Copies rectangles between two surfaces of one format, without stretching. rects null copies the
    // whole source; points null puts each rectangle at its own position.
    HResult CopyRects(CSurface* source, const Rect* rects, std::uint32_t count, CSurface* destination,
                      const Point* points);

    // A null target keeps the current one. The viewport becomes the whole target. No depth surface exists.
    HResult SetRenderTarget(CSurface* renderTarget, CSurface* depthStencil);
    HResult GetRenderTarget(CSurface** renderTarget);

    HResult BeginScene();
    HResult EndScene();
    // Clears the target inside the viewport (and the rectangles, when given).
    HResult Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                  std::uint32_t stencil);

    HResult SetTransform(TransformState state, const Matrix* matrix);
    HResult GetTransform(TransformState state, Matrix* matrix);
    // The viewport must lie inside the render target.
    HResult SetViewport(const Viewport* viewport);
    HResult GetViewport(Viewport* viewport);
    HResult SetMaterial(const Material* material);
    HResult GetMaterial(Material* material);
    HResult LightEnable(std::uint32_t index, bool enable);
    HResult GetLightEnable(std::uint32_t index, bool* enable);
    HResult SetRenderState(std::uint32_t state, std::uint32_t value);
    HResult GetRenderState(std::uint32_t state, std::uint32_t* value);
    // Stages 0-7; the texture is not add-referenced and is unbound when it is destroyed.
    HResult SetTexture(std::uint32_t stage, CTexture* texture);
    HResult GetTexture(std::uint32_t stage, CTexture** texture);
    HResult SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value);
    HResult GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value);

    HResult DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    // Leaves stream 0 unset.
    HResult DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                            std::uint32_t stride);

    HResult CreateVertexShader(const std::uint32_t* declaration, const std::uint32_t* function,
                               std::uint32_t* handle, std::uint32_t usage);
    // A flexible vertex format code or a shader handle; 0 sets nothing to draw with.
    HResult SetVertexShader(std::uint32_t handle);
    HResult GetVertexShader(std::uint32_t* handle);
    HResult DeleteVertexShader(std::uint32_t handle);
    HResult SetVertexShaderConstant(std::uint32_t reg, const void* data, std::uint32_t count);
    HResult SetStreamSource(std::uint32_t stream, CVertexBuffer* buffer, std::uint32_t stride);
    HResult GetStreamSource(std::uint32_t stream, CVertexBuffer** buffer, std::uint32_t* stride);
    HResult CreatePixelShader(const std::uint32_t* function, std::uint32_t* handle);
    HResult SetPixelShader(std::uint32_t handle);
    HResult GetPixelShader(std::uint32_t* handle);
    HResult DeletePixelShader(std::uint32_t handle);
    HResult SetPixelShaderConstant(std::uint32_t reg, const void* data, std::uint32_t count);

    // Holds the lock over a run of calls from one thread, which then take it again without waiting: a caller
    // that sets a dozen states around each of hundreds of draws takes it once a draw. Every Lock needs its
    // Unlock on the same thread.
    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }

    // Test seam and display-change entry: loses the device. A resettable loss answers DeviceNotReset;
    // otherwise DeviceLost until AllowReset.
    void MarkLost(bool resettable);
    void AllowReset();
    // Live resources of the default pool (they must all be released before a reset keeps them).
    std::uint32_t GetDefaultPoolResourceCount();
    // Test seam: the row kernels draws use (the fastest set by default); null draws every pixel through
    // the general path.
    void UseKernels(const Kernels* kernels);
    // Test seam: called after every draw that reached the pipeline, with the state it drew with (its target
    // holds the result) and its vertices. An empty observer stops the calls.
    using DrawObserver = std::function<void(const DrawState& state, const std::uint8_t* vertices,
                                            std::uint32_t stride, std::uint32_t vertexCount)>;
    void ObserveDraws(DrawObserver observer);

private:
    friend class CDirect3D;
    friend class CResource;

    enum class Loss { None, Lost, NotReset };

    CDevice(CDirect3D* direct3D, IPresentTarget* target, DeviceType type, std::uint32_t behaviorFlags);
    ~CDevice() override;

    HResult _Setup(PresentParameters* parameters);
    // The rows a present writes: the window's next frame (true), else the device's own front buffer, made
    // black when first needed; null pixels when it cannot be made.
    bool _LockFrame(FrameRows* rows);
    // A whole frame is shown without a copy where the window keeps its frame's rows for the back buffer to
    // live in between frames; false where it does not.
    bool _PresentInKeptFrame();
    // The back buffer moves out of the window's frame into its own memory: _ReturnFrame when the device
    // gives the rows up, _TakeFrameBack when the window asks for them.
    void _ReturnFrame();
    void _TakeFrameBack();
    bool _WaitsForDisplay() const;
    HResult _CheckParameters(const PresentParameters& parameters, int* width, int* height) const;
    void _SetDefaultStates();
    void _Register(CResource* resource);
    void _Forget(CResource* resource);
    HResult _Draw(PrimitiveType type, std::uint32_t primitiveCount, const std::uint8_t* vertices,
                  std::uint32_t stride, std::uint32_t vertexCount);
    static void _Fill(const PixelRect& target, const Rect& area, std::uint32_t color);
    // Carries out the kept clear when it is on surface.
    void _CarryOutClear(const CSurface* surface);
    // Carries out the part of the kept clear inside box, on the target.
    void _CarryOutClearIn(const Rect& box);
    // Takes the part of the kept clear inside box off what is kept, written there first when fill is set.
    void _TakeClearOut(const Rect& box, bool fill);
    // Keeps a clear of area on the target in place of what was kept.
    void _KeepClear(const Rect& area, std::uint32_t color);
    void _UpdateLoss();

    mutable CDeviceMutex m_Mutex;
    CDirect3D* m_Direct3D;
    IPresentTarget* m_Target;
    const DeviceType m_Type;
    const std::uint32_t m_BehaviorFlags;
    PresentParameters m_Parameters;
    std::uint32_t m_DisplayChangeCount = 0;
    // Written under the lock; TestCooperativeLevel reads both without it within a scene.
    std::atomic<Loss> m_Loss{Loss::None};

    CSurface* m_BackBuffer = nullptr;
    // Only for a device whose target lends it no frames.
    PixelMemory m_FrontBuffer;
    int m_FrontWidth = 0;
    int m_FrontHeight = 0;
    // The back buffer's pixels are in the window's kept frame, which then holds the frame shown as well
    // until the next draw.
    bool m_FrameKept = false;
    std::atomic<bool> m_InScene{false};

    std::vector<CResource*> m_Resources;
    std::uint64_t m_DefaultPoolBytes = 0;

    CSurface* m_RenderTarget = nullptr;
    // A clear of the target not yet written, in rectangles apart: the last clear, or a fill of one colour
    // over the whole of it (which writes the same pixels), less the parts that draws have since touched. It
    // is carried out when the target is copied or left, and a presented frame takes its colour where it
    // lies. It is only ever on the current target, which a draw that samples it reads through the
    // target's own path, and render targets cannot be locked.
    struct PendingClear {
        CSurface* surface = nullptr;
        std::uint32_t color = 0;
        std::vector<Rect> areas;
    };
    PendingClear m_PendingClear;
    Viewport m_Viewport;
    std::uint32_t m_RenderStates[RenderState::Count] = {};
    std::uint32_t m_StageStates[kStageCount][StageState::Count] = {};
    // Renewed whenever a stage state changes, so that draws under the same stage states can be told.
    std::uint64_t m_StageStatesVersion = 0;
    CTexture* m_Textures[kStageCount] = {};
    Matrix m_World;
    Matrix m_View;
    Matrix m_Projection;
    Material m_Material;
    std::map<std::uint32_t, bool> m_Lights;

    std::uint32_t m_VertexShader = 0;
    std::uint32_t m_PixelShader = 0;
    std::map<std::uint32_t, std::unique_ptr<VertexShader>> m_VertexShaders;
    std::map<std::uint32_t, std::unique_ptr<CPixelProgram>> m_PixelShaders;
    std::uint32_t m_NextHandle = 1;
    Vector4 m_VertexConstants[kVertexShaderConstants] = {};
    Vector4 m_PixelConstants[kPixelShaderConstants] = {};
    CVertexBuffer* m_Stream = nullptr;
    std::uint32_t m_StreamStride = 0;
    const Kernels* m_Kernels;
    DrawObserver m_DrawObserver;
};

} // namespace Platform::Gpu
