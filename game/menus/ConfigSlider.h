// The configuration pages' slider: a track with a draggable knob, minus and plus buttons and the value in
// digits, bound to one of ten settings that it reads live and writes at once.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "game/app/ButtonManager.h"

#include <cstdint>

class CApp;

// In 1280-wide units, in the order of the pages' layout records.
struct ConfigSliderLayout {
    float minusX, minusY;
    float plusX, plusY;
    // Carried by the record, read by nobody.
    float unused[6];
    float knobY;
    float trackRight;
    float trackLeft;
    float hundredsX, hundredsY;
    float tensX, tensY;
    float unitsX, unitsY;
};

class CConfigSlider {
public:
    static constexpr int kBindingCount = 10;

    CConfigSlider();
    CConfigSlider(const CConfigSlider&) = delete;
    CConfigSlider& operator=(const CConfigSlider&) = delete;

    // Binding 0-9 (another binding reads -1 and changes nothing).
    void Load(CApp* app, int binding, const ConfigSliderLayout& layout);
    void Release();

    // The owner page's input of the frame: for the two buttons, and for the knob and the track.
    void UpdateButtonInput(bool pushed, int x, int y) { m_Buttons.UpdateInput(pushed, x, y); }
    void SetInput(int x, int y, bool pushed, bool held);
    void Update();
    // With the page's fade colour.
    void Draw(uint32_t color);

    int32_t GetValue() const;
    void SetValue(int32_t value);
    void Increment() { SetValue(GetValue() + 1); }
    void Decrement() { SetValue(GetValue() - 1); }
    void IncrementBy10() { SetValue(GetValue() + 10); }
    void DecrementBy10() { SetValue(GetValue() - 10); }

    bool IsChanged() const { return m_Changed; }
    bool IsDragging() const { return m_Dragging; }
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT GetTrackRect() const { return m_TrackRect; }
    // From the value of now.
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT GetKnobRect();
    QuonGameSDK4th::GameBase::CButton& GetMinus() { return m_Minus; }
    QuonGameSDK4th::GameBase::CButton& GetPlus() { return m_Plus; }

private:
    int32_t _Max() const { return m_Binding == 3 ? 200 : 100; }
    float _KnobX();
    void _Changed();

    CApp* m_App = nullptr;
    int32_t m_Binding = -1;
    ConfigSliderLayout m_Layout{};
    int32_t m_MouseX = -9999;
    int32_t m_MouseY = -9999;
    bool m_Pushed = false;
    bool m_Held = false;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_KnobPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits;
    CButtonManager m_Buttons;
    QuonGameSDK4th::GameBase::CButton m_Minus;
    QuonGameSDK4th::GameBase::CButton m_Plus;
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT m_TrackRect{};
    QuonGameSDK4th::Base::Graphics::Graphics2D::RECT m_KnobRect{};
    bool m_Dragging = false;
    bool m_Changed = false;
};
