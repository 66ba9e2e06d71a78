// The settings screen of the script frame.
#include "engine/gameframe/ExecuteConfigScene.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/graphics3d/D3DDevice.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Runs the settings screen: buttons, sliders and number displays built from the layout, all bound
// to the shared configuration. Update gathers input for the widgets, then handles the message box,
// the button actions and the settings, in that order. Changes are written to the configuration at
// once and applied, and OnUpdateConfig carries settings back onto the widgets. A copy taken in
// Init lets the player undo everything, and leaving the program goes through a fade that closes it
// at the end.
enum Button : int {
    kGotoSave = 0,
    kGotoConfig = 5,
    kGotoTitle = 6,
    kGotoExit = 7,
    kInit = 8,
    kCancel = 9,
    kOk = 10,
    kWindow = 11,
    kFull = 12,
    k16Bit = 13,
    k24Bit = 14,
    k32Bit = 15,
    kRadioLast = 30,
    kVoiceFirst = 40,
    kVoiceCount = 20,
};

constexpr int kConfigDisplayMode = 0;
constexpr int kConfigTutorial = 10;
constexpr int kConfigConfirm = 11;
constexpr int kConfigRightClick = 8;
// Voices are counted from 1, so voice n is setting 99 + n: 100 for the first and 119 for the
// twentieth.
constexpr int kConfigVoiceBase = 99;
constexpr int kMenuFrames = 20;
constexpr int32_t kSoundFadeOutMs = 1000;
// Where the pointer stands for a button that may not take it.
constexpr int kNoPointer = -1;
constexpr int kOutside = -9999;

// The scene each tab jumps to, by button.
constexpr int kTabScenes[] = {kSceneSave,     kSceneLoad,      kSceneCgView,
                              kScenePlayView, kSceneSoundView, kSceneConfig};

// The radio buttons: what each writes into which setting.
struct Radio {
    int button;
    int config;
    int32_t value;
};
// Full screen writes the same value as the 32-bit button, so choosing it also selects 32 bits. The
// right-click values do not follow the button order: button 30 writes 1.
constexpr Radio kRadios[] = {
    {kWindow, kConfigDisplayMode, 0},
    {kFull, kConfigDisplayMode, 32},
    {k16Bit, kConfigDisplayMode, 16},
    {k24Bit, kConfigDisplayMode, 24},
    {k32Bit, kConfigDisplayMode, 32},
    {16, 1, 1},
    {17, 1, 0},
    {18, 2, 1},
    {19, 2, 0},
    {20, kConfigTutorial, 1},
    {21, kConfigTutorial, 0},
    {22, kConfigConfirm, 1},
    {23, kConfigConfirm, 0},
    {24, 7, 1},
    {25, 7, 0},
    {26, kConfigRightClick, 0},
    {27, kConfigRightClick, 2},
    {28, kConfigRightClick, 3},
    {29, kConfigRightClick, 4},
    {30, kConfigRightClick, 1},
};

// The on and off buttons of the settings that are only on or off.
struct Toggle {
    int on;
    int off;
    int config;
};
constexpr Toggle kToggles[] = {
    {16, 17, 1}, {18, 19, 2}, {20, 21, kConfigTutorial}, {22, 23, kConfigConfirm}, {24, 25, 7}};

// The display-mode buttons each mode pushes down; the others go up.
struct DisplayMode {
    int32_t bits;
    // The buttons that are down in this mode; -1 fills a slot that is not needed and matches no
    // button.
    int down[2];
};
constexpr DisplayMode kDisplayModes[] = {
    {0, {kWindow, -1}}, {16, {kFull, k16Bit}}, {24, {kFull, k24Bit}}, {32, {kFull, k32Bit}}};

// The right-click buttons by setting value 0 to 4.
constexpr int kRightClickButtons[] = {26, 30, 27, 28, 29};

// The setting's value at the slider's far end; the wait setting runs from 0 to 200, the others
// from 0 to 100.
int MaterRange(int index) {
    return index == CExecuteConfigScene::kWaitMater ? 200 : 100;
}

} // namespace

// The members free themselves, so only the listener has to be taken off here, and not when
// OnRemove has already done it.
CExecuteConfigScene::~CExecuteConfigScene() {
    if (m_Listening && GetOwner() != nullptr) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
    }
}

CGameScript_ButtonSpriteTask* CExecuteConfigScene::GetButton(int index) {
    return index >= 0 && index < kButtonCount ? m_Buttons[static_cast<size_t>(index)].get() : nullptr;
}

CConfigMater* CExecuteConfigScene::GetMater(int index) {
    return index >= 0 && index < kMaterSlots ? m_Maters[static_cast<size_t>(index)].get() : nullptr;
}

int CExecuteConfigScene::_Config(int index) const {
    return GetOwner()->GetConfigData().GetConfigData(index);
}

void CExecuteConfigScene::Init() {
    CGameFrameWithScript* frame = GetOwner();
    GameLibrary::CConfigData& config = frame->GetConfigData();
    frame->AddNotifyUpdateConfig(this);
    m_Listening = true;
    // A full copy from before any change on this screen; kCancel puts it back.
    m_Backup = std::make_unique<GameLibrary::CConfigData>();
    *m_Backup = config;

    GameBase::CTexturePool* pool = &frame->GetTexturePool();
    m_MessageBox =
        std::make_unique<CGameScript_MessageBoxTask>(pool, config.GetScreenWidth(), config.GetScreenHeight());
    // All slots are filled before the layout is read, so a button without a block still exists and
    // the later loops need no null checks.
    for (auto& button : m_Buttons) {
        button = std::make_unique<CGameScript_ButtonSpriteTask>(pool);
    }
    for (int i = 0; i < kMaterSlots; ++i) {
        m_Maters[static_cast<size_t>(i)] = std::make_unique<CConfigMater>(pool);
        m_Numbers[static_cast<size_t>(i)] = std::make_unique<CConfigNumber>(pool);
    }
    m_Help = std::make_unique<CHelpPictureTable>(pool);

    ConfigSceneLayout layout;
    // A layout that cannot be read gives no blocks, and the screen then runs with empty widgets.
    layout.Read(kLayoutFile);
    for (const ConfigSceneLayout::Block& block : layout.blocks) {
        _Build(block);
    }
    // Marks the tab of this very screen as the chosen one.
    m_Buttons[kGotoConfig]->PushDown();
    // Called by hand to show the current settings from the start, and after the blocks, so that
    // the states land on loaded buttons and sliders.
    OnUpdateConfig(config);
}

// Turns one layout block into its widget. The index picks the slot directly, so it has to lie
// within the table of its kind; an object has no slot and is appended, which makes file order its
// drawing order.
void CExecuteConfigScene::_Build(const ConfigSceneLayout::Block& block) {
    GameBase::CTexturePool* pool = &GetOwner()->GetTexturePool();
    const size_t index = static_cast<size_t>(block.index);
    switch (block.kind) {
    case ConfigSceneLayout::Kind::Object: {
        auto object = std::make_unique<CGameScript_DivideSpriteTask>(pool);
        // An object whose picture does not load is dropped, so m_Objects holds loaded ones only.
        if (!object->Load(block.file, true, block.cols, block.rows)) {
            return;
        }
        object->m_Property.x = block.x;
        object->m_Property.y = block.y;
        object->m_CellX = block.cells[0];
        object->m_CellY = block.cells[1];
        object->SetBright(255);
        m_Objects.push_back(std::move(object));
        return;
    }
    case ConfigSceneLayout::Kind::Button: {
        CGameScript_ButtonSpriteTask& button = *m_Buttons[index];
        button.Load(ConfigSceneLayout::ButtonType(block.index), block.file, true, block.cols, block.rows,
                    block.cells);
        button.SetPos(block.x, block.y);
        button.SetBright(255);
        m_Help->Set(block.index, block.help.file, block.help.x, block.help.y, block.help.motionKind);
        return;
    }
    case ConfigSceneLayout::Kind::Mater:
        m_Maters[index]->Load(block.mater);
        // Buttons and sliders share one help table: a button uses its own index, a slider its
        // index counted from kMaterHelpFirst.
        m_Help->Set(kMaterHelpFirst + block.index, block.help.file, block.help.x, block.help.y,
                    block.help.motionKind);
        return;
    case ConfigSceneLayout::Kind::Number: {
        CConfigNumber& number = *m_Numbers[index];
        for (int glyph = 0; glyph < ConfigSceneLayout::kGlyphCount; ++glyph) {
            const ConfigSceneLayout::Glyph& line = block.glyphs[glyph];
            number.SetGlyph(glyph, line.file, line.cols, line.rows, line.column, line.row);
        }
        // Loads after the glyph lines have been set, since these name the pictures.
        number.Load();
        std::copy(std::begin(block.positions), std::end(block.positions), m_NumberPos[index].begin());
        return;
    }
    }
}

// Sets the widgets from the configuration and never writes to it, so a notice cannot set off
// another change. Before Init has made the buttons, and after OnRemove, it does nothing.
void CExecuteConfigScene::OnUpdateConfig(const GameLibrary::CConfigData& config) {
    if (m_Buttons[0] == nullptr) {
        return;
    }
    auto set = [this](int button, bool down) {
        if (down) {
            m_Buttons[static_cast<size_t>(button)]->PushDown();
        } else {
            m_Buttons[static_cast<size_t>(button)]->PushUp();
        }
    };
    const int32_t bits = config.GetConfigData(kConfigDisplayMode);
    for (const DisplayMode& mode : kDisplayModes) {
        // A mode that is not in the table leaves the display buttons as they are.
        if (mode.bits != bits) {
            continue;
        }
        for (int button = kWindow; button <= k32Bit; ++button) {
            set(button, button == mode.down[0] || button == mode.down[1]);
        }
    }
    for (const Toggle& toggle : kToggles) {
        const bool on = config.GetConfigData(toggle.config) != 0;
        set(toggle.on, on);
        set(toggle.off, !on);
    }
    const int32_t rightClick = config.GetConfigData(kConfigRightClick);
    // A value outside 0 to 4 has no button, so the group keeps its state. Value 2 pushes button 27
    // down and lets the other four up.
    if (rightClick >= 0 && rightClick < static_cast<int32_t>(std::size(kRightClickButtons))) {
        for (int value = 0; value < static_cast<int>(std::size(kRightClickButtons)); ++value) {
            set(kRightClickButtons[value], value == rightClick);
        }
    }
    for (int n = 1; n <= kVoiceCount; ++n) {
        set(kVoiceFirst + n - 1, config.GetConfigData(kConfigVoiceBase + n) != 0);
    }
    for (int i = 0; i < ConfigSceneLayout::kMaterCount; ++i) {
        CConfigMater& mater = *m_Maters[static_cast<size_t>(i)];
        // Scales the setting to the slider's own range: with a maximum of 300, a setting of 50
        // gives 150, or 75 on the wait slider, whose range is 200. The product is taken in 64 bits
        // so it cannot overflow.
        const int64_t value =
            static_cast<int64_t>(mater.GetMax()) * config.GetConfigData(kMaterConfig[i]) / MaterRange(i);
        mater.SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, 0, mater.GetMax())));
        // Noted as the value already in the configuration, so _WriteSettings does not take this
        // for a move by the player.
        m_MaterSynced[static_cast<size_t>(i)] = mater.GetValue();
    }
}

// Buttons and sliders are shut out while the scene changes, while the message box is up or still
// moving, and once the exit has begun.
bool CExecuteConfigScene::_InputOpen() const {
    return !GetOwner()->IsTransition() && !m_MessageBox->IsVisible() && !m_MessageBox->IsAnimating() &&
           !m_Exiting;
}

void CExecuteConfigScene::Update() {
    CGameFrameWithScript* frame = GetOwner();
    Base::Input::CVirtualKey* keys = frame->GetVirtualKey();
    Base::Input::IMouse* mouse = frame->GetMouse();
    if (keys == nullptr || mouse == nullptr || m_MessageBox == nullptr) {
        return;
    }
    const bool ok = keys->IsPush(Base::Input::GK_OK);
    // Sliders need the held state to be dragged, while buttons and the message box take the push
    // alone.
    const bool okHeld = keys->IsDown(Base::Input::GK_OK);
    const bool no = keys->IsPush(Base::Input::GK_NO);
    const Base::Input::MousePoint pointer = mouse->GetPos();

    if (frame->IsTransition() || m_Exiting) {
        // The box is still updated, with the pointer far outside, so its animation goes on but
        // nothing in it can be pushed.
        m_MessageBox->UpdateInput(false, kOutside, kOutside);
    } else {
        m_MessageBox->UpdateInput(ok, pointer.x, pointer.y);
    }
    m_MessageBox->Update();

    // Runs the fade begun by _StartExit. m_Closed makes the close request happen once, though
    // Update may be called again before the program ends.
    if (m_Exiting && !m_Closed) {
        m_ExitCounter.Next();
        if (m_ExitCounter.IsEnd()) {
            m_Closed = true;
            if (Base::AppFrame::IAppBase* app = Base::AppFrame::CAppManager::GetAppBase()) {
                app->ForceClose();
            }
        }
    }

    for (const auto& object : m_Objects) {
        object->Update();
    }
    m_Help->Update();

    if (no && !frame->IsTransition() && !m_MessageBox->IsAnimating() && !m_Exiting) {
        frame->PlaySystemSE3();
        // The cancel key first closes an open box and leaves the screen only when none is up.
        // Leaving this way keeps the changes, as kOk does.
        if (m_MessageBox->IsVisible()) {
            m_MessageBox->Hide();
            _ReleaseTitleAndExit();
        } else {
            frame->ReturnScene(kTransitionFade, kMenuFrames);
        }
    }

    // Read once, after the box and the cancel key, so that every widget in this Update gets the
    // same answer.
    const bool open = _InputOpen();
    bool claimed = false;
    bool keepHelp = false;
    for (int i = 0; i < kButtonCount; ++i) {
        CGameScript_ButtonSpriteTask& button = *m_Buttons[static_cast<size_t>(i)];
        const CGameScript_ButtonSpriteTask::RECT rect = button.GetRect();
        const bool inside = pointer.x >= rect.left && pointer.x < rect.right && pointer.y >= rect.top &&
                            pointer.y < rect.bottom;
        // Where buttons overlap, the one with the lowest index takes the pointer. The rest are
        // told it is elsewhere, so they cannot be pushed along with it.
        if (open && !claimed) {
            button.UpdateInput(ok, pointer.x, pointer.y);
        } else {
            button.UpdateInput(false, kNoPointer, kNoPointer);
        }
        if (inside) {
            claimed = true;
            // A button of type 0 or 3 that is already pushed does not hold the help open, so its
            // picture goes away although the pointer rests on it.
            const bool staysDown = button.GetType() == 0 || button.GetType() == 3;
            if (!(staysDown && button.IsPush())) {
                keepHelp = true;
            }
        }
        button.Update();
        if (button.IsIntersectFirst()) {
            frame->PlaySystemSE1();
            m_Help->Show(i);
        }
        if (button.IsPushDown()) {
            frame->PlaySystemSE2();
        }
    }

    for (int i = 0; i < kMaterSlots; ++i) {
        CConfigMater& mater = *m_Maters[static_cast<size_t>(i)];
        // A shut-out slider gets no input but is still updated.
        if (open) {
            mater.UpdateInput(okHeld, pointer.x, pointer.y);
        }
        mater.Update();
        int width = 0;
        int height = 0;
        mater.GetBarSize(&width, &height);
        const CConfigMater::Layout& layout = mater.GetLayout();
        // The help area reaches 10 pixels left of the bar and 5 above it: a bar at x 100 with a
        // width of 200 answers from 90 to 299. A bar without a width has no picture to point at
        // and is left out.
        if (open && width > 0 && pointer.x >= layout.barX - 10 && pointer.x < layout.barX + width &&
            pointer.y >= layout.barY - 5 && pointer.y < layout.barY + height) {
            m_Help->Show(kMaterHelpFirst + i);
            keepHelp = true;
        }
    }

    if (!keepHelp) {
        m_Help->HideAll();
    }

    // Actions that replace the whole configuration, such as defaults or cancel, come before the
    // single settings are written.
    _MessageBoxButtons();
    _ButtonActions();
    _WriteSettings();
}

// Button 0 carries out the question kept in m_BoxKind, and button 1 closes the box and lets the
// asking button up again.
void CExecuteConfigScene::_MessageBoxButtons() {
    CGameFrameWithScript* frame = GetOwner();
    for (int button = 0; button < 2; ++button) {
        if (m_MessageBox->IsButtonIntersectFirst(button)) {
            frame->PlaySystemSE1();
        }
    }
    if (m_MessageBox->IsButtonPushDown(0)) {
        frame->PlaySystemSE2();
        if (m_BoxKind == CGameScript_MessageBoxTask::kGoToTitle) {
            frame->JumpTitle();
        } else {
            _StartExit();
        }
    } else if (m_MessageBox->IsButtonPushDown(1)) {
        frame->PlaySystemSE2();
        m_MessageBox->Hide();
        _ReleaseTitleAndExit();
    }
}

void CExecuteConfigScene::_ButtonActions() {
    CGameFrameWithScript* frame = GetOwner();
    GameLibrary::CConfigData& config = frame->GetConfigData();
    auto pushed = [this](int button) { return m_Buttons[static_cast<size_t>(button)]->IsPushDown(); };
    if (pushed(kInit)) {
        // The backup is left alone, so kCancel can still undo a return to the defaults.
        config.SetDefaultConfig();
        frame->ApplyConfig();
    }
    if (pushed(kCancel)) {
        config = *m_Backup;
        frame->ApplyConfig();
        frame->ReturnScene(kTransitionFade, kMenuFrames);
    }
    if (pushed(kOk)) {
        frame->ReturnScene(kTransitionFade, kMenuFrames);
    }
    // Button numbers index the scene table directly, so the tabs have to stay 0 to 5 in the
    // table's order.
    for (int tab = kGotoSave; tab <= kGotoConfig; ++tab) {
        if (pushed(tab)) {
            frame->JumpSystemScene(kTabScenes[tab], kTransitionFade, kMenuFrames);
        }
    }
    const bool confirm = config.GetConfigData(kConfigConfirm) != 0;
    if (pushed(kGotoTitle)) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kGoToTitle);
        } else {
            frame->JumpTitle();
        }
    }
    if (pushed(kGotoExit)) {
        if (confirm) {
            _Ask(CGameScript_MessageBoxTask::kExit);
        } else {
            _StartExit();
        }
    }
}

// Collects the changes of this Update and applies them once at the end, as one push or drag can
// touch the configuration without a separate apply for each value.
void CExecuteConfigScene::_WriteSettings() {
    GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    bool written = false;
    auto write = [&](int index, int32_t value) {
        config.SetConfigData(index, value);
        written = true;
    };
    for (const Radio& radio : kRadios) {
        if (m_Buttons[static_cast<size_t>(radio.button)]->IsPushDown()) {
            write(radio.config, radio.value);
        }
    }
    for (int n = 1; n <= kVoiceCount; ++n) {
        CGameScript_ButtonSpriteTask& voice = *m_Buttons[static_cast<size_t>(kVoiceFirst + n - 1)];
        // Voice buttons work singly, so both directions are written; the radio buttons above write
        // only when they go down.
        if (voice.IsPushDown()) {
            write(kConfigVoiceBase + n, 1);
        } else if (voice.IsPushUp()) {
            write(kConfigVoiceBase + n, 0);
        }
    }
    for (int i = 0; i < ConfigSceneLayout::kMaterCount; ++i) {
        const CConfigMater& mater = *m_Maters[static_cast<size_t>(i)];
        // Only a moved slider is written, because rounding loses a little each way: with a maximum
        // of 150, a setting of 33 gives 49, and 49 would come back as 32.
        if (mater.GetValue() == m_MaterSynced[static_cast<size_t>(i)]) {
            continue;
        }
        const int32_t value =
            static_cast<int32_t>(static_cast<int64_t>(mater.GetValue()) * MaterRange(i) / mater.GetMax());
        m_MaterSynced[static_cast<size_t>(i)] = mater.GetValue();
        // A fine slider can move without changing its setting: with a maximum of 300, both 150 and
        // 151 give 50, and nothing needs applying.
        if (value != config.GetConfigData(kMaterConfig[i])) {
            write(kMaterConfig[i], value);
        }
    }
    if (written) {
        GetOwner()->ApplyConfig();
    }
}

void CExecuteConfigScene::_Ask(int kind) {
    // Kept for _MessageBoxButtons, which has to know what a yes means.
    m_BoxKind = kind;
    m_MessageBox->Load(kind);
    m_MessageBox->Show();
}

// Begins the exit without closing anything yet: m_Exiting shuts out input, Update advances the
// fade, and the talk sounds of both managers fade alongside it.
void CExecuteConfigScene::_StartExit() {
    m_ExitCounter.Set(0, 255, kExitSteps);
    m_Exiting = true;
    for (bool playView : {false, true}) {
        if (GameLibrary::CTalkManager* talk = GetOwner()->GetTalkManager(playView)) {
            talk->FadeOutAllSounds(kSoundFadeOutMs);
        }
    }
}

// Both are let up whichever of them opened the box, so that either can be pushed again.
void CExecuteConfigScene::_ReleaseTitleAndExit() {
    m_Buttons[kGotoTitle]->PushUp();
    m_Buttons[kGotoExit]->PushUp();
}

std::array<int, ConfigSceneLayout::kNumberPosCount> CExecuteConfigScene::GetNumberGlyphs(int index) const {
    // -1 marks a place where Draw puts nothing.
    std::array<int, ConfigSceneLayout::kNumberPosCount> glyphs{-1, -1, -1, -1};
    if (index < 0 || index >= ConfigSceneLayout::kMaterCount || GetOwner() == nullptr) {
        return glyphs;
    }
    const int32_t value = _Config(kMaterConfig[index]);
    if (index == kWaitMater) {
        // Seconds the other way round: the slider's right end waits least.
        const int32_t rest = 200 - value;
        // The tens digit goes first and the hundreds digit third, with fixed glyphs between and
        // after: a setting of 150 leaves 50 and gives 5, 11, 0, 10.
        glyphs = {rest / 10 % 10, 11, rest / 100 % 10, 10};
        return glyphs;
    }
    // Places run from the ones upward without leading zeros: 7 fills one place, 42 gives 2, 4, and
    // 100 gives 0, 0, 1.
    glyphs[0] = value % 10;
    if (value > 9) {
        glyphs[1] = value / 10 % 10;
    }
    if (value >= 100) {
        glyphs[2] = value / 100 % 10;
    }
    return glyphs;
}

// The order is the layering: objects, buttons, sliders, numbers, help, the message box, and last
// the exit fade, which covers the box too.
void CExecuteConfigScene::Draw() {
    if (m_MessageBox == nullptr) {
        return;
    }
    for (const auto& object : m_Objects) {
        object->Draw();
    }
    for (const auto& button : m_Buttons) {
        button->Draw();
    }
    for (const auto& mater : m_Maters) {
        mater->Draw();
    }
    for (int i = 0; i < ConfigSceneLayout::kMaterCount; ++i) {
        const auto glyphs = GetNumberGlyphs(i);
        for (int place = 0; place < ConfigSceneLayout::kNumberPosCount; ++place) {
            const ConfigSceneLayout::Point& pos =
                m_NumberPos[static_cast<size_t>(i)][static_cast<size_t>(place)];
            if (glyphs[static_cast<size_t>(place)] >= 0) {
                m_Numbers[static_cast<size_t>(i)]->DrawGlyph(glyphs[static_cast<size_t>(place)], 255, pos.x,
                                                             pos.y);
            }
        }
    }
    if (_Config(kConfigTutorial) != 0) {
        m_Help->Draw();
    }
    m_MessageBox->Draw();
    if (m_Exiting) {
        const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(m_ExitCounter.GetValue(), 0, 255));
        // The fade value becomes the alpha byte of a black fill over the whole screen: 128 gives
        // 0x80000000, half covered.
        Base::Graphics::Graphics3D::DrawFillRect(
            Base::Graphics::Graphics3D::CD3DDeviceReference::GetDevice(), alpha << 24, 0.0f, 0.0f,
            static_cast<float>(config.GetScreenWidth()), static_cast<float>(config.GetScreenHeight()));
    }
}

void CExecuteConfigScene::Refresh() {
    // The box is made in Init and cleared in OnRemove, so it stands for the whole set of widgets:
    // without it the pointers in the tables below are null.
    if (m_MessageBox == nullptr) {
        return;
    }
    m_MessageBox->Refresh();
    for (const auto& object : m_Objects) {
        object->Refresh();
    }
    for (const auto& button : m_Buttons) {
        button->Refresh();
    }
    for (const auto& mater : m_Maters) {
        mater->Refresh();
    }
    m_Help->Refresh();
}

void CExecuteConfigScene::OnSuspend() {
    if (m_MessageBox == nullptr) {
        return;
    }
    m_MessageBox->OnSuspend();
    for (const auto& object : m_Objects) {
        object->OnSuspend();
    }
    for (const auto& button : m_Buttons) {
        button->OnSuspend();
    }
    for (const auto& mater : m_Maters) {
        mater->OnSuspend();
    }
    m_Help->OnSuspend();
}

void CExecuteConfigScene::OnResume() {
    if (m_MessageBox == nullptr) {
        return;
    }
    m_MessageBox->OnResume();
    for (const auto& object : m_Objects) {
        object->OnResume();
    }
    for (const auto& button : m_Buttons) {
        button->OnResume();
    }
    for (const auto& mater : m_Maters) {
        mater->OnResume();
    }
    m_Help->OnResume();
}

// Clearing the box makes Update and Draw return early from now on. The m_Listening flag keeps the
// destructor from taking the listener off a second time.
void CExecuteConfigScene::OnRemove() {
    m_MessageBox.reset();
    m_Objects.clear();
    for (auto& button : m_Buttons) {
        button.reset();
    }
    for (int i = 0; i < kMaterSlots; ++i) {
        m_Maters[static_cast<size_t>(i)].reset();
        m_Numbers[static_cast<size_t>(i)].reset();
    }
    m_Help.reset();
    m_Backup.reset();
    if (m_Listening) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
        m_Listening = false;
    }
}

} // namespace QuonGameSDK4th::GameFrameWithScript
