// The skeleton of the script frame's screens laid out by a "cfg" file: background and per-page pictures,
// control buttons with their help pictures, a page of cells, the confirmation box, the cancel key and the
// exit fade.
#pragma once

#include "engine/base/file/ScriptReader.h"
#include "engine/base/math/Counter.h"
#include "engine/gameframe/ExecuteScene.h"
#include "engine/gameframe/GameScriptButtonSprite.h"
#include "engine/gameframe/GameScriptDivideSprite.h"
#include "engine/gameframe/GameScriptMessageBox.h"
#include "engine/gameframe/HelpPictureTable.h"
#include "engine/gameframe/LayoutBlock.h"
#include "engine/gamelibrary/talk/ConfigData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

// Each screen gives its layout file, its own tags, its own jump button and what a page shows. Game thread
// only.
class CExecuteLayoutScene : public IExecuteScene, public GameLibrary::INotifyUpdateConfig {
public:
    static constexpr int kButtonCount = 100;
    static constexpr int kMaxCells = 500;
    static constexpr int kPageObjectSide = 10;
    static constexpr int kFadeSteps = 60;

    // Control buttons by identifier.
    enum ButtonId : int {
        kGotoSave = 0,
        kGotoLoad = 1,
        kGotoCgView = 2,
        kGotoPlayView = 3,
        kGotoSoundView = 4,
        kGotoConfig = 5,
        kGotoTitle = 6,
        kGotoExit = 7,
        kReturn = 8,
        kCategoryFirst = 10,
        kSubPageFirst = 20,
        kPageButtonCount = 10,
    };

    // One cell of the page grid: the over frame is its hit area.
    struct Cell {
        explicit Cell(GameBase::CTexturePool* pool) : under(pool), over(pool), thumbnail(pool) {}
        CGameScript_ButtonSpriteTask under;
        CGameScript_ButtonSpriteTask over;
        CGameScript_DivideSpriteTask thumbnail;
        GameBase::CTexturePool::CTextureMulti* hoverImage = nullptr;
        std::unique_ptr<GameBase::CMotionTextureBase> hoverMotion;
    };

    // Where the cells' pictures come from and how they step across the grid (the "#frame" block).
    struct FrameLayout {
        std::string underFile;
        std::string overFile;
        int32_t underCols = 0;
        int32_t underRows = 0;
        int underCells[10] = {};
        int32_t overCols = 0;
        int32_t overRows = 0;
        int overCells[10] = {};
        int32_t underX = 0, underY = 0, underStepX = 0, underStepY = 0;
        int32_t overX = 0, overY = 0, overStepX = 0, overStepY = 0;
        int32_t thumbX = 0, thumbY = 0, thumbStepX = 0, thumbStepY = 0;
        int32_t hoverX = 0, hoverY = 0, hoverStepX = 0, hoverStepY = 0;
        int32_t hoverKind = 0;
    };

    CExecuteLayoutScene() = default;
    CExecuteLayoutScene(const CExecuteLayoutScene&) = delete;
    CExecuteLayoutScene& operator=(const CExecuteLayoutScene&) = delete;
    ~CExecuteLayoutScene() override;

    // Without the layout file nothing is built and no page is shown; the cancel key still returns.
    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;
    void OnUpdateConfig(const GameLibrary::CConfigData&) override {}

    // Null outside Init .. OnRemove, or for an identifier outside the table.
    CGameScript_ButtonSpriteTask* GetButton(int id);
    Cell* GetCell(int k);
    CGameScript_DivideSpriteTask* GetPageObject(int category, int subPage);
    const std::vector<std::unique_ptr<CGameScript_DivideSpriteTask>>& GetObjects() const { return m_Objects; }
    CHelpPictureTable* GetHelp() { return m_Help.get(); }
    CGameScript_MessageBoxTask* GetMessageBox() { return m_MessageBox.get(); }
    bool IsFading() const { return m_Fading; }
    int GetCategory() const { return m_Category; }
    int GetSubPage() const { return m_SubPage; }
    // Columns x rows of a page, at most kMaxCells.
    int GetCellsPerPage() const { return m_CellsPerPage; }

protected:
    virtual const char* _LayoutFile() const = 0;
    // The jump button pushed down as the screen's own.
    virtual int _OwnButton() const = 0;
    // A tag of the screen's own, tested before the common ones; true when it read the block.
    virtual bool _ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) = 0;
    virtual void _ShowFirstPage() = 0;
    // The screen's steps at the start of Update, before the message box.
    virtual void _BeginUpdate() {}
    // The over frame of cell k was pushed.
    virtual void _OnCellPushed(int k) = 0;
    // Category and sub-page buttons, after the message box's answers.
    virtual void _PageButtons() {}
    // The screen's steps right after the exit fade's.
    virtual void _AfterFade() {}
    // While busy the message box, the cancel key, the cells and the buttons take no input.
    virtual bool _IsBusy() const { return false; }
    // After the cells' input and update, with the pointer as the cells received it.
    virtual void _CellsUpdated(int, int) {}
    // The box's first answer to a question of the screen's own kind.
    virtual void _OnOwnAnswer(int) {}
    // The box closed without a yes, by its second answer or the cancel key.
    virtual void _OnBoxDeclined() {}
    // A way out was taken: a jump, the return, the title or the exit fade.
    virtual void _OnLeave() {}
    // The screen's own steps at the end of Update.
    virtual void _EndUpdate() {}
    // Buttons that play no hover or decide sound; the cells play theirs unless the screen says otherwise.
    virtual bool _IsQuietButton(int) const { return false; }
    virtual bool _CellsPlaySounds() const { return true; }
    enum class DrawLayer { kBehind, kUnderButtons, kOverCells, kOnTop };
    virtual void _DrawOwn(DrawLayer) {}

    // Columns and rows as a layout gives them: counts below 1 read as 1 and a page keeps only its first
    // kMaxCells cells.
    void _SetGrid(int columns, int rows);
    // Category button `category` pushed down and the others up; the first subPages sub-page buttons shown
    // and pushed up, the others disabled and hidden.
    void _SetCategoryButtons(int category, int subPages);
    // Sub-page button `subPage` pushed down and the other enabled ones up.
    void _PushSubPageButton(int subPage);
    // A control button block, its button loaded with the type.
    void _ReadButton(int id, int type, Base::File::CScriptReader& reader);
    // Every per-page object hidden but the one of the category and sub page.
    void _ShowPageObject(int category, int subPage);
    // Both frames of every cell released, the thumbnails and the hover pictures gone.
    void _EmptyCells();
    // The cell's two frames loaded, placed and shown.
    void _LoadCellFrames(int k);
    // The picture as one cell without the colour key, placed.
    void _LoadCellThumbnail(int k, const std::string& file);
    // The hover picture from the pool with the colour key, in a hidden motion of the frame's kind.
    void _LoadCellHover(int k, const std::string& file);
    void _PushUpCellFrames(bool skipDisabled);
    // One more reference of the frame pictures, and the cells' hover pictures taken from them (their motions
    // go), for the caller to give back once the next page has loaded: pictures on both pages are not read
    // again.
    std::vector<GameBase::CTexturePool::CTextureMulti*> _HoldPagePictures();
    void _GiveBack(const std::vector<GameBase::CTexturePool::CTextureMulti*>& pictures);
    // The gallery form of "#frame" from line `first` on; lines the block lacks keep what was there.
    void _ReadFrameLines(const CLayoutBlock& block, int first);
    // Opens the message box with the question.
    void _Ask(int kind);

    CGameFrameWithScript* _Frame() { return GetOwner(); }
    // Left and top inclusive.
    static bool _Inside(const CGameScript_ButtonSpriteTask::RECT& rect, int x, int y);

    // The position a control or cell is handed while it takes no input.
    static constexpr int kNoPointer = -1;

    FrameLayout m_FrameLayout;
    int m_Category = 0;
    int m_SubPage = 0;

private:
    void _ReadObject(Base::File::CScriptReader& reader);
    void _ReadPageObject(Base::File::CScriptReader& reader);
    void _UpdateCells(bool inputOpen, bool transition, bool ok, int x, int y);
    void _UpdateButtons(bool inputOpen, bool transition, bool ok, int x, int y);
    void _MessageBoxAnswers();
    void _ButtonActions();
    void _StartExitFade();
    void _ReleaseTitleAndExit();
    void _ForEachTask(void (GameBase::ITask::*call)());

    bool m_Listening = false;
    std::unique_ptr<CGameScript_MessageBoxTask> m_MessageBox;
    std::vector<std::unique_ptr<CGameScript_DivideSpriteTask>> m_Objects;
    std::array<std::unique_ptr<CGameScript_DivideSpriteTask>, kPageObjectSide * kPageObjectSide>
        m_PageObjects;
    std::array<std::unique_ptr<CGameScript_ButtonSpriteTask>, kButtonCount> m_Buttons;
    std::unique_ptr<CHelpPictureTable> m_Help;
    std::vector<std::unique_ptr<Cell>> m_Cells;
    int m_Columns = 1;
    int m_CellsPerPage = 1;
    int m_BoxKind = CGameScript_MessageBoxTask::kExit;
    bool m_Fading = false;
    bool m_Closed = false;
    Base::Math::CLinearCounter m_FadeCounter;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
