// The message window of a talk scene: window and phase-window images, the button plate with its show and
// hide motions, 60 button slots in three banks with hover motions, and the 4:3 image.
#pragma once

#include "engine/base/graphics2d/Geometry.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/MotionTexture.h"
#include "engine/gamebase/TexturePool.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkMsgWinTaskBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// Slots 0-19 are the plate's first bank, 20-39 sit in the window, 40-59 are the plate's system bank; the bank
// shown picks which plate bank is live (0 first, 1 system). Positions given here are already scaled; images
// are drawn scaled by the layout scale. States of window and plate: 0 hidden, 1 showing, 2 shown, 3 hiding.
class CTalkMsgWinTask : public ITalkMsgWinTaskBase {
public:
    using CTextureMulti = Base::Graphics::Graphics3D::CTextureMulti;

    static constexpr int kButtonCount = 60;
    static constexpr int kBankSize = 20;
    static constexpr int kMotionFrames = 15;

    CTalkMsgWinTask(CTalkMessageManager* owner, CConfigData* config);
    ~CTalkMsgWinTask() override;
    CTalkMsgWinTask(const CTalkMsgWinTask&) = delete;
    CTalkMsgWinTask& operator=(const CTalkMsgWinTask&) = delete;

    void Init() override {}
    // Hover motions, the window step, the plate step, the buttons' auto push-up.
    void Update() override;
    // Window, phase-window image and inner buttons; nothing while the window is hidden.
    void Draw() override;
    // Buttons and hover motions are built again.
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    // A slot outside 0..59 is logged and ignored. An image that does not load leaves the button uncreated; a
    // hover image that does not load, or a hover kind outside 0..6, leaves the slot without hover motion.
    void CreateButton(int slot, const std::string& file, const std::string& hoverFile, int hoverKind, int x,
                      int y, int cols, int rows, int col0, int row0, int col1, int row1, int col2, int row2,
                      int col3, int row3, int col4, int row4, int hoverX, int hoverY, int hoverCols,
                      int hoverRows, int hoverCol, int hoverRow);
    bool UpdateButtons(int x, int y, bool click) override;

    void Show();
    void ShowNow();
    void Hide();
    void HideNow();
    bool IsMoving() const { return m_WinState == 1 || m_WinState == 3; }
    void ShowPlate();
    void ShowPlateNow();
    void HidePlate();
    void HidePlateNow();
    bool IsPlateMoving() const { return m_PlateState == 1 || m_PlateState == 3; }

    // Plate, plate buttons of the bank shown, hover motions (with configuration value 10 on).
    void DrawPlate();
    void DrawSquare();
    // Nothing for a slot outside 0..59.
    void EnableButtonIntersect(int slot);

    // What the message manager sets from the settings. Kinds outside their tables show and hide at once.
    void SetShowType(int windowKind, int plateKind);
    void LoadWindowImage(const std::string& file, int x, int y);
    // Without plate the plate image stays empty and the plate's input rectangle reaches the screen's edge.
    void LoadPlateImage(bool enable, const std::string& file, int x, int y, int hiddenX, int hiddenY);
    void LoadSquareImage(const std::string& file, int x, int y);
    // The position is taken as it is, not scaled.
    void SetPhaseWindow(const std::string& file, int x, int y);
    const std::string& GetPhaseWindowName() const { return m_PhaseWinFileName; }
    void SetShowBank(int bank) { m_ShowBank = bank; }
    int GetShowBank() const { return m_ShowBank; }

    int GetWindowState() const { return m_WinState; }
    int GetPlateState() const { return m_PlateState; }
    int GetWindowAlpha() const { return m_WinAlpha; }
    int GetPlateAlpha() const { return m_PlateAlpha; }
    Base::Graphics::Graphics2D::POINT GetWindowOffset() const { return {m_WinOffsetX, m_WinOffsetY}; }
    Base::Graphics::Graphics2D::POINT GetPlateOffset() const { return {m_PlateOffsetX, m_PlateOffsetY}; }
    // Null outside 0..59.
    GameBase::CButton* GetButton(int slot);
    GameBase::CMotionTextureBase* GetHoverMotion(int slot);

private:
    bool _IsWindowStill() const { return m_WinState != 0 && !IsMoving(); }
    bool _IsPlateStill() const { return m_PlateState != 0 && !IsPlateMoving(); }
    int _PlateSize();
    Base::Graphics::Graphics2D::RECT _PlateRect();
    void _UpdatePlateHover(int x, int y);
    void _StepWindow();
    void _StepPlate();
    void _UpdateHover(int slot);
    void _DrawButtons(int first, const Platform::Gpu::Matrix& matrix, uint32_t color);
    void _ReleaseHover(int slot);

    CConfigData* m_pConfig;
    int32_t m_WinShowType = 0;
    int32_t m_PlateShowType = 0;
    bool m_PlateEnable = true;
    CTextureMulti m_WinImage;
    CTextureMulti m_PhaseWinImage;
    CTextureMulti m_PlateImage;
    std::string m_WinFileName;
    std::string m_PhaseWinFileName;
    int32_t m_WinX = 0, m_WinY = 0;
    int32_t m_PhaseWinX = 0, m_PhaseWinY = 0;
    int32_t m_PlateX = 0, m_PlateY = 0;
    int32_t m_PlateHiddenX = 0, m_PlateHiddenY = 0;
    CTextureMulti* m_pButtonImage[kButtonCount] = {};
    GameBase::CButton m_Button[kButtonCount];
    GameBase::CTexturePool m_TexturePool;
    std::string m_HoverName[kButtonCount];
    CTextureMulti* m_pHoverImage[kButtonCount] = {};
    std::unique_ptr<GameBase::CMotionTextureBase> m_pHoverMotion[kButtonCount];
    CTextureMulti m_SquareImage;
    std::string m_SquareFileName;
    int32_t m_SquareX = 0, m_SquareY = 0;
    int32_t m_ShowBank = 0;
    int32_t m_WinOffsetX = 0, m_WinOffsetY = 0;
    int32_t m_PlateOffsetX = 0, m_PlateOffsetY = 0;
    int32_t m_WinAlpha = 0;
    int32_t m_PlateAlpha = 0;
    int32_t m_WinState = 0;
    int32_t m_PlateState = 0;
    Base::Math::CLinearCounter m_WinFade;
    Base::Math::CQuadraticCounter m_WinSlide;
    Base::Math::CLinearCounter m_WinSlideAlpha;
    Base::Math::CLinearCounter m_PlateFade;
    Base::Math::CQuadraticCounter m_PlateSlide;
    Base::Math::CLinearCounter m_PlateSlideAlpha;
    Base::Math::CQuadraticCounter m_PlateMoveX;
    Base::Math::CQuadraticCounter m_PlateMoveY;
    Base::Math::CLinearCounter m_PlateMoveAlpha;
};

} // namespace QuonGameSDK4th::GameLibrary
