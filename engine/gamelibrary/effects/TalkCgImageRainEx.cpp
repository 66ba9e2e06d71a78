// The deep rain: its emitter at the window's class, the streaks' alphas and their vertex draw.
#include "engine/gamelibrary/effects/TalkCgImageRainEx.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"
#include "engine/gamelibrary/effects/RainPictures.h"
#include "platform/gpu/Constants.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Sends streaks out from around one point in all directions, with the two ends of each fading in
// separately. Load stores the settings, builds the pictures and warms up; _Spawn starts a record
// near the emitter point, _Step moves it and raises its alphas, and Draw turns it into four
// vertices of its own. The vertices are needed because the tail and head carry different colours.
constexpr int32_t kMargin = 404;
constexpr int32_t kFieldWidth = 1280;
constexpr int32_t kFieldHeight = 720;

// Adds a fiftieth of the speed, cut to a whole number toward zero, and stops at 255. At speed 120
// an alpha of 0 goes to 2, then 4, while -128 goes to -125.
int32_t StepAlpha(int32_t alpha, int32_t speed) {
    return std::min(static_cast<int32_t>(alpha + speed / 50.0), 255);
}

} // namespace

CTalkCgImageRainEx::~CTalkCgImageRainEx() {
    m_bLoaded = false;
    for (G3D::CTextureSingle& texture : m_Textures) {
        texture.Release();
    }
}

void CTalkCgImageRainEx::_BuildPictures() {
    BuildRainPictures({&m_Textures[3], &m_Textures[4], &m_Textures[5]},
                      {&m_Textures[0], &m_Textures[1], &m_Textures[2]});
}

bool CTalkCgImageRainEx::Load(int32_t speedBase, int32_t maxCount, int32_t centreX, int32_t centreY) {
    m_SpeedBase = speedBase;
    m_MaxCount = maxCount;
    m_CentreX = centreX;
    m_CentreY = centreY;
    // Needs the settings above in place, as _WarmUp runs its updates with them.
    _BuildPictures();
    _WarmUp();
    return true;
}

void CTalkCgImageRainEx::Refresh() {
    if (m_bLoaded) {
        _BuildPictures();
    }
}

CTalkCgImageRainEx::Record CTalkCgImageRainEx::_Spawn() {
    Record drop;
    drop.kind = static_cast<int32_t>(m_Random.GenRand() % 3);
    drop.direction = static_cast<int32_t>(m_Random.GenRand() & 511);
    // Starting below zero delays the tail behind the head. At speed 100 both gain 2 a step, so the
    // tail reaches 0 only after 64 steps, when the head is at 128.
    drop.tailAlpha = -128;
    drop.headAlpha = 0;
    double factor = 1.0;
    // Fits the authored point to the window: a centre x of 640 becomes 512 in class 1 and 400 in
    // class 2. Other classes use it as it is.
    switch (_WindowWidthClass()) {
    case 1:
        factor = 0.8;
        break;
    case 2:
        factor = 0.625;
        break;
    default:
        break;
    }
    const auto cx = static_cast<int32_t>(m_CentreX * factor);
    const auto cy = static_cast<int32_t>(m_CentreY * factor);
    // Of the 212, 202 cancels the offset Draw adds and 10 centres the random spread of 0 to 19.
    // For a centre of 640, x is 428 to 447 before the factor of 16.
    drop.x = (cx + static_cast<int32_t>(m_Random.GenRand() % 20) - 212) * 16;
    drop.y = (cy + static_cast<int32_t>(m_Random.GenRand() % 20) - 10) * 16;
    drop.speed = _Speed(drop.kind);
    return drop;
}

void CTalkCgImageRainEx::_Step(Record* record) {
    _Move(record);
    record->tailAlpha = StepAlpha(record->tailAlpha, record->speed);
    record->headAlpha = StepAlpha(record->headAlpha, record->speed);
    _Judge(record, kMargin, kFieldWidth, kFieldHeight);
}

void CTalkCgImageRainEx::Draw() {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (!_IsScreenEffect() || device == nullptr) {
        return;
    }
    using namespace LayerTransforms;
    const Matrix streak = Then(Translation(-202.0f, -3.0f), Scaling(0.5f, 0.3f));
    for (const Record& drop : m_Records) {
        G3D::CTextureSingle& texture = m_Textures[drop.kind];
        G3D::CD3DTexture* tile = texture.GetTile(0, 0);
        int w = 0, h = 0, w2 = 0, h2 = 0;
        texture.GetSize(&w, &h);
        texture.GetTextureSize(&w2, &h2);
        Matrix matrix = Then(streak, Rotation(-drop.direction));
        matrix = Then(matrix, Translation(static_cast<float>(drop.screenX) + 202.0f,
                                          static_cast<float>(drop.screenY) + 3.0f));
        // The lower clamp matters while the alpha is negative: -128 shifted unclamped would come
        // out as 0x80, about half opaque. The upper one holds a streak at 200 though the record
        // climbs to 255.
        const uint32_t tail = static_cast<uint32_t>(std::clamp(drop.tailAlpha, 0, 200)) << 24 | 0xFFFFFFu;
        const uint32_t head = static_cast<uint32_t>(std::clamp(drop.headAlpha, 0, 200)) << 24 | 0xFFFFFFu;
        const float right = static_cast<float>(w) - 0.5f, bottom = static_cast<float>(h) - 0.5f;
        // The texture can be larger than the picture, so u and v stop at the picture's edge: 400
        // in 512 gives 0.78125. A zero texture size gives 0 instead of a division by zero.
        const float u = w2 > 0 ? static_cast<float>(w) / static_cast<float>(w2) : 0.0f;
        const float v = h2 > 0 ? static_cast<float>(h) / static_cast<float>(h2) : 0.0f;
        const float corners[4][4] = {{-0.5f, -0.5f, 0.0f, 0.0f},
                                     {right, -0.5f, u, 0.0f},
                                     {-0.5f, bottom, 0.0f, v},
                                     {right, bottom, u, v}};
        G3D::ScreenTexturedVertex vertices[4];
        // The vertices are pre-transformed, so the matrix is applied here. Corners run left,
        // right, left, right in strip order, which makes even indices the tail and odd ones the
        // head.
        for (int i = 0; i < 4; ++i) {
            Platform::Gpu::Vector3 corner{corners[i][0], corners[i][1], 0.0f};
            Platform::Gpu::Vec3TransformCoord(&corner, &corner, &matrix);
            vertices[i] = {corner.x,      corner.y,     corner.z, 1.0f, i % 2 == 0 ? tail : head,
                           corners[i][2], corners[i][3]};
        }
        device->SetTextureFilter(0, 2, 2);
        // Without a tile the streak is skipped, but the filter is still set back below.
        if (tile != nullptr) {
            tile->DrawVertices(vertices, sizeof(G3D::ScreenTexturedVertex), G3D::kScreenTexturedFvf,
                               static_cast<uint32_t>(Platform::Gpu::PrimitiveType::TriangleStrip), 2);
        }
        device->SetTextureFilter(0, 1, 1);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
