// The sand grains: where they come in, their margin by size, and their draw.
#include "engine/gamelibrary/effects/TalkCgImageSand.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Gives the weather layer its grains: _Spawn places a new record just outside a random edge of the
// field, _Step moves and judges it, and Draw turns the records into scaled pictures. _Spawn and
// _Step share one margin, so the limit a grain is judged by matches the distance it came in from.
// Records hold positions in sixteenths of a pixel, while Draw reads the separate screenX and
// screenY.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int32_t kFieldWidth = 800;
constexpr int32_t kFieldHeight = 600;
constexpr float kHalfGrain = 32.0f;

// A grain's margin: twice its drawn size.
int32_t Margin(float scale) {
    // A grain is 64 pixels wide at scale 1, so a scale of 1.5 draws 96 pixels and gives a margin
    // of 192; any fraction is cut off.
    return static_cast<int32_t>(scale * 64.0f * 2.0f);
}

} // namespace

CTalkCgImageSand::~CTalkCgImageSand() {
    m_bLoaded = false;
    for (G3D::CTextureMulti& texture : m_Textures) {
        texture.Release();
    }
}

bool CTalkCgImageSand::Load(int32_t speedBase, int32_t fieldAngle, int32_t maxCount) {
    m_SpeedBase = speedBase;
    m_FieldAngle = fieldAngle;
    m_MaxCount = maxCount;
    const char* const names[] = {"parts\\0_000_000.bmp", "parts\\0_000_001.bmp", "parts\\0_000_002.bmp"};
    for (int kind = 0; kind < 3; ++kind) {
        m_Textures[kind].LoadFile(names[kind], kFormatA8R8G8B8, G3D::kPoolManaged, false);
    }
    // Comes last because the warm-up updates need the speed, angle and count stored above.
    _WarmUp();
    return true;
}

CTalkCgImageSand::Record CTalkCgImageSand::_Spawn() {
    Record grain;
    grain.kind = static_cast<int32_t>(m_Random.GenRand() % 3);
    // Gives -20 to 19 around direction 0; a negative value wraps into the 512-step turn, so -5
    // becomes 507.
    grain.direction = static_cast<int32_t>(m_Random.GenRand() % 40) - 20;
    if (grain.direction < 0) {
        grain.direction += 512;
    }
    // From 0 to just under 20 in steps of 1/1024. It is drawn before the position because the
    // margin depends on it.
    grain.scale = static_cast<float>(m_Random.GenRand() % 20480) / 1024.0f;
    const int32_t margin = Margin(grain.scale);
    switch (m_Random.GenRand() & 3) {
    case 0:
        grain.x = -margin;
        grain.y = static_cast<int32_t>(m_Random.GenRand() % kFieldHeight);
        break;
    case 1:
        grain.x = margin + kFieldWidth;
        grain.y = static_cast<int32_t>(m_Random.GenRand() % kFieldHeight);
        break;
    case 2:
        grain.x = static_cast<int32_t>(m_Random.GenRand() % kFieldWidth);
        grain.y = -margin;
        break;
    default:
        grain.x = static_cast<int32_t>(m_Random.GenRand() % kFieldWidth);
        grain.y = margin + kFieldHeight;
        break;
    }
    // Pixels become sixteenths, so slow grains can move by less than a pixel: x = 100 is stored as
    // 1600.
    grain.x *= 16;
    grain.y *= 16;
    grain.speed = _Speed(grain.kind);
    return grain;
}

void CTalkCgImageSand::_Step(Record* record) {
    _Move(record);
    _Judge(record, Margin(record->scale), kFieldWidth, kFieldHeight);
}

void CTalkCgImageSand::Draw() {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (!_IsScreenEffect() || device == nullptr) {
        return;
    }
    using namespace LayerTransforms;
    const Matrix field = Rotation(2 * m_FieldAngle);
    for (const Record& grain : m_Records) {
        // Scaling happens about the grain's centre, which stays at screen position + 32. At
        // screenX 100 and scale 2 the 64-pixel picture spans 68 to 196.
        Matrix matrix = Then(Translation(-kHalfGrain, -kHalfGrain), Scaling(grain.scale, grain.scale));
        matrix = Then(matrix, Translation(static_cast<float>(grain.screenX) + kHalfGrain,
                                          static_cast<float>(grain.screenY) + kHalfGrain));
        // The turn follows the placement, so it swings the whole field and not each grain about
        // itself.
        matrix = Then(matrix, field);
        device->SetTextureFilter(0, 2, 2);
        m_Textures[grain.kind].DrawMatrix(&matrix, 0.0f, 0.0f, 0xFFFFFFFFu);
        device->SetTextureFilter(0, 1, 1);
    }
}

void CTalkCgImageSand::OnSuspend() {
    for (G3D::CTextureMulti& texture : m_Textures) {
        texture.Invalidate();
    }
}

void CTalkCgImageSand::OnResume() {
    for (G3D::CTextureMulti& texture : m_Textures) {
        texture.Revalidate();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
