// The test movie in the window's bottom right corner.
#include "tests/e2e/scenehost/TestMovie.h"

#include "engine/base/multimedia/DirectShow.h"

using namespace QuonGameSDK4th::Base;

namespace {

constexpr int kMargin = 16;
constexpr int32_t kFullVolume = 1000;

} // namespace

bool CTestMovie::Start(HWND window, const std::string& fileName, int windowWidth, int windowHeight) {
    Multimedia::CDirectShowManager::Initialize(window);
    if (!m_Movie.Load(fileName)) {
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    m_Movie.GetTextureRenderer()->GetVideoSize(&width, &height);
    m_X = static_cast<float>(windowWidth - width - kMargin);
    m_Y = static_cast<float>(windowHeight - height - kMargin);
    m_Movie.SetVolumeLevel(kFullVolume);
    m_Movie.ResetBalance();
    m_Playing = m_Movie.Play();
    return m_Playing;
}

void CTestMovie::Update() {
    if (m_Playing && m_Movie.GetCurrentPos() >= m_Movie.GetLength()) {
        m_Movie.SetCurrentPos(0.0);
    }
}

void CTestMovie::Draw() {
    if (Graphics::Graphics3D::CD3DTexture* texture = m_Movie.GetFrameTexture();
        m_Playing && texture != nullptr && texture->IsCreated()) {
        texture->Draw(m_X, m_Y, 0xFFFFFFFF);
    }
}
