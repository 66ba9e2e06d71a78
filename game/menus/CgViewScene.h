// The gallery of event pictures: the pictures' entries by category and page, unlocked once seen, each opening
// the picture viewer.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBar.h"
#include "game/app/SCControl.h"
#include "game/menus/MenuScreenParts.h"
#include "game/menus/PageFrame.h"

#include <cstdint>
#include <memory>

// Leaving a screen by the cancel key tells the title which menu it came from: 1 becomes 3, 2 becomes 4.
void ConvertTitleReturnMarker(CApp& app);

// The host interface is inherited privately: the page frame calls back through the pointer it gets
// in Init, while other code cannot use the scene as a host.
class CCgViewScene : public IGameTask, private IPageFrameHost {
public:
    static constexpr int kViewerScene = 10;
    // Holds -1 for no cell, a cell number from 0 to 99 for a button to release, or kViewerOpen
    // plus the cell once the viewer has been called.
    static constexpr int kOpenCellEntry = 41;
    static constexpr int kViewerOpen = 100;

    CCgViewScene();
    // m_Digits points to this object's m_DigitPicture and the frame is given this scene as its
    // host, so a copied scene would still refer to the first one.
    CCgViewScene(const CCgViewScene&) = delete;
    CCgViewScene& operator=(const CCgViewScene&) = delete;
    ~CCgViewScene() override;

    void Init() override;
    void Update() override;
    // One frame with the input given.
    void UpdateWith(const MenuBarInput& input);
    void Draw() override;
    void Refresh() override { m_Frame.Refresh(); }
    void OnSuspend() override { m_Frame.OnSuspend(); }
    void OnResume() override { m_Frame.OnResume(); }
    void OnRemove() override {}

    CPageFrame& GetFrame() { return m_Frame; }
    CSCControl& GetPanel() { return m_Panel; }
    CConfirmationWindow* GetConfirmationWindow() { return m_Parts.m_ConfirmationWindow.get(); }
    // The cell is a place on the page now shown, not an entry number, and must be below
    // kCellCount; it is not checked.
    bool IsUnlocked(int cell) const { return m_Unlocked[cell]; }
    int32_t GetSeenCount(int cell) const { return m_SeenCount[cell]; }
    int32_t GetPictureCount(int cell) const { return m_PictureCount[cell]; }

private:
    int GetEntryCount(int category) override;
    CellKind FillCell(int cell, int category, int n) override;
    void DrawCellContent(int cell, const Platform::Gpu::Matrix& frame, uint32_t color) override;
    // The panel's side of a tab slide: it fades out, counts as gone when hidden and still, changes
    // to the new category's picture, and counts as settled when visible and still.
    void OnTabSlideStart() override { m_Panel.FadeOut(); }
    bool IsPanelGone() override { return !m_Panel.IsChanging() && !m_Panel.IsVisible(); }
    void OnTabSlideArrive(int category) override { m_Panel.ChangePicture(category); }
    bool IsPanelSettled() override { return m_Panel.IsVisible() && !m_Panel.IsChanging(); }

    void _ReturnFromViewer();
    void _ReleaseReturnedCell();
    void _DrawDigit(const Platform::Gpu::Matrix& frame, int digit, int x, int y, uint32_t color);

    CMenuScreenParts m_Parts;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Thumbnails[CPageFrame::kCellCount];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits;
    CPageFrame m_Frame;
    CSCControl m_Panel;
    // These arrays and m_Thumbnails share the cell as index and are rewritten together by
    // FillCell.
    CellKind m_Kinds[CPageFrame::kCellCount] = {};
    bool m_Unlocked[CPageFrame::kCellCount] = {};
    int32_t m_SeenCount[CPageFrame::kCellCount] = {};
    int32_t m_PictureCount[CPageFrame::kCellCount] = {};
    // The cell that opened the viewer; with the frame's page it gives the entry to compare on
    // return.
    int32_t m_LastCell = 0;
};
