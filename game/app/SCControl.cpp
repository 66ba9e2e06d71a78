// The picture panel's fades.
#include "game/app/SCControl.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "game/app/App.h"

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;

namespace {

constexpr int32_t kFadeFrames = 15;
constexpr const char* kPictures[CSCControl::kPictureCount] = {
    "sc\\sc_000_000_000_000_000.bmp",
    "sc\\sc_001_000_000_000_000.bmp",
    "sc\\sc_002_000_000_000_000.bmp",
    "sc\\sc_003_000_000_000_000.bmp",
    "obj\\f001_001.bmp",
};

} // namespace

void CSCControl::Init() {
    _Load(0);
    m_PictureIndex = 0;
    m_Visible = true;
    m_Changing = false;
    m_Fade.Set(0, 0, 0);
}

void CSCControl::ChangePicture(int32_t i) {
    if (!m_Picture.IsCreated()) {
        _Load(i);
    }
    m_Visible = true;
    m_Changing = true;
    m_PictureIndex = i;
    m_Fade.Set(0, 255, kFadeFrames);
}

void CSCControl::ShowNow(int32_t i) {
    m_Picture.Release();
    _Load(i);
    m_PictureIndex = i;
    m_Visible = true;
    m_Changing = false;
    m_Fade.Set(255, 255, 0);
}

void CSCControl::FadeOut() {
    if (!m_Visible) {
        return;
    }
    m_Fade.Set(255, 0, kFadeFrames);
    m_Changing = true;
}

void CSCControl::Update() {
    if (!m_Changing) {
        return;
    }
    if (!m_Fade.IsEnd()) {
        m_Fade.Next();
    }
    if (m_Fade.IsEnd()) {
        if (m_Fade.GetValue() != 0) {
            if (!m_Picture.IsCreated()) {
                _Load(m_PictureIndex);
            }
            m_Visible = true;
        } else {
            m_Picture.Release();
            m_Visible = false;
        }
        m_Changing = false;
    }
}

void CSCControl::Draw() {
    if (!m_Picture.IsCreated()) {
        return;
    }
    const float s = static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
    Platform::Gpu::Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    const uint32_t alpha = m_Changing ? static_cast<uint32_t>(m_Fade.GetValue() & 0xFF) : 0xFFu;
    m_Picture.DrawMatrix(&screen, 850.0f, 0.0f, alpha << 24 | 0xFFFFFFu);
}

void CSCControl::_Load(int32_t i) {
    if (i < 0 || i >= kPictureCount) {
        return;
    }
    m_Picture.LoadFile(kPictures[i], QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8,
                       G3D::kPoolManaged, false);
}
