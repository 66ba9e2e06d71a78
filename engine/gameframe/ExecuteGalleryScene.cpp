// What the picture and scene-replay galleries share.
#include "engine/gameframe/ExecuteGalleryScene.h"

#include "engine/gameframe/LayoutBlock.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Splits a category's entries into sub pages and shows one of them in the cells. The grid and
// frame tags are read while the scene starts. After that, choosing a category works out its
// sub-page count and opens sub page 0, and choosing a sub page refills the cells through
// _GetEntry. The chosen category stays in the base scene's m_Category, which every sub-page change
// reads.
bool CExecuteGalleryScene::_ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    if (tag == "#page_frame_num") {
        block.Read(reader, 2, 1);
        if (block.Has(0)) {
            _SetGrid(block.Int(0, 0), block.Int(0, 1));
        }
        return true;
    }
    if (tag != "#frame") {
        return false;
    }
    // Lines the block lacks keep what an earlier "#frame" gave.
    block.Read(reader, 2, kFrameLineCount);
    _ReadFrameLines(block, 0);
    if (block.Has(22)) {
        m_FrameLayout.hoverKind = block.Int(22, 0);
    }
    return true;
}

void CExecuteGalleryScene::ChooseCategory(int category) {
    const int perPage = GetCellsPerPage();
    const int entries = _EntryCount(category);
    // Rounds up: 25 entries at 12 a page give (25 + 11) / 12 = 3, and an empty category gives 0,
    // raised to 1.
    m_SubPageCount = std::max(1, (entries + perPage - 1) / perPage);
    _SetCategoryButtons(category, m_SubPageCount);
    // Must be set before ChooseSubPage, which looks its entries up by m_Category.
    m_Category = category;
    ChooseSubPage(0);
}

void CExecuteGalleryScene::ChooseSubPage(int subPage) {
    _PushSubPageButton(subPage);
    m_SubPage = subPage;
    _ShowPageObject(m_Category, subPage);
    const std::vector<GameBase::CTexturePool::CTextureMulti*> held = _HoldPagePictures();
    _EmptyCells();
    const int perPage = GetCellsPerPage();
    // 64 bits keep the product from overflowing; the loop narrows an index only after testing it
    // against INT32_MAX.
    const int64_t first = int64_t{subPage} * perPage;
    Entry entry;
    for (int k = 0;
         k < perPage && first + k <= INT32_MAX && _GetEntry(m_Category, static_cast<int>(first + k), &entry);
         ++k) {
        _LoadCellFrames(k);
        Cell* cell = GetCell(k);
        // A locked entry still shows its frames, but disabled and without pictures.
        if (!entry.unlocked) {
            cell->under.Disable();
            cell->over.Disable();
            continue;
        }
        _LoadCellThumbnail(k, entry.thumbnail);
        _LoadCellHover(k, entry.hover);
    }
    _GiveBack(held);
}

void CExecuteGalleryScene::_PageButtons() {
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (GetButton(kCategoryFirst + i)->IsPushDown()) {
            ChooseCategory(i);
        }
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (GetButton(kSubPageFirst + i)->IsPushDown()) {
            ChooseSubPage(i);
        }
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
