// The skeleton of the script frame's laid-out screens.
#include "engine/gameframe/ExecuteLayoutScene.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gameframe/LayoutBlock.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Builds a screen from its layout file and then runs it frame by frame. Init creates the sprites
// and hands each tagged block to the subclass or to a common reader, then shows the first page.
// Update passes one reading of the keys and pointer to the message box, the cancel key, the cells
// and the buttons in turn, and only then acts on what was pushed. A running transition, the exit
// fade and a busy subclass each shut that input off. A null message box marks a scene that is not
// set up, and OnRemove returns to that state.
constexpr int kConfigTutorial = 10;
constexpr int kConfigConfirm = 11;
constexpr int kMenuFrames = 20;
constexpr int32_t kSoundFadeOutMs = 1000;
// Handed to the message box as the pointer position while it takes no input.
constexpr int kOutside = -9999;

// The control buttons' tags with their identifiers; "#button_init" has no button of its own here and takes
// the place of the save jump.
struct ButtonTag {
    const char* tag;
    int id;
};
// Two tags share identifier 0, so a file with both loads the same button twice and the later block
// is applied last.
constexpr ButtonTag kButtonTags[] = {
    {"#button_gotosave", 0},         {"#button_gotoload", 1},
    {"#button_gotocgview", 2},       {"#button_gotoplayview", 3},
    {"#button_gotosoundview", 4},    {"#button_gotoconfig", 5},
    {"#button_gototitle", 6},        {"#button_gotoexit", 7},
    {"#button_return", 8},           {"#button_init", 0},
    {"#button_category_page01", 10}, {"#button_category_page02", 11},
    {"#button_category_page03", 12}, {"#button_category_page04", 13},
    {"#button_category_page05", 14}, {"#button_category_page06", 15},
    {"#button_category_page07", 16}, {"#button_category_page08", 17},
    {"#button_category_page09", 18}, {"#button_category_page10", 19},
    {"#button_sub_page01", 20},      {"#button_sub_page02", 21},
    {"#button_sub_page03", 22},      {"#button_sub_page04", 23},
    {"#button_sub_page05", 24},      {"#button_sub_page06", 25},
    {"#button_sub_page07", 26},      {"#button_sub_page08", 27},
    {"#button_sub_page09", 28},      {"#button_sub_page10", 29},
};

// The scene each jump button goes to.
constexpr int kJumpKinds[] = {kSceneSave,     kSceneLoad,      kSceneCgView,
                              kScenePlayView, kSceneSoundView, kSceneConfig};

// Return (8) gets type 4, the sub-page buttons (20 and up) type 0 and the others type 3, so 25
// gives 0 and 6 gives 3. _UpdateButtons treats type 4 specially for the help pictures.
int ButtonType(int id) {
    if (id == CExecuteLayoutScene::kReturn) {
        return 4;
    }
    return id >= CExecuteLayoutScene::kSubPageFirst ? 0 : 3;
}

} // namespace

CExecuteLayoutScene::~CExecuteLayoutScene() {
    // The hover pictures go back to the frame's pool when the scene goes without its OnRemove.
    if (GetOwner() != nullptr) {
        // The subclass part is already destroyed here, so only this class's own release can run.
        // After an earlier OnRemove it finds nothing left to do.
        CExecuteLayoutScene::OnRemove();
    }
}

void CExecuteLayoutScene::Init() {
    CGameFrameWithScript* frame = _Frame();
    frame->AddNotifyUpdateConfig(this);
    // Lets OnRemove undo the registration once, however often it is called.
    m_Listening = true;
    GameBase::CTexturePool* pool = &frame->GetTexturePool();
    const GameLibrary::CConfigData& config = frame->GetConfigData();
    m_MessageBox =
        std::make_unique<CGameScript_MessageBoxTask>(pool, config.GetScreenWidth(), config.GetScreenHeight());
    // Every identifier gets a button, even those without a tag, so the loops and the lookups by
    // identifier need no null test between Init and OnRemove.
    for (auto& button : m_Buttons) {
        button = std::make_unique<CGameScript_ButtonSpriteTask>(pool);
    }
    m_Help = std::make_unique<CHelpPictureTable>(pool);
    m_Cells.clear();
    m_Cells.reserve(kMaxCells);
    // The full number is made up front because the grid size is known only once the layout has
    // been read; drawing stops at m_CellsPerPage.
    for (int k = 0; k < kMaxCells; ++k) {
        m_Cells.push_back(std::make_unique<Cell>(pool));
    }
    Base::File::CScriptReader reader;
    // The sprites exist by now, so Update still runs without a layout, but no button is pushed
    // down and no page is shown.
    if (!reader.Load(_LayoutFile())) {
        return;
    }
    std::string fields[2];
    while (reader.ReadLine(fields, 2)) {
        const std::string tag = fields[0];
        if (_ReadOwnTag(tag, reader)) {
            continue;
        }
        if (tag == "#object") {
            _ReadObject(reader);
            continue;
        }
        // An unknown tag is passed over, and the lines after it are then tried as tags themselves.
        const auto button = std::find_if(std::begin(kButtonTags), std::end(kButtonTags),
                                         [&](const ButtonTag& entry) { return tag == entry.tag; });
        if (button != std::end(kButtonTags)) {
            _ReadButton(button->id, ButtonType(button->id), reader);
        } else if (tag == "#page_show_object") {
            _ReadPageObject(reader);
        }
    }
    m_Buttons[static_cast<size_t>(_OwnButton())]->PushDown();
    // Waits for the end of the file, because a page needs the grid and frame settings and their
    // tags may stand anywhere in it.
    _ShowFirstPage();
}

// Objects are kept in file order, which is also their drawing order, so a later block covers an
// earlier one. A picture that fails to load is left out, which keeps m_Objects free of null
// entries.
void CExecuteLayoutScene::_ReadObject(Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, 4);
    const LayoutObject layout = LayoutObject::FromBlock(block, 0);
    auto object = std::make_unique<CGameScript_DivideSpriteTask>(&_Frame()->GetTexturePool());
    if (!object->Load(layout.file, true, layout.cols, layout.rows)) {
        return;
    }
    object->m_Property.x = layout.x;
    object->m_Property.y = layout.y;
    object->m_CellX = layout.cellX;
    object->m_CellY = layout.cellY;
    object->SetBright(255);
    m_Objects.push_back(std::move(object));
}

// The block's first line names the category and sub page, and the four after it describe the
// picture. The pair becomes one index, category * 10 + sub page, so category 3 with sub page 4
// lands in place 34.
void CExecuteLayoutScene::_ReadPageObject(Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, 5);
    const int category = block.Int(0, 0);
    const int subPage = block.Int(0, 1);
    // Both numbers are tested apart: sub page 12 of category 1 would otherwise land in the place
    // of category 2, sub page 2.
    if (category < 0 || category >= kPageObjectSide || subPage < 0 || subPage >= kPageObjectSide) {
        Base::Auxiliary::ErrorPrint(
            "%s: #page_show_object for category %d, sub page %d lies outside 0 to 9 and "
            "is ignored",
            _LayoutFile(), category, subPage);
        return;
    }
    std::unique_ptr<CGameScript_DivideSpriteTask>& place =
        m_PageObjects[static_cast<size_t>(category * kPageObjectSide + subPage)];
    // Emptied before the load, so a repeated block whose picture fails leaves no picture rather
    // than the earlier one.
    place.reset();
    const LayoutObject layout = LayoutObject::FromBlock(block, 1);
    auto object = std::make_unique<CGameScript_DivideSpriteTask>(&_Frame()->GetTexturePool());
    if (!object->Load(layout.file, true, layout.cols, layout.rows)) {
        return;
    }
    object->m_Property.x = layout.x;
    object->m_Property.y = layout.y;
    object->m_CellX = layout.cellX;
    object->m_CellY = layout.cellY;
    // Starts dark, unlike the "#object" pictures, until its page is shown.
    object->SetBright(0);
    place = std::move(object);
}

void CExecuteLayoutScene::_ReadButton(int id, int type, Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, LayoutButton::kLineCount);
    const LayoutButton layout = LayoutButton::FromBlock(block);
    CGameScript_ButtonSpriteTask& button = *m_Buttons[static_cast<size_t>(id)];
    if (button.Load(type, layout.file, true, layout.cols, layout.rows, layout.cells)) {
        button.SetPos(layout.x, layout.y);
        button.SetBright(255);
    }
    // Set even when the button's own picture failed to load.
    m_Help->Set(id, layout.helpFile, layout.helpX, layout.helpY, layout.helpKind);
}

void CExecuteLayoutScene::Update() {
    CGameFrameWithScript* frame = _Frame();
    Base::Input::CVirtualKey* keys = frame->GetVirtualKey();
    Base::Input::IMouse* mouse = frame->GetMouse();
    // The message box is null before Init and after OnRemove, when the buttons below are null too.
    if (keys == nullptr || mouse == nullptr || m_MessageBox == nullptr) {
        return;
    }
    _BeginUpdate();
    // Read once, so a jump made later in this update does not change what the remaining steps see.
    const bool transition = frame->IsTransition();
    const bool ok = keys->IsPush(Base::Input::GK_OK);
    const bool no = keys->IsPush(Base::Input::GK_NO);
    const Base::Input::MousePoint pointer = mouse->GetPos();

    bool busy = _IsBusy();
    // The box is still updated below, so only its input stops while something else is running.
    if (transition || m_Fading || busy) {
        m_MessageBox->UpdateInput(false, kOutside, kOutside);
    } else {
        m_MessageBox->UpdateInput(ok, pointer.x, pointer.y);
    }
    m_MessageBox->Update();

    if (m_Fading) {
        m_FadeCounter.Next();
        // m_Closed keeps the close request to a single one, since updates may go on after the
        // counter has ended.
        if (m_FadeCounter.IsEnd() && !m_Closed) {
            m_Closed = true;
            if (Base::AppFrame::IAppBase* app = Base::AppFrame::CAppManager::GetAppBase()) {
                app->ForceClose();
            }
        }
    }
    _AfterFade();
    // A save ends within its update, and what follows takes input again.
    busy = _IsBusy();

    for (const auto& object : m_Objects) {
        object->Update();
    }
    for (const auto& object : m_PageObjects) {
        if (object != nullptr) {
            object->Update();
        }
    }
    m_Help->Update();
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        if (cell->hoverMotion != nullptr) {
            cell->hoverMotion->Update();
        }
    }
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        cell->thumbnail.Update();
    }

    // With the box open the cancel key counts as a no; otherwise it leaves the screen. While the
    // box is animating the key does nothing.
    if (no && !transition && !m_MessageBox->IsAnimating() && !m_Fading && !busy) {
        frame->PlaySystemSE3();
        if (m_MessageBox->IsVisible()) {
            m_MessageBox->Hide();
            _ReleaseTitleAndExit();
            _OnBoxDeclined();
        } else {
            frame->ReturnScene(kTransitionFade, kMenuFrames);
            _OnLeave();
        }
    }

    // The box shuts out the cells and buttons for as long as it is visible or moving, so a
    // question must be answered first.
    const bool inputOpen =
        !transition && !m_MessageBox->IsVisible() && !m_MessageBox->IsAnimating() && !m_Fading && !busy;
    _UpdateCells(inputOpen, transition, ok, pointer.x, pointer.y);
    _UpdateButtons(inputOpen, transition, ok, pointer.x, pointer.y);
    // Answers are read before _ButtonActions, so a question asked there can be answered in a later
    // update at the earliest.
    _MessageBoxAnswers();
    _PageButtons();
    _ButtonActions();
    _EndUpdate();
}

// The pointer goes to one button at most. Buttons are visited by identifier, and once one contains
// the pointer the rest are handed kNoPointer: where 3 and 7 overlap, 3 reacts and 7 does not. All
// of them are still updated, so their states move on.
void CExecuteLayoutScene::_UpdateButtons(bool inputOpen, bool transition, bool ok, int x, int y) {
    CGameFrameWithScript* frame = _Frame();
    bool claimed = false;
    bool anyOver = false;
    for (int id = 0; id < kButtonCount; ++id) {
        CGameScript_ButtonSpriteTask& button = *m_Buttons[static_cast<size_t>(id)];
        const bool receives = inputOpen && !claimed;
        const int inputX = receives ? x : kNoPointer;
        const int inputY = receives ? y : kNoPointer;
        button.UpdateInput(receives && ok, inputX, inputY);
        const bool inRect = _Inside(button.GetRect(), inputX, inputY);
        claimed = claimed || inRect;
        button.Update();
        // A button that is already down does not keep a help picture open, except the return
        // button (type 4).
        if (inRect && (button.GetType() == 4 || !button.IsPush())) {
            anyOver = true;
        }
        const bool sounds = !_IsQuietButton(id);
        // Quiet buttons skip the sound but still show their help picture.
        if (!transition && button.IsIntersectFirst()) {
            if (sounds) {
                frame->PlaySystemSE1();
            }
            m_Help->Show(id);
        }
        // Only the sound is played here; what the push does is decided later in _PageButtons and
        // _ButtonActions.
        if (!transition && sounds && button.IsPushDown()) {
            frame->PlaySystemSE2();
        }
    }
    // Runs after the loop, so it also hides a picture that was shown in this same pass for a
    // button already down.
    if (!anyOver) {
        m_Help->HideAll();
    }
}

// Answer 0 is yes and answer 1 is no. The box reports only which answer was pushed, so m_BoxKind,
// set by _Ask, tells which question it belongs to. Kinds other than title and exit go to the
// subclass, and a yes does not hide the box here.
void CExecuteLayoutScene::_MessageBoxAnswers() {
    CGameFrameWithScript* frame = _Frame();
    for (int answer = 0; answer < 2; ++answer) {
        if (m_MessageBox->IsButtonIntersectFirst(answer)) {
            frame->PlaySystemSE1();
        }
    }
    if (m_MessageBox->IsButtonPushDown(0)) {
        frame->PlaySystemSE2();
        if (m_BoxKind == CGameScript_MessageBoxTask::kGoToTitle) {
            frame->JumpTitle();
            _OnLeave();
        } else if (m_BoxKind == CGameScript_MessageBoxTask::kExit) {
            _StartExitFade();
        } else {
            _OnOwnAnswer(m_BoxKind);
        }
    } else if (m_MessageBox->IsButtonPushDown(1)) {
        frame->PlaySystemSE2();
        m_MessageBox->Hide();
        // The title and exit buttons stay down while their question is open, so a no has to lift
        // them before they can be pushed again.
        _ReleaseTitleAndExit();
        _OnBoxDeclined();
    }
}

void CExecuteLayoutScene::_ButtonActions() {
    CGameFrameWithScript* frame = _Frame();
    // The jump buttons' identifiers run from 0 to 5 in the same order as kJumpKinds, so button 4
    // opens kSceneSoundView. Changing one order means changing the other.
    for (int id = kGotoSave; id <= kGotoConfig; ++id) {
        if (m_Buttons[static_cast<size_t>(id)]->IsPushDown()) {
            frame->JumpSystemScene(kJumpKinds[id], kTransitionFade, kMenuFrames);
            _OnLeave();
        }
    }
    // Zero skips the question, and the title or exit button then acts at once.
    const bool confirm = frame->GetConfigData().GetConfigData(kConfigConfirm) != 0;
    if (m_Buttons[kGotoTitle]->IsPushDown()) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kGoToTitle);
        } else {
            frame->JumpTitle();
            _OnLeave();
        }
    }
    if (m_Buttons[kGotoExit]->IsPushDown()) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kExit);
        } else {
            _StartExitFade();
        }
    }
    if (m_Buttons[kReturn]->IsPushDown()) {
        frame->ReturnScene(kTransitionFade, kMenuFrames);
        _OnLeave();
    }
}

// The kind is stored because _MessageBoxAnswers needs it once an answer comes, in a later call.
void CExecuteLayoutScene::_Ask(int kind) {
    m_BoxKind = kind;
    m_MessageBox->Load(kind);
    m_MessageBox->Show();
}

void CExecuteLayoutScene::_StartExitFade() {
    // A second start would set the counter back to 0 and delay the close.
    if (m_Fading) {
        return;
    }
    // Update steps the counter and asks the application to close when it ends. Draw uses the same
    // value as the opacity of the black cover.
    m_FadeCounter.Set(0, 255, kFadeSteps);
    m_Fading = true;
    // Normal play and scene replay have separate talk managers, and either may be absent.
    for (bool playView : {false, true}) {
        if (GameLibrary::CTalkManager* talk = _Frame()->GetTalkManager(playView)) {
            talk->FadeOutAllSounds(kSoundFadeOutMs);
        }
    }
    _OnLeave();
}

void CExecuteLayoutScene::_ReleaseTitleAndExit() {
    m_Buttons[kGotoTitle]->PushUp();
    m_Buttons[kGotoExit]->PushUp();
}

// Draws from back to front, with the subclass's layers in between. The cells take three passes, so
// where neighbours overlap, every under frame lies below every thumbnail and every thumbnail below
// every over frame.
void CExecuteLayoutScene::Draw() {
    if (m_MessageBox == nullptr) {
        return;
    }
    _DrawOwn(DrawLayer::kBehind);
    for (const auto& object : m_Objects) {
        object->Draw();
    }
    for (const auto& object : m_PageObjects) {
        if (object != nullptr) {
            object->Draw();
        }
    }
    _DrawOwn(DrawLayer::kUnderButtons);
    for (const auto& button : m_Buttons) {
        button->Draw();
    }
    for (int k = 0; k < m_CellsPerPage; ++k) {
        m_Cells[static_cast<size_t>(k)]->under.Draw();
    }
    for (int k = 0; k < m_CellsPerPage; ++k) {
        m_Cells[static_cast<size_t>(k)]->thumbnail.Draw();
    }
    for (int k = 0; k < m_CellsPerPage; ++k) {
        m_Cells[static_cast<size_t>(k)]->over.Draw();
    }
    _DrawOwn(DrawLayer::kOverCells);
    // This setting turns off the buttons' help pictures and the cells' hover pictures together.
    if (_Frame()->GetConfigData().GetConfigData(kConfigTutorial) != 0) {
        m_Help->Draw();
        for (int k = 0; k < m_CellsPerPage; ++k) {
            if (GameBase::CMotionTextureBase* motion = m_Cells[static_cast<size_t>(k)]->hoverMotion.get()) {
                motion->Draw();
            }
        }
    }
    m_MessageBox->Draw();
    if (m_Fading) {
        if (auto* device = Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice()) {
            const GameLibrary::CConfigData& config = _Frame()->GetConfigData();
            // The clamped value becomes the top byte of the colour and leaves red, green and blue
            // at 0: 128 gives 0x80000000, a half-transparent black.
            const uint32_t alpha = static_cast<uint32_t>(std::clamp(m_FadeCounter.GetValue(), 0, 255));
            Base::Graphics::Graphics3D::DrawFillRect(device, alpha << 24, 0.0f, 0.0f,
                                                     static_cast<float>(config.GetScreenWidth()),
                                                     static_cast<float>(config.GetScreenHeight()));
        }
    }
    // Comes after the exit fade, so what a subclass draws here is not darkened by it.
    _DrawOwn(DrawLayer::kOnTop);
}

// Makes one call on every sprite the scene owns, including cells beyond the current page, since
// these may be shown later. Page objects and hover motions may be null and are tested.
void CExecuteLayoutScene::_ForEachTask(void (GameBase::ITask::*call)()) {
    if (m_MessageBox == nullptr) {
        return;
    }
    (m_MessageBox.get()->*call)();
    for (const auto& object : m_Objects) {
        (object.get()->*call)();
    }
    for (const auto& object : m_PageObjects) {
        if (object != nullptr) {
            (object.get()->*call)();
        }
    }
    for (const auto& button : m_Buttons) {
        (button.get()->*call)();
    }
    for (const std::unique_ptr<Cell>& cell : m_Cells) {
        (cell->under.*call)();
        (cell->over.*call)();
        (cell->thumbnail.*call)();
        if (cell->hoverMotion != nullptr) {
            (cell->hoverMotion.get()->*call)();
        }
    }
}

void CExecuteLayoutScene::Refresh() {
    _ForEachTask(&GameBase::ITask::Refresh);
    // The help table is not covered by _ForEachTask, so Refresh, OnSuspend and OnResume each pass
    // the call on themselves. They need their own null test, as the early return there does not
    // end the caller.
    if (m_Help != nullptr) {
        m_Help->Refresh();
    }
}

void CExecuteLayoutScene::OnSuspend() {
    _ForEachTask(&GameBase::ITask::OnSuspend);
    if (m_Help != nullptr) {
        m_Help->OnSuspend();
    }
}

void CExecuteLayoutScene::OnResume() {
    _ForEachTask(&GameBase::ITask::OnResume);
    if (m_Help != nullptr) {
        m_Help->OnResume();
    }
}

void CExecuteLayoutScene::OnRemove() {
    // Goes first: from here on Update and Draw return early instead of reaching the released
    // sprites.
    m_MessageBox.reset();
    m_Objects.clear();
    // The cells must still exist when their hover pictures are given back, so they are emptied
    // before the vector is cleared.
    if (!m_Cells.empty()) {
        _EmptyCells();
    }
    m_Cells.clear();
    for (auto& object : m_PageObjects) {
        object.reset();
    }
    for (auto& button : m_Buttons) {
        button.reset();
    }
    m_Help.reset();
    // _Frame() is used only while registered, so a scene that never ran Init does not touch its
    // owner here.
    if (m_Listening) {
        _Frame()->RemoveNotifyUpdateConfig(this);
        m_Listening = false;
    }
}

CGameScript_ButtonSpriteTask* CExecuteLayoutScene::GetButton(int id) {
    return id >= 0 && id < kButtonCount ? m_Buttons[static_cast<size_t>(id)].get() : nullptr;
}

CExecuteLayoutScene::Cell* CExecuteLayoutScene::GetCell(int k) {
    // The vector is empty outside Init to OnRemove, so the range test alone gives null then.
    return k >= 0 && k < static_cast<int>(m_Cells.size()) ? m_Cells[static_cast<size_t>(k)].get() : nullptr;
}

CGameScript_DivideSpriteTask* CExecuteLayoutScene::GetPageObject(int category, int subPage) {
    if (category < 0 || category >= kPageObjectSide || subPage < 0 || subPage >= kPageObjectSide) {
        return nullptr;
    }
    // Also null for a pair the layout gave no picture, or one whose picture failed to load.
    return m_PageObjects[static_cast<size_t>(category * kPageObjectSide + subPage)].get();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
