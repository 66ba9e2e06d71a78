// The manager that feeds, slides, fades and draws a screen's buttons and shows their hint pictures. The
// buttons and hints stay the screen's; the owner calls the task operations itself.
#pragma once

#include "engine/base/math/Counter.h"
#include "engine/base/template/Mediator.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/MotionTexture.h"
#include "engine/gamebase/Task.h"

#include <cstdint>
#include <vector>

class CApp;

struct ButtonRecord {
    QuonGameSDK4th::GameBase::IButton* button = nullptr;
    // Several records may share one hint.
    QuonGameSDK4th::GameBase::CMotionTextureBase* hint = nullptr;
    QuonGameSDK4th::Base::Math::CQuadraticCounter slideTimer;
    // Hundredths of a pixel.
    QuonGameSDK4th::Base::Math::CLinearCounter offsetX;
    QuonGameSDK4th::Base::Math::CLinearCounter offsetY;
    QuonGameSDK4th::Base::Math::CLinearCounter fade;
    int32_t alpha = 255;
};

class CButtonManager : public QuonGameSDK4th::GameBase::ITask,
                       public QuonGameSDK4th::Base::Template::mediator<CApp> {
public:
    using IButton = QuonGameSDK4th::GameBase::IButton;
    using CMotionTextureBase = QuonGameSDK4th::GameBase::CMotionTextureBase;
    using Matrix = Platform::Gpu::Matrix;

    enum State : int32_t { kHidden = 0, kSlidingIn = 1, kShown = 2, kSlidingOut = 3 };

    void Init() override {}
    void Update() override;
    // The buttons, then the hints, without a caller's matrix.
    void Draw() override;
    // After a device reset or window change.
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // List order is input priority and drawing order.
    void AddButton(IButton* button, CMotionTextureBase* hint = nullptr);
    void SetSlideOrigin(int x, int y) {
        m_SlideOriginX = x;
        m_SlideOriginY = y;
    }
    void ShowNow() { m_State = kShown; }
    void Show();
    void Hide();
    int32_t GetState() const { return m_State; }

    // i must name an existing record.
    void PushDown(int i) { m_Records[i].button->PushDown(); }
    void PushUp(int i) { m_Records[i].button->PushUp(); }
    void Disable(int i) { m_Records[i].button->Disable(); }
    bool IsDisable(int i) { return m_Records[i].button->IsDisable(); }

    // Once a frame before Update; a rectangle hides the pointer from every later record.
    void UpdateInput(bool clicked, int x, int y);
    // The caller's colour as given, unfaded; during a slide each button under m x its offset.
    void DrawWithMatrix(const Matrix& m, uint32_t color);
    void DrawHints(const Matrix& m);
    // No records, hidden, origin (0, 0); nothing is released.
    void Clear();

private:
    void _StartSlide(bool in);
    void _DrawButtons();
    bool _IsSliding() const { return m_State == kSlidingIn || m_State == kSlidingOut; }

    std::vector<ButtonRecord> m_Records;
    int32_t m_SlideOriginX = 0;
    int32_t m_SlideOriginY = 0;
    int32_t m_State = kHidden;
};
