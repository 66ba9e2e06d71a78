// The picture gallery of the script frame.
#include "engine/gameframe/ExecuteCgViewScene.h"

#include "engine/base/input/Mouse.h"
#include "engine/gameframe/CgViewHandOff.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Fills the gallery base class with the entries of the configuration and runs the viewer on top of
// it. A pushed cell is written as category and entry into the shared hand-off; when the viewer
// returns, OnResume reads the last position back and turns to its page. From the push on,
// _BeginUpdate holds the mouse until a short count has run out.
constexpr int kViewerFrames = 20;

} // namespace

void CExecuteCgViewScene::Init() {
    GetCgViewHandOff() = CgViewHandOff();
    CExecuteGalleryScene::Init();
}

int CExecuteCgViewScene::_EntryCount(int category) const {
    return GetOwner()->GetConfigData().GetCgViewEntryCount(category);
}

// An entry is unlocked by a single viewed picture. When it does not exist the output is left as it
// was.
bool CExecuteCgViewScene::_GetEntry(int category, int n, Entry* entry) const {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    const GameLibrary::CConfigData::CgViewEntry* found = config.GetCgViewEntry(category, n);
    if (found == nullptr) {
        return false;
    }
    entry->thumbnail = found->texts[0];
    entry->hover = found->texts[1];
    entry->unlocked = std::any_of(
        found->pictures.begin(), found->pictures.end(),
        [&](const GameLibrary::CConfigData::CgViewPicture& p) { return config.IsCgViewed(p.number); });
    return true;
}

void CExecuteCgViewScene::_OnCellPushed(int k) {
    CgViewHandOff& handOff = GetCgViewHandOff();
    handOff.category = m_Category;
    // With 12 cells a page, cell 5 of sub-page 2 is entry 2 * 12 + 5 = 29.
    handOff.entry = m_SubPage * GetCellsPerPage() + k;
    handOff.picture = 0;
    handOff.returned = false;
    m_ReturnLock = true;
    m_ReturnLockCount = 0;
    _Frame()->PlaySystemSE2();
    _Frame()->CallFastSystemScene(kSceneCgViewInner, kTransitionFade, kViewerFrames);
}

void CExecuteCgViewScene::OnResume() {
    CExecuteGalleryScene::OnResume();
    CgViewHandOff& handOff = GetCgViewHandOff();
    if (!handOff.returned || GetMessageBox() == nullptr) {
        return;
    }
    // Cleared at once, so that a later resume which does not come from the viewer leaves the page
    // alone.
    handOff.returned = false;
    _PushUpCellFrames(false);
    const int perPage = GetCellsPerPage();
    ChooseCategory(handOff.category);
    // Undoes the sum made in _OnCellPushed: with 12 cells, entry 29 gives sub-page 2 and cell 5.
    // The category has to be chosen first, as the sub-page belongs to it.
    ChooseSubPage(std::max(handOff.entry, 0) / perPage);
    GetCell(std::max(handOff.entry, 0) % perPage)->over.PushDown();
    m_ReturnLockCount = 0;
    m_ReturnLock = true;
}

void CExecuteCgViewScene::_BeginUpdate() {
    if (!m_ReturnLock) {
        return;
    }
    // The lock is renewed one frame at a time, so it ends by itself once the count is through.
    _Frame()->GetMouse()->LockFrame(1);
    if (++m_ReturnLockCount > kReturnLockFrames) {
        m_ReturnLockCount = 0;
        m_ReturnLock = false;
        // Locked cells stay disabled: only the cell pushed on the way back is let go.
        _PushUpCellFrames(true);
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
