// The gallery of story scenes that can be played again: the replay list by category and page, each entry
// unlocked once one of its scripts has played to its end, and a replay that keeps the running game in two
// snapshot files while it plays.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBar.h"
#include "game/app/SCControl.h"
#include "game/menus/MenuScreenParts.h"
#include "game/menus/PageFrame.h"
#include "game/menus/PlayViewList.h"

#include <cstdint>
#include <memory>
#include <string>

class CPlayViewScene : public IGameTask, private IPageFrameHost {
public:
    static constexpr int kReplayScene = 24;
    static constexpr int kOpenCellEntry = 41;
    static constexpr int kReplayOpen = 100;
    static constexpr int kReplayRunning = 201;
    static constexpr int kReplayStep = 202;

    CPlayViewScene();
    CPlayViewScene(const CPlayViewScene&) = delete;
    CPlayViewScene& operator=(const CPlayViewScene&) = delete;
    // Deletes the replays' talk manager and marks that no replay runs.
    ~CPlayViewScene() override;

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
    const CPlayViewList& GetList() const { return m_List; }
    CConfirmationWindow* GetConfirmationWindow() { return m_Parts.m_ConfirmationWindow.get(); }
    bool IsUnlocked(int cell) const { return m_Kinds[cell] == kUnlocked; }
    bool WasMusicPlaying() const { return m_MusicWasPlaying; }

    // Where the two snapshots of the running game go.
    static std::string RunningSnapshotFile();
    static std::string SelectionSnapshotFile();

private:
    int GetEntryCount(int category) override { return m_List.GetEntryCount(category); }
    // No page button at all in an empty category.
    int GetLastPage(int category) override;
    CellKind FillCell(int cell, int category, int n) override;
    void DrawCellContent(int cell, const Platform::Gpu::Matrix& frame, uint32_t color) override;
    void OnTabSlideStart() override { m_Panel.FadeOut(); }
    bool IsPanelGone() override { return !m_Panel.IsChanging() && !m_Panel.IsVisible(); }
    void OnTabSlideArrive(int category) override { m_Panel.ChangePicture(category); }
    bool IsPanelSettled() override { return m_Panel.IsVisible() && !m_Panel.IsChanging(); }

    void _ReleaseReturnedCell();
    void _RestartMusic();
    void _StartReplay(int cell);
    // Both snapshots through the staging copy, so a failed write leaves both game data as they were.
    bool _WriteSnapshots();
    bool _WriteSnapshot(QuonGameSDK4th::GameLibrary::CGameData& data, const std::string& file);

    CMenuScreenParts m_Parts;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Thumbnails[CPageFrame::kCellCount];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits;
    CPageFrame m_Frame;
    CSCControl m_Panel;
    CPlayViewList m_List;
    QuonGameSDK4th::GameLibrary::CGameData m_Staging;
    CellKind m_Kinds[CPageFrame::kCellCount] = {};
    bool m_MusicWasPlaying = false;
};
