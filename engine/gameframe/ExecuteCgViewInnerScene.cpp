// The picture viewer of the script frame.
#include "engine/gameframe/ExecuteCgViewInnerScene.h"

#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/input/VirtualKey.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gameframe/CgViewHandOff.h"
#include "engine/gameframe/GameFrameNames.h"
#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gameframe/LayoutBlock.h"
#include "platform/gpu/Constants.h"

#include <algorithm>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Shows the seen pictures of the gallery's entries, one at a time in two layers, under a window of
// buttons and a counter. Init builds the widgets from the layout file and picks the starting
// picture from the shared hand-off; Update moves the window, feeds the buttons and picks further
// pictures on a push or by timer; Draw puts the state on the screen. The searches work from
// category to entry to picture, writing the position members where they succeed, and _LoadPicture
// then loads what those members point at. Leaving writes the position back into the hand-off
// before the scene returns.
constexpr const char* kLayoutFile = "cfg\\CgViewSceneInner.ini";
constexpr int kConfigTutorial = 10;
constexpr int kReturnFrames = 20;
// Given as both coordinates to a button that is not to react to the pointer; it lies off the
// screen.
constexpr int kNoPointer = -1;
// Glyphs 0 to 9 are drawn for the digits of the same value and glyph 10 between the two numbers,
// so the layout has to list them in that order.
constexpr int kGlyphLines = 11;
constexpr int kSeparatorGlyph = 10;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

struct ButtonTag {
    const char* tag;
    int id;
    int type;
};
// The id is the button's index in m_Buttons and its index in the help table, and Update offers the
// pointer to the buttons in the order of these ids.
constexpr ButtonTag kButtonTags[] = {
    {"#button_auto", CExecuteCgViewInnerScene::kAuto, 5},
    {"#button_nextsub", CExecuteCgViewInnerScene::kNextPicture, 4},
    {"#button_nextcg", CExecuteCgViewInnerScene::kNextEntry, 4},
    {"#button_win", CExecuteCgViewInnerScene::kWindow, 4},
    {"#button_exit", CExecuteCgViewInnerScene::kExit, 4},
};

} // namespace

// OnRemove reaches the frame through the owner, so a scene that was never given one must not call
// it. The qualified name says which override runs, as a destructor does not dispatch to derived
// classes.
CExecuteCgViewInnerScene::~CExecuteCgViewInnerScene() {
    if (GetOwner() != nullptr) {
        CExecuteCgViewInnerScene::OnRemove();
    }
}

void CExecuteCgViewInnerScene::Init() {
    CGameFrameWithScript* frame = GetOwner();
    frame->AddNotifyUpdateConfig(this);
    // Remembered so that the listener is taken off once, even when OnRemove has run and the
    // destructor calls it again.
    m_Listening = true;
    GameBase::CTexturePool* pool = &frame->GetTexturePool();
    m_Number = std::make_unique<CConfigNumber>(pool);
    // Every slot gets a task although the layout has tags for just five, so the loops over
    // m_Buttons need no null checks between Init and OnRemove.
    for (auto& button : m_Buttons) {
        button = std::make_unique<CGameScript_ButtonSpriteTask>(pool);
    }
    m_Help = std::make_unique<CHelpPictureTable>(pool);

    Base::File::CScriptReader reader;
    // Without a layout the scene stays without a picture, as m_HasPicture is still false, but the
    // tasks exist, so Update and Draw run and the player can leave.
    if (!reader.Load(kLayoutFile)) {
        return;
    }
    std::string fields[2];
    // The block readers take their lines from this same reader, so the loop carries on behind the
    // block they consumed. An unknown tag matches nothing and is passed over.
    while (reader.ReadLine(fields, 2)) {
        const std::string tag = fields[0];
        if (tag == "#plate") {
            CLayoutBlock block;
            block.Read(reader, 2, 4);
            const LayoutObject layout = LayoutObject::FromBlock(block, 0);
            auto plate = std::make_unique<CGameScript_DivideSpriteTask>(pool);
            if (plate->Load(layout.file, true, layout.cols, layout.rows)) {
                plate->m_Property.x = layout.x;
                plate->m_Property.y = layout.y;
                plate->m_CellX = layout.cellX;
                plate->m_CellY = layout.cellY;
                plate->SetBright(255);
                m_Plate = std::move(plate);
            }
        } else if (tag == "#number") {
            _ReadNumber(reader);
        } else {
            for (const ButtonTag& button : kButtonTags) {
                if (tag == button.tag) {
                    _ReadButton(button.id, reader);
                }
            }
        }
    }
    // Step 0 is the window in place and opaque; step kWindowSteps is the window 20 pixels lower
    // and fully transparent.
    if (m_Plate != nullptr) {
        m_OffsetX.Set(0, 0, kWindowSteps);
        m_OffsetY.Set(0, 20, kWindowSteps);
        m_Alpha.Set(255, 0, kWindowSteps);
    }
    const CgViewHandOff& handOff = GetCgViewHandOff();
    // The order matters: the entry is searched in the category just chosen and the picture in the
    // entry just chosen. The first search that fails stops the chain and leaves the scene without
    // a picture.
    m_HasPicture = _ChooseCategory(handOff.category) && _ChooseEntry(handOff.entry) && _ChoosePicture(0);
    _LoadPicture();
}

void CExecuteCgViewInnerScene::_ReadNumber(Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 5, kGlyphLines + kGlyphPlaces);
    for (int glyph = 0; glyph < kGlyphLines; ++glyph) {
        m_Number->SetGlyph(glyph, block.Text(glyph), block.Int(glyph, 1), block.Int(glyph, 2),
                           block.Int(glyph, 3), block.Int(glyph, 4));
    }
    for (int place = 0; place < kGlyphPlaces; ++place) {
        if (block.Has(kGlyphLines + place)) {
            m_GlyphX[place] = block.Int(kGlyphLines + place, 0);
            m_GlyphY[place] = block.Int(kGlyphLines + place, 1);
        }
    }
    m_Number->Release();
    m_Number->Load();
}

void CExecuteCgViewInnerScene::_ReadButton(int id, Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, LayoutButton::kLineCount);
    const LayoutButton layout = LayoutButton::FromBlock(block);
    // Update acts on both the push down and the push up of the auto button, but only on the push
    // down of the others.
    const int type = id == kAuto ? 5 : 4;
    CGameScript_ButtonSpriteTask& button = *m_Buttons[static_cast<size_t>(id)];
    if (button.Load(type, layout.file, true, layout.cols, layout.rows, layout.cells)) {
        button.SetPos(layout.x, layout.y);
        button.SetBright(255);
    }
    m_Help->Set(id, layout.helpFile, layout.helpX, layout.helpY, layout.helpKind);
}

// One viewed picture is enough for the entry to count; an entry that does not exist counts as
// unseen.
bool CExecuteCgViewInnerScene::_EntryHasSeen(int category, int entry) const {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    const GameLibrary::CConfigData::CgViewEntry* found = config.GetCgViewEntry(category, entry);
    return found != nullptr && std::any_of(found->pictures.begin(), found->pictures.end(),
                                           [&](const GameLibrary::CConfigData::CgViewPicture& p) {
                                               return config.IsCgViewed(p.number);
                                           });
}

// Sets m_Category to the first category, from the given one on, that holds a seen entry. On
// failure m_Category keeps its value.
bool CExecuteCgViewInnerScene::_ChooseCategory(int category) {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    const int pages = config.GetCgViewPageCount();
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; the inner max keeps it at 0.
    const int start = std::clamp(category, 0, std::max(pages - 1, 0));
    auto hasSeen = [&](int g) {
        const int entries = config.GetCgViewEntryCount(g);
        for (int e = 0; e < entries; ++e) {
            if (_EntryHasSeen(g, e)) {
                return true;
            }
        }
        return false;
    };
    // From the clamped category on, then from the first: each category once, so the search always ends.
    for (int i = 0; i < pages; ++i) {
        // With 3 pages and start 1 the categories tried are 1, 2 and then 3 - 3 = 0.
        const int g = start + i < pages ? start + i : start + i - pages;
        if (hasSeen(g)) {
            m_Category = g;
            return true;
        }
    }
    return false;
}

// Finds the first seen entry from the given one on and moves to another category when this one has
// none left. With three entries of which 0 and 2 are seen, a call with 1 passes over 1 and sets
// m_Entry to 2. A negative entry starts at 0.
bool CExecuteCgViewInnerScene::_ChooseEntry(int entry) {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    int e = entry;
    for (;;) {
        e = std::max(e, 0);
        const int count = config.GetCgViewEntryCount(m_Category);
        if (e < count && _EntryHasSeen(m_Category, e)) {
            m_Entry = e;
            return true;
        }
        // Also true for an empty category, where count - 1 is -1, so the search leaves it at once.
        if (e >= count - 1) {
            // Every category the search lands on holds a seen entry, so the next round finds one.
            if (!_ChooseCategory(m_Category + 1)) {
                return false;
            }
            e = 0;
        } else {
            ++e;
        }
    }
}

// Finds the first seen picture from the given index on, and goes on to the following entries when
// this one has no more. Timer and entry button both come through here, so automatic play runs from
// entry to entry.
bool CExecuteCgViewInnerScene::_ChoosePicture(int from) {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    int v = from;
    for (;;) {
        if (const GameLibrary::CConfigData::CgViewEntry* found = config.GetCgViewEntry(m_Category, m_Entry)) {
            const int count = static_cast<int>(found->pictures.size());
            for (int i = std::max(v, 0); i < count; ++i) {
                if (config.IsCgViewed(found->pictures[static_cast<size_t>(i)].number)) {
                    m_Picture = i;
                    // Counts the unseen pictures of the entry too, so the counter can skip numbers
                    // as the player steps through.
                    m_PictureCount = count;
                    return true;
                }
            }
        }
        if (!_ChooseEntry(m_Entry + 1)) {
            return false;
        }
        // The new entry is searched from its first picture, and as _ChooseEntry stops only at a
        // seen entry, the next round succeeds.
        v = 0;
    }
}

bool CExecuteCgViewInnerScene::_ChoosePictureWithin(int from) {
    const GameLibrary::CConfigData& config = GetOwner()->GetConfigData();
    if (const GameLibrary::CConfigData::CgViewEntry* found = config.GetCgViewEntry(m_Category, m_Entry)) {
        const int count = static_cast<int>(found->pictures.size());
        for (int i = std::max(from, 0); i < count; ++i) {
            if (config.IsCgViewed(found->pictures[static_cast<size_t>(i)].number)) {
                m_Picture = i;
                m_PictureCount = count;
                return true;
            }
        }
    }
    // Past the last seen picture the search restarts at the first one of the same entry, so the
    // picture button cycles within the entry instead of moving on.
    return _ChoosePicture(0);
}

void CExecuteCgViewInnerScene::_LoadPicture() {
    // The old layers go first, so a picture with a missing file leaves its layer empty rather than
    // showing the previous picture.
    m_Layer1.Release();
    m_Layer2.Release();
    if (!m_HasPicture) {
        return;
    }
    const GameLibrary::CConfigData::CgViewEntry* entry =
        GetOwner()->GetConfigData().GetCgViewEntry(m_Category, m_Entry);
    if (entry == nullptr || m_Picture < 0 || m_Picture >= static_cast<int>(entry->pictures.size())) {
        return;
    }
    const GameLibrary::CConfigData::CgViewPicture& picture = entry->pictures[static_cast<size_t>(m_Picture)];
    const auto format = static_cast<int32_t>(Platform::Gpu::Format::A8R8G8B8);
    const auto pool = static_cast<int32_t>(Platform::Gpu::Pool::Managed);
    if (!m_Layer1.LoadFile(picture.name1, format, pool, false)) {
        m_Layer1.Release();
    }
    if (!m_Layer2.LoadFile(picture.name2, format, pool, false)) {
        m_Layer2.Release();
    }
}

// The position has to be in the hand-off before the return, because the gallery reads it in
// OnResume and acts only when returned is set.
void CExecuteCgViewInnerScene::_Leave() {
    CgViewHandOff& handOff = GetCgViewHandOff();
    handOff.category = m_Category;
    handOff.entry = m_Entry;
    handOff.picture = m_Picture;
    handOff.returned = true;
    GetOwner()->ReturnScene(kTransitionFade, kReturnFrames);
}

void CExecuteCgViewInnerScene::Update() {
    CGameFrameWithScript* frame = GetOwner();
    Base::Input::CVirtualKey* keys = frame->GetVirtualKey();
    Base::Input::IMouse* mouse = frame->GetMouse();
    // Nothing runs during a transition, so a second push cannot leave twice and the automatic
    // timer stands still.
    if (keys == nullptr || mouse == nullptr || m_Help == nullptr || frame->IsTransition()) {
        return;
    }
    const bool ok = keys->IsPush(Base::Input::GK_OK);
    const Base::Input::MousePoint pointer = mouse->GetPos();
    m_Help->Update();

    // The bottom row of the screen calls the window back: at a height of 720 that is y = 719 or
    // beyond.
    if (pointer.y >= frame->GetConfigData().GetScreenHeight() - 1) {
        m_Direction = kShowing;
    }
    // The step moves by one per Update between 0 and kWindowSteps, so a change of direction
    // halfway turns the window round from where it is.
    if (m_Direction == kHiding) {
        m_WindowStep = std::min(m_WindowStep + 1, kWindowSteps);
    } else {
        m_WindowStep = std::max(m_WindowStep - 1, 0);
    }

    if (keys->IsPush(Base::Input::GK_NO)) {
        frame->PlaySystemSE3();
        _Leave();
        return;
    }

    bool anyOver = false;
    for (int id = 0; id <= kExit; ++id) {
        CGameScript_ButtonSpriteTask& button = *m_Buttons[static_cast<size_t>(id)];
        // Buttons take input only while the window is fully in place, and just the first one under
        // the pointer gets it. The others are still updated, with the pointer away, so that they
        // drop their hover state.
        const bool receives = m_WindowStep == 0 && !anyOver;
        button.UpdateInput(receives && ok, receives ? pointer.x : kNoPointer,
                           receives ? pointer.y : kNoPointer);
        if (m_WindowStep == 0 && Base::Math::IsPointInRect(button.GetRect(), {pointer.x, pointer.y})) {
            anyOver = true;
        }
        button.Update();
        if (button.IsIntersectFirst()) {
            frame->PlaySystemSE1();
            m_Help->Show(id, false);
        }
    }

    if (m_Buttons[kAuto]->IsPushDown()) {
        frame->PlaySystemSE2();
        m_AutoTimer = 0;
        m_Auto = true;
    }
    if (m_Buttons[kNextPicture]->IsPushDown()) {
        frame->PlaySystemSE2();
        // m_HasPicture guards the searches: without any seen picture there is nothing to step to.
        if (m_HasPicture && _ChoosePictureWithin(m_Picture + 1)) {
            _LoadPicture();
        }
    }
    if (m_Buttons[kNextEntry]->IsPushDown()) {
        frame->PlaySystemSE2();
        if (m_HasPicture && _ChooseEntry(m_Entry + 1) && _ChoosePicture(0)) {
            _LoadPicture();
        }
    }
    if (m_Buttons[kWindow]->IsPushDown()) {
        frame->PlaySystemSE2();
        m_Direction = kHiding;
    }
    if (m_Buttons[kExit]->IsPushDown()) {
        frame->PlaySystemSE2();
        _Leave();
    }
    if (m_Buttons[kAuto]->IsPushUp()) {
        frame->PlaySystemSE3();
        m_AutoTimer = 0;
        m_Auto = false;
    }

    // While the window slides or is hidden no button counts as under the pointer, so the help
    // disappears then as well.
    if (!anyOver) {
        m_Help->HideAll();
    }

    // The timer is compared after counting, so the picture changes on the 301st Update; pushing
    // the auto button restarts the count.
    if (m_Auto && ++m_AutoTimer > kAutoFrames) {
        m_AutoTimer = 0;
        if (m_HasPicture && _ChoosePicture(m_Picture + 1)) {
            _LoadPicture();
        }
    }
}

// For the third of 12 pictures m_Picture is 2 and the result is 2, 1, 10, 3, 0, so a leading zero
// is drawn. Two places per number hold counts up to 99.
std::array<int, CExecuteCgViewInnerScene::kGlyphPlaces> CExecuteCgViewInnerScene::GetCounterGlyphs() const {
    return {m_PictureCount % 10, m_PictureCount / 10, kSeparatorGlyph, (m_Picture + 1) % 10,
            (m_Picture + 1) / 10};
}

void CExecuteCgViewInnerScene::Draw() {
    if (m_Help == nullptr) {
        return;
    }
    // The counters are set to the step rather than advanced, so drawing twice in one frame does
    // not move the window.
    const int offsetX = m_OffsetX.SetStep(m_WindowStep);
    const int offsetY = m_OffsetY.SetStep(m_WindowStep);
    const int alpha = m_Alpha.SetStep(m_WindowStep);
    if (m_Layer1.IsCreated()) {
        m_Layer1.Draw(0.0f, 0.0f, kOpaqueWhite);
    }
    if (m_Layer2.IsCreated()) {
        m_Layer2.Draw(0.0f, 0.0f, kOpaqueWhite);
    }
    Platform::Gpu::Matrix window;
    Base::Graphics::Graphics3D::MatrixTranslation(&window, static_cast<float>(offsetX),
                                                  static_cast<float>(offsetY), 0.0f);
    if (m_Plate != nullptr) {
        m_Plate->DrawWithMatrix(window, alpha);
    }
    for (int id = 0; id <= kExit; ++id) {
        m_Buttons[static_cast<size_t>(id)]->DrawWithMatrix(window, alpha);
    }
    if (GetOwner()->GetConfigData().GetConfigData(kConfigTutorial) != 0) {
        m_Help->Draw();
    }
    const std::array<int, kGlyphPlaces> glyphs = GetCounterGlyphs();
    for (int place = 0; place < kGlyphPlaces; ++place) {
        // Glyphs are drawn without the matrix, so the window's offset is added by hand to keep the
        // counter on the plate.
        m_Number->DrawGlyph(glyphs[static_cast<size_t>(place)], alpha, m_GlyphX[place] + offsetX,
                            m_GlyphY[place] + offsetY);
    }
}

void CExecuteCgViewInnerScene::Refresh() {
    // Init creates m_Help after the buttons and OnRemove clears it, so a non-null m_Help stands
    // for the whole set of widgets being there.
    if (m_Help == nullptr) {
        return;
    }
    if (m_Plate != nullptr) {
        m_Plate->Refresh();
    }
    for (const auto& button : m_Buttons) {
        button->Refresh();
    }
    m_Help->Refresh();
}

void CExecuteCgViewInnerScene::OnSuspend() {
    if (m_Help == nullptr) {
        return;
    }
    if (m_Plate != nullptr) {
        m_Plate->OnSuspend();
    }
    for (const auto& button : m_Buttons) {
        button->OnSuspend();
    }
    m_Help->OnSuspend();
}

void CExecuteCgViewInnerScene::OnResume() {
    if (m_Help == nullptr) {
        return;
    }
    if (m_Plate != nullptr) {
        m_Plate->OnResume();
    }
    for (const auto& button : m_Buttons) {
        button->OnResume();
    }
    m_Help->OnResume();
}

void CExecuteCgViewInnerScene::OnRemove() {
    // Needs the owner, and has to happen before the scene goes away, or the frame would keep a
    // pointer to it.
    if (m_Listening) {
        GetOwner()->RemoveNotifyUpdateConfig(this);
        m_Listening = false;
    }
    m_Plate.reset();
    m_Number.reset();
    for (auto& button : m_Buttons) {
        button.reset();
    }
    m_Help.reset();
    m_Layer1.Release();
    m_Layer2.Release();
}

CGameScript_ButtonSpriteTask* CExecuteCgViewInnerScene::GetButton(int id) {
    return id >= 0 && id < kButtonCount ? m_Buttons[static_cast<size_t>(id)].get() : nullptr;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
