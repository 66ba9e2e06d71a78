// The rain streaks: where they come in and their draw in the turned field.
#include "engine/gamelibrary/effects/TalkCgImageRain.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"
#include "engine/gamelibrary/effects/RainPictures.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Brings rain streaks in from outside the field and draws them all turned by one wind angle. Load
// stores the settings, builds the pictures and warms up; _Spawn and _Step supply and advance the
// records that Draw reads. The records stay in unturned field coordinates, as the wind's turn
// exists only in Draw's matrix.
constexpr int32_t kMargin = 404;
constexpr int32_t kFieldWidth = 1280;
constexpr int32_t kFieldHeight = 720;

} // namespace

CTalkCgImageRain::~CTalkCgImageRain() {
    m_bLoaded = false;
    for (G3D::CTextureMulti& texture : m_Textures) {
        texture.Release();
    }
}

void CTalkCgImageRain::_BuildPictures() {
    // Sources 3 to 5 go first and drawing textures 0 to 2 second, so a record's kind indexes its
    // drawing texture directly.
    BuildRainPictures({&m_Textures[3], &m_Textures[4], &m_Textures[5]},
                      {&m_Textures[0], &m_Textures[1], &m_Textures[2]});
}

bool CTalkCgImageRain::Load(int32_t speedBase, int32_t fieldAngle, int32_t maxCount) {
    m_SpeedBase = speedBase;
    m_FieldAngle = fieldAngle;
    m_MaxCount = maxCount;
    _BuildPictures();
    // Comes last because its updates run with the settings stored above.
    _WarmUp();
    return true;
}

void CTalkCgImageRain::Refresh() {
    if (m_bLoaded) {
        _BuildPictures();
    }
}

CTalkCgImageRain::Record CTalkCgImageRain::_Spawn() {
    Record drop;
    drop.kind = static_cast<int32_t>(m_Random.GenRand() % 3);
    // Gives -10 to 0, and negative values wrap into 502 to 511: a remainder of 4 becomes -6, then
    // 506.
    drop.direction = static_cast<int32_t>(m_Random.GenRand() % 11) - 10;
    if (drop.direction < 0) {
        drop.direction += 512;
    }
    // Picks one of four sides, each 888 beyond the field: 1280 + 888 = 2168 and 720 + 888 = 1608.
    switch (m_Random.GenRand() & 3) {
    case 0:
        drop.x = -888;
        drop.y = static_cast<int32_t>(m_Random.GenRand() % 1080) - 108;
        break;
    case 1:
        drop.x = 2168;
        drop.y = static_cast<int32_t>(m_Random.GenRand() % 1080) - 108;
        break;
    case 2:
        drop.x = static_cast<int32_t>(m_Random.GenRand() % 1920) - 192;
        drop.y = -888;
        break;
    default:
        drop.x = static_cast<int32_t>(m_Random.GenRand() % 1920) - 192;
        drop.y = 1608;
        break;
    }
    // Records hold positions times 16, so -888 is stored as -14208.
    drop.x *= 16;
    drop.y *= 16;
    drop.speed = _Speed(drop.kind);
    return drop;
}

void CTalkCgImageRain::_Step(Record* record) {
    _Move(record);
    _Judge(record, kMargin, kFieldWidth, kFieldHeight);
}

void CTalkCgImageRain::Draw() {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (!_IsScreenEffect() || device == nullptr) {
        return;
    }
    using namespace LayerTransforms;
    const Matrix field =
        Then(Then(Translation(-400.0f, -300.0f), Rotation(2 * m_FieldAngle)), Translation(400.0f, 300.0f));
    // Moves the picture's point (202, 3) to the origin first, so that scaling and turning pivot on
    // it; the later translation adds 202 and 3 back.
    const Matrix streak = Then(Translation(-202.0f, -3.0f), Scaling(0.5f, 0.3f));
    for (const Record& drop : m_Records) {
        Matrix matrix = Then(streak, Rotation(-drop.direction));
        matrix = Then(matrix, Translation(static_cast<float>(drop.screenX) + 202.0f,
                                          static_cast<float>(drop.screenY) + 3.0f));
        matrix = Then(matrix, field);
        device->SetTextureFilter(0, 2, 2);
        m_Textures[drop.kind].DrawMatrix(&matrix, 0.0f, 0.0f, 0x80C8C8C8u);
        device->SetTextureFilter(0, 1, 1);
    }
}

} // namespace QuonGameSDK4th::GameLibrary
