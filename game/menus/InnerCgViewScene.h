// The full-screen picture viewer the gallery opens on an entry: it walks through the pictures seen so far,
// within the entry and across entries and categories, with a control panel that can be hidden.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/math/Counter.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "game/app/ButtonManager.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBarParts.h"

#include <cstdint>

// The current entry is the application's hand-over record, which the viewer moves along. The walk stays
// within what the gallery shows: its five categories and their first ten pages.
class CInnerCgViewScene : public IGameTask {
public:
    static constexpr int kButtonCount = 6;
    static constexpr int kAutoFrames = 300;
    enum PanelState : int32_t { kHidden = 0, kShown = 2, kHiding = 3 };

    CInnerCgViewScene() = default;
    CInnerCgViewScene(const CInnerCgViewScene&) = delete;
    CInnerCgViewScene& operator=(const CInnerCgViewScene&) = delete;
    // The gallery learns that the viewer has closed.
    ~CInnerCgViewScene() override;

    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override { m_Manager.Refresh(); }
    void OnSuspend() override { m_Manager.OnSuspend(); }
    void OnResume() override { m_Manager.OnResume(); }
    void OnRemove() override {}

    // One frame with the input and wheel value given.
    void UpdateWith(const MenuBarInput& input, int wheel);

    int32_t GetIndex() const { return m_Index; }
    int32_t GetPanelState() const { return m_PanelState; }
    bool IsAuto() const { return m_Auto; }
    int32_t GetAutoCount() const { return m_AutoCount; }
    // The picture's left edge in window pixels.
    float GetPictureX();
    QuonGameSDK4th::GameBase::CButton& GetButton(int i) { return m_Buttons[i]; }

    void _ShowEntry(int entry, int category);
    void _NextPicture();
    void _PrevPicture();
    void _NextInEntry();
    void _PrevInEntry();

private:
    using Entry = QuonGameSDK4th::GameLibrary::CConfigData::CgViewEntry;

    const Entry* _Entry(int category, int entry);
    int _EntryCount(int category);
    int _LastCategory();
    bool _Counts(int category, int entry, int index);
    int _WalkLimit();
    void _LoadPicture();
    void _HidePanel();
    void _Changed();
    void _Return();
    bool _IsWide();
    void _DrawPanel(const Platform::Gpu::Matrix& screen, uint32_t color);

    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Picture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Band;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_PanelPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_ButtonPictures[3];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HintPictures[2];
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_DigitPictures[2];
    QuonGameSDK4th::GameBase::CDivideTexture m_Digits[2];
    QuonGameSDK4th::GameBase::CButton m_Buttons[kButtonCount];
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Hints[kButtonCount];
    CButtonManager m_Manager;
    int32_t m_PanelState = kShown;
    QuonGameSDK4th::Base::Math::CQuadraticCounter m_PanelOffset;
    QuonGameSDK4th::Base::Math::CLinearCounter m_PanelAlpha;
    bool m_Auto = false;
    int32_t m_AutoCount = 0;
    int32_t m_Index = 0;
    int32_t m_MouseX = 0;
};
