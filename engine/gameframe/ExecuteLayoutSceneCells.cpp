// The page grid of the laid-out screens: the cells' geometry, their pictures and their input.
#include "engine/gameframe/ExecuteLayoutScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gameframe/GameFrameWithScript.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Reads the cell geometry of a laid-out screen, fills its cells with frames, a thumbnail and a
// hover picture, and runs their input. _SetGrid fixes the column count, by which the loaders split
// a cell index into column and row, and the page size, which bounds the loops of _UpdateCells. The
// loaders take file names, origins and steps from m_FrameLayout, so _ReadFrameLines has to run
// before them. Hover pictures are held by hand in the texture pool: _LoadCellHover loads one, and
// either _EmptyCells releases it or _HoldPagePictures moves it to a list that _GiveBack releases.
void ReadCells(const CLayoutBlock& block, int first, int (&cells)[10]) {
    for (int state = 0; state < 5; ++state) {
        if (block.Has(first + state)) {
            // State 3, for example, fills cells[6] and cells[7]; a state whose line is missing
            // keeps the pair it had.
            cells[state * 2] = block.Int(first + state, 0);
            cells[state * 2 + 1] = block.Int(first + state, 1);
        }
    }
}

// The pair of line `line`, when the block has it.
void ReadPair(const CLayoutBlock& block, int line, int32_t* a, int32_t* b) {
    // A missing line leaves both values as they were, so earlier values of the layout stand.
    if (block.Has(line)) {
        *a = block.Int(line, 0);
        *b = block.Int(line, 1);
    }
}

} // namespace

void CExecuteLayoutScene::_ReadFrameLines(const CLayoutBlock& block, int first) {
    FrameLayout& f = m_FrameLayout;
    if (block.Has(first)) {
        f.underFile = block.Text(first);
    }
    if (block.Has(first + 1)) {
        f.overFile = block.Text(first + 1);
    }
    ReadPair(block, first + 2, &f.underCols, &f.underRows);
    // Five lines, one for each state, which is why the next pair stands at first + 8.
    ReadCells(block, first + 3, f.underCells);
    ReadPair(block, first + 8, &f.overCols, &f.overRows);
    ReadCells(block, first + 9, f.overCells);
    ReadPair(block, first + 14, &f.underX, &f.underY);
    ReadPair(block, first + 15, &f.underStepX, &f.underStepY);
    ReadPair(block, first + 16, &f.overX, &f.overY);
    ReadPair(block, first + 17, &f.overStepX, &f.overStepY);
    ReadPair(block, first + 18, &f.thumbX, &f.thumbY);
    ReadPair(block, first + 19, &f.thumbStepX, &f.thumbStepY);
    ReadPair(block, first + 20, &f.hoverX, &f.hoverY);
    ReadPair(block, first + 21, &f.hoverStepX, &f.hoverStepY);
}

bool CExecuteLayoutScene::_Inside(const CGameScript_ButtonSpriteTask::RECT& rect, int x, int y) {
    return Base::Math::IsPointInRect(rect, {x, y});
}

void CExecuteLayoutScene::_SetGrid(int columns, int rows) {
    // At least one column, because the loaders divide by m_Columns.
    m_Columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // Multiplied in 64 bits, since two large layout numbers could overflow an int before the limit
    // is tested.
    const int64_t cells = int64_t{m_Columns} * rows;
    if (cells > kMaxCells) {
        // The column count is not reduced: cells below the limit keep their places and only the
        // tail of the page is dropped.
        Base::Auxiliary::ErrorPrint("%s: a page of %d x %d cells keeps only its first %d", _LayoutFile(),
                                    m_Columns, rows, kMaxCells);
    }
    m_CellsPerPage = static_cast<int>(std::min<int64_t>(cells, kMaxCells));
}

// With subPages = 3 the first three sub-page buttons come up bright and the others are disabled
// and dark. It has to run before _PushSubPageButton, which goes by that disabled state. A category
// outside the button range leaves all category buttons up.
void CExecuteLayoutScene::_SetCategoryButtons(int category, int subPages) {
    for (int i = 0; i < kPageButtonCount; ++i) {
        CGameScript_ButtonSpriteTask* button = GetButton(kCategoryFirst + i);
        if (i == category) {
            button->PushDown();
        } else {
            button->PushUp();
        }
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        CGameScript_ButtonSpriteTask* button = GetButton(kSubPageFirst + i);
        if (i < subPages) {
            button->PushUp();
            button->SetBright(255);
        } else {
            button->Disable();
            button->SetBright(0);
        }
    }
}

void CExecuteLayoutScene::_PushSubPageButton(int subPage) {
    for (int i = 0; i < kPageButtonCount; ++i) {
        CGameScript_ButtonSpriteTask* button = GetButton(kSubPageFirst + i);
        if (button->IsDisable()) {
            // Buttons past the last sub-page were disabled by _SetCategoryButtons and must keep
            // that state.
            continue;
        }
        if (i == subPage) {
            button->PushDown();
        } else {
            button->PushUp();
        }
    }
}

void CExecuteLayoutScene::_ShowPageObject(int category, int subPage) {
    // Both indices are tested on their own: category 0 with sub-page kPageObjectSide would
    // otherwise land on the object of category 1, sub-page 0. Outside the table `shown` is -1,
    // which matches no object, so all go dark.
    const bool inTable =
        category >= 0 && category < kPageObjectSide && subPage >= 0 && subPage < kPageObjectSide;
    const int shown = inTable ? category * kPageObjectSide + subPage : -1;
    for (size_t i = 0; i < m_PageObjects.size(); ++i) {
        if (m_PageObjects[i] != nullptr) {
            m_PageObjects[i]->SetBright(static_cast<int>(i) == shown ? 255 : 0);
        }
    }
}

void CExecuteLayoutScene::_EmptyCells() {
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        cell->under.Release();
        cell->over.Release();
        cell->thumbnail.Release();
        // The motion draws with hoverImage, so it goes before the picture returns to the pool.
        // Clearing the pointer afterwards keeps a second call from releasing the picture twice.
        cell->hoverMotion.reset();
        if (cell->hoverImage != nullptr) {
            _Frame()->GetTexturePool().Release(cell->hoverImage);
            cell->hoverImage = nullptr;
        }
    }
}

void CExecuteLayoutScene::_LoadCellFrames(int k) {
    Cell& cell = *m_Cells[static_cast<size_t>(k)];
    const FrameLayout& f = m_FrameLayout;
    // Cells run along the rows: with 4 columns, cell 6 is column 2, row 1, and its frame stands at
    // underX + 2 * underStepX, underY + 1 * underStepY.
    const int column = k % m_Columns;
    const int row = k / m_Columns;
    if (cell.under.Load(0, f.underFile, true, f.underCols, f.underRows, f.underCells)) {
        cell.under.SetPos(f.underX + column * f.underStepX, f.underY + row * f.underStepY);
        cell.under.SetBright(255);
    }
    // Loaded independently of the under frame; a frame that fails to load keeps its old position
    // and brightness.
    if (cell.over.Load(0, f.overFile, true, f.overCols, f.overRows, f.overCells)) {
        cell.over.SetPos(f.overX + column * f.overStepX, f.overY + row * f.overStepY);
        cell.over.SetBright(255);
    }
}

void CExecuteLayoutScene::_LoadCellThumbnail(int k, const std::string& file) {
    Cell& cell = *m_Cells[static_cast<size_t>(k)];
    const FrameLayout& f = m_FrameLayout;
    if (!cell.thumbnail.Load(file, false, 1, 1)) {
        return;
    }
    // % and * bind equally and group from the left, so this is the column times the step, and the
    // next line the row times the step.
    cell.thumbnail.m_Property.x = f.thumbX + k % m_Columns * f.thumbStepX;
    cell.thumbnail.m_Property.y = f.thumbY + k / m_Columns * f.thumbStepY;
    cell.thumbnail.m_CellX = 0;
    cell.thumbnail.m_CellY = 0;
    cell.thumbnail.SetBright(255);
}

// The cell must hold no hover picture when this is called, because hoverImage is overwritten
// without a release.
void CExecuteLayoutScene::_LoadCellHover(int k, const std::string& file) {
    Cell& cell = *m_Cells[static_cast<size_t>(k)];
    const FrameLayout& f = m_FrameLayout;
    std::unique_ptr<GameBase::CMotionTextureBase> motion = CreateHelpMotion(f.hoverKind);
    // Tested before the pool is asked, so a hover kind without a motion takes no picture that
    // would have to be given back.
    if (motion == nullptr) {
        return;
    }
    cell.hoverImage = _Frame()->GetTexturePool().Load(file, true);
    if (cell.hoverImage == nullptr) {
        return;
    }
    motion->SetTexture(cell.hoverImage);
    motion->SetPos(f.hoverX + k % m_Columns * f.hoverStepX, f.hoverY + k / m_Columns * f.hoverStepY);
    motion->SetAlpha(255);
    motion->SetMotionTime(CHelpPictureTable::kMotionTime);
    // The motion starts hidden; _UpdateCells shows it when the pointer enters the cell's over
    // frame.
    motion->HideNow();
    cell.hoverMotion = std::move(motion);
}

// Keeps the current page's pictures in the pool while the cells are emptied and refilled. The
// frame files are loaded once more for this, while the hover pictures' existing holds are taken
// over from the cells. The caller owes each returned picture one release, which _GiveBack does.
std::vector<GameBase::CTexturePool::CTextureMulti*> CExecuteLayoutScene::_HoldPagePictures() {
    GameBase::CTexturePool& pool = _Frame()->GetTexturePool();
    std::vector<GameBase::CTexturePool::CTextureMulti*> held;
    for (const std::string* file : {&m_FrameLayout.underFile, &m_FrameLayout.overFile}) {
        if (GameBase::CTexturePool::CTextureMulti* picture = pool.Load(*file, true)) {
            held.push_back(picture);
        }
    }
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        cell->hoverMotion.reset();
        if (cell->hoverImage != nullptr) {
            held.push_back(cell->hoverImage);
            // The hold now belongs to the list; left here, _EmptyCells would release the picture
            // as well.
            cell->hoverImage = nullptr;
        }
    }
    return held;
}

void CExecuteLayoutScene::_GiveBack(const std::vector<GameBase::CTexturePool::CTextureMulti*>& pictures) {
    for (GameBase::CTexturePool::CTextureMulti* picture : pictures) {
        _Frame()->GetTexturePool().Release(picture);
    }
}

void CExecuteLayoutScene::_PushUpCellFrames(bool skipDisabled) {
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        for (CGameScript_ButtonSpriteTask* frame : {&cell->over, &cell->under}) {
            // Without skipDisabled, PushUp reaches the disabled frames too.
            if (!skipDisabled || !frame->IsDisable()) {
                frame->PushUp();
            }
        }
    }
}

void CExecuteLayoutScene::_UpdateCells(bool inputOpen, bool transition, bool ok, int x, int y) {
    // Closed input does not stop the updates: the cells still run, but with the pointer at
    // kNoPointer and no push.
    const int inputX = inputOpen ? x : kNoPointer;
    const int inputY = inputOpen ? y : kNoPointer;
    const bool push = inputOpen && ok;
    bool anyOver = false;
    int pushed = -1;
    for (int k = 0; k < m_CellsPerPage; ++k) {
        Cell& cell = *m_Cells[static_cast<size_t>(k)];
        cell.over.UpdateInput(push, inputX, inputY);
        cell.over.Update();
        // A pushed cell does not count, so resting on it does not keep a hover picture open.
        if (_Inside(cell.over.GetRect(), inputX, inputY) && !cell.over.IsPush()) {
            anyOver = true;
        }
        if (!transition && cell.over.IsIntersectFirst()) {
            if (_CellsPlaySounds()) {
                _Frame()->PlaySystemSE1();
            }
            for (int other = 0; other < m_CellsPerPage; ++other) {
                GameBase::CMotionTextureBase* motion = m_Cells[static_cast<size_t>(other)]->hoverMotion.get();
                if (motion == nullptr) {
                    continue;
                }
                if (other == k) {
                    // A motion on its way out is shown again, while one already visible is left
                    // alone so that it does not restart.
                    if (!motion->IsVisible() || motion->IsHiding()) {
                        motion->Show();
                    }
                } else if (motion->IsVisible() && !motion->IsHiding()) {
                    motion->Hide();
                }
            }
        }
        // If several cells report a push in one update, the lowest index wins; during a transition
        // none is taken.
        if (!transition && pushed < 0 && cell.over.IsPushDown()) {
            pushed = k;
        }
    }
    // With the pointer on no free cell, each hover picture still showing is sent away, even during
    // a transition.
    if (!anyOver) {
        for (int k = 0; k < m_CellsPerPage; ++k) {
            GameBase::CMotionTextureBase* motion = m_Cells[static_cast<size_t>(k)]->hoverMotion.get();
            if (motion != nullptr && motion->IsVisible() && !motion->IsHiding()) {
                motion->Hide();
            }
        }
    }
    for (int k = 0; k < m_CellsPerPage; ++k) {
        Cell& cell = *m_Cells[static_cast<size_t>(k)];
        cell.under.UpdateInput(push, inputX, inputY);
        cell.under.Update();
    }
    _CellsUpdated(inputX, inputY);
    // Handled last, since the handler may change the page and empty the very cells the loops above
    // walk through.
    if (pushed >= 0) {
        _OnCellPushed(pushed);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
