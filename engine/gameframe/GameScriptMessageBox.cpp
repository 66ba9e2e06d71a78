// The confirmation box of the script screens.
#include "engine/gameframe/GameScriptMessageBox.h"

#include "engine/base/file/ScriptReader.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "platform/gpu/Constants.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Runs a modal box through four states, with its data in two layers. The constructor reads the
// layout of the kinds once; Load then turns one layout into pictures, a grid and buttons, which
// Unload gives back. Show and Hide only set the state and start the counters; Update steps them
// and makes the change to shown or to unloaded, and Draw picks the resting or the moving picture
// from the same state. The pool must outlive the task, since the destructor still returns pictures
// to it.
constexpr const char* kLayoutFile = "cfg\\MessageBox.ini";
constexpr const char* kKindTags[CGameScript_MessageBoxTask::kKindCount] = {
    "#msgbox_exit", "#msgbox_gototitle", "#msgbox_moresave"};
constexpr const char* kBlockEnd = "##";
constexpr uint32_t kBackdropColor = 0x64000000; // black at alpha 100
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr int kSlideSteps = 15;
constexpr int kSlideHeight = 100;
// Pointer position handed to the buttons while the box is not at rest, far enough out to miss a
// button on the screen.
constexpr int kOutside = -9999;

// Decimal, as the C run time reads it, but clamped where it would overflow.
int32_t ReadInt(const std::string& field) {
    // Text without a leading number gives 0. Where long has 64 bits, "3000000000" is read whole
    // and the clamp makes it 2147483647; where it has 32, strtol has already stopped there.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

int32_t ReadCount(const std::string& field) {
    return std::max(ReadInt(field), 1);
}

// The index in kKindTags is the Kind value, so the tags must stay in the order of the enum. The
// match is exact, and -1 tells the reader to skip the line.
int KindOfTag(const std::string& field) {
    for (int kind = 0; kind < CGameScript_MessageBoxTask::kKindCount; ++kind) {
        if (field == kKindTags[kind]) {
            return kind;
        }
    }
    return -1;
}

// Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. The clamp keeps a value outside
// 0..255 from losing bits in the shift.
uint32_t White(int32_t alpha) {
    return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 | 0x00FFFFFFu;
}

} // namespace

CGameScript_MessageBoxTask::CGameScript_MessageBoxTask(GameBase::CTexturePool* pool, int screenWidth,
                                                       int screenHeight)
    : m_Pool(pool), m_ScreenWidth(screenWidth), m_ScreenHeight(screenHeight) {
    _ReadLayouts();
}

CGameScript_MessageBoxTask::~CGameScript_MessageBoxTask() {
    Unload();
    m_Backdrop.Release();
}

void CGameScript_MessageBoxTask::_ReadLayouts() {
    Base::File::CScriptReader reader;
    if (!reader.Load(kLayoutFile)) {
        return;
    }
    _CreateBackdrop();
    // One buffer for the whole read: the item lambdas below hold it by reference, so each stores
    // whatever line was read last before it runs.
    std::string fields[2];
    while (reader.ReadLine(fields, 2)) {
        const int kind = KindOfTag(fields[0]);
        if (kind < 0) {
            continue;
        }
        Layout& layout = m_Layouts[kind];
        // A second block for the same kind starts again from the defaults instead of mixing with
        // the first.
        layout = Layout();
        // One item per line, in the file's order.
        std::vector<std::function<void()>> items = {
            [&] { layout.boxFile = fields[0]; },
            [&] { layout.boxX = ReadInt(fields[0]), layout.boxY = ReadInt(fields[1]); },
            [&] { layout.boxCols = ReadCount(fields[0]), layout.boxRows = ReadCount(fields[1]); },
            [&] { layout.boxCellX = ReadInt(fields[0]), layout.boxCellY = ReadInt(fields[1]); },
        };
        // Each button adds 8 items (file, position, grid, five cells) after the 4 of the box, so a
        // full block has 4 + 10 x 8 = 84 lines and button 2 starts at item 20. Lines carry no
        // names: leaving one out shifts all that follow.
        for (ButtonLayout& button : layout.buttons) {
            items.push_back([&] { button.file = fields[0]; });
            items.push_back([&] { button.x = ReadInt(fields[0]), button.y = ReadInt(fields[1]); });
            items.push_back([&] { button.cols = ReadCount(fields[0]), button.rows = ReadCount(fields[1]); });
            for (int cell = 0; cell < 5; ++cell) {
                // The lambda runs after this loop has ended, so cell is copied; button refers to
                // an element of the layout, which lives on. Cell 2 fills cells[4] and cells[5].
                items.push_back([&, cell] {
                    button.cells[cell * 2] = ReadInt(fields[0]);
                    button.cells[cell * 2 + 1] = ReadInt(fields[1]);
                });
            }
        }
        size_t next = 0;
        // Ends at the block end or the end of the file. A short block leaves its remaining items
        // at their defaults; surplus lines are read and dropped.
        while (reader.ReadLine(fields, 2) && fields[0] != kBlockEnd) {
            if (next < items.size()) {
                items[next++]();
            }
        }
    }
}

void CGameScript_MessageBoxTask::_CreateBackdrop() {
    // The 32 x 32 size is repeated in Draw as the source rectangle; change both together.
    m_Backdrop.Create(32, 32, static_cast<int32_t>(Platform::Gpu::Format::A8R8G8B8),
                      static_cast<int32_t>(Platform::Gpu::Pool::Managed), false);
    m_Backdrop.Fill(kBackdropColor);
}

bool CGameScript_MessageBoxTask::Load(int kind) {
    Unload();
    if (kind < 0 || kind >= kKindCount || m_Pool == nullptr) {
        return false;
    }
    // From here a failure leaves m_Loaded false, so Draw never uses the m_Kind of an earlier load.
    const Layout& layout = m_Layouts[kind];
    m_BoxImage = m_Pool->Load(layout.boxFile, true);
    if (m_BoxImage == nullptr) {
        return false;
    }
    m_BoxGrid = std::make_unique<GameBase::CDivideTexture>();
    m_BoxGrid->m_pTexture = m_BoxImage;
    m_BoxGrid->m_Cols = layout.boxCols;
    m_BoxGrid->m_Rows = layout.boxRows;
    m_BoxX = layout.boxX;
    m_BoxY = layout.boxY;
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonLayout& item = layout.buttons[i];
        if (item.file.empty()) {
            // The slot stays null rather than closing up, so later buttons keep their index for
            // the callers.
            continue;
        }
        m_ButtonImages[i] = m_Pool->Load(item.file, true);
        if (m_ButtonImages[i] == nullptr) {
            continue;
        }
        auto button = std::make_unique<GameBase::CButton>();
        const int32_t(&c)[10] = item.cells;
        button->Create(m_ButtonImages[i], item.cols, item.rows, c[0], c[1], c[2], c[3], c[4], c[5], c[6],
                       c[7], c[8], c[9]);
        button->SetPos(item.x, item.y);
        button->SetAutoPushUp(false);
        button->SetEnableIntersect(true);
        button->SetEnablePushIntersect(false);
        m_Buttons[i] = std::move(button);
    }
    m_Kind = kind;
    m_Loaded = true;
    return true;
}

// The grid and the buttons go before the pictures they were given. Pointers are nulled as they are
// released, so a second call, as from the destructor after a finished hide, releases nothing
// twice.
void CGameScript_MessageBoxTask::Unload() {
    m_BoxGrid.reset();
    if (m_BoxImage != nullptr) {
        m_Pool->Release(m_BoxImage);
        m_BoxImage = nullptr;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        m_Buttons[i].reset();
        if (m_ButtonImages[i] != nullptr) {
            m_Pool->Release(m_ButtonImages[i]);
            m_ButtonImages[i] = nullptr;
        }
    }
    m_State = kHidden;
    m_Loaded = false;
}

void CGameScript_MessageBoxTask::Show() {
    if (IsVisible()) {
        return;
    }
    m_State = kShowing;
    m_OffsetX.Set(0, 0, 0);
    // Starts 100 above the rest position and ends on it: a box at y 200 is first placed at 100.
    // The sideways offset stays 0.
    m_OffsetY.Set(-kSlideHeight, 0, -kSlideSteps);
    m_Alpha.Set(0, 255, kSlideSteps);
}

void CGameScript_MessageBoxTask::Hide() {
    if (!IsVisible()) {
        return;
    }
    m_State = kHiding;
    m_OffsetX.Set(0, 0, 0);
    // Runs on downwards from the rest position, so the box leaves at the side opposite to the one
    // it came from.
    m_OffsetY.Set(0, kSlideHeight, kSlideSteps);
    m_Alpha.Set(255, 0, kSlideSteps);
}

void CGameScript_MessageBoxTask::UpdateInput(bool clicked, int x, int y) {
    const bool shown = m_State == kShown;
    for (const auto& button : m_Buttons) {
        if (button) {
            if (shown) {
                button->UpdateInput(x, y, clicked);
            } else {
                // The buttons are still called while the box moves, so they learn that the pointer
                // is away instead of keeping their last input.
                button->UpdateInput(kOutside, kOutside, false);
            }
        }
    }
}

void CGameScript_MessageBoxTask::Update() {
    if (IsAnimating()) {
        m_OffsetX.Next();
        m_OffsetY.Next();
        m_Alpha.Next();
        // All three counters must have ended, so the state cannot change with the slide or the
        // fade half done.
        if (m_OffsetX.IsEnd() && m_OffsetY.IsEnd() && m_Alpha.IsEnd()) {
            if (m_State == kShowing) {
                m_State = kShown;
            } else {
                // Also sets the state to hidden and empties the button slots, so the loop below
                // finds nothing to update.
                Unload();
            }
        }
    }
    for (const auto& button : m_Buttons) {
        if (button) {
            button->UpdateAutoPushUp();
        }
    }
}

void CGameScript_MessageBoxTask::Draw() {
    // The loaded test matters too: Show does not check for a load, and without one m_BoxGrid is
    // null.
    if (!m_Loaded || m_State == kHidden) {
        return;
    }
    const Base::Graphics::Graphics3D::D3DRectF screen{0.0f, 0.0f, static_cast<float>(m_ScreenWidth),
                                                      static_cast<float>(m_ScreenHeight)};
    const Base::Graphics::Graphics3D::D3DRectF whole{0.0f, 0.0f, 32.0f, 32.0f};
    const Layout& layout = m_Layouts[m_Kind];
    if (m_State == kShown) {
        m_Backdrop.DrawStretch(screen, whole, kOpaqueWhite);
        m_BoxGrid->Draw(layout.boxCellX, layout.boxCellY, static_cast<float>(m_BoxX),
                        static_cast<float>(m_BoxY), kOpaqueWhite);
        for (const auto& button : m_Buttons) {
            if (button) {
                button->DrawColor(kOpaqueWhite);
            }
        }
        return;
    }
    const int32_t dx = m_OffsetX.GetValue();
    const int32_t dy = m_OffsetY.GetValue();
    const uint32_t color = White(m_Alpha.GetValue());
    // The backdrop takes the fade but not the offset, so it covers the whole screen throughout the
    // slide.
    m_Backdrop.DrawStretch(screen, whole, color);
    // Added as floats: a position at the end of the int range must not wrap round.
    m_BoxGrid->Draw(layout.boxCellX, layout.boxCellY, static_cast<float>(m_BoxX) + static_cast<float>(dx),
                    static_cast<float>(m_BoxY) + static_cast<float>(dy), color);
    // The buttons got their positions at load, so the slide reaches them as a matrix, while the
    // box simply adds the offset to its own position.
    Platform::Gpu::Matrix slide;
    Base::Graphics::Graphics3D::MatrixTranslation(&slide, static_cast<float>(dx), static_cast<float>(dy),
                                                  0.0f);
    for (const auto& button : m_Buttons) {
        if (button) {
            button->DrawWithMatrix(color, slide);
        }
    }
}

void CGameScript_MessageBoxTask::Refresh() {
    if (m_Loaded) {
        for (const auto& button : m_Buttons) {
            if (button) {
                button->Recreate();
            }
        }
    }
    // Done even with nothing loaded, because the backdrop belongs to the task and not to a loaded
    // kind.
    _CreateBackdrop();
}

// Null both for an index out of range and for an empty slot, so the two queries below need one
// test. The task keeps ownership.
GameBase::IButton* CGameScript_MessageBoxTask::_Button(int index) const {
    return index >= 0 && index < kButtonCount ? m_Buttons[index].get() : nullptr;
}

bool CGameScript_MessageBoxTask::IsButtonIntersectFirst(int index) {
    GameBase::IButton* button = _Button(index);
    return button != nullptr && button->IsIntersectFirst();
}

bool CGameScript_MessageBoxTask::IsButtonPushDown(int index) {
    GameBase::IButton* button = _Button(index);
    return button != nullptr && button->IsPushDown();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
