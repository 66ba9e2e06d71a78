// The game's modal yes/no question over the current screen: a veil, a plate, one of six message pictures and
// a Yes and a No button. The owner reads the answer and closes the window.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/Task.h"
#include "game/app/ButtonManager.h"

#include <cstdint>

class CApp;

// With questions switched off in the settings (or without an owner) Open answers Yes at once and nothing is
// loaded or drawn. Game thread only.
class CConfirmationWindow : public QuonGameSDK4th::GameBase::ITask,
                            public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    enum State : int32_t { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };
    enum Answer : int32_t { kNoAnswer = -1, kYes = 0, kNo = 1 };

    explicit CConfirmationWindow(CApp* owner);
    CConfirmationWindow(const CConfirmationWindow&) = delete;
    CConfirmationWindow& operator=(const CConfirmationWindow&) = delete;
    ~CConfirmationWindow() override;

    void Init() override {}
    void Update() override;
    void Draw() override;
    // The buttons built again after a device reset or window change.
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Asks question kind 0..5 (the message shown); other kinds keep the last message. Ignored while opening
    // or open.
    void Open(int kind);
    // Ignored while closing or closed.
    void Close();
    bool IsAnimating() const { return m_State == kOpening || m_State == kClosing; }
    // Once a frame before Update; only an open window listens, and only until it has an answer.
    void UpdateInput(bool clicked, int x, int y);

    int32_t GetState() const { return m_State; }
    // kNoAnswer until the first click on Yes or No after Open.
    int32_t GetAnswer() const { return m_Answer; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetMessageIndex() const { return m_MessageIndex; }
    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }

private:
    bool _IsAsking();
    float _ScreenScale();
    void _UpdateButtons();
    void _Release();

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Plate;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Messages;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPicture;
    // Yes, then No.
    QuonGameSDK4th::GameBase::CButton m_Buttons[2];
    CButtonManager m_Manager;
    int32_t m_Kind = 0;
    int32_t m_State = kClosed;
    QuonGameSDK4th::Base::Math::CQuadraticCounter m_Spring;
    QuonGameSDK4th::Base::Math::CLinearCounter m_Fade;
    int32_t m_Answer = kNoAnswer;
    int32_t m_MessageIndex = 0;
};
