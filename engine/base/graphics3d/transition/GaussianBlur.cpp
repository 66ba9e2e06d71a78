// The Gaussian blur passes and the shader pair each direction builds on first use.
#include "engine/base/graphics3d/transition/GaussianBlur.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/SavedRenderTarget.h"
#include "platform/gpu/Constants.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

namespace {

// Stream 0: v0 three floats (position in clip space), v1 two floats (texture coordinates).
constexpr uint32_t kDeclaration[] = {0x20000000, 0x40020000, 0x40010001, 0xFFFFFFFF};

// Each stage's coordinates moved by its tap offset c0 .. c3 and held inside c4 .. c5.
constexpr char kVertexProgram[] = "vs.1.0\n"
                                  "mov oPos, v0\n"
                                  "add r0, v1, c0\nmax r0, r0 , c4\nmin oT0, r0 , c5\n"
                                  "add r1, v1, c1\nmax r1, r1 , c4\nmin oT1, r1 , c5\n"
                                  "add r2, v1, c2\nmax r2, r2 , c4\nmin oT2, r2 , c5\n"
                                  "add r3, v1, c3\nmax r3, r3 , c4\nmin oT3, r3 , c5\n";

// The four taps weighted by c0 .. c3.
constexpr char kPixelProgram[] = "ps.1.0\n"
                                 "tex t0\ntex t1\ntex t2\ntex t3\n"
                                 "mul r0 , t0 , c0\nmad r0 , t1 , c1 , r0\nmad r0 , t2 , c2 , r0\n"
                                 "mad r0 , t3 , c3 , r0\n";

constexpr uint32_t kQuadFvf = 0x102; // position and one coordinate pair
constexpr int kTapsPerDraw = 4;
// Taps further out than this lie beyond every texture, so such a sigma is refused rather than drawn for
// seconds.
constexpr double kMaxRadius = 2.0 * kMaxTextureSide;

struct QuadVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 20);

// The shader pair of one direction; both shaders rebuild themselves after a device reset.
class GaussianBlurInfo {
public:
    GaussianBlurInfo() {
        m_VertexShader.CreateShader(kDeclaration, kVertexProgram, sizeof(kVertexProgram) - 1);
        m_PixelShader.CreateShader(kPixelProgram, sizeof(kPixelProgram) - 1);
    }
    virtual ~GaussianBlurInfo() = default;

    bool IsReady() const { return m_VertexShader.GetHandle() != 0 && m_PixelShader.GetHandle() != 0; }

    CD3DVertexShader m_VertexShader;
    CD3DPixelShader m_PixelShader;
};

enum Axis { kAxisX, kAxisY };

// Built on first use, and again when the device it was built on has gone.
GaussianBlurInfo* GetInfo(Axis axis) {
    static std::unique_ptr<GaussianBlurInfo> infos[2];
    std::unique_ptr<GaussianBlurInfo>& info = infos[axis];
    if (info == nullptr || !info->IsReady()) {
        info = std::make_unique<GaussianBlurInfo>();
    }
    return info->IsReady() ? info.get() : nullptr;
}

// w[i] = exp(-i^2 / (2 s^2)) for i = 0 .. R with R = 3s truncated; sigma 0 is the single weight 1.
bool MakeWeights(float sigma, std::vector<float>* weights, float* total) {
    const float s = std::fabs(sigma);
    if (!(static_cast<double>(s) * 3.0 <= kMaxRadius)) {
        return false;
    }
    const int radius = static_cast<int>(3.0f * s);
    weights->assign(static_cast<size_t>(radius) + 1, 0.0f);
    if (sigma == 0.0f) {
        (*weights)[0] = 1.0f;
        *total = 1.0f;
        return true;
    }
    float sum = 0.0f;
    for (int i = 0; i <= radius; ++i) {
        (*weights)[static_cast<size_t>(i)] =
            static_cast<float>(std::exp(-static_cast<double>(i * i) / (2.0 * s * s)));
        sum += i == 0 ? 0.0f : (*weights)[static_cast<size_t>(i)];
    }
    *total = (*weights)[0] + 2.0f * sum;
    return true;
}

bool MakeQuad(CD3DVertexBuffer* buffer, ID3DTexture* target, ID3DTexture* source, float* umax, float* vmax) {
    const Graphics2D::SIZE image = source->GetSize(), texture = source->GetTextureSize();
    const Graphics2D::SIZE targetTexture = target->GetTextureSize();
    if (texture.cx <= 0 || texture.cy <= 0 || targetTexture.cx <= 0 || targetTexture.cy <= 0) {
        return false;
    }
    *umax = static_cast<float>(image.cx) / static_cast<float>(texture.cx);
    *vmax = static_cast<float>(image.cy) / static_cast<float>(texture.cy);
    const float dx = 1.0f / static_cast<float>(targetTexture.cx);
    const float dy = 1.0f / static_cast<float>(targetTexture.cy);
    const QuadVertex quad[4] = {{-1.0f - dx, -1.0f + dy, 0.0f, 0.0f, *vmax},
                                {-1.0f - dx, 1.0f + dy, 0.0f, 0.0f, 0.0f},
                                {1.0f - dx, -1.0f + dy, 0.0f, *umax, *vmax},
                                {1.0f - dx, 1.0f + dy, 0.0f, *umax, 0.0f}};
    buffer->SetAutoRestore(false);
    if (!buffer->Create(sizeof(QuadVertex), kQuadFvf, 4, false, true, kPoolManaged) || !buffer->Lock()) {
        return false;
    }
    std::memcpy(buffer->GetData(), quad, sizeof(quad));
    buffer->Unlock();
    return true;
}

// The switches a pass changes, as they were.
struct SavedStates {
    explicit SavedStates(CD3DDevice* device)
        : zEnable(device->IsZBufferEnabled()), zWrite(device->IsZBufferWriteEnabled()),
          lighting(device->IsLightEnabled()), alphaBlend(device->IsAlphaBlendEnabled()),
          cullMode(device->GetRenderState()) {}
    void Restore(CD3DDevice* device) const {
        device->EnableZBuffer(zEnable, zWrite);
        device->EnableLight(lighting);
        device->EnableAlphaBlend(alphaBlend);
        device->SetRenderState(cullMode);
    }

    bool zEnable, zWrite, lighting, alphaBlend;
    uint32_t cullMode;
};

bool GaussianPass(CD3DDevice* device, ID3DTexture* target, ID3DTexture* source, float sigma, Axis axis) {
    if (device == nullptr || target == nullptr || source == nullptr || !target->IsCreated() ||
        !source->IsCreated()) {
        return false;
    }
    const CD3DDeviceCaps* caps = device->GetDeviceCaps();
    if (caps == nullptr || caps->GetCaps().MaxTextureBlendStages < kTapsPerDraw ||
        !caps->IsPixelShaderVersion(0)) {
        return false;
    }
    std::vector<float> weights;
    float total = 0.0f;
    if (!MakeWeights(sigma, &weights, &total)) {
        return false;
    }
    GaussianBlurInfo* info = GetInfo(axis);
    CD3DVertexBuffer quad;
    float umax = 0.0f, vmax = 0.0f;
    if (info == nullptr || !MakeQuad(&quad, target, source, &umax, &vmax)) {
        return false;
    }

    const SavedStates states(device);
    CSavedRenderTarget saved;
    const Graphics2D::SIZE targetImage = target->GetSize();
    if (!saved.Save(device)) {
        return false;
    }
    if (!RenderIntoTexture(device, target, targetImage.cx, targetImage.cy)) {
        saved.Restore(device);
        return false;
    }
    device->EnableZBuffer(false, false);
    device->EnableLight(false);
    device->EnableAlphaBlend(true);
    device->SetRenderState(Gpu::Cull::None);
    for (uint32_t stage = 0; stage < kTapsPerDraw; ++stage) {
        device->SetTexture(source, stage);
    }
    device->SetVertexShader(info->m_VertexShader.GetHandle());
    device->SetPixelShader(info->m_PixelShader.GetHandle());
    device->SetVertexBuffer(&quad);

    const int radius = static_cast<int>(weights.size()) - 1;
    const Graphics2D::SIZE sourceTexture = source->GetTextureSize();
    const float step = 1.0f / static_cast<float>(axis == kAxisX ? sourceTexture.cx : sourceTexture.cy);
    bool first = true;
    for (int k0 = -radius; k0 <= radius;) {
        if (weights[static_cast<size_t>(std::abs(k0))] == 0.0f) {
            ++k0;
            continue;
        }
        float vertexConstants[6][4] = {};
        float pixelConstants[kTapsPerDraw][4];
        for (int tap = 0; tap < kTapsPerDraw; ++tap) {
            const int k = std::abs(k0 + tap);
            vertexConstants[tap][axis == kAxisX ? 0 : 1] = static_cast<float>(k0 + tap) * step;
            const float weight = k <= radius ? weights[static_cast<size_t>(k)] / total : 0.0f;
            for (float& component : pixelConstants[tap]) {
                component = weight;
            }
        }
        vertexConstants[5][0] = umax;
        vertexConstants[5][1] = vmax;
        device->SetVertexShaderConstant(vertexConstants);
        device->SetPixelShaderConstant(pixelConstants, kTapsPerDraw);
        device->SetAlphaBlendMode(Gpu::Blend::One, first ? Gpu::Blend::Zero : Gpu::Blend::One);
        device->DrawPrimitive();
        first = false;
        k0 += kTapsPerDraw;
    }

    device->SetVertexShader(0);
    device->SetPixelShader(0);
    device->SetVertexBuffer(nullptr);
    for (uint32_t stage = 0; stage < kTapsPerDraw; ++stage) {
        device->SetTexture(nullptr, stage);
    }
    saved.Restore(device);
    states.Restore(device);
    return true;
}

} // namespace

bool GaussianBlurX(CD3DDevice* device, ID3DTexture* target, ID3DTexture* source, float sigma) {
    return GaussianPass(device, target, source, sigma, kAxisX);
}

bool GaussianBlurY(CD3DDevice* device, ID3DTexture* target, ID3DTexture* source, float sigma) {
    return GaussianPass(device, target, source, sigma, kAxisY);
}

bool GaussianBlurToTarget(CD3DDevice* device, ID3DTexture* target, float sigma, ITexture* source) {
    if (device == nullptr || target == nullptr || source == nullptr || !target->IsCreated() ||
        !source->IsCreated()) {
        return false;
    }
    const Graphics2D::SIZE size = target->GetSize();
    CD3DTexture* stretched = device->CreatePoolTexture(source->GetFormat(), false, size.cx, size.cy);
    if (stretched == nullptr) {
        return false;
    }
    CSavedRenderTarget saved;
    bool blurred = false;
    if (saved.Save(device)) {
        if (RenderIntoTexture(device, stretched, size.cx, size.cy)) {
            int width = 0, height = 0;
            source->GetSize(&width, &height);
            device->SetTextureFilter(0, Gpu::Filter::Linear, Gpu::Filter::Linear);
            source->DrawOverwriteStretch(
                {0.0f, 0.0f, static_cast<float>(size.cx), static_cast<float>(size.cy)},
                {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0xFFFFFFFF);
            device->SetTextureFilter(0, Gpu::Filter::Point, Gpu::Filter::Point);
            blurred = GaussianBlurX(device, target, stretched, sigma);
        }
        saved.Restore(device);
    }
    device->ReleasePoolTexture(stretched);
    return blurred;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
