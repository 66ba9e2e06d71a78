// The game's own confirmation box of the script screens: a dimmed backdrop, a box picture and up to ten
// buttons, laid out by "cfg\MessageBox.ini", that slide in from above while fading in and slide down while
// fading out.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/Task.h"
#include "engine/gamebase/TexturePool.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// The owner loads a kind before each Show (the end of a hide unloads it), calls UpdateInput with the
// pointer and the OK push before every Update, and reads the buttons. Buttons take input only while the box
// is shown, not while it moves.
class CGameScript_MessageBoxTask : public GameBase::ITask {
public:
    enum Kind : int32_t { kExit = 0, kGoToTitle = 1, kMoreSave = 2, kKindCount = 3 };
    enum State : int32_t { kHidden = 0, kShowing = 1, kShown = 2, kHiding = 3 };
    static constexpr int kButtonCount = 10;

    // One kind's layout. Items its block does not give stay 0 or empty; grid counts below 1 read as 1.
    struct ButtonLayout {
        std::string file;
        int32_t x = 0;
        int32_t y = 0;
        int32_t cols = 1;
        int32_t rows = 1;
        int32_t cells[10] = {};
    };
    struct Layout {
        std::string boxFile;
        int32_t boxX = 0;
        int32_t boxY = 0;
        int32_t boxCols = 1;
        int32_t boxRows = 1;
        int32_t boxCellX = 0;
        int32_t boxCellY = 0;
        ButtonLayout buttons[kButtonCount];
    };

    // Reads the layouts; without the file no kind loads.
    CGameScript_MessageBoxTask(GameBase::CTexturePool* pool, int screenWidth, int screenHeight);
    CGameScript_MessageBoxTask(const CGameScript_MessageBoxTask&) = delete;
    CGameScript_MessageBoxTask& operator=(const CGameScript_MessageBoxTask&) = delete;
    ~CGameScript_MessageBoxTask() override;

    void Init() override {}
    // Moves the slide and fade one step; the end of a hide unloads.
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void OnRemove() override {}

    // Unloads first, so a load stops any slide; false, with nothing loaded, when the box picture does not
    // load. A button whose picture does not load is left out.
    bool Load(int kind);
    void Unload();
    // Show while showing or shown, and Hide while hidden or hiding, do nothing. Show during a hide starts
    // from the top; Hide during a show starts from the rest position.
    void Show();
    void Hide();
    bool IsVisible() const { return m_State == kShowing || m_State == kShown; }
    bool IsAnimating() const { return m_State == kShowing || m_State == kHiding; }
    void UpdateInput(bool clicked, int x, int y);
    // False where the kind has no such button.
    bool IsButtonIntersectFirst(int index);
    bool IsButtonPushDown(int index);

    State GetState() const { return m_State; }
    bool IsLoaded() const { return m_Loaded; }
    const Layout& GetLayout(int kind) const { return m_Layouts[kind]; }

private:
    void _ReadLayouts();
    void _CreateBackdrop();
    GameBase::IButton* _Button(int index) const;

    GameBase::CTexturePool* m_Pool;
    int32_t m_ScreenWidth;
    int32_t m_ScreenHeight;
    Layout m_Layouts[kKindCount];
    bool m_Loaded = false;
    int32_t m_Kind = 0;
    Base::Graphics::Graphics3D::CTextureMulti m_Backdrop;
    std::unique_ptr<GameBase::CDivideTexture> m_BoxGrid;
    GameBase::CTexturePool::CTextureMulti* m_BoxImage = nullptr;
    std::unique_ptr<GameBase::IButton> m_Buttons[kButtonCount];
    GameBase::CTexturePool::CTextureMulti* m_ButtonImages[kButtonCount] = {};
    int32_t m_BoxX = 0;
    int32_t m_BoxY = 0;
    State m_State = kHidden;
    Base::Math::CQuadraticCounter m_OffsetX;
    Base::Math::CQuadraticCounter m_OffsetY;
    Base::Math::CLinearCounter m_Alpha;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
