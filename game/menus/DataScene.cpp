// The save and load screen.
#include "game/menus/DataScene.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/GameMainScene.h"
#include "game/app/MenuBarParts.h"
#include "game/app/SceneFactory.h"
#include "game/app/ScreenDraw.h"
#include "game/menus/CgViewScene.h"

#include <algorithm>
#include <tuple>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameBase::CButton;
using QuonGameSDK4th::GameBase::CEditTextTexture;
using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CGameData;

namespace {

constexpr int kAskEntry = 11;
constexpr int kFourThreeEntry = 52;
constexpr int kWidthClassEntry = 53;
// Holds the zero-based slot number counted across all pages. _SaveSlot writes it, Init opens its
// page and Draw puts the marker on it.
constexpr int kLastSavedGlobal = 0;
constexpr int kSaveButton = 0;
constexpr int kLoadButton = 1;
// Confirmation kinds.
constexpr int kSaveEmptyQuestion = 1;
constexpr int kLoadQuestion = 2;
constexpr int kOverwriteQuestion = 3;
constexpr int kFadeTransition = 1;
constexpr int kRestartFrames = 60;
constexpr int kSlideFrames = 15;
constexpr int kLayoutWidth = 1280;
// Passed as the pointer position when input is withheld, so that no button lies under the pointer
// while its manager still runs.
constexpr int kOffScreen = -9999;
constexpr int kFilterPoint = 1;
constexpr int kEnterKey = 13;
constexpr int kKeyboardLockMs = 1000;
// The Enter that confirms a composition must not also end the edit. The count is held at 10 while
// composing, drops to 9 on the first update afterwards and lets Enter through when it reaches 0,
// on the tenth.
constexpr int kQuietFrames = 10;
constexpr int32_t kShownAlpha = 255;
constexpr int32_t kDisabledAlpha = 80;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kCaretColor = 0x96FFFFFFu;
constexpr int kCaretWidth = 4;
// Digit strip cells.
constexpr int kDateSeparator = 10;
constexpr int kTimeSeparator = 11;
constexpr int kPlaceholder = 12;

// Slots fill three columns row by row: index 4 is column 1 of row 1, which gives the offset 371,
// 224 in unscaled layout units.
int SlotX(int index) {
    return 371 * (index % 3);
}
int SlotY(int index) {
    return 224 * (index / 3);
}

// The fraction is cut off, so 371 at scale 0.5 becomes 185. Positions and slide distances go
// through here, so they round alike.
int Scaled(int v, float s) {
    return static_cast<int>(static_cast<float>(v) * s);
}

Matrix Multiplied(const Matrix& a, const Matrix& b) {
    Matrix out;
    QuonGameSDK4th::Base::Math::MatrixMultiply(&out, &a, &b);
    return out;
}

// Puts the alpha in the top byte over white: 80 gives 0x50FFFFFF. The value has to lie within
// 0..255.
uint32_t WithAlpha(int32_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

int FontSize(int32_t widthClass) {
    return widthClass == 1 ? 18 : widthClass == 2 ? 16 : 22;
}

} // namespace

// The strip has cells 0-9 for the digits and 10-12 for the two separators and the placeholder. The
// records are allocated once here and refilled whenever a page is read.
CDataScene::CDataScene(bool load) : m_Load(load) {
    m_Digits.m_Cols = 13;
    m_Digits.m_Rows = 1;
    for (int i = 0; i < kSlotCount; ++i) {
        m_Records[i] = std::make_unique<CGameData>();
        m_SecondRecords[i] = std::make_unique<CGameData>();
    }
}

// The input method's box is the application's: an edit left open would keep it taking the keyboard.
CDataScene::~CDataScene() {
    // The index is non-negative only while this scene edits a comment, so a box opened elsewhere
    // is left alone. Text typed so far is not written, since only _SaveComment does that.
    if (m_EditedComment >= 0 && GetOwner() != nullptr) {
        GetOwner()->GetEditText().Disable();
    }
}

void CDataScene::Init() {
    CApp& app = *GetOwner();
    m_Parts.InitMenuBar(app, m_Load ? kLoadButton : kSaveButton);

    m_Parts.InitPictures(app);
    LoadMenuBarPicture(&m_Marker, "obj\\e005_000.bmp");
    LoadMenuBarPicture(&m_PagePicture, "obj\\e003_001.bmp");
    LoadMenuBarPicture(&m_ArrowPicture, "obj\\e003_000.bmp");
    LoadMenuBarPicture(&m_DigitPicture, "obj\\e004_001.bmp");
    m_Digits.m_pTexture = &m_DigitPicture;
    LoadMenuBarPicture(&m_SlotPicture, "obj\\e004_000.bmp");
    LoadMenuBarPicture(&m_CommentPicture, "obj\\e004_002.bmp");
    for (int i = 0; i < kPageCount; ++i) {
        CreateMenuBarButton(&m_PageButtons[i], &m_PagePicture, kPageCount, i);
        m_PageManager.AddButton(&m_PageButtons[i]);
    }
    for (int j = 0; j < 2; ++j) {
        CreateMenuBarButton(&m_Arrows[j], &m_ArrowPicture, 2, j);
        // An arrow is a momentary button, whereas a page button stays down to show the current
        // page.
        m_Arrows[j].SetAutoPushUp(true);
        m_ArrowManager.AddButton(&m_Arrows[j]);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        CreateMenuBarButton(&m_SlotButtons[k], &m_SlotPicture, 1, 0);
        m_SlotManager.AddButton(&m_SlotButtons[k]);
        CreateMenuBarButton(&m_CommentButtons[k], &m_CommentPicture, 1, 0);
        m_CommentButtons[k].SetEnablePushIntersect(true);
        m_CommentManager.AddButton(&m_CommentButtons[k]);
    }
    _PlaceButtons();

    const int size = FontSize(app.GetConfigData().GetConfigData(kWidthClassEntry));
    m_CommentText.m_Text.GetFontInfo().m_Height = size;
    m_CommentText.m_Composition.GetFontInfo().m_Height = size;

    _UpdateSlotButtons();
    for (CButtonManager* manager : {&m_PageManager, &m_ArrowManager, &m_SlotManager, &m_CommentManager}) {
        manager->SetOwner(&app);
        manager->ShowNow();
    }
    const int32_t last = app.GetConfigData().GetGlobalData(kLastSavedGlobal);
    // The stored number divided by the slots per page gives the page: kSlotCount + 2 opens page 1.
    // A number outside the valid range opens page 0.
    _LoadPage(last >= 0 && last < DataSlot::kSlotCount ? last / kSlotCount : 0);

    for (auto& counter : m_SlideCounters) {
        counter.Set(0, 0, 0);
    }
    std::fill(std::begin(m_SlideStates), std::end(m_SlideStates), kIdle);
    m_SlideDirection = -1;
    m_SlidePhase = -1;
}

float CDataScene::_Scale() {
    return MenuBarScale(*GetOwner());
}

// Positions are layout units times the scale. Slot and comment buttons are set at fixed offsets
// inside their slot, without any slide offset; Draw adds that through a matrix.
void CDataScene::_PlaceButtons() {
    const float s = _Scale();
    for (int i = 0; i < kPageCount; ++i) {
        PlaceMenuBarButton(&m_PageButtons[i], Scaled(698 + 50 * i, s), Scaled(68, s), s);
    }
    for (int j = 0; j < 2; ++j) {
        PlaceMenuBarButton(&m_Arrows[j], Scaled(22 + 1196 * j, s), Scaled(331, s), s);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        PlaceMenuBarButton(&m_SlotButtons[k], Scaled(SlotX(k) + 90, s), Scaled(SlotY(k) + 144, s), s);
        PlaceMenuBarButton(&m_CommentButtons[k], Scaled(SlotX(k) + 343, s), Scaled(SlotY(k) + 274, s), s);
    }
}

void CDataScene::Refresh() {
    m_Parts.m_MenuBar.Refresh();
    m_Parts.m_ConfirmationWindow->Refresh();
    for (CButtonManager* manager : {&m_PageManager, &m_ArrowManager, &m_SlotManager, &m_CommentManager}) {
        manager->Refresh();
    }
    m_CommentText.Refresh();
}

void CDataScene::OnSuspend() {
    m_SlotManager.OnSuspend();
    m_PageManager.OnSuspend();
    m_ArrowManager.OnSuspend();
}

void CDataScene::OnResume() {
    m_SlotManager.OnResume();
    m_PageManager.OnResume();
    m_ArrowManager.OnResume();
}

// A save takes its state and thumbnail from the running main scene, so without one there is
// nothing to save.
bool CDataScene::_CanSave() {
    return GetOwner()->GetGameMainScene() != nullptr;
}

// Makes the page both current and selected, the two being different only during a slide's first
// half. Reading the slots overwrites the records in memory, so a comment change must reach its
// file before this call.
void CDataScene::_LoadPage(int page) {
    m_Page = page;
    m_SelectedPage = page;
    for (int i = 0; i < kPageCount; ++i) {
        if (i == page) {
            m_PageButtons[i].PushDown();
        } else {
            m_PageButtons[i].PushUp();
        }
    }
    for (int i = 0; i < kSlotCount; ++i) {
        _LoadSlot(page, i);
    }
    _UpdateSlotButtons();
}

// Slot files are numbered from 1, so index 0 of page 1 is file kSlotCount + 1. The old thumbnail
// is released first, because a slot that is not used loads no new one and must not keep the last
// page's picture.
void CDataScene::_LoadSlot(int page, int index) {
    m_Thumbnails[index].Release();
    const DataSlot::SlotFiles files = DataSlot::GetSlotFiles(page * kSlotCount + index + 1);
    std::string thumbnail;
    m_Kinds[index] =
        DataSlot::ReadSlot(files, m_Records[index].get(), m_SecondRecords[index].get(), &thumbnail);
    if (m_Kinds[index] == DataSlot::SlotKind::kUsed) {
        LoadMenuBarPicture(&m_Thumbnails[index], thumbnail.c_str());
    }
}

// When loading, a slot needs data to be chosen; when saving, all slots depend on _CanSave alone. A
// comment can be edited only on a used slot in both modes. PushUp also brings back buttons
// disabled for the previous page.
void CDataScene::_UpdateSlotButtons() {
    const bool canSave = _CanSave();
    for (int k = 0; k < kSlotCount; ++k) {
        const bool used = IsUsed(k);
        const bool slotOn = m_Load ? used : canSave;
        for (auto [button, alpha, on] : {std::tuple{&m_SlotButtons[k], &m_SlotAlpha[k], slotOn},
                                         std::tuple{&m_CommentButtons[k], &m_CommentAlpha[k], used}}) {
            if (on) {
                button->PushUp();
                *alpha = kShownAlpha;
            } else {
                button->Disable();
                *alpha = kDisabledAlpha;
            }
        }
    }
}

void CDataScene::_SaveSlot(int page, int index) {
    if (!_CanSave()) {
        return;
    }
    CApp& app = *GetOwner();
    CGameMainScene* story = app.GetGameMainScene();
    story->CopyTalkState();
    // The slot's present comment is carried into the data about to be written, so overwriting a
    // slot keeps its comment.
    app.GetGameData().SetComment(m_Records[index]->GetComment());
    const int number = page * kSlotCount + index;
    const bool saved =
        DataSlot::WriteSlot(DataSlot::GetSlotFiles(number + 1), app.GetGameData(), app.GetSelectionGameData(),
                            [story](const std::string& path) { return story->CaptureThumbnail(path); });
    // The last-saved number moves only after a successful write, so a failure leaves the marker
    // where it was. The page is read again in both cases and shows what the files now hold.
    if (saved) {
        app.GetConfigData().SetGlobalData(kLastSavedGlobal, number);
    } else {
        app.PlaySystemSE2();
    }
    _LoadPage(page);
}

void CDataScene::_SaveComment(int page, int index) {
    // An index out of range or an unused slot writes nothing and falls through to the reload. The
    // reload also follows a failed write, and the slot then shows the comment that is in the file.
    if (index >= 0 && index < kSlotCount && IsUsed(index)) {
        CGameData& record = *m_Records[index];
        record.SetComment(DataSlot::CutComment(GetOwner()->GetEditText().GetText()));
        const std::string path = DataSlot::GetSlotFiles(page * kSlotCount + index + 1).primary;
        if (!record.Save(path, false)) {
            QuonGameSDK4th::Base::Auxiliary::ErrorPrint("Comment save failed: \"%s\" cannot be written",
                                                        path.c_str());
        }
    }
    _LoadPage(page);
}

void CDataScene::_LoadAndRestart(int index) {
    if (!IsUsed(index)) {
        return;
    }
    CApp& app = *GetOwner();
    // Both records are copied into the application's data before the jump is requested, so the
    // restored game starts from them and not from objects owned by this scene.
    app.GetGameData() = *m_Records[index];
    app.GetSelectionGameData() = *m_SecondRecords[index];
    app.JumpScene(CSceneFactory::kJumpToGameMainRestoreScene, kFadeTransition, kRestartFrames);
}

void CDataScene::Update() {
    CApp& app = *GetOwner();
    const MenuBarInput input = ReadMenuBarInput(app);
    // The keyboard is locked for everyone else while a comment is typed; Enter is read past the lock.
    bool enter = false;
    if (app.GetEditText().IsEnabled()) {
        // Lifts the lock for this one read. While the edit goes on, _UpdateComments sets it again
        // at its end.
        app.GetKeyboard().LockTime(0);
        enter = app.GetKeyboard().IsPush(kEnterKey);
    }
    UpdateWith(input, enter);
}

// The order matters: an answer to the confirmation window first, then the menu bar, the window's
// own input, a running slide, the comments, and last the buttons. Each stage can hold back the
// later ones, so that one click has one effect.
void CDataScene::UpdateWith(const MenuBarInput& input, bool enter) {
    CApp& app = *GetOwner();
    if (app.IsTransition()) {
        return;
    }
    CConfirmationWindow& window = *m_Parts.m_ConfirmationWindow;
    if (window.GetState() == CConfirmationWindow::kOpen) {
        if (input.no) {
            _UpdateSlotButtons();
        }
        const int32_t kind = window.GetKind();
        // The answer is read before the window gets this update's input, so a click on it is acted
        // on in the next update. Refreshing the slot buttons afterwards releases the one that
        // opened the question.
        if (window.GetAnswer() == CConfirmationWindow::kYes) {
            if (kind == kSaveEmptyQuestion || kind == kOverwriteQuestion) {
                _SaveSlot(m_Page, m_ChosenIndex);
                window.Close();
                _UpdateSlotButtons();
            } else if (kind == kLoadQuestion) {
                _LoadAndRestart(m_ChosenIndex);
                window.Close();
            }
        } else if (window.GetAnswer() == CConfirmationWindow::kNo) {
            _UpdateSlotButtons();
        }
    }
    // m_OverComment still holds the previous update's result here. The menu bar may start a
    // transition itself, which is why later steps ask for one again.
    if (!m_OverComment && m_SlideDirection == -1 && !app.IsTransition()) {
        m_Parts.m_MenuBar.UpdateWith(input);
    }
    window.UpdateInput(input.ok, input.x, input.y);
    window.Update();
    m_Parts.m_Background.Update();
    // During a slide the buttons get no input at all, so neither the page nor a slot can be chosen
    // before the new page has settled.
    if (m_SlideDirection != -1) {
        _UpdateSlide();
        return;
    }
    // True means an edit has just ended. Returning here keeps the cancel click that ended it from
    // also leaving the screen below, since m_EditedComment is already -1 by then.
    if (_UpdateComments(input, enter,
                        window.GetState() != CConfirmationWindow::kClosed || app.IsTransition())) {
        return;
    }

    const bool withheld = m_OverComment || window.GetState() != CConfirmationWindow::kClosed;
    for (CButtonManager* manager : {&m_PageManager, &m_SlotManager, &m_ArrowManager}) {
        if (withheld) {
            manager->UpdateInput(false, kOffScreen, kOffScreen);
        } else {
            manager->UpdateInput(input.ok, input.x, input.y);
        }
        manager->Update();
    }

    if (input.no && window.GetState() == CConfirmationWindow::kClosed && m_EditedComment < 0 &&
        !app.IsTransition()) {
        app.PlaySystemSE2();
        app.ReturnScene();
        ConvertTitleReturnMarker(app);
        return;
    }

    for (int p = 0; p < kPageCount; ++p) {
        // The sound call comes first, so the current page's button is still handled; it merely
        // starts no slide. Direction 0 leads to a lower page, 1 to a higher one.
        if (MenuBarButtonSounds(app, m_PageButtons[p]) && p != m_Page) {
            _StartSlide(p < m_Page ? 0 : 1, p);
            m_PageButtons[m_Page].PushUp();
        }
    }
    for (int j = 0; j < 2; ++j) {
        if (MenuBarButtonSounds(app, m_Arrows[j])) {
            // The target wraps at both ends. Adding kPageCount before subtracting keeps the value
            // from going negative: from page 0 the left arrow reaches kPageCount - 1. The slide
            // follows the arrow's side even when it wraps.
            const int target =
                j == 0 ? (m_SelectedPage + kPageCount - 1) % kPageCount : (m_SelectedPage + 1) % kPageCount;
            _StartSlide(j, target);
            m_PageButtons[m_Page].PushUp();
            m_PageButtons[target].PushDown();
        }
    }
    // The setting governs loading and saving to an empty slot. Saving to a slot that is not empty
    // asks regardless of it.
    const bool ask = app.GetConfigData().GetConfigData(kAskEntry) != 0;
    for (int k = 0; k < kSlotCount; ++k) {
        if (!MenuBarButtonSounds(app, m_SlotButtons[k])) {
            continue;
        }
        if (m_Load) {
            if (ask) {
                // The window is answered in a later update, so the slot is remembered here for the
                // handler at the top.
                m_ChosenIndex = k;
                window.Open(kLoadQuestion);
            } else {
                _LoadAndRestart(k);
            }
        } else if (m_Kinds[k] != DataSlot::SlotKind::kEmpty) {
            m_ChosenIndex = k;
            window.Open(kOverwriteQuestion);
        } else if (ask) {
            m_ChosenIndex = k;
            window.Open(kSaveEmptyQuestion);
        } else {
            _SaveSlot(m_Page, k);
            _UpdateSlotButtons();
        }
    }
}

bool CDataScene::_UpdateComments(const MenuBarInput& input, bool enter, bool withheld) {
    CApp& app = *GetOwner();
    // Hover is worked out anew in each call. A pushed button counts as hovered too, so while a
    // comment is edited m_OverComment stays true and the pages, slots and arrows remain blocked
    // wherever the pointer is.
    m_HoveredComment = -1;
    m_OverComment = false;
    if (withheld) {
        m_CommentManager.UpdateInput(false, kOffScreen, kOffScreen);
    } else {
        m_CommentManager.UpdateInput(input.ok, input.x, input.y);
    }
    m_CommentManager.Update();
    for (int j = 0; j < kSlotCount; ++j) {
        if (m_CommentButtons[j].IsIntersect() || m_CommentButtons[j].IsPush()) {
            m_HoveredComment = j;
            m_OverComment = true;
            break;
        }
    }
    CEditTextTexture& box = app.GetEditText();
    for (int j = 0; j < kSlotCount; ++j) {
        if (!MenuBarButtonSounds(app, m_CommentButtons[j])) {
            continue;
        }
        for (int i = 0; i < kSlotCount; ++i) {
            // Disabled buttons are skipped because PushUp would enable them and make an unused
            // slot's comment editable.
            if (i != j && !m_CommentButtons[i].IsDisable()) {
                m_CommentButtons[i].PushUp();
            }
        }
        if (box.IsEnabled()) {
            box.Disable();
        }
        box.SetText(m_Records[j]->GetComment());
        const float s = _Scale();
        // The same offset of 95, 304 is used by Draw for the plain comment text, so the text does
        // not jump when editing begins.
        box.SetPos(Scaled(95 + SlotX(j), s), Scaled(304 + SlotY(j), s));
        box.m_CaretColor = kCaretColor;
        box.m_CaretWidth = kCaretWidth;
        box.Enable();
        m_CommentButtons[j].PushDown();
        m_HoveredComment = j;
        m_OverComment = true;
        m_EditedComment = j;
    }
    if (!box.IsEnabled()) {
        return false;
    }
    // The lock is lifted before the checks and renewed below only if the edit continues. When the
    // edit ends, the early return leaves the keyboard free.
    app.GetKeyboard().LockTime(0);
    m_QuietFrames = box.IsComposing() ? kQuietFrames : std::max(m_QuietFrames - 1, 0);
    // The edit ends on the slot being edited, wherever the pointer is.
    const bool secondClick = m_EditedComment >= 0 && m_CommentButtons[m_EditedComment].IsPushUp();
    if (secondClick || input.no || (enter && m_QuietFrames == 0)) {
        // The box's text is read by _SaveComment after this call, so disabling must leave the text
        // in place. m_EditedComment is reset last because the save still needs it.
        box.Disable();
        app.PlaySystemSE2();
        _SaveComment(m_Page, m_EditedComment);
        _UpdateSlotButtons();
        m_HoveredComment = -1;
        m_OverComment = false;
        m_EditedComment = -1;
        return true;
    }
    app.GetKeyboard().LockTime(kKeyboardLockMs);
    return false;
}

// Direction 0 moves the slots to the right (towards a lower page), 1 to the left.
void CDataScene::_StartSlide(int direction, int target) {
    // The counters work in scaled pixels, one full layout width. Only the leading slot starts
    // moving here, the last one when sliding right and the first when sliding left; _StepSlide
    // sets off the others in turn.
    const int distance = Scaled(kLayoutWidth, _Scale());
    for (int i = 0; i < kSlotCount; ++i) {
        m_SlideCounters[i].Set(0, direction == 0 ? distance : -distance, kSlideFrames);
        m_SlideStates[i] = kIdle;
    }
    m_SlideDirection = direction;
    m_SlideStates[direction == 0 ? kSlotCount - 1 : 0] = kMovingOut;
    m_TargetPage = target;
    // The selected page changes at once, while m_Page keeps the old page until the slots are out
    // and _LoadPage runs. The drawn slot numbers follow m_Page.
    m_SelectedPage = target;
    m_SlidePhase = kOutPhase;
}

void CDataScene::_UpdateSlide() {
    const bool left = m_SlideDirection == 1;
    const int first = left ? 0 : kSlotCount - 1;
    const int last = left ? kSlotCount - 1 : 0;
    if (m_SlidePhase == kOutPhase) {
        // The last slot to start is also the last to finish, so its state tells when the old page
        // is gone. The new page is then read while its slots are out of view.
        if (m_SlideStates[last] == kOut) {
            _LoadPage(m_TargetPage);
            const int distance = Scaled(kLayoutWidth, _Scale());
            for (auto& counter : m_SlideCounters) {
                // The new slots come in from the side opposite to the exit: on a left slide the
                // old ones end at -distance and the new ones run from +distance to 0.
                counter.Set(left ? distance : -distance, 0, kSlideFrames);
            }
            m_SlideStates[first] = kMovingIn;
            m_SlidePhase = kInPhase;
        }
        _StepSlide(kMovingOut, kIdle);
        return;
    }
    if (m_SlideStates[last] == kIn) {
        _LoadPage(m_TargetPage);
        for (int i = 0; i < kSlotCount; ++i) {
            m_SlideCounters[i].Set(0, 0, 0);
            m_SlideStates[i] = kIdle;
        }
        // Resetting the direction gives the buttons and the menu bar their input back in
        // UpdateWith.
        m_SlidePhase = -1;
        m_SlideDirection = -1;
        return;
    }
    _StepSlide(kMovingIn, kOut);
}

// Slots are visited in the slide's order, so a slot started by its neighbour steps in the same frame and
// both directions keep one rhythm.
void CDataScene::_StepSlide(int moving, int waiting) {
    const int step = m_SlideDirection == 1 ? 1 : -1;
    for (int n = 0; n < kSlotCount; ++n) {
        const int i = step > 0 ? n : kSlotCount - 1 - n;
        if (m_SlideStates[i] != moving) {
            continue;
        }
        if (m_SlideCounters[i].IsEnd()) {
            // Relies on the order of the state values: the finished state has to follow its moving
            // state directly, kOut after kMovingOut and kIn after kMovingIn.
            m_SlideStates[i] = moving + 1;
        }
        const int next = i + step;
        // The neighbour is set off once this slot's step is past 1, which staggers the slots. Only
        // a waiting neighbour is started, so one already moving or finished is not restarted.
        if (m_SlideCounters[i].GetStep() > 1 && next >= 0 && next < kSlotCount &&
            m_SlideStates[next] == waiting) {
            m_SlideStates[next] = moving;
        }
        m_SlideCounters[i].Next();
    }
}

// Draws from back to front: background, frames, page controls, slots, then the menu bar and the
// confirmation window above them. The texture filter is linear meanwhile and is set to point again
// at the end.
void CDataScene::Draw() {
    CApp& app = *GetOwner();
    const float s = _Scale();
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    m_Parts.m_Background.Draw();
    const Matrix upper = MatrixAt(screen, 0.0f, 0.0f);
    m_Parts.m_UpperFrame.DrawMatrix(&upper, 0.0f, 0.0f, kWhite);
    const Matrix lower = MatrixAt(screen, 0.0f, 628.0f);
    m_Parts.m_LowerFrame.DrawMatrix(&lower, 0.0f, 0.0f, kWhite);
    m_Parts.m_Header.DrawMatrix(&screen, 0.0f, 0.0f, kWhite, m_Load ? 1 : 0, 0);
    m_PageManager.DrawWithMatrix(screen, kWhite);
    m_PageManager.DrawHints(screen);
    m_ArrowManager.DrawWithMatrix(screen, kWhite);
    m_ArrowManager.DrawHints(screen);

    const int32_t widthClass = app.GetConfigData().GetConfigData(kWidthClassEntry);
    const float thumbX = widthClass == 1 ? 0.2f : 0.0f;
    const float thumbY = widthClass == 2 ? -1.0f : 0.0f;
    const int32_t lastSaved = app.GetConfigData().GetGlobalData(kLastSavedGlobal);
    for (int k = 0; k < kSlotCount; ++k) {
        const int offset = m_SlideCounters[k].GetValue();
        Matrix shift;
        G3D::MatrixTranslation(&shift, static_cast<float>(offset), 0.0f, 0.0f);
        // Scaling comes first and the shift second, because the slide offset is already in scaled
        // pixels. For the same reason the comment text adds the offset after Scaled.
        const Matrix slot = Multiplied(screen, shift);
        const int ox = SlotX(k);
        const int oy = SlotY(k);
        // Slot and comment buttons are drawn one by one instead of through their managers, since
        // each has its own slide offset and alpha.
        m_SlotButtons[k].DrawWithMatrix(WithAlpha(m_SlotAlpha[k]), slot);
        const bool used = IsUsed(k);
        _DrawSlotInfo(k, used, ox, oy);
        if (used) {
            const Matrix thumbnail =
                MatrixAt(slot, static_cast<float>(ox + 103) + thumbX, static_cast<float>(oy + 157) + thumbY);
            m_Thumbnails[k].DrawMatrix(&thumbnail, 0.0f, 0.0f, kWhite);
            // A pushed comment button means this slot is being edited, so the application's text
            // box is drawn in place of the stored comment.
            if (m_CommentButtons[k].IsPush()) {
                app.GetEditText().Draw();
            } else {
                // One text object serves all slots, so its text, position and alpha are set again
                // before each drawing.
                m_CommentText.SetText(m_Records[k]->GetComment());
                m_CommentText.SetPos(Scaled(ox + 95, s) + offset, Scaled(oy + 304, s));
                m_CommentText.m_Text.SetAlpha(m_SlotAlpha[k]);
                m_CommentText.m_Text.ShowNow();
                m_CommentText.Draw();
            }
        }
        const int number = m_Page * kSlotCount + k + 1;
        // Splits the one-based number into three digits with leading zeros: 7 gives 0, 0, 7 and
        // 107 gives 1, 0, 7.
        const int digits[3] = {number / 100 % 10, number / 10 % 10, number % 10};
        for (int i = 0; i < 3; ++i) {
            _DrawCell(slot, digits[i], ox + 130 + 11 * i, oy + 279, kWhite);
        }
        // The stored number counts from 0 and the displayed one from 1, hence the subtraction.
        if (used && lastSaved == number - 1) {
            const Matrix marker = MatrixAt(slot, static_cast<float>(ox + 77), static_cast<float>(oy + 130));
            m_Marker.DrawMatrix(&marker, 0.0f, 0.0f, kWhite);
        }
        m_CommentButtons[k].DrawWithMatrix(WithAlpha(m_CommentAlpha[k]), slot);
    }

    m_Parts.m_MenuBar.Draw();
    m_Parts.m_ConfirmationWindow->Draw();
    if (app.GetConfigData().GetConfigData(kFourThreeEntry) == 1) {
        const Matrix band = MatrixAt(screen, 0.0f, 720.0f);
        m_Parts.m_Band.DrawMatrix(&band, 0.0f, 0.0f, kWhite);
    }
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

void CDataScene::_DrawSlotInfo(int index, bool used, int ox, int oy) {
    Matrix shift;
    G3D::MatrixTranslation(&shift, static_cast<float>(m_SlideCounters[index].GetValue()), 0.0f, 0.0f);
    Matrix screen;
    const float s = _Scale();
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    const Matrix slot = Multiplied(screen, shift);
    DataSlot::DateCells cells;
    if (used) {
        cells = DataSlot::GetDateCells(*m_Records[index]);
    } else {
        // A slot without data shows the placeholder in all twelve places, and the separators below
        // are drawn either way.
        cells.fill(kPlaceholder);
    }
    // Year, month, day on the first line; hour and minutes on the second.
    const int places[12][2] = {{309, 170}, {320, 170}, {331, 170}, {342, 170}, {364, 170}, {375, 170},
                               {397, 170}, {408, 170}, {375, 194}, {386, 194}, {408, 194}, {419, 194}};
    for (size_t i = 0; i < cells.size(); ++i) {
        // A negative cell draws nothing and leaves its place empty; the other digits keep their
        // positions.
        if (cells[i] >= 0) {
            _DrawCell(slot, cells[i], ox + places[i][0], oy + places[i][1], kWhite);
        }
    }
    _DrawCell(slot, kDateSeparator, ox + 353, oy + 170, kWhite);
    _DrawCell(slot, kDateSeparator, ox + 386, oy + 170, kWhite);
    _DrawCell(slot, kTimeSeparator, ox + 397, oy + 194, kWhite);
}

// The strip has a single row, so the cell number is its column. The position is in layout units
// within the slot's matrix, which adds scale and slide.
void CDataScene::_DrawCell(const Matrix& slot, int cell, int x, int y, uint32_t color) {
    const Matrix placed = MatrixAt(slot, static_cast<float>(x), static_cast<float>(y));
    m_Digits.DrawMatrix(&placed, 0.0f, 0.0f, color, cell, 0);
}
