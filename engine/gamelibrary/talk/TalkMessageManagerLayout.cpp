// The button declaration file, the button slot table and the layout reload.
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"
#include "engine/gamelibrary/talk/TalkMessageManager.h"

#include <iterator>

namespace QuonGameSDK4th::GameLibrary {

using Base::AppFrame::CInitializerScript;
using Base::Auxiliary::ErrorPrint;

namespace {

// Turns the button declaration file into window buttons and a table from button id to slot.
// _ReadDeclFile looks for block headers, lets ReadBlock use up the rest of the block, takes the
// next slot in the header's bank and creates the button there with scaled positions. A known name
// also enters the slot in m_ButtonSlot, which GetButtonSlot reads. The constructor runs this once,
// and ReloadWindowLayout runs it again after renewing the scale and offset.
struct ButtonId {
    int32_t id;
    char name[60];
};

// Searched from the top; "Skip" stands before "Auto".
constexpr ButtonId kButtonIds[] = {
    {0, "Save"},          {1, "Load"},     {2, "QuickSave"}, {3, "QuickLoad"}, {4, "BackSelection"},
    {5, "NextSelection"}, {7, "Skip"},     {6, "Auto"},      {8, "HideWin"},   {9, "Config"},
    {10, "Title"},        {11, "Exit"},    {12, "LogMode"},  {13, "Voice"},    {14, "GotoSystem"},
    {15, "ReturnSystem"}, {16, "Comment"},
};

// The match is exact and case-sensitive. A name not in the table gives -1: its button is still
// created but has no id to reach it by.
int FindButtonId(const std::string& name) {
    for (const ButtonId& entry : kButtonIds) {
        if (name == entry.name) {
            return entry.id;
        }
    }
    return -1;
}

// The result is also the bank number: with 20 slots to a bank, "#under" fills 0-19, "#inner" 20-39
// and "#under2" 40-59.
int BlockKind(const std::string& field) {
    if (field == "#under") {
        return 0;
    }
    if (field == "#inner") {
        return 1;
    }
    if (field == "#under2") {
        return 2;
    }
    return -1;
}

int ToInt(const std::string& field) {
    return Base::Auxiliary::StringToInt(field);
}

// One block after its header: what was read, the rest 0 or empty.
struct ButtonBlock {
    std::string file;
    // Outside 0 to 2, so a block that ends before its type line leaves the button's type settings
    // alone.
    int type = -1;
    int x = 0, y = 0, cols = 0, rows = 0;
    int cell[5][2] = {};
    std::string hoverFile;
    int hoverX = 0, hoverY = 0, hoverCols = 0, hoverRows = 0, hoverCol = 0, hoverRow = 0;
    int hoverKind = 0;
};

// Reads lines 2-16 and skips past the block's closing "##"; "##" from line 11 on ends it early.
ButtonBlock ReadBlock(Base::File::CScriptReader& reader) {
    ButtonBlock block;
    std::string f[2];
    const auto line = [&] { return reader.ReadLine(f, 2); };
    if (!line()) {
        return block;
    }
    block.file = f[0];
    if (!line()) {
        return block;
    }
    block.type = ToInt(f[0]);
    if (!line()) {
        return block;
    }
    block.x = ToInt(f[0]);
    block.y = ToInt(f[1]);
    if (!line()) {
        return block;
    }
    block.cols = ToInt(f[0]);
    block.rows = ToInt(f[1]);
    // Up to the end of this loop "##" is not looked for and would be read as a value, so these
    // lines must all be present.
    for (auto& cell : block.cell) {
        if (!line()) {
            return block;
        }
        cell[0] = ToInt(f[0]);
        cell[1] = ToInt(f[1]);
    }
    // False at "##" and at the end of the file. Either way the reader stands behind the block when
    // the caller goes on.
    const auto hoverLine = [&] { return line() && f[0] != "##"; };
    if (!hoverLine()) {
        return block;
    }
    block.hoverFile = f[0];
    if (!hoverLine()) {
        return block;
    }
    block.hoverX = ToInt(f[0]);
    block.hoverY = ToInt(f[1]);
    if (!hoverLine()) {
        return block;
    }
    block.hoverCols = ToInt(f[0]);
    block.hoverRows = ToInt(f[1]);
    if (!hoverLine()) {
        return block;
    }
    block.hoverCol = ToInt(f[0]);
    block.hoverRow = ToInt(f[1]);
    if (!hoverLine()) {
        return block;
    }
    block.hoverKind = ToInt(f[0]);
    if (!hoverLine()) {
        return block;
    }
    // Extra lines are used up here; otherwise the caller would search them for headers.
    while (hoverLine()) {
    }
    return block;
}

// Type 0 turns both options off, 1 turns on auto push-up and 2 push-intersect; other values change
// nothing.
void SetButtonType(GameBase::CButton& button, int type) {
    if (type < 0 || type > 2) {
        return;
    }
    button.SetAutoPushUp(type == 1);
    button.SetEnableIntersect(true);
    button.SetEnablePushIntersect(type == 2);
}

} // namespace

int CTalkMessageManager::GetButtonSlot(int id) const {
    return id >= 0 && id < kButtonIdCount ? m_ButtonSlot[id] : -1;
}

void CTalkMessageManager::_ReadDeclFile(const std::string& file) {
    Base::File::CScriptReader reader;
    if (file.empty() || !reader.Load(file)) {
        return;
    }
    int next[3] = {0, 0, 0};
    std::string f[2];
    while (reader.ReadLine(f, 2)) {
        if (f[0] == "DisableWaitMark") {
            // The image is loaded only by _ReadSettings, so a layout reload does not bring it
            // back.
            m_pWaitMarkTask->ReleaseImage();
            continue;
        }
        const int kind = BlockKind(f[0]);
        if (kind < 0) {
            continue;
        }
        const std::string name = f[1];
        // Read before the bank check, because the lines of a refused block must be passed over as
        // well.
        const ButtonBlock block = ReadBlock(reader);
        // A 21st block would land in the next bank, or past the last slot.
        if (next[kind] >= CTalkMsgWinTask::kBankSize) {
            ErrorPrint("%s: ボタン\"%s\"はバンクの上限20個を超えるため無視します", file.c_str(),
                       name.c_str());
            continue;
        }
        // The third "#inner" block gets 1 * 20 + 2 = slot 22.
        const int slot = kind * CTalkMsgWinTask::kBankSize + next[kind]++;
        m_pWinTask->CreateButton(slot, block.file, block.hoverFile, block.hoverKind, _X(block.x), _Y(block.y),
                                 block.cols, block.rows, block.cell[0][0], block.cell[0][1], block.cell[1][0],
                                 block.cell[1][1], block.cell[2][0], block.cell[2][1], block.cell[3][0],
                                 block.cell[3][1], block.cell[4][0], block.cell[4][1], _X(block.hoverX),
                                 _Y(block.hoverY), block.hoverCols, block.hoverRows, block.hoverCol,
                                 block.hoverRow);
        SetButtonType(*m_pWinTask->GetButton(slot), block.type);
        if (const int id = FindButtonId(name); id >= 0) {
            // When two blocks share a name, the id leads to the later one.
            m_ButtonSlot[id] = slot;
        }
    }
}

void CTalkMessageManager::ReloadWindowLayout(int mode) {
    const CInitializerScript ini;
    // Must come before the declarations are read, since the button positions use scale and offset.
    // _ReadSettings is not run again, so the text styles keep the positions from construction.
    _ComputeLayout(ini);
    _ReadDeclFile(
        ini.GetString(mode == 1 || m_PlayView ? "MsgButtonPlayViewDeclFilename" : "MsgButtonDeclFilename"));
}

} // namespace QuonGameSDK4th::GameLibrary
