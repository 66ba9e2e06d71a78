// The message log screen: the backlog of shown messages, newest first, shown four rows at a time over the
// scene with a scroll bar, four scroll buttons and a button per row that plays its voice again.
#pragma once

#include "engine/base/graphics3d/D3DDrawTypes.h"
#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/input/Mouse.h"
#include "engine/base/math/Counter.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/StringTexture.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/MsgTextStyle.h"
#include "engine/gamelibrary/talk/TalkManagerData.h"
#include "engine/gamelibrary/talk/TalkMsgTaskBase.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace QuonGameSDK4th::GameLibrary {

// Laid out for 1280 wide and drawn at the layout scale. Rows are built when the screen opens; messages added
// while it is open enter the log only.
class CTalkMsgLogTask : public ITalkMsgTaskBase {
public:
    using CTextureMulti = Base::Graphics::Graphics3D::CTextureMulti;
    using D3DRectF = Base::Graphics::Graphics3D::D3DRectF;

    static constexpr int kRowHeight = 174;
    static constexpr int kVisibleRows = 4;
    static constexpr int kScrollFrames = 15;
    // The scroll buttons in the arrow image's column order.
    enum ScrollButton { kPageOlder = 0, kLineOlder = 1, kLineNewer = 2, kPageNewer = 3 };

    struct Row {
        GameBase::CStringTexture name;
        GameBase::CStringTexture text;
        GameBase::CButton replay;
        // Before the scroll offset, scaled.
        float nameX = 0.0f, nameY = 0.0f;
        float textX = 0.0f, textY = 0.0f;
        float replayX = 0.0f;
    };

    CTalkMsgLogTask(CTalkMessageManager* owner, CConfigData* config);
    ~CTalkMsgLogTask() override;

    // Loads the fixed images and sounds and places the scroll buttons.
    void Init() override;
    void Update() override;
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    void SetStyles(const MsgTextStyle& name, const MsgTextStyle& text);
    // Without a mouse the screen takes no input.
    void SetMouse(Base::Input::IMouse* mouse) { m_pMouse = mouse; }
    // A smaller capacity drops the oldest messages at the next add.
    void SetCapacity(int capacity) { m_Capacity = capacity; }
    int GetCapacity() const { return m_Capacity; }

    void AddMessage(const MSG_INFO& info);
    // Empties the log and stops the replay voice.
    void ClearLog();
    void StopReplayVoice() { m_ReplayVoice.Stop(); }

    // Also with an empty log, which then shows no rows and a thumb that fills the track.
    void Open();
    void Close();
    // Open the screen when it is closed.
    void ScrollOlder();
    void ScrollNewer();
    bool PageOlder(int n);
    bool PageNewer(int n);
    void SetScroll(int index);
    bool CanScrollOlder() const;
    bool CanScrollNewer() const;
    // Newest = 0; null beyond the end.
    const MSG_INFO* GetEntry(int i) const;
    // Gated by the sound, voice and voice-type settings; a voice type whose switch lies outside the settings
    // counts as switched off.
    void ReplayVoice(int i);
    // True when a replay button was clicked.
    bool UpdateInput();

    bool IsShown() const { return m_Shown; }
    int GetScrollIndex() const { return m_ScrollIndex; }
    int GetScrollOffset() { return m_ScrollCounter.GetValue(); }
    int GetLogCount() const { return static_cast<int>(m_Log.size()); }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    Row* GetRow(int i);
    GameBase::CButton& GetScrollButton(ScrollButton which) { return m_ScrollButtons[which]; }
    D3DRectF GetThumbRect() const { return m_ThumbRect; }
    D3DRectF GetTrackRect() const { return m_TrackRect; }
    float GetThumbStep() const { return m_ThumbStep; }
    Base::Sound::CSoundEx& GetReplayVoice() { return m_ReplayVoice; }
    Base::Sound::CSoundEx& GetHoverSound() { return m_HoverSound; }
    Base::Sound::CSoundEx& GetPressSound() { return m_PressSound; }

private:
    float _Scale() const;
    void _MoveTo(int index);
    void _BuildRow(Row& row, const MSG_INFO& info, int i, int base, float scale);
    // The index a thumb dragged to the pointer stands for; 0 without a step.
    int _DragIndex() const;

    CConfigData* m_pConfig;
    std::vector<std::unique_ptr<Row>> m_Rows;
    MsgTextStyle m_NameStyle;
    MsgTextStyle m_TextStyle;
    std::deque<MSG_INFO> m_Log;
    Base::Sound::CSoundEx m_ReplayVoice;
    int32_t m_Capacity = TalkMessageManagerData::kDefaultLogCapacity;
    bool m_Shown = false;
    int32_t m_ScrollIndex = 0;
    Base::Math::CQuadraticCounter m_ScrollCounter;
    CTextureMulti m_Background;
    Base::Sound::CSoundEx m_HoverSound;
    Base::Sound::CSoundEx m_PressSound;
    CTextureMulti m_ReplayImage;
    CTextureMulti m_ThumbImage;
    CTextureMulti m_TrackImage;
    CTextureMulti m_ArrowImage;
    // Page-older, line-older, line-newer, page-newer.
    GameBase::CButton m_ScrollButtons[4];
    CTextureMulti m_RowImage;
    D3DRectF m_TrackRect;
    D3DRectF m_ThumbRect;
    float m_ThumbLength = 0.0f;
    float m_ThumbStep = 0.0f;
    float m_TrackTop = 0.0f;
    float m_TrackBottom = 0.0f;
    bool m_Dragging = false;
    float m_GrabOffset = 0.0f;
    float m_PointerY = 0.0f;
    // The scroll offset the rows were last placed at.
    float m_PlacedOffset = 0.0f;
    Base::Input::IMouse* m_pMouse = nullptr;
};

} // namespace QuonGameSDK4th::GameLibrary
