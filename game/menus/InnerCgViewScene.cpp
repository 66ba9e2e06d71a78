// The picture viewer: its walk over the seen pictures, its panel and its hand-over back to the gallery.
#include "game/menus/InnerCgViewScene.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "game/app/App.h"
#include "game/app/ScreenDraw.h"
#include "game/menus/CgViewSeen.h"
#include "game/menus/PageFrame.h"

#include <algorithm>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CConfigData;

namespace {

constexpr int kOpenCellEntry = 41;
// _Return takes this amount off the kOpenCellEntry setting, so the entry must already carry it
// while the viewer is up: 103 goes back to 3.
constexpr int kViewerOpen = 100;
constexpr int kScreenFormatEntry = 52;
// Off the wide format, the panel, its buttons and its hints move down by this much, onto the band
// drawn from y 720, so they leave the picture area free.
constexpr int kBandOffset = 240;
constexpr int kFilterPoint = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct ButtonLayout {
    int picture; // 0 "f002_003", 1 "f002_004", 2 "i000_001"
    int cols;
    int col;
    int x;
    int y;
    int hintX;
    int hintY;
};
// Positions are in unscaled 1280 by 720 units; Init adds the band offset and then scales. The row
// order is the button number that the switch in UpdateWith acts on, and for rows 0 to 4 also the
// column of the hint strip, so rows cannot be reordered alone.
constexpr ButtonLayout kLayout[CInnerCgViewScene::kButtonCount] = {
    {0, 2, 0, 413, 648, 358, 552}, {0, 2, 1, 525, 648, 470, 552}, {1, 3, 0, 637, 648, 582, 552},
    {1, 3, 1, 761, 648, 706, 552}, {1, 3, 2, 917, 648, 862, 552}, {2, 3, 0, 1197, 616, 1038, 540},
};
constexpr int kAutoButton = 2;
constexpr int kHideButton = 5;

// Drops the fraction: 761 at scale 0.5 gives 380.
int Scaled(int v, float s) {
    return static_cast<int>(static_cast<float>(v) * s);
}

} // namespace

// The request flag is cleared here so that it falls however the scene ends, not just through
// _Return. A scene without an owner has no flag to clear.
CInnerCgViewScene::~CInnerCgViewScene() {
    if (GetOwner() != nullptr) {
        GetOwner()->m_CgViewRequest = false;
    }
}

// Reads the setting afresh on each call; any value other than 1 counts as wide.
bool CInnerCgViewScene::_IsWide() {
    return GetOwner()->GetConfigData().GetConfigData(kScreenFormatEntry) != 1;
}

void CInnerCgViewScene::Init() {
    CApp& app = *GetOwner();
    const float s = MenuBarScale(app);
    const int u = _IsWide() ? 0 : kBandOffset;
    LoadMenuBarPicture(&m_Band, "obj\\k000_000.bmp");
    LoadMenuBarPicture(&m_PanelPicture, "obj\\f002_000.bmp");
    LoadMenuBarPicture(&m_ButtonPictures[0], "obj\\f002_003.bmp");
    LoadMenuBarPicture(&m_ButtonPictures[1], "obj\\f002_004.bmp");
    LoadMenuBarPicture(&m_ButtonPictures[2], "obj\\i000_001.bmp");
    LoadMenuBarPicture(&m_HintPictures[0], "obj\\f004_000.bmp");
    LoadMenuBarPicture(&m_HintPictures[1], "obj\\f005_000.bmp");
    LoadMenuBarPicture(&m_DigitPictures[0], "obj\\f002_001.bmp");
    LoadMenuBarPicture(&m_DigitPictures[1], "obj\\f002_002.bmp");
    for (int i = 0; i < 2; ++i) {
        m_Digits[i].m_pTexture = &m_DigitPictures[i];
        m_Digits[i].m_Cols = 10;
        m_Digits[i].m_Rows = 1;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonLayout& b = kLayout[i];
        CreateMenuBarButton(&m_Buttons[i], &m_ButtonPictures[b.picture], b.cols, b.col);
        // The auto button works as a switch: it alone does not come up by itself, and UpdateWith
        // takes its coming up as the order to stop.
        m_Buttons[i].SetAutoPushUp(i != kAutoButton);
        m_Buttons[i].SetAutoPushUpCount(7);
        m_Buttons[i].SetEnablePushIntersect(i == kAutoButton);
        PlaceMenuBarButton(&m_Buttons[i], Scaled(b.x, s), Scaled(b.y + u, s), s);
        if (i == kHideButton) {
            SetUpMenuBarHint(&m_Hints[i], &m_HintPictures[1], 1, 0, Scaled(b.hintX, s),
                             Scaled(b.hintY + u, s));
        } else {
            SetUpMenuBarHint(&m_Hints[i], &m_HintPictures[0], 5, i, Scaled(b.hintX, s),
                             Scaled(b.hintY + u, s));
        }
        m_Manager.AddButton(&m_Buttons[i], &m_Hints[i]);
    }
    // UpdateWith advances the hiding slide in the wide format alone, so a hide begun here would
    // never reach kHidden. The panel also covers none of the picture in this format.
    if (!_IsWide()) {
        m_Buttons[kHideButton].Disable();
    }
    m_Manager.SetOwner(&app);
    m_Manager.ShowNow();
    m_PanelOffset.Set(0, 0, 0);
    m_PanelAlpha.Set(0, 0, 0);
    // _ShowEntry settles on a seen picture but loads nothing, so _LoadPicture has to follow it.
    // Note its argument order: entry first, then category, the reverse of _Counts and _Entry.
    _ShowEntry(app.m_CgViewRequestIndex, app.m_CgViewRequestPage);
    _LoadPicture();
    m_MouseX = 0;
}

// Only the categories with a tab and the entries with a page button.
int CInnerCgViewScene::_LastCategory() {
    // With no categories the result is -1, which makes _EntryCount answer 0 for every category.
    const int count = GetOwner()->GetConfigData().GetCgViewPageCount();
    return std::min(count, CPageFrame::kTabCount) - 1;
}

int CInnerCgViewScene::_EntryCount(int category) {
    if (category < 0 || category > _LastCategory()) {
        return 0;
    }
    return std::min(GetOwner()->GetConfigData().GetCgViewEntryCount(category),
                    CPageFrame::kPageCount * CPageFrame::kCellCount);
}

// Null for a category or entry out of range, which lets the walks probe one step past either end
// and use the null as the sign to move on.
const CInnerCgViewScene::Entry* CInnerCgViewScene::_Entry(int category, int entry) {
    if (entry < 0 || entry >= _EntryCount(category)) {
        return nullptr;
    }
    return GetOwner()->GetConfigData().GetCgViewEntry(category, entry);
}

// The one test for a picture that may be shown: it exists and has been seen. Every index is
// accepted, including -1 and one past the last.
bool CInnerCgViewScene::_Counts(int category, int entry, int index) {
    const Entry* e = _Entry(category, entry);
    return e != nullptr && index >= 0 && index < static_cast<int>(e->pictures.size()) &&
           IsCgPictureSeen(GetOwner()->GetConfigData(), e->pictures[index]);
}

// Enough steps to pass every picture, entry and category twice: a table with nothing seen ends the walk
// rather than hanging it.
int CInnerCgViewScene::_WalkLimit() {
    // One category with one entry of three pictures gives 2 + 2 + (2 + 6) = 12 steps.
    int steps = 2;
    for (int c = 0; c <= _LastCategory(); ++c) {
        steps += 2;
        for (int e = 0; e < _EntryCount(c); ++e) {
            steps += 2 + 2 * static_cast<int>(_Entry(c, e)->pictures.size());
        }
    }
    return steps;
}

// Opens an entry at its first picture, or at the next seen one if that does not count, which may
// lie in a later entry or category. An entry one past the last is allowed: _NextPicture carries it
// over to the next category.
void CInnerCgViewScene::_ShowEntry(int entry, int category) {
    CApp& app = *GetOwner();
    app.m_CgViewRequestPage = category;
    app.m_CgViewRequestIndex = entry;
    m_Index = 0;
    if (!_Counts(category, entry, 0)) {
        _NextPicture();
    }
}

// Steps forward from the current picture until one counts, wrapping from the last category to the
// first. With picture 2 of a three-picture entry showing, index 3 fails the test, so the walk
// moves to index 0 of the next entry and tests that.
void CInnerCgViewScene::_NextPicture() {
    CApp& app = *GetOwner();
    int category = app.m_CgViewRequestPage;
    int entry = app.m_CgViewRequestIndex;
    int index = m_Index + 1;
    for (int limit = _WalkLimit(); limit > 0 && !_Counts(category, entry, index); --limit) {
        const Entry* e = _Entry(category, entry);
        ++index;
        if (e == nullptr || index >= static_cast<int>(e->pictures.size())) {
            ++entry;
            index = 0;
            if (entry >= _EntryCount(category)) {
                ++category;
                entry = 0;
                if (category > _LastCategory()) {
                    category = 0;
                }
            }
        }
    }
    app.m_CgViewRequestPage = category;
    app.m_CgViewRequestIndex = entry;
    m_Index = index;
}

// The mirror of _NextPicture. From picture 0 the index starts at -1, fails the test and drops to
// the last picture of the entry before; from entry 0 it goes to the last entry of the category
// before, wrapping to the last category.
void CInnerCgViewScene::_PrevPicture() {
    CApp& app = *GetOwner();
    int category = app.m_CgViewRequestPage;
    int entry = app.m_CgViewRequestIndex;
    int index = m_Index - 1;
    for (int limit = _WalkLimit(); limit > 0 && !_Counts(category, entry, index); --limit) {
        --index;
        if (_Entry(category, entry) == nullptr || index < 0) {
            --entry;
            if (entry < 0) {
                --category;
                if (category < 0) {
                    category = _LastCategory();
                }
                entry = _EntryCount(category) - 1;
            }
            const Entry* e = _Entry(category, entry);
            // An empty category leaves entry and index at -1, so the next round finds no entry and
            // goes back one more category.
            index = e != nullptr ? static_cast<int>(e->pictures.size()) - 1 : -1;
        }
    }
    app.m_CgViewRequestPage = category;
    app.m_CgViewRequestIndex = entry;
    m_Index = index;
}

// Cycles through the seen pictures of the current entry without leaving it. The last of the count
// steps lands on the starting picture, so a lone seen picture stays selected. An entry with no
// pictures hands over to the full walk.
void CInnerCgViewScene::_NextInEntry() {
    CApp& app = *GetOwner();
    const Entry* e = _Entry(app.m_CgViewRequestPage, app.m_CgViewRequestIndex);
    if (e == nullptr || e->pictures.empty()) {
        _NextPicture();
        return;
    }
    const int count = static_cast<int>(e->pictures.size());
    for (int n = 0; n < count; ++n) {
        m_Index = (m_Index + 1) % count;
        if (_Counts(app.m_CgViewRequestPage, app.m_CgViewRequestIndex, m_Index)) {
            return;
        }
    }
}

void CInnerCgViewScene::_PrevInEntry() {
    CApp& app = *GetOwner();
    const Entry* e = _Entry(app.m_CgViewRequestPage, app.m_CgViewRequestIndex);
    if (e == nullptr || e->pictures.empty()) {
        _PrevPicture();
        return;
    }
    const int count = static_cast<int>(e->pictures.size());
    for (int n = 0; n < count; ++n) {
        // Adding count before subtracting keeps the remainder from going negative: with four
        // pictures, index 0 gives (0 + 4 - 1) % 4 = 3.
        m_Index = (m_Index + count - 1) % count;
        if (_Counts(app.m_CgViewRequestPage, app.m_CgViewRequestIndex, m_Index)) {
            return;
        }
    }
}

void CInnerCgViewScene::_LoadPicture() {
    CApp& app = *GetOwner();
    const Entry* e = _Entry(app.m_CgViewRequestPage, app.m_CgViewRequestIndex);
    if (e == nullptr) {
        return;
    }
    // The old picture goes before the range test, so an index outside the entry leaves none
    // loaded, while a missing entry returned earlier and keeps the old one.
    m_Picture.Release();
    if (m_Index >= 0 && m_Index < static_cast<int>(e->pictures.size())) {
        LoadMenuBarPicture(&m_Picture, e->pictures[m_Index].name1.c_str());
    }
}

// Starts the slide and the fade together. The guard keeps a second call from restarting a hide
// that is under way or done.
void CInnerCgViewScene::_HidePanel() {
    if (m_PanelState != kShown) {
        return;
    }
    m_PanelState = kHiding;
    m_PanelOffset.Set(0, -20, -25);
    m_PanelAlpha.Set(255, 0, 15);
}

// Must follow every move to another picture: the move only changes the position. Restarting the
// count gives a picture chosen by hand its full time in auto mode.
void CInnerCgViewScene::_Changed() {
    _LoadPicture();
    m_AutoCount = 0;
}

void CInnerCgViewScene::_Return() {
    CApp& app = *GetOwner();
    app.ReturnScene();
    CConfigData& config = app.GetConfigData();
    config.SetConfigData(kOpenCellEntry, config.GetConfigData(kOpenCellEntry) - kViewerOpen);
}

void CInnerCgViewScene::Update() {
    UpdateWith(ReadMenuBarInput(*GetOwner()), GetOwner()->GetMouse().GetWheel());
}

void CInnerCgViewScene::UpdateWith(const MenuBarInput& input, int wheel) {
    CApp& app = *GetOwner();
    if (app.IsTransition()) {
        return;
    }
    const float s = MenuBarScale(app);
    const bool wide = _IsWide();
    if (wide && m_PanelState == kHiding) {
        m_PanelOffset.Next();
        m_PanelAlpha.Next();
        // Both counters must finish, since the slide and the fade may end on different frames.
        if (m_PanelOffset.IsEnd() && m_PanelAlpha.IsEnd()) {
            m_PanelState = kHidden;
        }
    }
    // Wide pictures pan with the pointer while it is over the picture area.
    if (input.x >= 0 && static_cast<float>(input.x) <= 1280.0f * s && input.y >= 0 &&
        static_cast<float>(input.y) <= 720.0f * s) {
        m_MouseX = input.x;
    }
    // While the panel is shown or sliding away in the wide format, clicks from y 608 down belong
    // to it and do not turn the picture. Once it is hidden, or when it sits on the band, the whole
    // 720 rows do.
    const float areaBottom = (!wide || m_PanelState == kHidden ? 720.0f : 608.0f) * s;
    if (input.ok && input.y > 0 && static_cast<float>(input.y) < areaBottom) {
        _NextPicture();
        _Changed();
    }
    // Only the sign matters: however far the wheel turned, the frame moves by one picture.
    if (wheel >= 1) {
        _NextPicture();
        _Changed();
    } else if (wheel < 0) {
        _PrevPicture();
        _Changed();
    }
    if (m_Auto && ++m_AutoCount > kAutoFrames - 1) {
        _NextPicture();
        _Changed();
    }
    if (m_PanelState == kShown) {
        m_Manager.UpdateInput(input.ok, input.x, input.y);
    } else {
        // A position far off the screen keeps the buttons of a hidden or fading panel from
        // reacting, while the manager still gets its update.
        m_Manager.UpdateInput(false, -9999, -9999);
    }
    m_Manager.Update();
    for (int i = 0; i < kButtonCount; ++i) {
        // Tested ahead of the sound check, whose continue would otherwise skip it. The m_Auto
        // condition makes the stop and its sound happen once.
        if (i == kAutoButton && m_Buttons[i].IsPushUp() && m_Auto) {
            app.PlaySystemSE2();
            m_Auto = false;
        }
        if (!MenuBarButtonSounds(app, m_Buttons[i])) {
            continue;
        }
        switch (i) {
        case 0:
            _PrevInEntry();
            _Changed();
            break;
        case 1:
            _NextInEntry();
            _Changed();
            break;
        case kAutoButton:
            m_Auto = true;
            m_AutoCount = 0;
            break;
        case 3:
            // From the last entry this asks for one past the end, and _ShowEntry then goes on to
            // the next category.
            _ShowEntry(app.m_CgViewRequestIndex + 1, app.m_CgViewRequestPage);
            _Changed();
            break;
        case 4:
            _Return();
            break;
        default:
            _HidePanel();
            break;
        }
    }
    if (input.no) {
        app.PlaySystemSE2();
        // The first press only brings back a panel that is hidden or hiding; leaving takes a press
        // with the panel shown. The counters need no reset, as Draw ignores them in kShown.
        if (m_PanelState != kShown) {
            m_PanelState = kShown;
            return;
        }
        _Return();
    }
}

// Pictures up to 1280 wide stay put; wider ones slide left in proportion to the pointer. At scale
// 1 a 1920 picture with the pointer at 640 gives -640 * 0.5 = -320, and at 1280 gives -640, which
// brings its right edge to the screen's.
float CInnerCgViewScene::GetPictureX() {
    int width = 0, height = 0;
    m_Picture.GetSize(&width, &height);
    if (width <= 1280) {
        return 0.0f;
    }
    const float s = MenuBarScale(*GetOwner());
    const float mouse = std::clamp(static_cast<float>(m_MouseX), 0.0f, 1280.0f * s);
    return -s * static_cast<float>(width - 1280) * (mouse / (1280.0f * s));
}

void CInnerCgViewScene::Draw() {
    const float s = MenuBarScale(*GetOwner());
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    Matrix shift, picture;
    G3D::MatrixTranslation(&shift, GetPictureX(), 0.0f, 0.0f);
    // The shift comes after the scaling because GetPictureX already answers in scaled pixels,
    // unlike the unscaled offsets given to MatrixAt.
    QuonGameSDK4th::Base::Math::MatrixMultiply(&picture, &screen, &shift);
    m_Picture.DrawMatrix(&picture, 0.0f, 0.0f, kWhite);
    if (!_IsWide()) {
        const Matrix band = MatrixAt(screen, 0.0f, 720.0f);
        m_Band.DrawMatrix(&band, 0.0f, 0.0f, kWhite);
    }
    if (m_PanelState == kShown) {
        _DrawPanel(screen, kWhite);
    } else if (m_PanelState == kHiding) {
        // The mask keeps the value within one byte for the shift into the top of the colour: 128
        // becomes 0x80FFFFFF.
        const uint32_t alpha = static_cast<uint32_t>(m_PanelAlpha.GetValue()) & 0xFF;
        // The offset counter runs to -20, so negating it moves the panel down as it fades.
        _DrawPanel(MatrixAt(screen, 0.0f, static_cast<float>(-m_PanelOffset.GetValue())),
                   alpha << 24 | 0xFFFFFFu);
    }
    // Linear filtering is for the scaled drawing above; point filtering is in force again when the
    // scene has drawn.
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}

// The matrix carries both the scale and the hiding slide, so all the parts move as one. The band
// offset is added here for the panel and digits alone, as Init already put it into the button and
// hint positions.
void CInnerCgViewScene::_DrawPanel(const Matrix& m, uint32_t color) {
    const float u = _IsWide() ? 0.0f : static_cast<float>(kBandOffset);
    const Matrix panel = MatrixAt(m, 44.0f, 606.0f + u);
    m_PanelPicture.DrawMatrix(&panel, 0.0f, 0.0f, color);
    m_Manager.DrawWithMatrix(m, color);
    m_Manager.DrawHints(m);
    CApp& app = *GetOwner();
    const Entry* e = _Entry(app.m_CgViewRequestPage, app.m_CgViewRequestIndex);
    // Shown counting from 1, with two digits always drawn: index 6 of 12 pictures reads 07 and 12.
    // Above 99 only the last two digits appear, and a missing entry gives a total of 00.
    const int number = m_Index + 1;
    const int count = e != nullptr ? static_cast<int>(e->pictures.size()) : 0;
    const struct {
        int strip;
        int digit;
        float x;
        float y;
    } digits[4] = {{0, number / 10 % 10, 234.0f, 667.0f},
                   {0, number % 10, 259.0f, 667.0f},
                   {1, count / 10 % 10, 313.0f, 673.0f},
                   {1, count % 10, 334.0f, 673.0f}};
    for (const auto& d : digits) {
        const Matrix placed = MatrixAt(m, d.x, d.y + u);
        m_Digits[d.strip].DrawMatrix(&placed, 0.0f, 0.0f, color, d.digit, 0);
    }
}
