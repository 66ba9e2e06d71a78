// The scroll layers' wrapping offset and their four copies.
#include "engine/gamelibrary/effects/TalkCgImageScrollX.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;

namespace {

// Keeps one picture scrolling without a gap: Update moves the offset along the class's axis and
// wraps it by the picture size, and Draw lays copies of the picture around that offset. The offset
// is also the layer's position, so SetPos moves the scroll and GetPos reads it. The setters only
// store values, which Draw combines into one matrix for all the copies.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr uint32_t kLinear = 2;
constexpr uint32_t kPoint = 1;

// Wraps by at most one size per call, so the speed must stay below the picture size for the offset
// to stay in range. With size 1280, 1278 at speed 3 becomes 1281 and wraps to 1, while 2 at speed
// -3 becomes -1 and wraps to 1279. Speed 0 takes the second branch and turns an offset of 0 into
// 1280, which shows the same image.
void Advance(float* offset, float speed, int32_t size) {
    *offset += speed;
    const auto whole = static_cast<int64_t>(*offset);
    if (speed > 0.0f) {
        if (whole >= size) {
            *offset -= static_cast<float>(size);
        }
    } else if (whole <= 0) {
        *offset += static_cast<float>(size);
    }
}

} // namespace

bool CTalkCgImageScrollX::Load(const std::string& fileName, float speed) {
    m_Texture.Release();
    // The placement is reset even when the load then fails. Blend mode and shake offset keep their
    // values.
    SetPos(0, 0);
    SetScale(1.0f, 1.0f, 0, 0);
    SetRotate(0, 0, 0);
    SetAlpha(255);
    m_Speed = speed;
    return m_Texture.LoadFile(fileName, kFormatA8R8G8B8, G3D::kPoolManaged, false);
}

void CTalkCgImageScrollX::Update() {
    int w = 0, h = 0;
    m_Texture.GetSize(&w, &h);
    if (m_bAlongY) {
        Advance(&m_OffsetY, m_Speed, h);
    } else {
        Advance(&m_OffsetX, m_Speed, w);
    }
}

void CTalkCgImageScrollX::Draw() {
    const float f = m_bAlongY ? 1.0f : static_cast<float>(_WindowWidth()) / 1280.0f;
    using namespace LayerTransforms;
    // The offset comes before the rotation, so a turned layer scrolls along its turned axis; the
    // shake comes after it and stays along the screen's axes.
    Matrix world = Translation(m_OffsetX * f, m_OffsetY * f);
    world = Then(world, Translation(static_cast<float>(-m_CentreX) * f, static_cast<float>(-m_CentreY) * f));
    world = Then(world, Rotation(m_Angle));
    world = Then(world, Translation(static_cast<float>(m_CentreX) * f, static_cast<float>(m_CentreY) * f));
    if (_IsScreenEffect()) {
        world = Then(world, Translation(static_cast<float>(m_ShakeX) * f, static_cast<float>(m_ShakeY) * f));
    }
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    if (device == nullptr) {
        return;
    }
    int w = 0, h = 0;
    m_Texture.GetSize(&w, &h);
    // Alpha goes unclamped into the top byte, so it must be 0 to 255: 128 gives 0x80FFFFFF.
    const uint32_t color = static_cast<uint32_t>(m_Alpha) << 24 | 0xFFFFFFu;
    device->SetTextureFilter(0, kLinear, kLinear);
    // Covers two picture lengths on both sides of the offset: at width 1280, offset 300 and f = 1
    // the copies start at 1580, 300, -980 and -2260.
    for (int k : {1, 0, -1, -2}) {
        const Matrix copy = m_bAlongY ? Translation(0.0f, static_cast<float>(k * h))
                                      : Translation(static_cast<float>(k * w) * f, 0.0f);
        const Matrix matrix = Then(Then(Scaling(f, f), copy), world);
        switch (m_BlendMode) {
        case 0:
            m_Texture.DrawMatrix(&matrix, 0.0f, 0.0f, color);
            break;
        case 1:
            m_Texture.DrawAddMatrix(&matrix, 0.0f, 0.0f, color);
            break;
        case 2:
            m_Texture.DrawSubMatrix(&matrix, 0.0f, 0.0f, color);
            break;
        // An unknown blend mode draws nothing.
        default:
            break;
        }
    }
    device->SetTextureFilter(0, kPoint, kPoint);
}

bool CTalkCgImageScrollX::DrawSmall() {
    Draw();
    return true;
}

void CTalkCgImageScrollX::SetPos(int32_t x, int32_t y) {
    m_OffsetX = static_cast<float>(x);
    m_OffsetY = static_cast<float>(y);
}

// Drops the fraction that a slow scroll builds up, so passing the result back to SetPos loses it.
CTalkCgImageScrollX::POINT CTalkCgImageScrollX::GetPos(POINT* pos) {
    *pos = {static_cast<int32_t>(m_OffsetX), static_cast<int32_t>(m_OffsetY)};
    return *pos;
}

void CTalkCgImageScrollX::SetRotate(int32_t angle, int32_t cx, int32_t cy) {
    m_Angle = angle;
    m_CentreX = cx;
    m_CentreY = cy;
}

void CTalkCgImageScrollX::GetRotate(int32_t* angle, POINT* centre) {
    *angle = m_Angle;
    *centre = {m_CentreX, m_CentreY};
}

void CTalkCgImageScrollX::SetShakeOffset(int32_t x, int32_t y) {
    m_ShakeX = x;
    m_ShakeY = y;
}

CTalkCgImageScrollX::POINT CTalkCgImageScrollX::GetShakeOffset(POINT* offset) {
    *offset = {m_ShakeX, m_ShakeY};
    return *offset;
}

CTalkCgImageScrollX::SIZE CTalkCgImageScrollX::GetSize(SIZE* size) {
    int w = 0, h = 0;
    m_Texture.GetSize(&w, &h);
    *size = {w, h};
    return *size;
}

} // namespace QuonGameSDK4th::GameLibrary
