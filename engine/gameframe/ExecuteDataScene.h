// The save and load screen of the script frame: a page of slots with their thumbnails, and for the slot
// under the pointer its number, save date, save time and phase.
#pragma once

#include "engine/gameframe/ConfigNumber.h"
#include "engine/gameframe/ExecuteLayoutScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// Save mode writes the frame's game into a pushed slot; load mode loads a pushed slot after a fade to black.
// Slot files are read once per page show, keeping per cell only what the screen shows. Game thread only.
class CExecuteDataScene : public CExecuteLayoutScene {
public:
    enum Mode : int { kSave = 0, kLoad = 1 };
    static constexpr int kPageCount = 10;
    static constexpr int kStampCount = 6;
    static constexpr int kPhaseIndex = 6;

    // What a cell keeps of its slot's game data.
    struct Slot {
        bool saved = false;
        // Year, month, day, hour, minute, second.
        std::array<int32_t, kStampCount> stamp = {};
        int32_t phase = 0;
    };

    explicit CExecuteDataScene(Mode mode) : m_Mode(mode) {}

    void Init() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;

    // The page's buttons and per-page object set and its slots read.
    void ShowPage(int page);
    int GetPage() const { return m_Page; }
    int GetHoveredCell() const { return m_Hovered; }
    // The slot number of cell k on the current page (from 1).
    int64_t GetSlotNumber(int k) const;
    const Slot* GetSlot(int k) const;
    bool IsSaving() const { return m_Saving; }
    bool IsLoading() const { return m_Loading; }
    // The user data folder's files of the slot.
    static std::string SlotFile(int64_t number);
    static std::string ThumbnailFile(int64_t number);

protected:
    const char* _LayoutFile() const override { return "cfg\\DataScene.ini"; }
    int _OwnButton() const override { return m_Mode == kSave ? kGotoSave : kGotoLoad; }
    bool _ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) override;
    void _ShowFirstPage() override { ShowPage(0); }
    void _BeginUpdate() override;
    void _AfterFade() override;
    bool _IsBusy() const override { return m_Saving || m_Loading; }
    void _CellsUpdated(int x, int y) override;
    void _OnCellPushed(int k) override;
    void _PageButtons() override;
    void _OnOwnAnswer(int kind) override;
    void _OnBoxDeclined() override { _PushUpCellFrames(false); }
    void _DrawOwn(DrawLayer layer) override;

private:
    // A display's glyph lines of five fields, then its positions.
    struct NumberDisplay {
        explicit NumberDisplay(GameBase::CTexturePool* pool) : glyphs(pool) {}
        CConfigNumber glyphs;
        std::array<std::array<int32_t, 2>, 11> positions = {};
    };

    void _ReadBackground(Base::File::CScriptReader& reader);
    void _ReadDigits(NumberDisplay& display, Base::File::CScriptReader& reader, int glyphLines,
                     int positionLines);
    void _ReadPhase(Base::File::CScriptReader& reader);
    void _SaveChosen();
    void _DrawSlotInfo();
    void _DrawGlyph(NumberDisplay& display, int glyph, int position);

    Mode m_Mode;
    int m_Page = 0;
    int m_Hovered = -1;
    int m_Chosen = -1;
    bool m_Saving = false;
    bool m_Loading = false;
    int m_LoadState = 0;
    Base::Math::CLinearCounter m_LoadCounter;
    std::unique_ptr<NumberDisplay> m_SlotNumber;
    std::unique_ptr<NumberDisplay> m_Date;
    std::unique_ptr<NumberDisplay> m_Time;
    std::unique_ptr<NumberDisplay> m_Phase;
    std::unique_ptr<CGameScript_DivideSpriteTask> m_Background;
    std::array<Slot, kMaxCells> m_Slots = {};
};

} // namespace QuonGameSDK4th::GameFrameWithScript
