// The save and load screen of the script frame.
#include "engine/gameframe/ExecuteDataScene.h"

#include "engine/base/appframe/UserDataDirectory.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ZipArchiveFile.h"
#include "engine/base/graphics2d/ImageFileBMP.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gameframe/LayoutBlock.h"
#include "engine/gamelibrary/talk/GameData.h"
#include "platform/fs/FileOperations.h"
#include "platform/fs/NameLookup.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Shows saved games page by page as a grid of cells, and writes or loads the slot the player
// picks. Layout tags first fill the grid, the background and the digit displays; ShowPage then
// reads the slot files of one page into m_Slots and the cells. A push on a cell only records
// m_Chosen and raises m_Saving or m_Loading, at once or after a confirmed question. _AfterFade
// acts on those flags later, so disk work and scene changes happen there and not in the push
// handler. Drawing reads the same state: m_Hovered selects the slot whose number, date, time and
// phase appear.
constexpr int kConfigConfirm = 11;
constexpr int kLoadFadeSteps = 60;
constexpr int kNoTransition = 0;
constexpr int kFrameLineCount = 21;
constexpr int kDigitGlyphs = 10;
// Glyphs 0 to 9 are the digits; 10, 11 and 12 are the signs _DrawSlotInfo puts after each part of
// the date or time.
constexpr int kSignGlyphs = 13;

// The pattern begins with a backslash, so a data folder that ends in one would give a doubled
// separator; collapsing removes it. The cast makes the argument match the %lld in the patterns.
std::string UserFile(const char* pattern, int64_t number) {
    return Base::Auxiliary::CollapseBackslashes(
        Base::AppFrame::GetUserDataDirectory() +
        Base::Auxiliary::FormatString(pattern, static_cast<long long>(number)));
}

} // namespace

// Numbers are padded to at least three digits: slot 7 gives save007.sav. ThumbnailFile must use
// the same numbering, since the two files form a pair.
std::string CExecuteDataScene::SlotFile(int64_t number) {
    return UserFile("\\save\\save%03lld.sav", number);
}

std::string CExecuteDataScene::ThumbnailFile(int64_t number) {
    return UserFile("\\save\\save%03lld.bmp", number);
}

// The four displays are made before the base Init because _ReadOwnTag dereferences them without a
// null check, so they have to exist before any layout tag is read.
void CExecuteDataScene::Init() {
    GameBase::CTexturePool* pool = &_Frame()->GetTexturePool();
    m_SlotNumber = std::make_unique<NumberDisplay>(pool);
    m_Date = std::make_unique<NumberDisplay>(pool);
    m_Time = std::make_unique<NumberDisplay>(pool);
    m_Phase = std::make_unique<NumberDisplay>(pool);
    CExecuteLayoutScene::Init();
}

// Returns true when the tag was one of this screen's and its block has been read, false to leave
// the tag unhandled.
bool CExecuteDataScene::_ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) {
    if (tag == "#frame") {
        CLayoutBlock block;
        block.Read(reader, 2, kFrameLineCount);
        if (block.Has(0)) {
            _SetGrid(block.Int(0, 0), block.Int(0, 1));
        }
        _ReadFrameLines(block, 1);
    } else if (tag == "#data_bg") {
        _ReadBackground(reader);
    } else if (tag == "#number_data_no") {
        _ReadDigits(*m_SlotNumber, reader, kDigitGlyphs, 3);
    } else if (tag == "#number_date") {
        _ReadDigits(*m_Date, reader, kSignGlyphs, 11);
    } else if (tag == "#number_time") {
        _ReadDigits(*m_Time, reader, kSignGlyphs, 9);
    } else if (tag == "#number_phase") {
        _ReadPhase(reader);
    } else {
        return false;
    }
    return true;
}

void CExecuteDataScene::_ReadBackground(Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, 8);
    const LayoutObject layout = LayoutObject::FromBlock(block, m_Mode == kSave ? 0 : 4);
    auto background = std::make_unique<CGameScript_DivideSpriteTask>(&_Frame()->GetTexturePool());
    // The old background goes before the new one is loaded, so a failed load leaves none. Every
    // use of m_Background therefore checks for null.
    m_Background.reset();
    if (!background->Load(layout.file, false, layout.cols, layout.rows)) {
        return;
    }
    background->m_Property.x = layout.x;
    background->m_Property.y = layout.y;
    background->m_CellX = layout.cellX;
    background->m_CellY = layout.cellY;
    background->SetBright(255);
    m_Background = std::move(background);
}

// The block lists the glyphs first and the positions after them: the slot number has 10 + 3 lines,
// the date 13 + 11, the time 13 + 9. Each loop stops at its first missing line, and later entries
// keep what they had.
void CExecuteDataScene::_ReadDigits(NumberDisplay& display, Base::File::CScriptReader& reader, int glyphLines,
                                    int positionLines) {
    CLayoutBlock block;
    block.Read(reader, 5, glyphLines + positionLines);
    for (int glyph = 0; glyph < glyphLines && block.Has(glyph); ++glyph) {
        display.glyphs.SetGlyph(glyph, block.Text(glyph), block.Int(glyph, 1), block.Int(glyph, 2),
                                block.Int(glyph, 3), block.Int(glyph, 4));
    }
    for (int position = 0; position < positionLines && block.Has(glyphLines + position); ++position) {
        display.positions[static_cast<size_t>(position)] = {block.Int(glyphLines + position, 0),
                                                            block.Int(glyphLines + position, 1)};
    }
    display.glyphs.Load();
}

void CExecuteDataScene::_ReadPhase(Base::File::CScriptReader& reader) {
    // Glyph lines past the display's table are skipped with the rest of the block.
    CLayoutBlock block;
    block.Read(reader, 5, 1 + CConfigNumber::kGlyphCount);
    if (block.Has(0)) {
        m_Phase->positions[0] = {block.Int(0, 0), block.Int(0, 1)};
    }
    for (int glyph = 0; block.Has(1 + glyph); ++glyph) {
        const int line = 1 + glyph;
        m_Phase->glyphs.SetGlyph(glyph, block.Text(line), block.Int(line, 1), block.Int(line, 2),
                                 block.Int(line, 3), block.Int(line, 4));
    }
    m_Phase->glyphs.Load();
}

// Slots count from 1 across all pages: with 10 cells to a page, cell 3 of page 2 is slot 2 * 10 +
// 3 + 1 = 24. The page is widened first so the product is computed in 64 bits.
int64_t CExecuteDataScene::GetSlotNumber(int k) const {
    return int64_t{m_Page} * GetCellsPerPage() + k + 1;
}

// An index outside the page gives null, which lets _DrawSlotInfo pass m_Hovered even when it is
// -1.
const CExecuteDataScene::Slot* CExecuteDataScene::GetSlot(int k) const {
    return k >= 0 && k < GetCellsPerPage() ? &m_Slots[static_cast<size_t>(k)] : nullptr;
}

// Rebuilds the whole page from disk, so it also serves to show a slot just saved. m_Page has to be
// set before the loop because GetSlotNumber depends on it.
void CExecuteDataScene::ShowPage(int page) {
    m_Hovered = -1;
    _PushSubPageButton(page);
    m_Page = page;
    m_SubPage = page;
    _ShowPageObject(0, page);
    // Taken before the cells are emptied and given back after the new ones are loaded, so these
    // pictures stay held across the change of page.
    const std::vector<GameBase::CTexturePool::CTextureMulti*> held = _HoldPagePictures();
    _EmptyCells();
    m_Slots.fill(Slot{});
    // Every thumbnail's side-file lookup walks up from the same folder, and misses in it.
    Base::File::CDirectoryPakWalkScope pakWalk;
    Platform::Fs::CFolderSnapshotScope snapshot;
    for (int k = 0; k < GetCellsPerPage(); ++k) {
        _LoadCellFrames(k);
        const int64_t number = GetSlotNumber(k);
        Slot& slot = m_Slots[static_cast<size_t>(k)];
        std::array<int32_t, kPhaseIndex + 1> shown;
        // Only the leading values of the save are read: the date and time stamp first, and the
        // phase at kPhaseIndex. A slot that can't be read keeps the blank Slot from the fill
        // above.
        if (GameLibrary::CGameData::PeekSaved(SlotFile(number), shown.data(),
                                              static_cast<int>(shown.size()))) {
            slot.saved = true;
            std::copy_n(shown.begin(), kStampCount, slot.stamp.begin());
            slot.phase = shown[kPhaseIndex];
            _LoadCellThumbnail(k, ThumbnailFile(number));
        } else if (m_Mode == kLoad) {
            // With nothing to load, the cell is disabled, and _CellsUpdated then passes over it
            // when it looks for the hovered one.
            GetCell(k)->under.Disable();
            GetCell(k)->over.Disable();
        }
    }
    _GiveBack(held);
}

void CExecuteDataScene::_BeginUpdate() {
    if (m_Background != nullptr) {
        m_Background->Update();
    }
}

void CExecuteDataScene::_AfterFade() {
    if (m_Saving) {
        _SaveChosen();
        m_Saving = false;
        // The page is read again so the cell shows the new files. ShowPage clears m_Hovered, hence
        // the chosen cell is made the hovered one again afterwards.
        ShowPage(m_Page);
        m_Hovered = m_Chosen;
        _PushUpCellFrames(false);
    }
    if (!m_Loading) {
        return;
    }
    // State 0 runs the fade, and its last step starts the load once; state 1 lasts a single call,
    // and state 2 does nothing more. m_Loading stays set here, so _DrawOwn keeps the screen
    // covered.
    if (m_LoadState == 0) {
        m_LoadCounter.Next();
        if (m_LoadCounter.IsEnd()) {
            CGameFrameWithScript* frame = _Frame();
            frame->ReturnScene(kNoTransition, 0);
            frame->LoadData(SlotFile(GetSlotNumber(m_Chosen)));
            m_LoadState = 1;
        }
    } else if (m_LoadState == 1) {
        m_LoadState = 2;
    }
}

void CExecuteDataScene::_SaveChosen() {
    if (m_Chosen < 0) {
        return;
    }
    const int64_t number = GetSlotNumber(m_Chosen);
    const std::string slotFile = SlotFile(number);
    // The thumbnail follows the slot file only once that is on the disk: a failed save leaves the old pair.
    if (!_Frame()->SaveData(slotFile)) {
        Base::Auxiliary::ErrorPrint("CExecuteDataScene: the save into %s failed; the slot keeps what it held",
                                    slotFile.c_str());
        return;
    }
    const std::string thumbnailFile = ThumbnailFile(number);
    if (!Base::Graphics::Graphics2D::SaveSurfaceToBMP(&_Frame()->GetSaveThumbnail(), thumbnailFile)) {
        // The old picture, or a part of the new, would stand beside the new save: the slot goes without.
        Platform::Fs::DeleteFile(thumbnailFile);
        Base::Auxiliary::ErrorPrint(
            "CExecuteDataScene: the thumbnail %s could not be written; the slot shows none",
            thumbnailFile.c_str());
    }
}

// Where enabled cells overlap, the one with the highest index wins. With no cell under the pointer
// the hover is dropped, except during a save, a load or a fade, when the last slot's details stay
// up.
void CExecuteDataScene::_CellsUpdated(int x, int y) {
    bool found = false;
    for (int k = 0; k < GetCellsPerPage(); ++k) {
        Cell* cell = GetCell(k);
        if (_Inside(cell->over.GetRect(), x, y) && !cell->over.IsDisable()) {
            m_Hovered = k;
            found = true;
        }
    }
    if (!found && !m_Saving && !m_Loading && !IsFading()) {
        m_Hovered = -1;
    }
}

void CExecuteDataScene::_OnCellPushed(int k) {
    CGameFrameWithScript* frame = _Frame();
    // Set before the question is asked, since _OnOwnAnswer only raises m_Saving and relies on this
    // to know the slot.
    m_Chosen = k;
    if (m_Mode == kLoad) {
        m_Loading = true;
        m_LoadState = 0;
        m_LoadCounter.Set(0, 255, kLoadFadeSteps);
        // Loading asks no question here. Saving asks only if the slot is occupied and the confirm
        // setting is not zero; an empty slot is saved directly.
        frame->StopAllSound();
    } else if (m_Slots[static_cast<size_t>(k)].saved &&
               frame->GetConfigData().GetConfigData(kConfigConfirm) != 0) {
        _Ask(CGameScript_MessageBoxTask::kMoreSave);
    } else {
        m_Saving = true;
    }
}

void CExecuteDataScene::_OnOwnAnswer(int kind) {
    if (kind == CGameScript_MessageBoxTask::kMoreSave) {
        m_Saving = true;
        GetMessageBox()->Hide();
    }
}

// Button kSubPageFirst + i opens page i. Pushing the button of the current page reads that page
// again.
void CExecuteDataScene::_PageButtons() {
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (GetButton(kSubPageFirst + i)->IsPushDown()) {
            ShowPage(i);
        }
    }
}

void CExecuteDataScene::_DrawOwn(DrawLayer layer) {
    if (layer == DrawLayer::kBehind) {
        if (m_Background != nullptr) {
            m_Background->Draw();
        }
    } else if (layer == DrawLayer::kOverCells) {
        _DrawSlotInfo();
    } else if (m_Loading) {
        if (auto* device = Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
            const GameLibrary::CConfigData& config = _Frame()->GetConfigData();
            // The value becomes the top byte of the colour with the others zero, so black deepens
            // over the screen: 128 gives 0x80000000. The clamp keeps the value within that byte.
            const uint32_t alpha = static_cast<uint32_t>(std::clamp(m_LoadCounter.GetValue(), 0, 255));
            Base::Graphics::Graphics3D::DrawFillRect(device, alpha << 24, 0.0f, 0.0f,
                                                     static_cast<float>(config.GetScreenWidth()),
                                                     static_cast<float>(config.GetScreenHeight()));
        }
    }
}

void CExecuteDataScene::_DrawGlyph(NumberDisplay& display, int glyph, int position) {
    const std::array<int32_t, 2>& at = display.positions[static_cast<size_t>(position)];
    display.glyphs.DrawGlyph(glyph, 255, at[0], at[1]);
}

void CExecuteDataScene::_DrawSlotInfo() {
    const Slot* slot = GetSlot(m_Hovered);
    if (slot == nullptr || !slot->saved) {
        return;
    }
    const int64_t number = GetSlotNumber(m_Hovered);
    // Position 0 takes the units. All three places are drawn, zeros included: slot 24 puts 4, 2
    // and 0 at positions 0, 1 and 2. Only the last three digits of a larger number appear.
    _DrawGlyph(*m_SlotNumber, static_cast<int>(number % 10), 0);
    _DrawGlyph(*m_SlotNumber, static_cast<int>(number / 10 % 10), 1);
    _DrawGlyph(*m_SlotNumber, static_cast<int>(number / 100 % 10), 2);

    // Tens and higher places are drawn only when the value reaches them; no leading zero.
    const auto places = [this](NumberDisplay& display, int32_t value, int first, int count) {
        int32_t scale = 1;
        for (int place = 0; place < count; ++place) {
            // Place 0 is drawn whatever the value, so 0 still shows one digit. For 7 with two
            // places, the scale of 10 exceeds the value and the second place stays blank; 12 draws
            // 2 at first and 1 at first + 1.
            if (place == 0 || value >= scale) {
                _DrawGlyph(display, static_cast<int>(value / scale % 10), first + place);
            }
            scale *= 10;
        }
    };
    const auto& stamp = slot->stamp;
    // Positions run through the parts in order, each part units first and followed by its sign: 0
    // to 3, sign at 4, 5 and 6, sign at 7, 8 and 9, sign at 10. That uses the eleven positions
    // read for the date; the time fills its nine the same way.
    places(*m_Date, stamp[0], 0, 4);
    _DrawGlyph(*m_Date, 10, 4);
    places(*m_Date, stamp[1], 5, 2);
    _DrawGlyph(*m_Date, 11, 7);
    places(*m_Date, stamp[2], 8, 2);
    _DrawGlyph(*m_Date, 12, 10);
    places(*m_Time, stamp[3], 0, 2);
    _DrawGlyph(*m_Time, 10, 2);
    places(*m_Time, stamp[4], 3, 2);
    _DrawGlyph(*m_Time, 11, 5);
    places(*m_Time, stamp[5], 6, 2);
    _DrawGlyph(*m_Time, 12, 8);
    _DrawGlyph(*m_Phase, static_cast<int>(slot->phase), 0);
}

void CExecuteDataScene::Refresh() {
    CExecuteLayoutScene::Refresh();
    if (m_Background != nullptr) {
        m_Background->Refresh();
    }
}

void CExecuteDataScene::OnSuspend() {
    CExecuteLayoutScene::OnSuspend();
    if (m_Background != nullptr) {
        m_Background->OnSuspend();
    }
}

void CExecuteDataScene::OnResume() {
    CExecuteLayoutScene::OnResume();
    if (m_Background != nullptr) {
        m_Background->OnResume();
    }
}

// The digit displays are null from here on, so Init must run again before tags are read or slot
// details drawn.
void CExecuteDataScene::OnRemove() {
    CExecuteLayoutScene::OnRemove();
    m_Background.reset();
    m_SlotNumber.reset();
    m_Date.reset();
    m_Time.reset();
    m_Phase.reset();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
