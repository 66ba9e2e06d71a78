// The rule-image fade: the rule map and texture, the mask writer and the effect's three paths.
#include "engine/base/graphics3d/transition/Trans3DBitmapFade.h"

#include "engine/base/allocator/Allocator.h"
#include "engine/base/graphics2d/Pixel.h"
#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics2d/ProxySurface.h"
#include "engine/base/graphics2d/SurfaceLocker.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Trans3DShaderQuad.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <cstring>

namespace QuonGameSDK4th::Base::Graphics::Graphics2D {

namespace {

// Rule level of the pixel at p in a surface of the format.
uint8_t RuleLevel(const uint8_t* p, int32_t format, int bytesPerPixel) {
    if (bytesPerPixel >= 3) {
        return p[0];
    }
    const int shift = format == FORMAT_A4R4G4B4 ? 4 : 3;
    return static_cast<uint8_t>(p[0] << shift);
}

template <int32_t F>
void WriteMask(const uint8_t* table, const CBitmapFadeInfo& info, uint8_t* bits, int32_t pitch, int left,
               int top, int right, int bottom) {
    constexpr int bytes = GetBytesPerPixel(F);
    for (int y = top; y < bottom; ++y) {
        const uint8_t* rule = info.GetMap() + static_cast<size_t>(2 * y) * info.GetPitch();
        uint8_t* pixel = bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(left) * bytes;
        for (int x = left; x < right; ++x, pixel += bytes) {
            SetPixelAlphaBits<F>(pixel, table[rule[2 * x]]);
        }
    }
}

} // namespace

CBitmapFadeInfo::~CBitmapFadeInfo() {
    Release();
}

void CBitmapFadeInfo::Release() {
    Allocator::MemFree(m_pMap);
    m_pMap = nullptr;
    m_Width = m_Height = m_Pitch = 0;
}

bool CBitmapFadeInfo::Create(ISurface* rule, int width, int height) {
    Release();
    if (rule == nullptr) {
        return false;
    }
    const SIZE size = rule->GetSize();
    if (size.cx <= 0 || size.cy <= 0 || width < 0 || height < 0) {
        return false;
    }
    const int mapWidth = width != 0 ? width : size.cx;
    const int mapHeight = height != 0 ? height : size.cy;
    const int pitch = (mapWidth + 3) & ~3;
    auto* map = static_cast<uint8_t*>(Allocator::MemAlloc(static_cast<size_t>(pitch) * mapHeight));
    if (map == nullptr) {
        return false;
    }
    CSurfaceLocker locker(rule);
    if (!locker.IsLocked()) {
        Allocator::MemFree(map);
        return false;
    }
    const int32_t format = rule->GetFormat();
    const int bytesPerPixel = GetBytesPerPixel(format);
    // An 8-bit rule is not read: its levels stay 0.
    std::memset(map, 0, static_cast<size_t>(pitch) * mapHeight);
    if (bytesPerPixel >= 2) {
        for (int y = 0; y < mapHeight; ++y) {
            const uint8_t* row = rule->GetBits() + static_cast<ptrdiff_t>(y % size.cy) * rule->GetPitch();
            uint8_t* out = map + static_cast<size_t>(y) * pitch;
            for (int x = 0; x < mapWidth; ++x) {
                out[x] = RuleLevel(row + static_cast<ptrdiff_t>(x % size.cx) * bytesPerPixel, format,
                                   bytesPerPixel);
            }
        }
    }
    m_pMap = map;
    m_Width = mapWidth;
    m_Height = mapHeight;
    m_Pitch = pitch;
    return true;
}

CBitmapFadeInfo* GetBitmapFadeInfo() {
    static CBitmapFadeInfo info;
    return &info;
}

bool WriteBitmapFadeAlpha(int32_t baseAlpha, int32_t progress, uint8_t* bits, int32_t format, int32_t pitch,
                          const RECT& rect) {
    const CBitmapFadeInfo& info = *GetBitmapFadeInfo();
    if (info.GetMap() == nullptr) {
        return false;
    }
    // The mask has half the map's resolution: (2x, 2y) must stay inside the map.
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, (info.GetWidth() + 1) / 2);
    const int bottom = std::min(rect.bottom, (info.GetHeight() + 1) / 2);
    if (left >= right || top >= bottom) {
        return true;
    }
    const int32_t a = std::clamp(baseAlpha, 0, 255);
    const int32_t b = progress < 0 ? 0 : progress > 1023 ? 1024 : progress;
    const int32_t c = info.m_Softness;
    uint8_t table[256];
    int32_t t = (c + 256) * b / 1024 * 256;
    for (int i = 0; i < 256; ++i, t -= 256) {
        table[i] = static_cast<uint8_t>(std::clamp(510 - t / (c + 1) - a, 0, 255));
    }
    switch (format) {
    case FORMAT_A8R8G8B8:
        WriteMask<FORMAT_A8R8G8B8>(table, info, bits, pitch, left, top, right, bottom);
        return true;
    case FORMAT_A1R5G5B5:
        WriteMask<FORMAT_A1R5G5B5>(table, info, bits, pitch, left, top, right, bottom);
        return true;
    case FORMAT_A4R4G4B4:
        WriteMask<FORMAT_A4R4G4B4>(table, info, bits, pitch, left, top, right, bottom);
        return true;
    case FORMAT_A8R3G3B2:
        WriteMask<FORMAT_A8R3G3B2>(table, info, bits, pitch, left, top, right, bottom);
        return true;
    case FORMAT_R8G8B8:
    case FORMAT_X8R8G8B8:
    case FORMAT_R5G6B5:
    case FORMAT_X1R5G5B5:
    case FORMAT_R3G3B2:
    case FORMAT_X4R4G4B4:
        return true;
    default:
        return false;
    }
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics2D

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;
using Graphics2D::GetBitmapFadeInfo;

namespace {

constexpr char kVertexShaderText[] = "vs.1.0\n"
                                     "\tmov\toPos, v0\n"
                                     "\tmov\toT0 , v1\n"
                                     "\tmov\toT1 , v1\n";
constexpr char kPixelShaderText[] = "ps.1.0\n"
                                    "\ttex\tt0\n"
                                    "\ttex\tt1\n"
                                    "\tsub\tr1.a , c0 , t1\n"
                                    "\tadd_sat\tr1.a , r1 , c0\n"
                                    "\tmov\tr0.rgb , t0\n"
                                    "+\tmov\tr0.a , 1-r1\n";
// Stream 0: v0 three floats, v1 two.
constexpr uint32_t kDeclaration[] = {0x20000000, 0x40020000, 0x40010001, 0xFFFFFFFF};

constexpr uint32_t kShaderFvf = Gpu::Fvf::Xyz | Gpu::Fvf::Tex1;
constexpr uint32_t kMaskFvf = Gpu::Fvf::XyzRhw | Gpu::Fvf::Diffuse | Gpu::Fvf::Tex2;

struct ShaderVertex {
    float x, y, z;
    float u, v;
};

struct MaskVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u0, v0, u1, v1;
};
static_assert(sizeof(ShaderVertex) == 20 && sizeof(MaskVertex) == 36);

} // namespace

CD3DTexture* GetBitmapFadeTexture() {
    static CD3DTexture texture;
    return &texture;
}

void ReleaseBitmapFadeRule() {
    GetBitmapFadeInfo()->Release();
}

bool LoadBitmapFadeRule(const std::string& path, int width, int height) {
    ReleaseBitmapFadeRule();
    Graphics2D::CSurface surface;
    if (!surface.Load(path, false, Graphics2D::FORMAT_R8G8B8, false) ||
        !GetBitmapFadeInfo()->Create(&surface, width, height)) {
        ReleaseBitmapFadeRule();
        return false;
    }
    CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps();
    if (CD3DDeviceReference::GetDevice() != nullptr && caps != nullptr &&
        caps->GetMaxTextureBlendStages() >= 2 && caps->IsPixelShaderVersion(2) &&
        !GetBitmapFadeTexture()->LoadFileAlpha(path, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged)) {
        ReleaseBitmapFadeRule();
        return false;
    }
    return true;
}

CTrans3DBitmapFade::Shader::Shader() {
    m_VertexShader.CreateShader(kDeclaration, kVertexShaderText, sizeof(kVertexShaderText) - 1);
    m_PixelShader.CreateShader(kPixelShaderText, sizeof(kPixelShaderText) - 1);
}

CTrans3DBitmapFade::CTrans3DBitmapFade() = default;

BitmapFadePath ChooseBitmapFadePath(CD3DDevice*, ITexture* goes) {
    CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps();
    int columns = 0, rows = 0;
    goes->GetTileCount(&columns, &rows);
    if (caps == nullptr || caps->GetMaxTextureBlendStages() < 2 || columns > 1 || rows > 1 ||
        GetBitmapFadeInfo()->GetMap() == nullptr) {
        return BitmapFadePath::CrossFade;
    }
    if (caps->IsPixelShaderVersion(2) && columns == 1 && rows == 1 &&
        GetBitmapFadeInfo()->m_Softness == 255) {
        return BitmapFadePath::Shader;
    }
    return BitmapFadePath::Mask;
}

bool CTrans3DBitmapFade::DrawGoes(CD3DDevice* device, ITexture* goes, int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || CD3DDeviceReference::GetDeviceCaps() == nullptr) {
        return false;
    }
    if (DrawTransGoesEnd(goes, progress)) {
        return true;
    }
    switch (ChooseBitmapFadePath(device, goes)) {
    case BitmapFadePath::Shader:
        return _DrawShader(device, goes, progress);
    case BitmapFadePath::Mask:
        return _DrawMask(device, goes, progress);
    case BitmapFadePath::CrossFade:
        break;
    }
    return goes->Draw(0.0f, 0.0f, TransInverseAlphaColor(progress));
}

bool CTrans3DBitmapFade::_DrawShader(CD3DDevice* device, ITexture* goes, int32_t progress) {
    int w = 0, h = 0, tw = 0, th = 0;
    goes->GetSize(&w, &h);
    goes->GetTileTextureSize(&tw, &th, 0, 0);
    const float umax = static_cast<float>(w) / static_cast<float>(tw);
    const float vmax = static_cast<float>(h) / static_cast<float>(th);
    const float dx = 1.0f / static_cast<float>(tw), dy = 1.0f / static_cast<float>(th);
    const ShaderVertex quad[4] = {{-1.0f - dx, -1.0f + dy, 0.0f, 0.0f, vmax},
                                  {-1.0f - dx, 1.0f + dy, 0.0f, 0.0f, 0.0f},
                                  {1.0f - dx, -1.0f + dy, 0.0f, umax, vmax},
                                  {1.0f - dx, 1.0f + dy, 0.0f, umax, 0.0f}};
    const float p = static_cast<float>(progress) / 1024.0f;
    const float constant[4] = {p, p, p, p};
    return DrawTransShaderQuad(device, m_Shader.m_VertexShader, m_Shader.m_PixelShader, goes->GetTile(0, 0),
                               GetBitmapFadeTexture(), quad, sizeof(ShaderVertex), kShaderFvf, constant, 1);
}

bool CTrans3DBitmapFade::_DrawMask(CD3DDevice* device, ITexture* goes, int32_t progress) {
    int w = 0, h = 0, tw = 0, th = 0;
    goes->GetSize(&w, &h);
    goes->GetTileTextureSize(&tw, &th, 0, 0);
    CD3DTexture& mask = m_Mask;
    const Graphics2D::SIZE kept = mask.GetSize();
    if (!mask.IsCreated() || kept.cx != w / 2 || kept.cy != h / 2) {
        mask.SetAutoRestore(false);
        if (!mask.Create(w / 2, h / 2, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged, false)) {
            return false;
        }
    } else if (const Graphics2D::CBitmapFadeInfo& info = *GetBitmapFadeInfo();
               (info.GetWidth() + 1) / 2 < w / 2 || (info.GetHeight() + 1) / 2 < h / 2) {
        // Where the map does not reach the mask stays clear, as a new one is.
        if (!mask.Clear()) {
            return false;
        }
    }
    if (!mask.Lock()) {
        return false;
    }
    Graphics2D::WriteBitmapFadeAlpha(255, progress, mask.GetBits(), mask.GetFormat(), mask.GetPitch(),
                                     {0, 0, w / 2, h / 2});
    mask.Unlock();
    const Graphics2D::SIZE maskSize = mask.GetTextureSize();
    const float mu = static_cast<float>(w / 2) / static_cast<float>(maskSize.cx);
    const float mv = static_cast<float>(h / 2) / static_cast<float>(maskSize.cy);
    const float pu = static_cast<float>(w) / static_cast<float>(tw);
    const float pv = static_cast<float>(h) / static_cast<float>(th);
    const float right = static_cast<float>(w) - 0.5f, bottom = static_cast<float>(h) - 0.5f;
    const MaskVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f, 0.0f},
                                {right, -0.5f, 0.0f, 1.0f, 0xFFFFFFFF, mu, 0.0f, pu, 0.0f},
                                {-0.5f, bottom, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, mv, 0.0f, pv},
                                {right, bottom, 0.0f, 1.0f, 0xFFFFFFFF, mu, mv, pu, pv}};
    device->SetTexture(&mask, 0);
    device->SetTextureAddressMode(0, Gpu::Address::Clamp, Gpu::Address::Clamp);
    device->SetTexture(goes->GetTile(0, 0), 1);
    device->EnableAlphaBlend(true);
    device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha);
    device->SetRenderState(Gpu::Cull::Ccw);
    device->SetTextureColorBlendMode(0, Gpu::TextureOp::SelectArg1, Gpu::TextureArg::Diffuse);
    device->SetTextureColorBlendMode(1, Gpu::TextureOp::Modulate, Gpu::TextureArg::Texture);
    device->SetTextureAlphaBlendMode(0, Gpu::TextureOp::SelectArg1, Gpu::TextureArg::Texture,
                                     Gpu::TextureArg::Current);
    device->SetTextureAlphaBlendMode(1, Gpu::TextureOp::SelectArg1, Gpu::TextureArg::Current,
                                     Gpu::TextureArg::Current);
    device->SetVertexShader(kMaskFvf);
    const bool drawn = device->DrawPrimitiveUP(static_cast<uint32_t>(Gpu::PrimitiveType::TriangleStrip), 2,
                                               quad, sizeof(MaskVertex));
    device->SetVertexShader(0);
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
    // Later draws bind stage 0 alone.
    device->SetTextureColorBlendMode(1, Gpu::TextureOp::Disable, Gpu::TextureArg::Texture);
    device->SetTextureAlphaBlendMode(1, Gpu::TextureOp::Disable, Gpu::TextureArg::Texture,
                                     Gpu::TextureArg::Current);
    return drawn;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
