// What the picture and scene-replay galleries share: entries grouped by category, shown a page of cells at a
// time with the category and sub-page buttons.
#pragma once

#include "engine/gameframe/ExecuteLayoutScene.h"

#include <string>

namespace QuonGameSDK4th::GameFrameWithScript {

// The grid comes from "#page_frame_num" and the cells' pictures from the gallery form of "#frame". Only
// categories 0 to 9 and the first ten sub pages have buttons.
class CExecuteGalleryScene : public CExecuteLayoutScene {
public:
    static constexpr int kFrameLineCount = 23;

    // What a cell shows of an entry.
    struct Entry {
        std::string thumbnail;
        std::string hover;
        bool unlocked = false;
    };

    // The category's sub pages (at least one), its buttons set and its first sub page shown.
    void ChooseCategory(int category);
    // The sub page's buttons and per-page object set and its entries in the cells.
    void ChooseSubPage(int subPage);
    int GetSubPageCount() const { return m_SubPageCount; }

protected:
    virtual int _EntryCount(int category) const = 0;
    // False past the category's entries.
    virtual bool _GetEntry(int category, int n, Entry* entry) const = 0;

    bool _ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) override;
    void _ShowFirstPage() override { ChooseCategory(0); }
    void _PageButtons() override;

private:
    int m_SubPageCount = 1;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
