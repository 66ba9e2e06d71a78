// The music room of the script frame.
#include "engine/gameframe/ExecuteSoundViewScene.h"

#include "engine/gameframe/GameFrameWithScript.h"
#include "engine/gameframe/LayoutBlock.h"
#include "engine/gamelibrary/talk/TalkManager.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace QuonGameSDK4th::GameFrameWithScript {
namespace {

// Runs a music room that pages through tracks as cell buttons and plays them with m_Player.
// SelectTrack is the centre: it turns to the track's page, marks its cell, sets m_Current and the
// shuffle position, changes the title picture and loads or starts the music. Cell pushes, Play and
// _Step lead to it; _EndUpdate turns the control buttons into calls, and _AfterFade looks for the
// end of a track. m_Playing stays set during a pause, so m_Paused has to be tested first.
constexpr int kConfigMusicVolume = 21;
constexpr int32_t kTalkFadeMs = 1000;
constexpr int32_t kLeaveFadeMs = 300;

// The control tags of the music room with their identifiers and button types.
struct ControlTag {
    const char* tag;
    int id;
    int type;
};
constexpr ControlTag kControlTags[] = {
    {"#button_play", CExecuteSoundViewScene::kPlay, 3},
    {"#button_pause", CExecuteSoundViewScene::kPause, 3},
    {"#button_stop", CExecuteSoundViewScene::kStop, 3},
    {"#button_prev", CExecuteSoundViewScene::kPrev, 4},
    {"#button_next", CExecuteSoundViewScene::kNext, 4},
    {"#button_random", CExecuteSoundViewScene::kRandom, 5},
    {"#button_repeat", CExecuteSoundViewScene::kRepeat, 5},
};

constexpr const char* kStateTags[] = {"#state_play", "#state_pause", "#state_stop"};

// origin + index x step in wrapping 32-bit arithmetic: a layout's numbers may be anything.
int32_t Place(int32_t origin, int index, int32_t step) {
    // Unsigned arithmetic wraps where signed overflow would be undefined. Negative steps still
    // work: origin 100, index 2 and step -30 give 40.
    return static_cast<int32_t>(static_cast<uint32_t>(origin) +
                                static_cast<uint32_t>(index) * static_cast<uint32_t>(step));
}

std::unique_ptr<Base::Math::CRandom>& SoundViewRandom() {
    static std::unique_ptr<Base::Math::CRandom> random;
    return random;
}

} // namespace

// Creates the generator on first use and again after a reset. ResetSoundViewRandom destroys it, so
// the returned reference must not be kept across that call.
Base::Math::CRandom& GetSoundViewRandom() {
    std::unique_ptr<Base::Math::CRandom>& random = SoundViewRandom();
    if (!random) {
        random = std::make_unique<Base::Math::CRandom>();
    }
    return *random;
}

void ResetSoundViewRandom() {
    SoundViewRandom().reset();
}

// True means the tag was known and its lines were consumed; on false the reader has not been
// touched.
bool CExecuteSoundViewScene::_ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) {
    if (tag == "#page_sound") {
        CLayoutBlock block;
        block.Read(reader, 2, 4);
        _SetGrid(block.Int(0, 0), block.Int(0, 1));
        // Kept beside the grid because this room fills its cells column by column. It has the same
        // lower limit of 1 as in _SetGrid, since SelectSubPage divides by it.
        m_Rows = std::max(block.Int(0, 1), 1);
        m_OriginX = block.Int(1, 0);
        m_OriginY = block.Int(1, 1);
        m_StepX = block.Int(2, 0);
        m_StepY = block.Int(2, 1);
        m_TitleX = block.Int(3, 0);
        m_TitleY = block.Int(3, 1);
        return true;
    }
    for (const ControlTag& control : kControlTags) {
        if (tag == control.tag) {
            _ReadButton(control.id, control.type, reader);
            return true;
        }
    }
    for (int state = 0; state < static_cast<int>(std::size(kStateTags)); ++state) {
        if (tag == kStateTags[state]) {
            _ReadState(state, reader);
            return true;
        }
    }
    return false;
}

void CExecuteSoundViewScene::_ReadState(int state, Base::File::CScriptReader& reader) {
    CLayoutBlock block;
    block.Read(reader, 2, 4);
    const LayoutObject layout = LayoutObject::FromBlock(block, 0);
    std::unique_ptr<CGameScript_DivideSpriteTask>& place = m_States[static_cast<size_t>(state)];
    // A repeated tag replaces the earlier picture, and a failed load leaves the place empty, which
    // the drawing and update code skips.
    place.reset();
    auto picture = std::make_unique<CGameScript_DivideSpriteTask>(&_Frame()->GetTexturePool());
    if (!picture->Load(layout.file, true, layout.cols, layout.rows)) {
        return;
    }
    picture->m_Property.x = layout.x;
    picture->m_Property.y = layout.y;
    picture->m_CellX = layout.cellX;
    picture->m_CellY = layout.cellY;
    picture->SetBright(255);
    place = std::move(picture);
}

void CExecuteSoundViewScene::_ShowFirstPage() {
    CGameFrameWithScript* frame = _Frame();
    _BuildShuffleOrder();
    SelectCategory(0);
    Stop();
    for (bool playView : {false, true}) {
        // Either talk manager may be absent. _OnLeave brings the volumes faded here back.
        if (GameLibrary::CTalkManager* talk = frame->GetTalkManager(playView)) {
            talk->FadeOutAllSounds(kTalkFadeMs);
        }
    }
    // Comes after SelectCategory and Stop, because both set button states and would undo the
    // disabling below.
    if (!frame->GetConfigData().IsNoSoundHeard()) {
        return;
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        GetButton(kCategoryFirst + i)->Disable();
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        GetButton(kSubPageFirst + i)->Disable();
        GetButton(kSubPageFirst + i)->Release();
    }
    // Needs the control identifiers to run without a gap from kPlay to kRepeat.
    for (int id = kPlay; id <= kRepeat; ++id) {
        GetButton(id)->Disable();
    }
}

int CExecuteSoundViewScene::_TrackCount() {
    return _Frame()->GetConfigData().GetSoundViewCount();
}

int32_t CExecuteSoundViewScene::_Volume() {
    return _Frame()->GetConfigData().GetConfigData(kConfigMusicVolume) * 10;
}

bool CExecuteSoundViewScene::_IsHeard(int track) {
    // The range is tested first, so -1 for no track simply counts as not heard.
    return track >= 0 && track < _TrackCount() &&
           _Frame()->GetConfigData().IsSoundHeard(track);
}

int CExecuteSoundViewScene::_FirstHeard(bool fromBack) {
    const int count = _TrackCount();
    for (int i = 0; i < count; ++i) {
        // From the back, 5 tracks are tried in the order 4, 3, 2, 1, 0.
        const int track = fromBack ? count - 1 - i : i;
        if (_IsHeard(track)) {
            return track;
        }
    }
    return -1;
}

// Fills the order with 0 to count - 1 and only swaps entries, so each track stays in it exactly
// once. With no tracks the loop does not run and no random number is drawn.
void CExecuteSoundViewScene::_BuildShuffleOrder() {
    const int count = _TrackCount();
    m_Order.resize(static_cast<size_t>(count));
    std::iota(m_Order.begin(), m_Order.end(), 0);
    Base::Math::CRandom& random = GetSoundViewRandom();
    for (int i = 0; i < count; ++i) {
        const uint32_t j = random.GetRand(static_cast<uint32_t>(count));
        std::swap(m_Order[static_cast<size_t>(i)], m_Order[j]);
    }
}

// The category changes only the pushed button and the page object; the tracks paged through are
// the same for each category.
void CExecuteSoundViewScene::SelectCategory(int category) {
    const int perPage = GetCellsPerPage();
    // Rounds up: 25 tracks at 10 a page give (25 + 9) / 10 = 3. No tracks still make one page.
    m_SubPageCount = std::max(1, (_TrackCount() + perPage - 1) / perPage);
    // Before SelectSubPage, whose button marking skips the sub-pages disabled here.
    _SetCategoryButtons(category, m_SubPageCount);
    m_Category = category;
    SelectSubPage(0);
}

void CExecuteSoundViewScene::SelectSubPage(int subPage) {
    _PushSubPageButton(subPage);
    m_SubPage = subPage;
    _ShowPageObject(m_Category, subPage);
    _EmptyCells();
    const GameLibrary::CConfigData& config = _Frame()->GetConfigData();
    const int perPage = GetCellsPerPage();
    const int64_t first = int64_t{subPage} * perPage;
    for (int k = 0; k < perPage && first + k < _TrackCount(); ++k) {
        const int track = static_cast<int>(first + k);
        const GameLibrary::CConfigData::SoundViewEntry* entry = config.GetSoundViewEntry(track);
        if (!_IsHeard(track)) {
            // An unheard track leaves its cell empty instead of moving the others up, so cell k
            // always stands for track first + k.
            continue;
        }
        CGameScript_ButtonSpriteTask& button = GetCell(k)->over;
        if (!button.Load(0, entry->buttonFile, true, entry->buttonCols, entry->buttonRows,
                         entry->buttonCells)) {
            continue;
        }
        // Cells run down the columns: with 5 rows, cell 7 stands in column 1, row 2.
        button.SetPos(Place(m_OriginX, k / m_Rows, m_StepX), Place(m_OriginY, k % m_Rows, m_StepY));
        button.SetBright(255);
        if (track == m_Current) {
            // The button was just loaded anew, so the current track is marked again when its page
            // comes back.
            button.PushDown();
        }
    }
}

// -1 clears the choice; other values are clamped into the track range. Whether the track was heard
// is not checked here, so callers choose heard ones.
void CExecuteSoundViewScene::SelectTrack(int track) {
    const int count = _TrackCount();
    if (track == -1 || count == 0) {
        for (int k = 0; k < kMaxCells; ++k) {
            GetCell(k)->over.PushUp();
        }
        m_Current = -1;
        m_ShufflePosition = 0;
        return;
    }
    track = std::clamp(track, 0, count - 1);
    const int perPage = GetCellsPerPage();
    // With 10 cells a page, track 23 belongs to page 2 and, below, to cell 3.
    if (track / perPage != m_SubPage) {
        SelectSubPage(track / perPage);
    }
    const int shown = track - m_SubPage * perPage;
    // Marks the cell even after SelectSubPage, because that ran while m_Current was still the old
    // track. It covers all kMaxCells cells, so no earlier mark is left.
    for (int k = 0; k < kMaxCells; ++k) {
        if (k == shown) {
            GetCell(k)->over.PushDown();
        } else {
            GetCell(k)->over.PushUp();
        }
    }
    m_Current = track;
    // Keeps the shuffle position on the chosen track, so that stepping goes on from there even
    // after a direct pick.
    const auto at = std::find(m_Order.begin(), m_Order.end(), track);
    if (at != m_Order.end()) {
        m_ShufflePosition = static_cast<int>(at - m_Order.begin());
    }

    const GameLibrary::CConfigData& config = _Frame()->GetConfigData();
    // The old title goes first: if the new picture fails to load, no title is shown rather than a
    // wrong one.
    m_Title.reset();
    auto title = std::make_unique<CGameScript_DivideSpriteTask>(&_Frame()->GetTexturePool());
    if (title->Load(config.GetSoundViewTitle(track), true, 1, 1)) {
        title->m_Property.x = m_TitleX;
        title->m_Property.y = m_TitleY;
        title->SetBright(255);
        m_Title = std::move(title);
    }

    if (m_Paused) {
        // While paused the track is only loaded and waits for Play; while playing it starts at
        // once; when stopped nothing is loaded until Play.
        m_Player.Load(config.GetSoundViewFileName(track));
        m_Player.SetVolumeLevel(_Volume());
        m_Player.SetPanLevel(0);
    } else if (m_Playing) {
        _StartTrack(track);
    }
}

void CExecuteSoundViewScene::_StartTrack(int track) {
    m_Player.Load(_Frame()->GetConfigData().GetSoundViewFileName(track));
    m_Player.SetVolumeLevel(_Volume());
    m_Player.SetPanLevel(0);
    m_Player.Play(false, 0.0);
}

void CExecuteSoundViewScene::Play() {
    if (m_Current < 0) {
        int track = -1;
        if (m_Shuffle) {
            // With no track chosen, shuffling begins with a fresh order and takes the first heard
            // track in it, otherwise the lowest heard one.
            _BuildShuffleOrder();
            const auto heard = std::find_if(m_Order.begin(), m_Order.end(),
                                            [this](int32_t t) { return _IsHeard(t); });
            track = heard != m_Order.end() ? *heard : -1;
        } else {
            track = _FirstHeard(false);
        }
        if (track >= 0) {
            SelectTrack(track);
        }
    }
    // A track chosen while paused was only loaded: there is nothing to resume, so it starts.
    if (m_Current >= 0 && !(m_Paused && m_Player.Replay())) {
        // When not paused Replay is not called at all, so Play during a running track starts it
        // over.
        _StartTrack(m_Current);
    }
    GetButton(kPlay)->PushDown();
    GetButton(kPause)->PushUp();
    GetButton(kStop)->PushUp();
    m_Playing = true;
    m_Paused = false;
}

// m_Playing is left set, so Play can resume and a track picked meanwhile is loaded without
// sounding.
void CExecuteSoundViewScene::Pause() {
    GetButton(kPlay)->PushUp();
    GetButton(kPause)->PushDown();
    m_Player.Pause();
    m_Paused = true;
}

// m_Current is kept, so the next Play starts the same track from its beginning. The pause button
// stays disabled until Play puts it up again.
void CExecuteSoundViewScene::Stop() {
    m_Player.Stop();
    GetButton(kPlay)->PushUp();
    GetButton(kPause)->Disable();
    GetButton(kStop)->PushDown();
    m_Playing = false;
    m_Paused = false;
    _BuildShuffleOrder();
}

void CExecuteSoundViewScene::Next() {
    _Step(1);
}

void CExecuteSoundViewScene::Previous() {
    _Step(-1);
}

void CExecuteSoundViewScene::_Step(int direction) {
    if (m_Current < 0) {
        // With no track chosen, a step forward takes the first heard track and a step back the
        // last.
        const int track = _FirstHeard(direction < 0);
        if (track >= 0) {
            SelectTrack(track);
        }
        return;
    }
    const int count = _TrackCount();
    int at = m_Shuffle ? m_ShufflePosition : m_Current;
    for (int i = 0; i < count; ++i) {
        // Adding count keeps the remainder from going negative: from 0 back among 5 tracks gives
        // (0 - 1 + 5) % 5 = 4. After count steps the walk is back where it began, so a single
        // heard track is chosen again and the loop ends even if none is heard.
        at = (at + direction + count) % count;
        const int track = m_Shuffle ? m_Order[static_cast<size_t>(at)] : at;
        if (_IsHeard(track)) {
            SelectTrack(track);
            return;
        }
    }
}

void CExecuteSoundViewScene::_EndOfTrack() {
    // A paused player is silent without being at its end, and after leaving, the fade-out must not
    // bring in another track.
    if (!m_Playing || m_Left || m_Paused || m_Player.IsPlay()) {
        return;
    }
    if (m_Repeat || m_Shuffle) {
        Next();
    }
    // Choosing the next track while playing has started it already.
    if (m_Current >= 0 && !m_Player.IsPlay()) {
        // With neither m_Repeat nor m_Shuffle set, the same track starts again here; with either
        // one, Next has moved on through the heard tracks first.
        _StartTrack(m_Current);
    }
}

void CExecuteSoundViewScene::_AfterFade() {
    for (const auto& state : m_States) {
        if (state != nullptr) {
            state->Update();
        }
    }
    if (m_Title != nullptr) {
        m_Title->Update();
    }
    _EndOfTrack();
}

void CExecuteSoundViewScene::_OnCellPushed(int k) {
    // Sub-page 2 with 10 cells a page and cell 3 give track 23.
    SelectTrack(m_SubPage * GetCellsPerPage() + k);
    // While playing, SelectTrack has already started the track, and Play would start it a second
    // time. During a pause m_Playing is still set, so the track waits for the play button.
    if (!m_Playing) {
        Play();
    }
}

// A category press goes to sub-page 0, while a sub-page press keeps the category.
void CExecuteSoundViewScene::_PageButtons() {
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (GetButton(kCategoryFirst + i)->IsPushDown()) {
            SelectCategory(i);
        }
    }
    for (int i = 0; i < kPageButtonCount; ++i) {
        if (GetButton(kSubPageFirst + i)->IsPushDown()) {
            SelectSubPage(i);
        }
    }
}

// The buttons are tested one after another, so two pressed in the same update both act, the later
// one on the state the earlier one left.
void CExecuteSoundViewScene::_EndUpdate() {
    if (GetButton(kPlay)->IsPushDown()) {
        Play();
    }
    if (GetButton(kPause)->IsPushDown()) {
        Pause();
    }
    if (GetButton(kStop)->IsPushDown()) {
        Stop();
    }
    if (GetButton(kPrev)->IsPushDown()) {
        Previous();
    }
    if (GetButton(kNext)->IsPushDown()) {
        Next();
    }
    if (GetButton(kRandom)->IsPushDown()) {
        // Shuffle and repeat exclude each other: pressing one puts the other's button up and
        // clears its flag.
        GetButton(kRandom)->PushDown();
        GetButton(kRepeat)->PushUp();
        m_Shuffle = true;
        m_Repeat = false;
    }
    if (GetButton(kRepeat)->IsPushDown()) {
        GetButton(kRandom)->PushUp();
        GetButton(kRepeat)->PushDown();
        m_Shuffle = false;
        m_Repeat = true;
    }
    // A button that comes up ends its mode without starting the other, so both can be off.
    if (GetButton(kRandom)->IsPushUp()) {
        GetButton(kRandom)->PushUp();
        m_Shuffle = false;
    }
    if (GetButton(kRepeat)->IsPushUp()) {
        GetButton(kRepeat)->PushUp();
        m_Repeat = false;
    }
}

void CExecuteSoundViewScene::_OnLeave() {
    // A second call would restart the fades. The flag also stops _EndOfTrack from taking the
    // faded-out player for a finished track.
    if (m_Left) {
        return;
    }
    m_Left = true;
    m_Player.FadeOut(kLeaveFadeMs);
    for (bool playView : {false, true}) {
        if (GameLibrary::CTalkManager* talk = _Frame()->GetTalkManager(playView)) {
            talk->RestoreAllSoundVolumes(kTalkFadeMs);
        }
    }
}

void CExecuteSoundViewScene::_DrawOwn(DrawLayer layer) {
    // Called with a layer; title and state are drawn in just this one, so the buttons come out on
    // top.
    if (layer != DrawLayer::kUnderButtons) {
        return;
    }
    if (m_Title != nullptr) {
        m_Title->Draw();
    }
    // Stays -1 when nothing is chosen or playing, and GetStatePicture then gives null, so no state
    // is drawn.
    int state = -1;
    if (m_Paused) {
        state = kStatePause;
    } else if (m_Playing) {
        state = kStatePlay;
    } else if (m_Current >= 0) {
        state = kStateStop;
    }
    if (CGameScript_DivideSpriteTask* picture = GetStatePicture(state)) {
        picture->Draw();
    }
}

// Null stands both for a state out of range and for a picture that was not loaded. The scene keeps
// ownership, so the pointer ends with OnRemove or when the state's tag is read again.
CGameScript_DivideSpriteTask* CExecuteSoundViewScene::GetStatePicture(int state) {
    return state >= 0 && state < kStateCount ? m_States[static_cast<size_t>(state)].get() : nullptr;
}

void CExecuteSoundViewScene::OnUpdateConfig(const GameLibrary::CConfigData& config) {
    // Reaches the track already loaded; later ones get their level from _Volume after each load.
    m_Player.SetVolumeLevel(config.GetConfigData(kConfigMusicVolume) * 10);
}

// The base does its own part first, then the state and title pictures follow where they exist. A
// further picture added to this scene needs the same step in OnSuspend and OnResume and a reset in
// OnRemove.
void CExecuteSoundViewScene::Refresh() {
    CExecuteLayoutScene::Refresh();
    for (const auto& state : m_States) {
        if (state != nullptr) {
            state->Refresh();
        }
    }
    if (m_Title != nullptr) {
        m_Title->Refresh();
    }
}

void CExecuteSoundViewScene::OnSuspend() {
    CExecuteLayoutScene::OnSuspend();
    for (const auto& state : m_States) {
        if (state != nullptr) {
            state->OnSuspend();
        }
    }
    if (m_Title != nullptr) {
        m_Title->OnSuspend();
    }
}

void CExecuteSoundViewScene::OnResume() {
    CExecuteLayoutScene::OnResume();
    for (const auto& state : m_States) {
        if (state != nullptr) {
            state->OnResume();
        }
    }
    if (m_Title != nullptr) {
        m_Title->OnResume();
    }
}

void CExecuteSoundViewScene::OnRemove() {
    CExecuteLayoutScene::OnRemove();
    // These pictures were built with a pointer to the frame's texture pool, so they go at removal
    // instead of waiting for the destructor.
    for (auto& state : m_States) {
        state.reset();
    }
    m_Title.reset();
}

} // namespace QuonGameSDK4th::GameFrameWithScript
