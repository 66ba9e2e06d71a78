/*
 * Keeps past messages newest first and turns them into rows of text, each with a replay button,
 * while the screen is open. Open builds a row per entry, the newest lowest, and sizes the scroll
 * thumb; Close drops the rows but keeps the log. UpdateInput records what the mouse did, and
 * Update then acts on the pushed buttons and the drag, so it belongs after UpdateInput in a frame.
 * A scroll changes m_ScrollIndex at once, while m_ScrollCounter carries the visible offset towards
 * that index times the row height. Update places the rows at this offset and Draw uses the same
 * value.
 */
#include "engine/gamelibrary/talk/TalkMsgLogTask.h"

#include "engine/gamelibrary/talk/TalkImage.h"
#include "engine/gamelibrary/talk/TalkLayout.h"

#include <algorithm>
#include <cmath>

namespace QuonGameSDK4th::GameLibrary {

namespace {

// An x far off the screen, where the replay button of a row without a voice is put.
constexpr int kOff = -9999;
// The range the thumb travels, before scaling: 610 - 110 = 500 high.
constexpr float kTrackTop = 110.0f;
constexpr float kTrackBottom = 610.0f;
constexpr int kNameBase = 555;
constexpr int kTextBase = 585;

// The right and bottom edges count as outside, so rectangles that touch never both claim a point.
bool Inside(const CTalkMsgLogTask::D3DRectF& r, float x, float y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Cell (col, 0..4) of a cols x 5 image as the five states; hit rectangle the cell times the scale.
void MakeColumnButton(GameBase::CButton& button, CTalkMsgLogTask::CTextureMulti& image, int cols, int col) {
    button.Create(image.IsCreated() ? &image : nullptr, cols, 5, col, 0, col, 1, col, 2, col, 3, col, 4);
}

void PlaceButton(GameBase::CButton& button, int x, int y, float scale) {
    button.SetPos(x, y);
    int width = 0, height = 0;
    button.GetSize(&width, &height);
    button.SetRect(x, y, x + ScaleTalkValue(width, scale), y + ScaleTalkValue(height, scale));
}

} // namespace

CTalkMsgLogTask::CTalkMsgLogTask(CTalkMessageManager* owner, CConfigData* config)
    : ITalkMsgTaskBase(owner), m_pConfig(config) {
    m_ScrollCounter.Set(0, 0, 1);
    m_ScrollCounter.SetStep(1);
}

CTalkMsgLogTask::~CTalkMsgLogTask() = default;

float CTalkMsgLogTask::_Scale() const {
    return GetTalkLayoutScale(*m_pConfig);
}

void CTalkMsgLogTask::Init() {
    LoadTalkImage(m_Background, "sys\\black.bmp");
    LoadTalkImage(m_ReplayImage, "obj\\i000_001.bmp");
    LoadTalkImage(m_RowImage, "obj\\j000_003.bmp");
    // Read once, so a later change of this volume setting does not reach the two sounds until Init
    // runs again. A volume of 0.5 gives level 500.
    const auto level = static_cast<int32_t>(m_pConfig->GetSoundVolume(1) * 1000.0f);
    m_HoverSound.Load("sys\\004.ogg");
    m_HoverSound.SetVolumeLevel(level);
    m_PressSound.Load("sys\\001.ogg");
    m_PressSound.SetVolumeLevel(level);
    LoadTalkImage(m_ThumbImage, "obj\\j000_001.bmp");
    LoadTalkImage(m_TrackImage, "obj\\j000_000.bmp");
    LoadTalkImage(m_ArrowImage, "obj\\j000_002.bmp");

    const float scale = _Scale();
    m_TrackBottom = kTrackBottom * scale;
    m_TrackTop = kTrackTop * scale;
    // In ScrollButton order: the two older buttons sit above the track, the two newer ones below
    // it.
    constexpr int kButtonY[4] = {22, 58, 634, 670};
    for (int i = 0; i < 4; ++i) {
        GameBase::CButton& button = m_ScrollButtons[i];
        MakeColumnButton(button, m_ArrowImage, 4, i);
        // These buttons are not left to release themselves; Update pushes them up or disables them
        // once a scroll has ended.
        button.SetAutoPushUp(false);
        button.SetEnableIntersect(true);
        button.SetEnablePushIntersect(false);
        PlaceButton(button, ScaleTalkValue(1120, scale), ScaleTalkValue(kButtonY[i], scale), scale);
    }
    m_ScrollCounter.Set(0, 0, 1);
    m_ScrollCounter.SetStep(1);
}

// Rows take the styles when they are built, so rows already open keep their old ones until the
// next Open.
void CTalkMsgLogTask::SetStyles(const MsgTextStyle& name, const MsgTextStyle& text) {
    m_NameStyle = name;
    m_TextStyle = text;
}

void CTalkMsgLogTask::AddMessage(const MSG_INFO& info) {
    m_Log.push_front(info);
    // The size is compared as a signed number, so a negative capacity counts as smaller than any
    // size. A capacity of 0 or less therefore drops even the message just added, and the empty
    // test then ends the loop.
    while (!m_Log.empty() && static_cast<int64_t>(m_Log.size()) > m_Capacity) {
        m_Log.pop_back();
    }
}

// Rows already built stay until Close or the next Open; Reset closes the screen right after this.
void CTalkMsgLogTask::ClearLog() {
    m_Log.clear();
    m_ReplayVoice.Stop();
}

const MSG_INFO* CTalkMsgLogTask::GetEntry(int i) const {
    return i >= 0 && i < GetLogCount() ? &m_Log[static_cast<size_t>(i)] : nullptr;
}

CTalkMsgLogTask::Row* CTalkMsgLogTask::GetRow(int i) {
    return i >= 0 && i < GetRowCount() ? m_Rows[static_cast<size_t>(i)].get() : nullptr;
}

// Row i sits i row heights above the newest. At scale 1 and base 0 the names of the first four
// rows are at y 555, 381, 207 and 33; base lifts them all when the log is short.
void CTalkMsgLogTask::_BuildRow(Row& row, const MSG_INFO& info, int i, int base, float scale) {
    ApplyMsgTextStyle(row.name, m_NameStyle);
    ApplyMsgTextStyle(row.text, m_TextStyle);
    row.nameX = row.textX = 138.0f * scale;
    row.nameY = static_cast<float>(kNameBase - base - kRowHeight * i) * scale;
    row.textY = static_cast<float>(kTextBase - base - kRowHeight * i) * scale;
    // Placed before the layout, which then puts the characters there at once.
    row.name.SetPos(static_cast<int>(row.nameX), static_cast<int>(row.nameY));
    row.text.SetPos(static_cast<int>(row.textX), static_cast<int>(row.textY));
    row.name.SetText(info.m_Name);
    row.text.SetText(info.m_Text);
    row.name.ShowNow();
    row.text.ShowNow();

    MakeColumnButton(row.replay, m_ReplayImage, 3, 2);
    row.replay.SetAutoPushUp(true);
    const bool voice = !info.m_VoiceFileName.empty();
    row.replayX = (voice ? 1046.0f : static_cast<float>(kOff)) * scale;
    PlaceButton(row.replay, static_cast<int>(row.replayX), static_cast<int>(row.textY), scale);
    // Settings 34 and 36 are read only while the row is built, so changing them shows at the next
    // Open. ReplayVoice tests other settings, at the click.
    if (!voice || m_pConfig->GetConfigData(36) == 0 || m_pConfig->GetConfigData(34) == 0) {
        row.replay.Disable();
    }
}

// Starts again at the newest message, even when the screen is already open.
void CTalkMsgLogTask::Open() {
    m_Rows.clear();
    m_ScrollIndex = 0;
    m_Shown = true;
    m_Dragging = false;
    const float scale = _Scale();
    const int count = GetLogCount();
    // A short log fills the screen from the top. With two messages base is (4 - 2) * 174 = 348,
    // which puts the newest name at 555 - 348 = 207 and the older one at 33.
    const int base = count >= kVisibleRows ? 0 : (kVisibleRows - count) * kRowHeight;
    for (int i = 0; i < count; ++i) {
        m_Rows.push_back(std::make_unique<Row>());
        _BuildRow(*m_Rows.back(), m_Log[static_cast<size_t>(i)], i, base, scale);
    }
    m_ScrollCounter.Set(0, 0, 1);
    m_ScrollCounter.SetStep(1);
    // Matches where _BuildRow has just placed the rows, so Update does not place them again until
    // the first scroll.
    m_PlacedOffset = 0.0f;

    // Four messages or fewer, none among them, fill the track.
    const float trackLength = (kTrackBottom - kTrackTop) * scale;
    const int visible = std::min(count, kVisibleRows);
    // The thumb takes the share of the track that four rows take of the log, and the rest is split
    // into one step per scroll position. With 10 messages at scale 1 the length is 500 * 4 / 10 =
    // 200 and the step (500 - 200) / 6 = 50, so index 6 brings the thumb's top to 610 - 300 - 200
    // = 110, the top of its range.
    m_ThumbLength = count > kVisibleRows
                        ? trackLength * static_cast<float>(visible) / static_cast<float>(count)
                        : trackLength;
    m_ThumbStep =
        count > kVisibleRows ? (trackLength - m_ThumbLength) / static_cast<float>(count - visible) : 0.0f;
    int width = 0, height = 0;
    m_TrackImage.GetSize(&width, &height);
    m_TrackRect = {1125.0f * scale, 108.0f * scale, 1125.0f * scale + static_cast<float>(width) * scale,
                   static_cast<float>(height + 108) * scale};
    m_ThumbImage.GetSize(&width, &height);
    m_ThumbRect.left = 1127.0f * scale;
    m_ThumbRect.right = m_ThumbRect.left + static_cast<float>(width) * scale;
    // A first placement only; Update works out both edges again from m_TrackBottom and the scroll
    // index.
    m_ThumbRect.bottom = m_TrackRect.bottom;
    m_ThumbRect.top = m_ThumbRect.bottom - m_ThumbLength;
}

// A voice being replayed goes on; StopReplayVoice or ClearLog ends it.
void CTalkMsgLogTask::Close() {
    m_Shown = false;
    m_Dragging = false;
    for (auto& row : m_Rows) {
        row->name.HideNow();
        row->text.HideNow();
    }
    m_Rows.clear();
}

// Does not check the index; callers pass one that is in range. The counter starts from its present
// value, so a new target in the middle of a scroll turns the motion without a jump. Index 2 aims
// at offset 348.
void CTalkMsgLogTask::_MoveTo(int index) {
    m_ScrollIndex = index;
    m_ScrollCounter.Set(m_ScrollCounter.GetValue(), index * kRowHeight, -kScrollFrames);
}

// On an open screen the entry just above the top row must exist: at index 0 that is entry 4, the
// fifth message. On a closed one, any message at all is enough, since scrolling older then opens
// the screen.
bool CTalkMsgLogTask::CanScrollOlder() const {
    return GetEntry(m_Shown ? m_ScrollIndex + kVisibleRows : 0) != nullptr;
}

bool CTalkMsgLogTask::CanScrollNewer() const {
    return m_Shown && m_ScrollIndex > 0 && GetEntry(m_ScrollIndex - 1) != nullptr;
}

void CTalkMsgLogTask::ScrollOlder() {
    // The call that opens the screen does not scroll as well; the list stands at the newest
    // message.
    if (!m_Shown) {
        Open();
    } else if (CanScrollOlder()) {
        _MoveTo(m_ScrollIndex + 1);
    }
}

void CTalkMsgLogTask::ScrollNewer() {
    if (!m_Shown) {
        Open();
    } else if (CanScrollNewer()) {
        _MoveTo(m_ScrollIndex - 1);
    }
}

bool CTalkMsgLogTask::PageOlder(int n) {
    if (!m_Shown) {
        return false;
    }
    // No step beyond the log's length can fit, so a huge n does not walk down from itself.
    for (int m = std::min(n, GetLogCount()); m >= 1; --m) {
        if (GetLogCount() - kVisibleRows >= m_ScrollIndex + m &&
            GetEntry(m_ScrollIndex + m + kVisibleRows - 1) != nullptr) {
            _MoveTo(m_ScrollIndex + m);
            return true;
        }
    }
    return false;
}

bool CTalkMsgLogTask::PageNewer(int n) {
    if (!m_Shown) {
        return false;
    }
    // Cut to the distance left, so from index 3 a page of four ends at 0.
    for (int m = std::min(n, m_ScrollIndex); m >= 1; --m) {
        if (m_ScrollIndex - m >= 0 && GetEntry(m_ScrollIndex - m) != nullptr) {
            _MoveTo(m_ScrollIndex - m);
            return true;
        }
    }
    return false;
}

void CTalkMsgLogTask::SetScroll(int index) {
    // The inner max keeps the upper bound at 0 for a log of fewer than four messages; clamp needs
    // a bound that is not below the lower one.
    index = std::clamp(index, 0, std::max(GetLogCount() - kVisibleRows, 0));
    // Update calls this every frame of a drag, and moving to the same index again would restart
    // the scroll each time, so the rows would lag behind.
    if (index != m_ScrollIndex) {
        _MoveTo(index);
    }
}

void CTalkMsgLogTask::ReplayVoice(int i) {
    const MSG_INFO* info = GetEntry(i);
    if (!m_Shown || info == nullptr || info->m_VoiceFileName.empty()) {
        return;
    }
    // Widened before the addition, so that a very large voice type cannot overflow.
    const int64_t switchIndex = 100 + static_cast<int64_t>(info->m_VoiceType);
    const int32_t voiceSwitch =
        switchIndex < CConfigData::kConfigCount ? m_pConfig->GetConfigData(static_cast<int>(switchIndex)) : 0;
    if (m_pConfig->GetConfigData(20) == 0 || m_pConfig->GetConfigData(24) == 0 || voiceSwitch == 0) {
        return;
    }
    if (!m_ReplayVoice.Load(info->m_VoiceFileName)) {
        return;
    }
    // A damaged save may hold any volume and pan; the levels are clamped before they become integers.
    const double level = static_cast<double>(info->m_VoiceVolume) * m_pConfig->GetSoundVolume(3) *
                         static_cast<double>(voiceSwitch) * 10.0;
    // The type's switch is a factor as well as an on/off value: volume 1.0, sound volume 0.5 and
    // switch 100 give 1.0 * 0.5 * 100 * 10 = 500.
    m_ReplayVoice.SetVolumeLevel(static_cast<int32_t>(std::clamp(level, -1000.0, 1000.0)));
    // Pan is widened before it is multiplied: 30 becomes 300, and 100 or more ends at 1000.
    m_ReplayVoice.SetPanLevel(static_cast<int32_t>(
        std::clamp(static_cast<int64_t>(info->m_VoicePan) * 10, int64_t{-1000}, int64_t{1000})));
    m_ReplayVoice.Play(false, 0.0);
}

bool CTalkMsgLogTask::UpdateInput() {
    if (!m_Shown || m_pMouse == nullptr) {
        return false;
    }
    int x = 0, y = 0;
    m_pMouse->GetPos(&x, &y);
    const bool push = m_pMouse->IsLeftPush();
    const bool held = m_pMouse->IsLeftDown();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);

    bool replayed = false;
    // A click is taken by the first replay button that reports it. The thumb, the track and the
    // scroll buttons below still receive the same input.
    for (auto& row : m_Rows) {
        if (row->replay.UpdateInput(x, y, push)) {
            replayed = true;
            break;
        }
    }

    if (push && Inside(m_ThumbRect, fx, fy)) {
        m_Dragging = true;
        // Keeps the distance from the pointer to the thumb's bottom edge, so the thumb does not
        // jump to the pointer when it is grabbed.
        m_GrabOffset = m_ThumbRect.bottom - fy;
        m_PointerY = fy;
    }
    // The drag goes on while the button is held, even when the pointer has left the thumb.
    if (held && m_Dragging) {
        m_PointerY = fy;
    }
    if (!push && !held) {
        m_Dragging = false;
        m_GrabOffset = 0.0f;
        m_PointerY = 0.0f;
    }

    if (push && Inside(m_TrackRect, fx, fy)) {
        // Older messages lie upwards, so a push above the thumb pages older and one below it pages
        // newer. A push on the thumb only starts a drag.
        if (fy < m_ThumbRect.top) {
            PageOlder(kVisibleRows);
        } else if (fy > m_ThumbRect.bottom) {
            PageNewer(kVisibleRows);
        }
    }
    for (GameBase::CButton& button : m_ScrollButtons) {
        button.UpdateInput(x, y, push);
    }
    return replayed;
}

int CTalkMsgLogTask::_DragIndex() const {
    // The step is 0 when all messages fit, and this keeps it out of the division.
    if (m_ThumbStep <= 0.0f) {
        return 0;
    }
    // With the track bottom at 610 and a step of 50, a thumb grabbed at 560 has an offset of 50;
    // dragged to 460 it gives (610 - 510) / 50 = 2. The cast drops the fraction, so a row is
    // reached only after its full step.
    const float rows = (m_TrackBottom - (m_PointerY + m_GrabOffset)) / m_ThumbStep;
    // Far beyond either end the clamp of SetScroll decides; keep the value inside the integers first.
    return static_cast<int>(std::clamp(rows, -1.0e6f, 1.0e6f));
}

void CTalkMsgLogTask::Update() {
    if (!m_Shown) {
        return;
    }
    if (m_Dragging) {
        SetScroll(_DragIndex());
    }
    for (GameBase::CButton& button : m_ScrollButtons) {
        if (button.IsIntersectFirst()) {
            m_HoverSound.Play(false, 0.0);
        }
    }
    for (int i = 0; i < 4; ++i) {
        GameBase::CButton& button = m_ScrollButtons[i];
        button.UpdateAutoPushUp();
        if (!button.IsPushDown()) {
            continue;
        }
        switch (i) {
        case kLineOlder:
            ScrollOlder();
            break;
        case kLineNewer:
            ScrollNewer();
            break;
        case kPageOlder:
            PageOlder(kVisibleRows);
            break;
        default:
            PageNewer(kVisibleRows);
            break;
        }
        m_PressSound.Play(false, 0.0);
    }
    // While the list is still moving the buttons keep their state. At rest, those with nothing
    // further in their direction are disabled and the others come up.
    if (m_ScrollCounter.IsEnd()) {
        for (ScrollButton which : {kLineNewer, kPageNewer}) {
            m_ScrollIndex == 0 ? m_ScrollButtons[which].Disable() : m_ScrollButtons[which].PushUp();
        }
        for (ScrollButton which : {kLineOlder, kPageOlder}) {
            GetLogCount() == m_ScrollIndex + kVisibleRows ? m_ScrollButtons[which].Disable()
                                                          : m_ScrollButtons[which].PushUp();
        }
    }
    // Follows the index and not the moving offset, so the thumb steps at once while the rows glide
    // after it.
    m_ThumbRect.bottom = m_TrackBottom - static_cast<float>(m_ScrollIndex) * m_ThumbStep;
    m_ThumbRect.top = m_ThumbRect.bottom - m_ThumbLength;
    // Advanced before the offset is read, so that the rows placed here and the row images in Draw
    // use the same value.
    m_ScrollCounter.Next();

    const float scale = _Scale();
    const float offset = static_cast<float>(m_ScrollCounter.GetValue()) * scale;
    // Placing a text moves every character; at rest the rows stay where they are.
    const bool moved = offset != m_PlacedOffset;
    m_PlacedOffset = offset;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        Row& row = *m_Rows[i];
        if (moved) {
            row.name.SetPos(static_cast<int>(row.nameX), static_cast<int>(row.nameY + offset));
            row.text.SetPos(static_cast<int>(row.textX), static_cast<int>(row.textY + offset));
            PlaceButton(row.replay, static_cast<int>(row.replayX), static_cast<int>(row.textY + offset),
                        scale);
        }
        if (row.replay.IsIntersectFirst()) {
            m_HoverSound.Play(false, 0.0);
        }
        if (row.replay.IsPushDown()) {
            ReplayVoice(static_cast<int>(i));
        }
        // Comes after the push test, since releasing the button first could hide the click from
        // it.
        row.replay.UpdateAutoPushUp();
        // Shown at once with motions that show and hide at once, a row's texts only change while moving.
        if (row.name.IsMoving()) {
            row.name.Update();
        }
        if (row.text.IsMoving()) {
            row.text.Update();
        }
    }
}

void CTalkMsgLogTask::Draw() {
    if (!m_Shown) {
        return;
    }
    const float scale = _Scale();
    const auto scaling = TalkScaleMatrix(scale);
    // The alpha 0xB4 is 180 of 255, so the scene still shows through the background.
    DrawTalkImage(m_Background, 0.0f, 0.0f, scale, 0xB4FFFFFFu);
    DrawTalkImage(m_TrackImage, 1125.0f * scale, 108.0f * scale, scale, 0xFFFFFFFFu);
    int width = 0, height = 0;
    m_ThumbImage.GetSize(&width, &height);
    // The whole thumb image is stretched to the rectangle, whose height depends on the length of
    // the log.
    m_ThumbImage.DrawStretch(m_ThumbRect,
                             D3DRectF{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                             0xFFFFFFFFu);
    for (GameBase::CButton& button : m_ScrollButtons) {
        button.DrawWithMatrix(0xFFFFFFFFu, scaling);
    }
    const float offset = static_cast<float>(m_ScrollCounter.GetValue()) * scale;
    for (auto& row : m_Rows) {
        const float nameY = row->nameY + offset;
        // Skips rows out of view. At scale 1 and offset 0, row 4 is at 555 - 4 * 174 = -141 and is
        // left out; row 0 is left out once two rows are scrolled past, at 555 + 348 = 903.
        if (nameY <= -141.0f * scale || nameY >= 903.0f * scale) {
            continue;
        }
        row->name.Draw();
        row->text.Draw();
        row->replay.DrawWithMatrix(0xFFFFFFFFu, scaling);
        DrawTalkImage(m_RowImage, 92.0f * scale, nameY + 135.0f * scale, scale, 0xFFFFFFFFu);
    }
}

// Like OnSuspend and OnResume, does nothing on a closed screen, because Close has removed the
// rows.
void CTalkMsgLogTask::Refresh() {
    for (auto& row : m_Rows) {
        row->name.Refresh();
        row->text.Refresh();
    }
}

void CTalkMsgLogTask::OnSuspend() {
    for (auto& row : m_Rows) {
        row->name.OnSuspend();
        row->text.OnSuspend();
    }
}

void CTalkMsgLogTask::OnResume() {
    for (auto& row : m_Rows) {
        row->name.OnResume();
        row->text.OnResume();
    }
}

} // namespace QuonGameSDK4th::GameLibrary
