// The setting slider.
#include "game/menus/ConfigSlider.h"

#include "game/app/App.h"
#include "game/app/MenuBarParts.h"
#include "game/menus/ConfigParts.h"

#include <algorithm>
#include <cmath>

using QuonGameSDK4th::Base::Graphics::Graphics2D::RECT;

namespace {

// Maps a slider's binding to its settings entry and turns pointer input into values for it. The
// page passes input in first, then calls Update, which handles the minus and plus buttons, a push
// on the track and a drag of the knob. The value is not kept here: it is read from the settings
// each time, so the knob and digits follow changes made elsewhere. Binding 4, for instance, is
// entry 20.
constexpr int kBoundValues[CConfigSlider::kBindingCount] = {6, 4, 5, 9, 20, 21, 22, 23, 24, 25};

// Right and bottom edges are outside, so two areas that touch never both contain a point.
bool Inside(const RECT& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

CConfigSlider::CConfigSlider() {
    // Thirteen cells in the strip, of which Draw uses columns 0 to 9 for the digits.
    m_Digits.m_Cols = 13;
    m_Digits.m_Rows = 1;
}

void CConfigSlider::Load(CApp* app, int binding, const ConfigSliderLayout& layout) {
    m_App = app;
    m_Binding = binding;
    m_Layout = layout;
    const float s = ConfigScale(*app);
    LoadConfigPicture(&m_ButtonPicture, "obj\\h002_003.bmp");
    LoadConfigPicture(&m_KnobPicture, "obj\\g002_001.bmp");
    LoadConfigPicture(&m_DigitPicture, "obj\\e004_001.bmp");
    m_Digits.m_pTexture = &m_DigitPicture;
    MakeConfigButton(&m_Minus, &m_ButtonPicture, 2, 0, layout.minusX, layout.minusY, s, false, true);
    MakeConfigButton(&m_Plus, &m_ButtonPicture, 2, 1, layout.plusX, layout.plusY, s, false, true);
    m_Buttons.SetOwner(app);
    m_Buttons.AddButton(&m_Minus);
    m_Buttons.AddButton(&m_Plus);
    m_Buttons.ShowNow();
    int w = 0, h = 0;
    m_KnobPicture.GetSize(&w, &h);
    // Shifted right by half the knob's width, so the track covers the places of the knob's centre.
    // With a track from 351 to 951, a knob 20 wide and scale 1 it runs from 361 to 961.
    m_TrackRect = {ConfigPixels(layout.trackLeft + static_cast<float>(w / 2), s),
                   ConfigPixels(layout.minusY, s),
                   ConfigPixels(layout.trackRight + static_cast<float>(w / 2), s),
                   ConfigPixels(layout.minusY + static_cast<float>(h), s)};
    GetKnobRect();
    // A reload forgets the pointer and drops a drag in progress.
    m_MouseX = m_MouseY = -9999;
    m_Pushed = m_Held = m_Dragging = false;
}

void CConfigSlider::Release() {
    m_Buttons.Clear();
    m_Minus.Release();
    m_Plus.Release();
    m_ButtonPicture.Release();
    m_KnobPicture.Release();
    m_DigitPicture.Release();
}

void CConfigSlider::SetInput(int x, int y, bool pushed, bool held) {
    m_MouseX = x;
    m_MouseY = y;
    m_Pushed = pushed;
    m_Held = held;
}

int32_t CConfigSlider::GetValue() const {
    if (m_App == nullptr || m_Binding < 0 || m_Binding >= kBindingCount) {
        return -1;
    }
    return m_App->GetConfigData().GetConfigData(kBoundValues[m_Binding]);
}

// The clamp makes the steps stop at the ends: 5 less 10 gives 0, and 100 plus 1 stays 100 where
// that is the maximum.
void CConfigSlider::SetValue(int32_t value) {
    if (m_App == nullptr || m_Binding < 0 || m_Binding >= kBindingCount) {
        return;
    }
    m_App->GetConfigData().SetConfigData(kBoundValues[m_Binding], std::clamp(value, 0, _Max()));
}

// Left edge of the knob in layout units. Value 50 of 100 on a track from 351 to 951 gives 50 * 600
// / 100 + 351 = 651.
float CConfigSlider::_KnobX() {
    return static_cast<float>(GetValue()) * (m_Layout.trackRight - m_Layout.trackLeft) /
               static_cast<float>(_Max()) +
           m_Layout.trackLeft;
}

RECT CConfigSlider::GetKnobRect() {
    const float s = m_App != nullptr ? ConfigScale(*m_App) : 1.0f;
    int w = 0, h = 0;
    m_KnobPicture.GetSize(&w, &h);
    const float kx = _KnobX();
    m_KnobRect = {ConfigPixels(kx, s), ConfigPixels(m_Layout.knobY, s),
                  ConfigPixels(kx + static_cast<float>(w), s),
                  ConfigPixels(m_Layout.knobY + static_cast<float>(h), s)};
    return m_KnobRect;
}

// The flag lasts until the next Update, so the owner has to read it in the same frame.
void CConfigSlider::_Changed() {
    m_Changed = true;
    m_App->ApplyConfig();
}

void CConfigSlider::Update() {
    m_Changed = false;
    if (m_App == nullptr) {
        return;
    }
    m_Buttons.Update();
    if (MenuBarButtonSounds(*m_App, m_Minus)) {
        Decrement();
        _Changed();
    }
    if (MenuBarButtonSounds(*m_App, m_Plus)) {
        Increment();
        _Changed();
    }
    // The buttons were handled above and do not need the held key; releasing it ends a drag.
    if (!m_Held) {
        m_Dragging = false;
        return;
    }
    // Computed again because a button may have moved the knob just now.
    GetKnobRect();
    if (m_Pushed) {
        // The knob is tested before the track it overlaps, so grabbing it never counts as a jump
        // of ten.
        if (Inside(m_KnobRect, m_MouseX, m_MouseY)) {
            m_Dragging = true;
        } else if (Inside(m_TrackRect, m_MouseX, m_MouseY) && !m_Dragging) {
            if (m_MouseX < m_KnobRect.left) {
                DecrementBy10();
            } else if (m_MouseX >= m_KnobRect.right) {
                IncrementBy10();
            }
            _Changed();
        }
    }
    if (m_Dragging) {
        const float s = ConfigScale(*m_App);
        int w = 0, h = 0;
        m_KnobPicture.GetSize(&w, &h);
        const float max = static_cast<float>(_Max());
        // Places the knob's centre under the pointer. With the track from 351 to 951, a 20-wide
        // knob and scale 1, the start is 361 and a unit 6 pixels, so a pointer at 664 gives 50.5,
        // cut to 50. The clamp covers pointers beyond either end.
        const float start = (m_Layout.trackLeft + static_cast<float>(w) * 0.5f) * s;
        const float unit = (m_Layout.trackRight - m_Layout.trackLeft) * s / max;
        const float v = std::trunc((static_cast<float>(m_MouseX) - start) / unit);
        SetValue(static_cast<int32_t>(std::clamp(v, 0.0f, max)));
        _Changed();
    }
}

void CConfigSlider::Draw(uint32_t color) {
    if (m_App == nullptr) {
        return;
    }
    const Platform::Gpu::Matrix screen = ScreenScaling(ConfigScale(*m_App));
    m_Buttons.DrawWithMatrix(screen, color);
    m_Buttons.DrawHints(screen);
    DrawPictureAt(m_KnobPicture, screen, _KnobX(), m_Layout.knobY, color);
    const int32_t v = GetValue();
    const bool three = m_Binding == 3;
    // Leading zeros are left out, except that binding 3 shows three digits: 50 appears as 050. An
    // unbound slider reads -1 and shows none.
    if (v > 99 || three) {
        ConfigDrawCell(m_Digits, screen, v / 100 % 10, m_Layout.hundredsX, m_Layout.hundredsY, color);
    }
    if (v > 9 || three) {
        ConfigDrawCell(m_Digits, screen, v / 10 % 10, m_Layout.tensX, m_Layout.tensY, color);
    }
    if (v >= 0) {
        ConfigDrawCell(m_Digits, screen, v % 10, m_Layout.unitsX, m_Layout.unitsY, color);
    }
}
