// The static noise: its strength, the noise texture, the displacement program and the processor streaks.
#include "engine/base/graphics3d/transition/Trans3DZyamiZyami.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition/Trans3DFade.h"
#include "engine/base/graphics3d/transition/Trans3DShaderQuad.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"
#include "engine/base/math/Random.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace QuonGameSDK4th::Base::Graphics::Graphics3D {

namespace Gpu = Platform::Gpu;

namespace {

constexpr char kVertexShaderText[] = "vs.1.0\n"
                                     "\tmov\toPos, v0\n"
                                     "\tmov\toT0 , v1\n"
                                     "\tmov\toT1 , v2\n";
constexpr char kPixelShaderText[] = "ps.1.4\n"
                                    "\ttexcrd\tr0.rgb , t0.xyz\n"
                                    "\ttexld\tr1 , t1\n"
                                    "\tmad\tr1.rgb , c0 , r1_bx2 , r0\n"
                                    "\tsub\tr0.rgb , c1 , r1\n"
                                    "\tsub\tr2.rgb , c1 , c3\n"
                                    "\tcmp\tr1.rgb , r0 , r1 , r2\n"
                                    "\tcmp\tr1.rgb , r1 , r1 , c2\n"
                                    "phase\n"
                                    "\ttexld\tr0 , r1\n";
// Stream 0: v0 three floats, v1 and v2 two each.
constexpr uint32_t kDeclaration[] = {0x20000000, 0x40020000, 0x40010001, 0x40010002, 0xFFFFFFFF};
constexpr uint32_t kFvf = Gpu::Fvf::Xyz | Gpu::Fvf::Tex2;

struct NoiseVertex {
    float x, y, z;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(NoiseVertex) == 28);

} // namespace

int32_t ZyamiStrength(ZyamiAxis axis, int32_t progress) {
    const int32_t top = axis == ZyamiAxis::Rows ? 127 : 100;
    return progress <= 511 ? progress * top / 512 : (512 - progress) * top / 512 + top;
}

int32_t ZyamiPassProgress(int32_t progress) {
    return progress <= 511 ? 1024 - progress / 2 : (progress - 512) / 2 + 768;
}

void FillZyamiNoise(Math::CRandom& random, ZyamiAxis axis, int32_t strength, uint8_t* bits, int32_t pitch,
                    int width) {
    const int shift = axis == ZyamiAxis::Rows ? 16 : 8;
    strength = std::max(strength, 0);
    auto draw = [&random](int32_t m) {
        return static_cast<int32_t>(random.GetRand(static_cast<uint32_t>(m)));
    };
    // The ramp from strength down to -strength: every ramp drawn (j <= strength) is a stretch of it.
    std::vector<uint32_t> ramp(static_cast<size_t>(2 * strength + 1));
    for (int32_t t = 0; t <= 2 * strength; ++t) {
        ramp[static_cast<size_t>(t)] = kZyamiNeutral + (static_cast<uint32_t>(strength - t) << shift);
    }
    for (int row = 0; row < kZyamiNoiseRows; ++row) {
        auto* texel = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(row) * pitch);
        int32_t skip = draw(strength);
        for (int i = 0; i < width;) {
            const int32_t j = axis == ZyamiAxis::Rows ? draw(strength) : draw(strength / 2) + strength / 2;
            if (j == 0) {
                texel[i++] = kZyamiNeutral;
                continue;
            }
            // The skip eats the ramp's first texels, then the rest is written as far as the row goes.
            const int32_t skipped = std::min(skip, 2 * j + 1);
            skip -= skipped;
            const int32_t top = j - skipped;
            const int n = std::min(top + j + 1, width - i);
            std::memcpy(texel + i, &ramp[static_cast<size_t>(strength - top)], static_cast<size_t>(n) * 4);
            i += n;
        }
    }
}

CTrans3DZyamiZyamiBase::ShaderZyami::ShaderZyami() {
    m_VertexShader.CreateShader(kDeclaration, kVertexShaderText, sizeof(kVertexShaderText) - 1);
    m_PixelShader.CreateShader(kPixelShaderText, sizeof(kPixelShaderText) - 1);
}

CTrans3DZyamiZyamiBase::CTrans3DZyamiZyamiBase() = default;

bool CTrans3DZyamiZyamiBase::IsShaderPath(ITexture* goes) {
    CD3DDeviceCaps* caps = CD3DDeviceReference::GetDeviceCaps();
    int columns = 0, rows = 0;
    goes->GetTileCount(&columns, &rows);
    return caps != nullptr && caps->GetMaxTextureBlendStages() > 1 && caps->IsPixelShaderVersion(4) &&
           columns == 1 && rows == 1;
}

bool CTrans3DZyamiZyamiBase::DrawGoesComes(CD3DDevice* device, ITexture* goes, ITexture* comes,
                                           int32_t progress) {
    if (device == nullptr || !IsTransPictureReady(goes) || !IsTransPictureReady(comes)) {
        return false;
    }
    if (DrawTransBothEnd(goes, comes, progress)) {
        return true;
    }
    const bool incoming = progress >= 512;
    ITexture* picture = incoming ? comes : goes;
    if (IsShaderPath(goes)) {
        return _DrawShader(device, picture, incoming, progress);
    }
    return m_Round.Draw(picture, picture->GetFormat(),
                        _Axis() == ZyamiAxis::Rows ? &Streak1Surface : &Streak2Surface,
                        ZyamiPassProgress(progress));
}

bool CTrans3DZyamiZyamiBase::_DrawShader(CD3DDevice* device, ITexture* picture, bool incoming,
                                         int32_t progress) {
    const ZyamiAxis axis = _Axis();
    const bool rows = axis == ZyamiAxis::Rows;
    int w = 0, h = 0, tw = 0, th = 0;
    picture->GetSize(&w, &h);
    picture->GetTileTextureSize(&tw, &th, 0, 0);
    // Kept from frame to frame and filled anew each time.
    CD3DTexture& noise = m_Noise;
    const int noiseWidth = rows ? w : h;
    if ((!noise.IsCreated() || noise.GetSize().cx != noiseWidth) &&
        !noise.Create(noiseWidth, kZyamiNoiseRows, Graphics2D::FORMAT_A8R8G8B8, kPoolManaged, false)) {
        return false;
    }
    if (!noise.Lock()) {
        return false;
    }
    FillZyamiNoise(_Random(), axis, ZyamiStrength(axis, progress), noise.GetBits(), noise.GetPitch(),
                   rows ? w : h);
    noise.Unlock();

    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);
    const float umax = fw / ftw, vmax = fh / fth;
    const Graphics2D::SIZE noiseSize = noise.GetTextureSize();
    const float noiseSpan = static_cast<float>(rows ? w : h) / static_cast<float>(noiseSize.cx);
    const float dx = rows ? 1.0f / ftw : 0.0f, dy = rows ? 1.0f / fth : 0.0f;
    const float rowsDown = fh / kZyamiNoiseRows, columnsAcross = fw / kZyamiNoiseRows;
    NoiseVertex quad[4] = {{-1.0f - dx, -1.0f + dy, 0.0f, 0.0f, vmax, 0.0f, rowsDown},
                           {-1.0f - dx, 1.0f + dy, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           {1.0f - dx, -1.0f + dy, 0.0f, umax, vmax, noiseSpan, rowsDown},
                           {1.0f - dx, 1.0f + dy, 0.0f, umax, 0.0f, noiseSpan, 0.0f}};
    if (!rows) {
        // The noise lies turned by a quarter: its rows run down the screen.
        const float noiseCoords[4][2] = {
            {noiseSpan, 0.0f}, {0.0f, 0.0f}, {noiseSpan, columnsAcross}, {0.0f, columnsAcross}};
        for (int i = 0; i < 4; ++i) {
            quad[i].u1 = noiseCoords[i][0];
            quad[i].v1 = noiseCoords[i][1];
        }
    }
    const float strength = 100.0f / (rows ? fw : fh);
    const float constants[4][4] = {{strength, strength, strength, strength},
                                   {umax, vmax, 0.0f, 0.0f},
                                   {},
                                   {1.0f / ftw, 1.0f / fth, 0.0f, 0.0f}};
    const uint32_t pictureAddress = rows && incoming ? Gpu::Address::Clamp : Gpu::Address::Wrap;
    device->SetTextureAddressMode(1, Gpu::Address::Wrap, Gpu::Address::Wrap);
    device->SetTextureAddressMode(0, pictureAddress, pictureAddress);
    const bool drawn =
        DrawTransShaderQuad(device, m_Shader.m_VertexShader, m_Shader.m_PixelShader, picture->GetTile(0, 0),
                            &noise, quad, sizeof(NoiseVertex), kFvf, constants, 4);
    device->SetTextureAddressMode(0, Gpu::Address::Clamp, Gpu::Address::Clamp);
    device->SetTextureAddressMode(1, Gpu::Address::Clamp, Gpu::Address::Clamp);
    return drawn;
}

Math::CRandom& CTrans3DZyamiZyami1::Random() {
    static Math::CRandom random;
    return random;
}

Math::CRandom& CTrans3DZyamiZyami2::Random() {
    static Math::CRandom random;
    return random;
}

} // namespace QuonGameSDK4th::Base::Graphics::Graphics3D
