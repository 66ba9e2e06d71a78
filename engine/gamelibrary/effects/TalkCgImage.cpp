// The standard picture layer: its properties, display states, placement, wave, blur and thumbnail draw.
#include "engine/gamelibrary/effects/TalkCgImage.h"

#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DDeviceCaps.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/graphics3d/transition/GaussianBlur.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/base/math/SinTable.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/effects/LayerMatrix.h"

#include <algorithm>

namespace QuonGameSDK4th::GameLibrary {

namespace G3D = Base::Graphics::Graphics3D;
using Base::Math::CSinTable;

namespace {

// Holds one picture, borrowed from the manager's pool by Load or made by Create, and draws it
// scaled from a 1280-wide layout to the window. The display state goes from hidden through
// showing, shown and hiding back to hidden: the Start methods begin a motion, and Update sees when
// it has ended. Draw follows that state, leaving the showing and hiding phases to the two motion
// objects and drawing the steady picture itself, blurred or plain. An active wave replaces all of
// these.
constexpr int32_t kFormatA8R8G8B8 = 21;
constexpr int32_t kPhaseTurn = 512;
constexpr int kBlurStages = 4;
constexpr int kPointFilter = 1;

// A picture name with "obj\small\" inside its pack folder ("sys_1\", "sys_2\"), or in front of it.
std::string MiniatureName(const std::string& fileName) {
    // The length of "sys_1\": "sys_1\a.bmp" becomes "sys_1\obj\small\a.bmp".
    constexpr size_t kPackFolder = 6;
    if (fileName.starts_with("sys_") && fileName.size() >= kPackFolder) {
        return fileName.substr(0, kPackFolder) + "obj\\small\\" + fileName.substr(kPackFolder);
    }
    return "obj\\small\\" + fileName;
}

} // namespace

CTalkCgImage::CTalkCgImage() {
    G3D::MatrixIdentity(&m_Matrix);
    // Both motions exist from here on, since Update, Release and the state changes use them
    // without a null test.
    _ReplaceMotion(&m_pShowMotion, 0, 0);
    _ReplaceMotion(&m_pHideMotion, 0, 0);
}

CTalkCgImage::~CTalkCgImage() {
    // Must come before the motions are given back, because Release still calls both of them.
    Release();
    ClearMotion();
    m_MotionFactory.Release(m_pShowMotion);
    m_MotionFactory.Release(m_pHideMotion);
}

void CTalkCgImage::Update() {
    if (m_bWave) {
        // Phase 500 with speed 30 gives 530 and wraps to 18. Exactly 512 stays and reads the same
        // sine as 0, thanks to the mask in _DrawWave. The 64-bit sum cannot overflow.
        int64_t phase = static_cast<int64_t>(m_WavePhase) + m_WaveSpeed;
        if (phase < 0) {
            phase += kPhaseTurn;
        } else if (phase > kPhaseTurn) {
            phase -= kPhaseTurn;
        }
        // A speed beyond a turn leaves the phase outside; only its place on the turn is ever drawn.
        if (phase < 0 || phase > kPhaseTurn) {
            phase = (phase % kPhaseTurn + kPhaseTurn) % kPhaseTurn;
        }
        m_WavePhase = static_cast<int32_t>(phase);
    }
    m_pShowMotion->Update();
    m_pHideMotion->Update();
    // The state changes only once the motion itself reports its end: a finished show becomes
    // kShown, a finished hide kHidden.
    if (m_DisplayState == kShowing && !m_pShowMotion->IsShowing()) {
        ShowNow();
    } else if (m_DisplayState == kHiding && !m_pHideMotion->IsHiding()) {
        ResetMotion();
    }
    UpdateMotion();
}

CTalkCgImage::Matrix CTalkCgImage::_MakeWorld(float ratio, int32_t x, int32_t y) {
    // An all-zero matrix would collapse the picture to a point, so it counts as not set.
    if (IsZeroMatrix(m_Matrix)) {
        G3D::MatrixIdentity(&m_Matrix);
    }
    const LayerPlacement placement{m_Angle,  m_RotateCentreX, m_RotateCentreY, m_ScaleX,
                                   m_ScaleY, m_ScaleCentreX,  m_ScaleCentreY,  m_Matrix};
    return MakeLayerWorld(placement, ratio, x, y, GetPosZ());
}

void CTalkCgImage::Draw() {
    if (!IsLoaded()) {
        return;
    }
    POINT pos;
    GetPos(&pos);
    // Two levels of 0..255 multiplied together: 128 and 128 give 64.
    const int32_t alpha = GetAlpha() * m_OpacityFactor / 255;
    if (_IsScreenEffect()) {
        pos.x += m_ShakeX;
        pos.y += m_ShakeY;
    }
    // In a window 640 wide the ratio is 0.5, and a layout x of 100 lands at 50.
    const float ratio = static_cast<float>(_WindowWidth() / 1280.0);
    const Matrix world = _MakeWorld(ratio, pos.x, pos.y);
    const Matrix placed = Translation(static_cast<float>(pos.x) * ratio, static_cast<float>(pos.y) * ratio,
                                      static_cast<float>(GetPosZ()) * ratio);
    // The placement does more than move the picture, so its pixels need smoothing. The wave and
    // the shown state set the linear filter themselves in any case.
    if (!Base::Math::IsEqualMatrix(&world, &placed)) {
        SetLinearTextureFilter();
    }
    const Matrix scaled = Product(Scaling(ratio, ratio, 0.0f), world);
    // White with the alpha in the top byte, so the picture keeps its colours: 64 gives 0x40FFFFFF.
    const uint32_t color = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;

    // The wave is drawn whatever the display state, without motion, blur or blend mode. This early
    // way out has to restore the point filter too.
    if (m_bWave && G3D::CD3DDeviceReference::GetDevice() != nullptr && _IsScreenEffect()) {
        _DrawWave(scaled, color);
        SetCurrentTextureFilter(kPointFilter, kPointFilter);
        return;
    }
    switch (m_DisplayState) {
    case kShowing:
        m_pShowMotion->SetAlpha(alpha);
        m_pShowMotion->DrawWithMatrix(&scaled);
        break;
    case kShown: {
        G3D::CD3DTexture* first = nullptr;
        G3D::CD3DTexture* second = nullptr;
        const bool blurred = _Blur(&first, &second);
        SetLinearTextureFilter();
        if (blurred) {
            // The blurred texture has half the picture's width and height, so twice the scale
            // makes it cover the same area.
            DrawInMode(second, m_BlendMode, Product(Scaling(2.0f * ratio, 2.0f * ratio, 0.0f), world), color);
            G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
            // A successful _Blur hands over both textures, and both must go back to the device's
            // pool, though only the second is drawn.
            device->ReleasePoolTexture(first);
            device->ReleasePoolTexture(second);
        } else {
            _DrawShown(scaled, color);
        }
        break;
    }
    case kHiding:
        m_pHideMotion->SetAlpha(alpha);
        m_pHideMotion->DrawWithMatrix(&scaled);
        break;
    default:
        break;
    }
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

void CTalkCgImage::_DrawWave(const Matrix& world, uint32_t color) {
    int width = 0, height = 0;
    m_pTexture->GetSize(&width, &height);
    const auto shiftOf = [this](int row) {
        // Frequency 4 at row 32 with phase 0 gives 128, a quarter turn, where the shift is
        // largest. Unsigned wrapping does no harm, as 512 divides the 32-bit range evenly.
        const uint32_t angle = static_cast<uint32_t>(m_WaveFrequency) * static_cast<uint32_t>(row) +
                               static_cast<uint32_t>(m_WavePhase);
        const float sine = static_cast<float>(CSinTable::Get(angle & 511) / 65536.0);
        return Truncate(sine * static_cast<float>(m_WaveAmplitude));
    };
    // Neighbouring two-row strips with the same shift are one draw: the same mapping gives the same pixels,
    // and a slow wave needs far fewer draws.
    for (int row = 0; row < height;) {
        const int32_t dx = shiftOf(row);
        int end = row + 2;
        while (end < height && shiftOf(end) == dx) {
            end += 2;
        }
        // An odd last row makes a strip of one row: nothing is read below the picture.
        const float top = static_cast<float>(row), bottom = static_cast<float>(std::min(end, height));
        const float left = static_cast<float>(dx);
        const G3D::D3DRectF source{0.0f, top, static_cast<float>(width), bottom};
        const G3D::D3DRectF destination{left, top, static_cast<float>(width) + left, bottom};
        SetLinearTextureFilter();
        m_pTexture->DrawMatrixStretch(&world, destination, source, color);
        row = end;
    }
}

// On success the caller owns both textures and finds the result in the second. On false it has
// nothing to release and draws the plain picture.
bool CTalkCgImage::_Blur(G3D::CD3DTexture** first, G3D::CD3DTexture** second) {
    G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice();
    const int32_t blur = GetBlur();
    if (blur <= 0 || device == nullptr) {
        return false;
    }
    const G3D::CD3DDeviceCaps* caps = device->GetDeviceCaps();
    if (caps == nullptr || caps->GetMaxTextureBlendStages() < kBlurStages || !caps->IsPixelShaderVersion(0)) {
        return false;
    }
    int width = 0, height = 0;
    m_pTexture->GetSize(&width, &height);
    // A picture one pixel wide or high would halve to 0, which is no texture size.
    if (width / 2 <= 0 || height / 2 <= 0) {
        return false;
    }
    *first = device->CreatePoolTexture(kFormatA8R8G8B8, true, width / 2, height / 2);
    *second =
        *first != nullptr ? device->CreatePoolTexture(kFormatA8R8G8B8, true, width / 2, height / 2) : nullptr;
    // A blur of 128 gives a sigma of 24.
    const float sigma = static_cast<float>(blur / 256.0 * 48.0);
    // The first pass goes from the picture into *first, the second from there into *second; a
    // failed step skips the rest.
    if (*second != nullptr && G3D::GaussianBlurToTarget(device, *first, sigma, m_pTexture) &&
        G3D::GaussianBlurY(device, *second, *first, sigma)) {
        return true;
    }
    if (*first != nullptr) {
        device->ReleasePoolTexture(*first);
    }
    if (*second != nullptr) {
        device->ReleasePoolTexture(*second);
    }
    *first = *second = nullptr;
    return false;
}

void CTalkCgImage::_DrawShown(const Matrix& scaled, uint32_t color) {
    _DrawBlended(m_pTexture, scaled, color);
}

void CTalkCgImage::_DrawBlended(ITexture* texture, const Matrix& matrix, uint32_t color) {
    DrawInMode(texture, m_BlendMode, matrix, color);
}

bool CTalkCgImage::DrawSmall() {
    G3D::CTextureMulti miniature;
    // Without a small copy the full picture is drawn in the normal way.
    if (!miniature.LoadFile(MiniatureName(m_FileName), kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
        Draw();
        return true;
    }
    SIZE size;
    GetSize(&size);
    int miniWidth = 0, miniHeight = 0;
    miniature.GetSize(&miniWidth, &miniHeight);
    // The copy is stretched back to full size: a picture 1280 wide with a copy 160 wide gives 8.
    const float rx = static_cast<float>(size.cx) / static_cast<float>(miniWidth);
    const float ry = static_cast<float>(size.cy) / static_cast<float>(miniHeight);

    POINT pos;
    GetPos(&pos);
    const int32_t alpha = GetAlpha() * m_OpacityFactor / 255;
    if (_IsScreenEffect()) {
        pos.x += m_ShakeX;
        pos.y += m_ShakeY;
    }
    const float ratio = static_cast<float>(_WindowWidth() / 1280.0);
    // The stretch comes first, so the rotation and scale centres still count in pixels of the full
    // picture.
    const Matrix world = Product(Scaling(rx, ry, 1.0f), _MakeWorld(ratio, pos.x, pos.y));
    // Motions, wave and blur are left out here: a layer being shown or hidden appears as a plain
    // picture, and a hidden one not at all.
    if (m_DisplayState == kShowing || m_DisplayState == kShown || m_DisplayState == kHiding) {
        SetLinearTextureFilter();
        _DrawBlended(&miniature, Product(Scaling(ratio, ratio, 1.0f), world),
                     static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
    }
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
    return true;
}

CTalkCgImage::SIZE CTalkCgImage::GetSize(SIZE* size) {
    *size = {0, 0};
    if (IsLoaded()) {
        m_pTexture->GetSize(&size->cx, &size->cy);
    }
    return *size;
}

void CTalkCgImage::SetWave(bool on) {
    m_bWave = on;
    m_WavePhase = 0;
}

// The new motion takes the picture held at this moment. Release detaches it, and neither Load nor
// Create attaches the next one, so motions are to be set after the picture is there.
void CTalkCgImage::_ReplaceMotion(GameBase::CMotionTextureBase** motion, int32_t kind, int32_t frames) {
    m_MotionFactory.Release(*motion);
    *motion = m_MotionFactory.Create(kind);
    (*motion)->SetTexture(m_pTexture);
    (*motion)->SetMotionTime(frames);
}

void CTalkCgImage::SetShowMotion(int32_t kind, int32_t frames) {
    _ReplaceMotion(&m_pShowMotion, kind, frames);
}

void CTalkCgImage::SetHideMotion(int32_t kind, int32_t frames) {
    _ReplaceMotion(&m_pHideMotion, kind, frames);
}

void CTalkCgImage::StartShowMotion() {
    // Both motions go back to hidden, so a restart begins from nothing. ResetMotion also sets
    // kHidden, so the new state must be set after it.
    ResetMotion();
    m_DisplayState = kShowing;
    m_pShowMotion->Show();
}

void CTalkCgImage::ShowNow() {
    m_DisplayState = kShown;
    m_pShowMotion->ShowNow();
    m_pHideMotion->ShowNow();
}

void CTalkCgImage::StartHideMotion() {
    // Cuts short a show motion still under way, so that hiding starts from the full picture.
    // ShowNow sets kShown, hence the order.
    ShowNow();
    m_DisplayState = kHiding;
    m_pHideMotion->Hide();
}

void CTalkCgImage::ResetMotion() {
    m_DisplayState = kHidden;
    m_pShowMotion->HideNow();
    m_pHideMotion->HideNow();
}

void CTalkCgImage::_ResetPlacement() {
    m_X = m_Y = m_Z = 0;
    m_ScaleX = m_ScaleY = 1.0f;
    m_ScaleCentreX = m_ScaleCentreY = 0;
    m_Angle = 0;
    m_RotateCentreX = m_RotateCentreY = 0;
    G3D::MatrixIdentity(&m_Matrix);
    m_Alpha = 255;
}

bool CTalkCgImage::Create(int32_t width, int32_t height) {
    // The old picture must be given back while m_pTexture and m_bOwnTexture still describe it.
    Release();
    _ResetPlacement();
    if (!m_OwnTexture.Create(width, height, kFormatA8R8G8B8, G3D::kPoolManaged, false)) {
        Release();
        return false;
    }
    m_pTexture = &m_OwnTexture;
    m_bOwnTexture = true;
    return true;
}

bool CTalkCgImage::Load(const std::string& fileName) {
    Release();
    // Stored after Release, which clears the name. On failure Release runs again, so no name stays
    // without its picture.
    m_FileName = fileName;
    _ResetPlacement();
    // Create leaves the opacity factor and the blur as they were; only loading resets them.
    m_OpacityFactor = 255;
    m_Blur = 0;
    GameBase::CTexturePool* pool = m_pManager != nullptr ? m_pManager->GetTexturePool() : nullptr;
    G3D::CTextureMulti* texture = pool != nullptr ? pool->Load(fileName, false) : nullptr;
    if (texture == nullptr) {
        Release();
        return false;
    }
    m_pTexture = texture;
    return true;
}

void CTalkCgImage::Release() {
    if (m_pTexture != nullptr && !m_bOwnTexture) {
        if (GameBase::CTexturePool* pool = m_pManager != nullptr ? m_pManager->GetTexturePool() : nullptr) {
            // The cast holds because a texture that is not the layer's own comes from Load, which
            // stores a CTextureMulti.
            pool->Release(static_cast<G3D::CTextureMulti*>(m_pTexture));
        }
    }
    m_OwnTexture.Release();
    m_pTexture = nullptr;
    m_bOwnTexture = false;
    m_FileName.clear();
    // The motion textures would otherwise keep drawing a picture the pool may already have freed.
    m_pShowMotion->ReleaseTexture();
    m_pHideMotion->ReleaseTexture();
}

bool CTalkCgImage::IsLoaded() {
    // A texture may be held and yet not be created, so the pointer alone is not enough.
    return m_pTexture != nullptr && m_pTexture->IsCreated();
}

} // namespace QuonGameSDK4th::GameLibrary
