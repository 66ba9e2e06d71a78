// The noise-distortion motions: the noise texture, the displacement program and the processor streaks.
#include "engine/gamebase/ZyamizyamiMotionTexture.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DShader.h"
#include "engine/base/graphics3d/D3DSurface.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/D3DVertexBuffer.h"
#include "engine/base/graphics3d/Texture.h"
#include "engine/base/graphics3d/transition_passes/TransitionPasses.h"
#include "engine/base/math/Random.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <cstring>

namespace QuonGameSDK4th::GameBase {

namespace G3D = Base::Graphics::Graphics3D;
namespace Gpu = Platform::Gpu;
using Base::Math::CRandom;
using Base::Math::Matrix;
using Base::Math::Vector3;

namespace {

// Each of the three moves hands one vertex element on unchanged: v0 the position, v1 the picture
// coordinates, v2 the noise coordinates.
constexpr char kVertexShaderText[] =
    "vs.1.0\t\t\t\t\t\nmov\toPos, v0\t\t\nmov\toT0 , v1\t\t\nmov\toT1 , v2\t\t\n\n";
// The length without the closing zero, which is also what _Create passes on; an edit to the text
// has to change this number too.
static_assert(sizeof(kVertexShaderText) - 1 == 58);
// Reads the noise at t1, stretches it from 0..1 to -1..1 (_bx2), scales it by c0 and adds it to
// the picture coordinate t0. A coordinate past the picture's end c1 becomes c1 - c3, its last
// texel, and one below zero becomes c2, so a displaced read repeats the edge instead of leaving
// the picture. The second phase then fetches the picture at that coordinate.
constexpr char kPixelShaderText[] = "ps.1.4\t\t\t\t\t\t\t\t\t\n"
                                    "texcrd\t\tr0.rgb , t0.xyz\t\t\t\t\n"
                                    "texld\t\tr1 , t1\t\t\t\t\t\t\n"
                                    "mad\t\tr1.rgb , c0 , r1_bx2 , r0\t\n"
                                    "sub\t\tr0.rgb , c1 , r1\t\t\t\n"
                                    "sub\t\tr2.rgb , c1 , c3\t\t\t\n"
                                    "cmp\t\tr1.rgb , r0 , r1 , r2\t\t\n"
                                    "cmp\t\tr1.rgb , r1 , r1 , c2\t\t\n"
                                    "phase\t\t\t\t\t\t\t\t\t\n"
                                    "texld\t\tr0 , r1\t\t\t\t\t\t\n\n";
static_assert(sizeof(kPixelShaderText) - 1 == 242);
// Stream 0: v0 three floats, v1 and v2 two each.
constexpr uint32_t kDeclaration[] = {0x20000000, 0x40020000, 0x40010001, 0x40010002, 0xFFFFFFFF};
// XyzRhw marks positions already in screen space, so no matrix is applied to them later;
// ProjectNoiseVertex has to do that work beforehand.
constexpr uint32_t kNoiseFvf = Gpu::Fvf::XyzRhw | Gpu::Fvf::Tex2;
// 128 in every byte, which _bx2 turns into almost exactly 0: no displacement either way.
constexpr uint32_t kNeutralTexel = 0x80808080;

// Copied byte for byte into the vertex buffer, so the order and size of the fields must match
// kNoiseFvf: position and rhw, then the picture pair, then the noise pair.
struct NoiseVertex {
    float x, y, z, rhw;
    float u0, v0;
    float u1, v1;
};
static_assert(sizeof(NoiseVertex) == 32);

// The two programs of one motion class. It outlives the device: releasing it then finds no device and does
// nothing.
class Shader {
public:
    Shader() { _Create(); }
    virtual ~Shader() {
        m_VertexShader.Release();
        m_PixelShader.Release();
    }
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // After the device that held the programs was destroyed: the game keeps one device for its run, tests and
    // benchmarks make one each, and the programs follow the window that draws now.
    void Renew() {
        // Each program leaves the restore list and enters it again before _Create builds it on the
        // present device.
        for (G3D::IRestore3DResource* program :
             std::initializer_list<G3D::IRestore3DResource*>{&m_VertexShader, &m_PixelShader}) {
            G3D::UnregisterRestore3DResource(program);
            G3D::RegisterRestore3DResource(program);
        }
        _Create();
    }

    G3D::CD3DVertexShader m_VertexShader;
    G3D::CD3DPixelShader m_PixelShader;

private:
    // Nothing is reported from here; ShaderOf looks at the pixel program's handle and comes back
    // through Renew while it is 0.
    void _Create() {
        m_VertexShader.CreateShader(kDeclaration, kVertexShaderText, sizeof(kVertexShaderText) - 1);
        m_PixelShader.CreateShader(kPixelShaderText, sizeof(kPixelShaderText) - 1);
    }
};

// Built at the first call, not at program start, so creation waits until a motion draws and a
// device exists.
Shader& RowsShader() {
    static Shader shader;
    return shader;
}

Shader& ColumnsShader() {
    static Shader shader;
    return shader;
}

Shader& ShaderOf(ZyamizyamiAxis axis) {
    Shader& shader = axis == ZyamizyamiAxis::Rows ? RowsShader() : ColumnsShader();
    // The two programs are always made together, so the pixel program's handle stands for both.
    if (shader.m_PixelShader.GetHandle() == 0) {
        shader.Renew();
    }
    return shader;
}

// Draws the picture as one quad with two textures: a copy of the picture on stage 0 and freshly
// made noise on stage 1. Both textures and the vertex buffer are built anew for every call, so
// each frame shows a different tear. If a texture or the buffer cannot be made, the picture is
// missing for that frame.
void DrawShaderPath(ZyamizyamiAxis axis, G3D::CD3DDevice* device, G3D::ITexture* texture, int32_t a, int w,
                    int h, const Matrix& world) {
    const bool rows = axis == ZyamizyamiAxis::Rows;
    Shader& shader = ShaderOf(axis);
    // The generator runs on from draw to draw and is shared by all motions of the same kind.
    CRandom& random = rows ? CZyamizyami1MotionTexture::Random() : CZyamizyami2MotionTexture::Random();
    int width = 0, height = 0;
    texture->GetSize(&width, &height);

    G3D::CD3DTexture image;
    // Set before Create: the textures live only for this call, so there is nothing to restore
    // after a device loss.
    image.SetAutoRestore(false);
    G3D::CD3DTexture noise;
    noise.SetAutoRestore(false);
    // Without either texture the coordinate limits below would divide by nothing.
    if (!image.Create(width, height, texture->GetFormat(), G3D::kPoolDefault, false) ||
        !noise.Create(width, kZyamizyamiNoiseRows, Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                      G3D::kPoolManaged, false)) {
        return;
    }
    G3D::CopyTextureToD3DTexture(texture, &image, 0, 0, 0, 0, width, height);
    if (noise.Lock()) {
        FillZyamizyamiNoise(random, axis, a, noise.GetBits(), noise.GetPitch(), width);
        noise.Unlock();
    }

    const Base::Graphics::Graphics2D::SIZE imageSize = image.GetSize(), imageTexture = image.GetTextureSize();
    const auto imageWidth = static_cast<float>(imageSize.cx), imageHeight = static_cast<float>(imageSize.cy);
    // The texture may be larger than the picture in it, so the picture ends at this coordinate and
    // not at 1: 640 pixels in a 1024 texture give 0.625.
    const float uImage = imageWidth / static_cast<float>(imageTexture.cx);
    const float vImage = imageHeight / static_cast<float>(imageTexture.cy);
    const float uNoise =
        static_cast<float>(noise.GetSize().cx) / static_cast<float>(noise.GetTextureSize().cx);
    const float vNoise = (rows ? imageHeight : imageWidth) / kZyamizyamiNoiseRows;

    // A triangle strip: top left, top right, bottom left, bottom right. The columns' noise rows run down the
    // picture's columns.
    const float corners[4][2] = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {-0.5f, h - 0.5f}, {w - 0.5f, h - 0.5f}};
    const float imageCoords[4][2] = {{0.0f, 0.0f}, {uImage, 0.0f}, {0.0f, vImage}, {uImage, vImage}};
    const float rowNoise[4][2] = {{0.0f, 0.0f}, {uNoise, 0.0f}, {0.0f, vNoise}, {uNoise, vNoise}};
    // The noise turned by a quarter: its rows advance from left to right and its ramps run from
    // top to bottom.
    const float columnNoise[4][2] = {{0.0f, 0.0f}, {0.0f, vNoise}, {uNoise, 0.0f}, {uNoise, vNoise}};
    const auto& noiseCoords = rows ? rowNoise : columnNoise;
    NoiseVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        // The corners are w by h, but the projection's depth and far corner come from the picture
        // copy's size.
        const Vector3 p =
            ProjectNoiseVertex(corners[i][0], corners[i][1], imageSize.cx, imageSize.cy, &world);
        quad[i] = {
            p.x, p.y, p.z, 1.0f, imageCoords[i][0], imageCoords[i][1], noiseCoords[i][0], noiseCoords[i][1]};
    }

    G3D::CD3DVertexBuffer buffer;
    buffer.SetAutoRestore(false);
    if (!buffer.Create(sizeof(NoiseVertex), kNoiseFvf, 4, true, false, G3D::kPoolDefault) || !buffer.Lock()) {
        return;
    }
    std::memcpy(buffer.GetData(), quad, sizeof(quad));
    buffer.Unlock();

    // A world matrix that mirrors the picture reverses the winding of the strip, and culling would
    // then drop it.
    device->SetRenderState(Gpu::Cull::None);
    device->SetTextureAddressMode(0, Gpu::Address::Wrap, Gpu::Address::Wrap);
    device->SetTextureAddressMode(1, Gpu::Address::Wrap, Gpu::Address::Wrap);
    device->SetTexture(&image, 0);
    device->SetTexture(&noise, 1);
    // A format code in place of a program handle: the vertices are already projected and pass
    // through as they are.
    device->SetVertexShader(kNoiseFvf);
    device->SetPixelShader(shader.m_PixelShader.GetHandle());
    device->SetVertexBuffer(&buffer);
    // The displacement in picture coordinates for a noise value of 1. With a width of 640 it is
    // 0.156; a red byte of 253 reads as 0.984 and moves the fetch by 0.154 of the texture's width.
    const float strength = 100.0f / static_cast<float>(rows ? width : height);
    // c0 to c3 in the order the pixel program expects: strength, the picture's end, zero, and the
    // size of one texel. For 640 pixels in a 1024 texture c3 is 0.625 / 640 = 1 / 1024, so c1 - c3
    // lands on column 639.
    const float constants[4][4] = {{strength, strength, strength, strength},
                                   {uImage, vImage, 0.0f, 0.0f},
                                   {0.0f, 0.0f, 0.0f, 0.0f},
                                   {uImage / imageWidth, vImage / imageHeight, 0.0f, 0.0f}};
    device->SetPixelShaderConstant(constants, 4);
    // Blending itself is on: the texture draws leave it so.
    device->SetAlphaBlendMode(Gpu::Blend::SrcAlpha, Gpu::Blend::InvSrcAlpha);
    device->DrawPrimitive();
    // The textures and the buffer are locals that end with this call, so the device has to let go
    // of them first; clearing the programs gives the next draw the fixed pipeline back.
    device->SetVertexShader(0);
    device->SetPixelShader(0);
    device->SetVertexBuffer(nullptr);
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
    image.Release();
}

// The way without pixel programs: the picture is copied to a surface, the streak pass writes its
// torn form into a texture, and that texture is drawn through the world matrix. Any step that
// fails leaves the picture out for this frame.
void DrawProcessorPath(ZyamizyamiAxis axis, G3D::ITexture* texture, int32_t a, const G3D::D3DRectF& dst,
                       const G3D::D3DRectF& src, const Matrix& world) {
    int width = 0, height = 0;
    texture->GetSize(&width, &height);
    const int32_t format = texture->GetFormat();
    G3D::CD3DSurface surface;
    G3D::CD3DTexture streaks;
    streaks.SetAutoRestore(false);
    // The order matters: the copy needs the surface, and the streak texture is cleared before the
    // pass so that texels it does not write stay empty.
    if (!surface.Create(format, width, height) ||
        !streaks.Create(width, height, format, G3D::kPoolManaged, false) ||
        !G3D::CopyTextureToSurface(texture, &surface, 0, 0, 0, 0, width, height) || !streaks.Clear()) {
        return;
    }
    // At a + 768 the streaks run shorter than 256 - a.
    const auto pass = axis == ZyamizyamiAxis::Rows ? &G3D::Streak1Surface : &G3D::Streak2Surface;
    // For a from 1 to 254 the pass gets 769 to 1022; at a = 200 it gets 968 and the streaks stay
    // shorter than 56.
    if (pass(&surface, &streaks, false, a + 768, 0, 0)) {
        streaks.DrawMatrixStretch(&world, dst, src, 0xFFFFFFFF);
    }
}

} // namespace

// Integer division rounds down: for rows a = 1 gives 255 * 127 / 256 = 126, a = 128 gives 63 and a
// = 254 gives 0. Columns get 63 and 31 for the first two and are at 0 from a = 252.
int32_t ZyamizyamiAmplitude(ZyamizyamiAxis axis, int32_t a) {
    return (256 - a) * 127 / (axis == ZyamizyamiAxis::Rows ? 256 : 512);
}

// Works texel by texel along each row, laying ramps end to end until the row is full. With j = 2
// and no delay left a ramp writes 130, 129, 128, 127, 126; with a delay of 3 its first three steps
// are dropped and only 127, 126 are written. Every step either fills a texel or uses up delay, so
// the loop ends.
void FillZyamizyamiNoise(CRandom& random, ZyamizyamiAxis axis, int32_t a, uint8_t* bits, int32_t pitch,
                         int width) {
    // Above 256 the amplitude turns negative, and as an unsigned bound that would be huge.
    const auto amplitude = static_cast<uint32_t>(std::max(ZyamizyamiAmplitude(axis, a), 0));
    // Red is the first coordinate in the pixel program and moves the fetch sideways; green is the
    // second and moves it up or down.
    const int shift = axis == ZyamizyamiAxis::Rows ? 16 : 8;
    // The axis byte is cleared so the ramp value can be put in with an or: 0x80008080 for rows,
    // 0x80800080 for columns.
    const uint32_t undisplaced = kNeutralTexel & ~(0xFFu << shift);
    for (int row = 0; row < kZyamizyamiNoiseRows; ++row) {
        auto* texel = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(row) * pitch);
        // Without this delay every row would begin at the top of a ramp, and the left edge of the
        // noise would look alike in all rows.
        auto skip = static_cast<int32_t>(random.GetRand(amplitude));
        for (int i = 0; i < width;) {
            const auto j = static_cast<int32_t>(random.GetRand(amplitude));
            // A half-width of 0 makes one still texel and leaves the delay untouched.
            if (j == 0) {
                texel[i++] = kNeutralTexel;
                continue;
            }
            // Neighbouring texels differ by a single step, so the picture is smeared along a ramp
            // and jumps only where the next one begins.
            for (int32_t k = j; k >= -j && i < width; --k) {
                if (skip > 0) {
                    --skip;
                } else {
                    // Centred on 128, as _bx2 expects; the mask keeps the value inside its byte,
                    // away from the other channels.
                    texel[i++] = undisplaced | static_cast<uint32_t>((k + 128) & 255) << shift;
                }
            }
        }
    }
}

// With e = depth / (depth + z) each coordinate moves by the far corner's coordinate times (1 - e).
// For 640 x 480 the depth is 4480; a point at z = 4480 has e = 0.5, moves right by half the
// corner's x and returns z = 2.
Vector3 ProjectNoiseVertex(float x, float y, int width, int height, const Matrix* world) {
    const float depth = 7.0f * static_cast<float>(std::max(width, height));
    Vector3 corner{static_cast<float>(width), static_cast<float>(height), 0.0f};
    Base::Math::TransformVector3(&corner, world);
    Vector3 point{x, y, 0.0f};
    Base::Math::TransformVector3(&point, world);
    const float e = depth / (depth + point.z);
    return {point.x - corner.x * e + corner.x, point.y - corner.y * e + corner.y, 1.0f / e};
}

bool IsZyamizyamiShaderPath(G3D::CD3DDeviceCaps* caps) {
    // The null test comes first, so a device without caps falls to the processor path.
    return caps != nullptr && caps->GetMaxTextureBlendStages() >= 2 && caps->IsPixelShaderVersion(4);
}

CZyamizyamiMotionTexture::CZyamizyamiMotionTexture(ZyamizyamiAxis axis)
    : CCounterMotionTexture({{0, 256}}), m_Axis(axis) {}

// Chooses the way to draw from the counter alone: nothing at 0 or below, the plain picture from
// 255, one of the two distorted forms in between. Only the distorted forms need the device here.
void CZyamizyamiMotionTexture::DrawShowing(const Matrix* matrix) {
    const int32_t a = _Value(0);
    if (m_pTexture == nullptr || a <= 0) {
        return;
    }
    const Matrix world = _Placed(matrix);
    // At 254 the amplitude has already fallen to 0 on both axes, so the change to the plain
    // picture does not show as a jump.
    if (a >= 255) {
        _DrawImage(&world, _Faded(0));
        return;
    }
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (device == nullptr) {
        return;
    }
    if (IsZyamizyamiShaderPath(device->GetDeviceCaps())) {
        DrawShaderPath(m_Axis, device, m_pTexture, a, _Width(), _Height(), world);
        return;
    }
    // The target starts at the origin because the world matrix already carries the placing.
    const G3D::D3DRectF dst{0.0f, 0.0f, static_cast<float>(_Width()), static_cast<float>(_Height())};
    const G3D::D3DRectF src{static_cast<float>(m_SrcRect.left), static_cast<float>(m_SrcRect.top),
                            static_cast<float>(m_SrcRect.right), static_cast<float>(m_SrcRect.bottom)};
    DrawProcessorPath(m_Axis, m_pTexture, a, dst, src, world);
}

CZyamizyami1MotionTexture::CZyamizyami1MotionTexture() : CZyamizyamiMotionTexture(ZyamizyamiAxis::Rows) {}

CRandom& CZyamizyami1MotionTexture::Random() {
    static CRandom random;
    return random;
}

CZyamizyami2MotionTexture::CZyamizyami2MotionTexture() : CZyamizyamiMotionTexture(ZyamizyamiAxis::Columns) {}

// Apart from the generator of kind 42, so drawing or seeding one kind does not shift the other's
// sequence.
CRandom& CZyamizyami2MotionTexture::Random() {
    static CRandom random;
    return random;
}

} // namespace QuonGameSDK4th::GameBase
