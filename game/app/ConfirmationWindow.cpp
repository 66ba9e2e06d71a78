/*
 * Runs a yes/no question from opening through the answer to closing. Open loads the pictures and
 * lists the buttons; then, frame by frame, UpdateInput passes the pointer on, Update records the
 * answer and steps the fade and spring counters, and Draw turns their values into colours, stretch
 * and rotation. Close only starts the way out: the pictures are released by a later Update, once
 * both counters have ended. With questions switched off, Open and Close go straight to their final
 * states.
 */
#include "game/app/ConfirmationWindow.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"

#include <numbers>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;

namespace {

constexpr int kAskConfig = 11;
constexpr int kMessageCount = 6;
constexpr float kPlateY = 316.0f;
constexpr float kMessageX = 438.0f;
constexpr int kButtonX[2] = {522, 650};
constexpr int kButtonY = 390;
constexpr uint32_t kVeilAlpha = 220;
constexpr int kFilterPoint = 1;

// The shift keeps only the low eight bits of alpha: 255 gives 0xFFFFFFFF, while 256 would come out
// fully transparent.
uint32_t FadedWhite(int32_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

} // namespace

CConfirmationWindow::CConfirmationWindow(CApp* owner) : mediator<CApp>(owner) {
    m_Manager.SetOwner(owner);
}

CConfirmationWindow::~CConfirmationWindow() {
    Close();
}

bool CConfirmationWindow::_IsAsking() {
    return GetOwner() != nullptr && GetOwner()->GetConfigData().GetConfigData(kAskConfig) != 0;
}

// The layout is authored for a width of 1280, so a width of 1920 gives 1.5. The owner is not
// checked here; callers must have passed _IsAsking first.
float CConfirmationWindow::_ScreenScale() {
    return static_cast<float>(GetOwner()->GetConfigData().GetScreenWidth()) / 1280.0f;
}

void CConfirmationWindow::Open(int kind) {
    if (m_State == kOpening || m_State == kOpen) {
        return;
    }
    m_State = kOpening;
    m_Answer = kNoAnswer;
    m_Kind = kind;
    m_Fade.Set(0, 255, -15);
    if (!_IsAsking()) {
        m_State = kOpen;
        m_Answer = kYes;
        return;
    }
    const int32_t format = QuonGameSDK4th::Base::Graphics::Graphics2D::FORMAT_A8R8G8B8;
    m_Plate.LoadFile("obj\\a002_000.bmp", format, G3D::kPoolManaged, false);
    m_Messages.LoadFile("obj\\a003_000.bmp", format, G3D::kPoolManaged, false);
    m_ButtonPicture.LoadFile("obj\\a003_001.bmp", format, G3D::kPoolManaged, false);
    // The message picture has six columns; a kind past them would read beyond its right edge.
    if (kind >= 0 && kind < kMessageCount) {
        m_MessageIndex = kind;
    }
    // Opened again while closing: the buttons must not be listed twice.
    m_Manager.Clear();
    const float s = _ScreenScale();
    for (int i = 0; i < 2; ++i) {
        QuonGameSDK4th::GameBase::CButton& button = m_Buttons[i];
        // The picture is cut two by five, and button i takes the cells (i, 0) to (i, 4).
        button.Create(&m_ButtonPicture, 2, 5, i, 0, i, 1, i, 2, i, 3, i, 4);
        button.SetAutoPushUp(false);
        button.SetEnablePushIntersect(false);
        // The stored position is already in screen pixels: at scale 1.5 the Yes button goes to
        // (783, 585). _UpdateButtons relies on this and scales the size alone.
        button.SetPos(static_cast<int>(static_cast<float>(kButtonX[i]) * s),
                      static_cast<int>(static_cast<float>(kButtonY) * s));
        m_Manager.AddButton(&button);
    }
    m_Manager.ShowNow();
    // A positive count: the spring starts slowly.
    m_Spring.Set(100, 0, 20);
}

void CConfirmationWindow::Close() {
    if (m_State == kClosing || m_State == kClosed) {
        return;
    }
    m_State = kClosing;
    // Draw ignores the spring's value while closing, so here it serves only as a second timer that
    // must run out before the release.
    m_Spring.Set(255, 0, -15);
    m_Fade.Set(255, 0, 15);
    // Update returns early when questions are off, so a window left in kClosing would never reach
    // kClosed.
    if (!_IsAsking()) {
        m_State = kClosed;
    }
}

void CConfirmationWindow::UpdateInput(bool clicked, int x, int y) {
    if (!_IsAsking() || m_State != kOpen) {
        return;
    }
    if (m_Answer == kNoAnswer) {
        m_Manager.UpdateInput(clicked, x, y);
    } else {
        // After the answer the buttons are fed a pointer far off the screen, so neither can be
        // hovered or clicked again.
        m_Manager.UpdateInput(false, -9999, -9999);
    }
}

void CConfirmationWindow::Update() {
    if (!_IsAsking()) {
        return;
    }
    m_Manager.Update();
    if (m_State == kOpen) {
        for (int i = 0; i < 2; ++i) {
            if (m_Buttons[i].IsIntersectFirst()) {
                GetOwner()->GetSystemSound(2)->Play(false, 0.0);
            }
            // The loop index doubles as the answer, so the buttons must stay in the order of kYes
            // and kNo. The test for kNoAnswer makes the first click final, and Yes wins if both
            // are down in one frame.
            if (m_Buttons[i].IsPushDown() && m_Answer == kNoAnswer) {
                GetOwner()->PlaySystemSE1();
                m_Answer = i;
            }
        }
    }
    // The window opens only when both counters have ended; whichever ends first waits for the
    // other. Until then UpdateInput turns clicks away.
    if (m_State == kOpening) {
        if (!m_Spring.IsEnd()) {
            m_Spring.Next();
            m_Fade.Next();
        } else if (m_Fade.IsEnd()) {
            m_Fade.Set(255, 255, 255);
            m_Spring.Set(0, 0, 0);
            m_State = kOpen;
        } else {
            m_Spring.Next();
            m_Fade.Next();
        }
    } else if (m_State == kClosing) {
        if (m_Fade.IsEnd() && m_Spring.IsEnd()) {
            _Release();
            m_State = kClosed;
            // Open switched off the automatic release, so a clicked button is let up by hand. The
            // return then skips _UpdateButtons, which would ask the released buttons for their
            // size.
            m_Buttons[0].PushUp();
            m_Buttons[1].PushUp();
            return;
        }
        m_Spring.Next();
        m_Fade.Next();
    }
    _UpdateButtons();
}

// The hit rectangles follow the cells drawn at the screen's scale.
void CConfirmationWindow::_UpdateButtons() {
    const float s = _ScreenScale();
    for (QuonGameSDK4th::GameBase::CButton& button : m_Buttons) {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        button.GetPos(&x, &y);
        button.GetSize(&w, &h);
        // Only the size is scaled: a cell 100 wide at scale 1.5 covers x to x + 150.
        button.SetRect(x, y, x + static_cast<int>(static_cast<float>(w) * s),
                       y + static_cast<int>(static_cast<float>(h) * s));
    }
}

void CConfirmationWindow::_Release() {
    // Users go before what they use: the manager points to the buttons, and the buttons to their
    // picture.
    m_Manager.Clear();
    m_Buttons[0].Release();
    m_Buttons[1].Release();
    m_Plate.Release();
    m_Messages.Release();
    m_ButtonPicture.Release();
}

void CConfirmationWindow::Draw() {
    if (!_IsAsking() || m_State == kClosed) {
        return;
    }
    const float s = _ScreenScale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    // The filter outlasts this call, so it is put back to point filtering at the end. A return
    // added between the two would leave later drawing with the linear one.
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    const int32_t a = m_Fade.GetValue();
    const bool open = m_State == kOpen;
    const uint32_t color = open ? 0xFFFFFFFFu : FadedWhite(a);

    if (G3D::CD3DDevice* device = G3D::CD3DDeviceReference::GetDevice()) {
        int width = 0;
        int height = 0;
        device->GetBackBufferSize(&width, &height);
        // The veil follows the fade up to 220: a fade of 128 gives 128 * 220 / 255 = 110. Only the
        // alpha bits are set, so it is black, and it covers the back buffer in unscaled pixels.
        const uint32_t veil = open ? kVeilAlpha : static_cast<uint32_t>(a) * kVeilAlpha / 255;
        G3D::DrawFillRect(device, veil << 24, 0.0f, 0.0f, static_cast<float>(width),
                          static_cast<float>(height));
    }
    m_Plate.DrawMatrix(&screen, 0.0f, kPlateY, color);

    int pictureWidth = 0;
    int pictureHeight = 0;
    m_Messages.GetSize(&pictureWidth, &pictureHeight);
    // A picture 1200 wide gives cells of 200, and message 2 is read from 400 to 600.
    const int cell = pictureWidth / kMessageCount;
    const float cellHeight = static_cast<float>(pictureHeight);
    const G3D::D3DRectF source{static_cast<float>(cell * m_MessageIndex), 0.0f,
                               static_cast<float>(cell * (m_MessageIndex + 1)), cellHeight};
    // Opening, the message springs from three times its height back to its own about its middle.
    const float stretch =
        m_State == kOpening ? 1.0f + static_cast<float>(m_Spring.GetValue()) * 2.0f / 100.0f : 1.0f;
    const float middle = kPlateY + cellHeight * 0.5f;
    // Only the height stretches. For a cell 80 high the middle is 316 + 40 = 356; a spring value
    // of 50 gives a stretch of 2, and the target runs from 276 to 436.
    const G3D::D3DRectF target{kMessageX, middle - cellHeight * stretch * 0.5f,
                               kMessageX + static_cast<float>(cell), middle + cellHeight * stretch * 0.5f};
    m_Messages.DrawMatrixStretch(&screen, target, source, color);

    if (m_State == kOpening) {
        // Both buttons turn about the vertical axis through the middle of the Yes button's cell.
        int w = 0;
        int h = 0;
        m_Buttons[0].GetSize(&w, &h);
        const float degrees = static_cast<float>(m_Spring.GetValue()) * 90.0f / 100.0f;
        Matrix turn;
        G3D::MatrixRotationCentre(&turn, 0.0f, degrees * std::numbers::pi_v<float> / 180.0f, 0.0f, w, h);
        Matrix turned;
        // The turn comes before the screen scaling because w and h are the cell's unscaled size.
        QuonGameSDK4th::Base::Math::MatrixMultiply(&turned, &turn, &screen);
        m_Manager.DrawWithMatrix(turned, color);
        m_Manager.DrawHints(turned);
    } else {
        m_Manager.DrawWithMatrix(screen, color);
        m_Manager.DrawHints(screen);
    }
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

void CConfirmationWindow::Refresh() {
    if (GetOwner() == nullptr) {
        return;
    }
    m_Buttons[0].Recreate();
    m_Buttons[1].Recreate();
}
