// The music room: its tracks and player, the volume slider, and the game's sounds held and brought back.
#include "game/menus/SoundViewScene.h"

#include "engine/base/graphics2d/PixelFormat.h"
#include "engine/base/graphics3d/D3DMatrix.h"
#include "engine/base/graphics3d/D3DTexture.h"
#include "engine/base/math/MathHelpers.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gameframe/ExecuteSoundViewScene.h"
#include "game/app/App.h"
#include "game/app/ConfirmationWindow.h"
#include "game/app/MenuBarParts.h"
#include "game/app/SoundLevels.h"
#include "game/menus/CgViewScene.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace G3D = QuonGameSDK4th::Base::Graphics::Graphics3D;
using Platform::Gpu::Matrix;
using QuonGameSDK4th::GameLibrary::CConfigData;
using QuonGameSDK4th::GameLibrary::CTalkManager;

namespace {

// Plays the tracks the player has heard, as a small state machine over the current track and the
// playing and paused flags. Clicks on player and track buttons lead to play, pause, stop or a walk
// to another track, and a check in each frame notices when a track has ended and repeats it or
// moves on. The volume is kept in a configuration entry that the slider writes and the sound
// follows. Init silences the game's own music and talk sounds, and _Leave brings them back once,
// guarded by the active flag. A pause keeps the playing flag set, which several methods rely on.
constexpr int kThisScreen = 4;
constexpr int kFilterPoint = 1;
constexpr int kHeaderCell = 4;
constexpr int kFadeMs = 500;
// A pointer or button put here meets nothing on the screen.
constexpr int kOffScreen = -9999;
// Both ends are places of the knob's left edge, so 190 layout units stand for 0 to 100 percent,
// and the area the knob can cover reaches one knob width further right.
constexpr int kSliderLeft = 573;
constexpr int kSliderRight = 763;
constexpr int kSliderY = 517;
constexpr int kFullLevel = 1000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

int Scaled(int v, float s) {
    // The fraction is cut off, not rounded: 573 at a scale of 1.5 gives 859.
    return static_cast<int>(static_cast<float>(v) * s);
}

// Tracks run down columns of four: track 5 is in the second column and second row, at (462, 229),
// and the eleven fill 4, 4 and 3 places.
int TrackX(int i) {
    return 87 + 375 * (i / 4);
}
int TrackY(int i) {
    return 158 + 71 * (i % 4);
}
int PlayerX(int j) {
    return 849 + 51 * j;
}
constexpr int kPlayerY = 512;
// The index after the last player button belongs to the slider's help, which has a place of its
// own; the other hints start 95 units left of their buttons.
int HintX(int j) {
    return j == CSoundViewScene::kPlayerButtonCount ? 538 : 754 + 51 * j;
}
constexpr int kHintY = 430;

bool Load(G3D::CTextureMulti* picture, const char* path) {
    return LoadMenuBarPicture(picture, path);
}

void DrawAt(G3D::CTextureMulti& picture, const Matrix& m, float x, float y) {
    Matrix shift, placed;
    G3D::MatrixTranslation(&shift, x, y, 0.0f);
    QuonGameSDK4th::Base::Math::MatrixMultiply(&placed, &shift, &m);
    picture.DrawMatrix(&placed, 0.0f, 0.0f, kWhite);
}

// Turns a percentage into the sound's scale of 0 to 1000, so 70 becomes 700.
int32_t RoomLevel(int32_t volume) {
    return volume * kFullLevel / 100;
}

} // namespace

CSoundViewScene::CSoundViewScene() {
    // One column a track, so the track number picks the title directly.
    m_Titles.m_Cols = kTrackButtonCount;
    m_Titles.m_Rows = 1;
}

CSoundViewScene::~CSoundViewScene() = default;

void CSoundViewScene::Init() {
    CApp& app = *GetOwner();
    const float s = MenuBarScale(app);
    // Read before the fade below touches the music, since _Leave uses it to decide whether to
    // start the music again.
    m_MusicWasPlaying = app.GetBgm().IsPlay();
    app.GetBgm().FadeOut(kFadeMs);
    // Either talk manager may be absent. _Leave walks the same pair to bring the volumes back.
    for (CTalkManager* talk : {app.GetTalkManager(), app.GetPlayViewTalkManager()}) {
        if (talk != nullptr) {
            talk->FadeOutAllSounds(kFadeMs);
        }
    }
    m_Parts.InitMenuBar(app, kThisScreen);

    m_Parts.InitPictures(app);
    Load(&m_TrackPanel, "obj\\g000_000.bmp");
    Load(&m_TrackPicture, "obj\\g001_000.bmp");
    Load(&m_PlayerPanel, "obj\\g002_000.bmp");
    Load(&m_PlayerPicture, "obj\\g002_002.bmp");
    Load(&m_HintPicture, "obj\\g002_003.bmp");
    Load(&m_Knob, "obj\\g002_001.bmp");
    Load(&m_TitlePicture, "obj\\g003_000.bmp");
    m_Titles.m_pTexture = &m_TitlePicture;

    for (int i = 0; i < kTrackButtonCount; ++i) {
        // The track buttons get no place yet; _RefreshTracks at the end of Init places the heard
        // ones and moves the rest off screen.
        CreateMenuBarButton(&m_Tracks[i], &m_TrackPicture, kTrackButtonCount, i);
        m_TrackManager.AddButton(&m_Tracks[i]);
    }
    for (int j = 0; j < kPlayerButtonCount; ++j) {
        CreateMenuBarButton(&m_Players[j], &m_PlayerPicture, kPlayerButtonCount, j);
        // Previous and next are single actions and come up by themselves; the other buttons stay
        // down to show the state of the player.
        m_Players[j].SetAutoPushUp(j == kPrevious || j == kNext);
        m_Players[j].SetEnablePushIntersect(j == kContinuous || j == kShuffle);
        PlaceMenuBarButton(&m_Players[j], Scaled(PlayerX(j), s), Scaled(kPlayerY, s), s);
    }
    // One hint more than there are buttons: the last goes to the tutorial area over the slider
    // instead of to a button.
    for (int j = 0; j <= kPlayerButtonCount; ++j) {
        SetUpMenuBarHint(&m_Hints[j], &m_HintPicture, kPlayerButtonCount + 1, j, Scaled(HintX(j), s),
                         Scaled(kHintY, s));
    }
    for (int j = 0; j < kPlayerButtonCount; ++j) {
        m_PlayerManager.AddButton(&m_Players[j], &m_Hints[j]);
    }
    int knobWidth = 0, knobHeight = 0;
    m_Knob.GetSize(&knobWidth, &knobHeight);
    m_Tutorial.SetOwner(&app);
    // The same rectangle in which _UpdateVolume lets a drag begin, including the knob's width at
    // the right end.
    m_Tutorial.AddArea(&m_Hints[kPlayerButtonCount], Scaled(kSliderLeft, s), Scaled(kSliderY, s),
                       Scaled(kSliderRight + knobWidth, s), Scaled(kSliderY + knobHeight, s));
    for (CButtonManager* manager : {&m_TrackManager, &m_PlayerManager}) {
        manager->SetOwner(&app);
        manager->ShowNow();
    }

    // Capped at the number of buttons, because track numbers index both the buttons and the
    // columns of the title picture.
    m_TrackCount = std::min(app.GetConfigData().GetSoundViewCount(), kTrackButtonCount);
    // Puts the stop button down and clears the paused flag, so the first play starts a track from
    // its beginning.
    _Stop();
    m_Current = -1;
    m_Position = 0;
    m_Shuffle = false;
    m_RepeatOne = true;
    m_Dragging = false;
    m_Playing = false;
    // From here on _Leave has something to bring back.
    m_Active = true;
    // Comes last, because it needs the track count and the current track set above.
    _RefreshTracks();
}

void CSoundViewScene::Refresh() {
    m_TrackManager.Refresh();
    m_PlayerManager.Refresh();
}

void CSoundViewScene::OnSuspend() {
    m_TrackManager.OnSuspend();
    m_PlayerManager.OnSuspend();
}

void CSoundViewScene::OnResume() {
    m_TrackManager.OnResume();
    m_PlayerManager.OnResume();
}

bool CSoundViewScene::_IsHeard(int track) {
    // The range is tested first, so the configuration is not asked about -1 or about a button that
    // has no track.
    return track >= 0 && track < m_TrackCount && GetOwner()->GetConfigData().IsSoundHeard(track);
}

int CSoundViewScene::_FirstHeard() {
    for (int track = 0; track < m_TrackCount; ++track) {
        if (_IsHeard(track)) {
            return track;
        }
    }
    // No track has been heard yet; callers take -1 as nothing to play.
    return -1;
}

void CSoundViewScene::_RefreshTracks() {
    const float s = MenuBarScale(*GetOwner());
    for (int i = 0; i < kTrackButtonCount; ++i) {
        // Covers both a track not yet heard and a button beyond the track count.
        if (!_IsHeard(i)) {
            m_Tracks[i].Disable();
            PlaceMenuBarButton(&m_Tracks[i], kOffScreen, kOffScreen, s);
            continue;
        }
        PlaceMenuBarButton(&m_Tracks[i], Scaled(TrackX(i), s), Scaled(TrackY(i), s), s);
        // The buttons act as one group: the current track's stays down and the other heard ones
        // come up.
        if (i == m_Current) {
            m_Tracks[i].PushDown();
        } else {
            m_Tracks[i].PushUp();
        }
    }
}

void CSoundViewScene::_Play() {
    m_Players[kPlay].PushDown();
    m_Players[kPause].PushUp();
    m_Players[kStop].PushUp();
    // Nothing chosen yet, so the first heard track is taken. If there is none, _Stop undoes the
    // button states set just above.
    if (m_Current < 0) {
        m_Current = _FirstHeard();
        if (m_Current < 0) {
            _Stop();
            return;
        }
    }
    // A paused sound resumes where it was; in every other case the track is loaded and starts from
    // its beginning.
    if (m_Paused) {
        m_Sound.Replay();
    } else {
        _StartTrack(m_Current);
    }
    m_Playing = true;
    m_Paused = false;
    _RefreshTracks();
}

void CSoundViewScene::_Pause() {
    // Pause has no meaning while stopped, so _Stop brings the pause button back up.
    if (!m_Playing) {
        _Stop();
        return;
    }
    m_Players[kPause].PushDown();
    m_Players[kPlay].PushUp();
    m_Players[kStop].PushUp();
    // The playing flag stays set during a pause, so a walk to another track still starts it, while
    // _Continue checks the paused flag as well.
    m_Playing = true;
    m_Paused = true;
    m_Sound.Pause();
}

void CSoundViewScene::_Stop() {
    m_Players[kStop].PushDown();
    m_Players[kPause].PushUp();
    m_Players[kPlay].PushUp();
    // Both flags go but the current track stays, so play after stop starts the same track again
    // from its beginning.
    m_Playing = false;
    m_Paused = false;
    m_Sound.FadeOut(kFadeMs);
}

void CSoundViewScene::_Walk(int step) {
    const int n = m_TrackCount;
    if (n <= 0) {
        return;
    }
    // The shuffled order is used only while it matches the track count; otherwise the walk follows
    // the list.
    if (m_Shuffle && static_cast<int>(m_Order.size()) == n) {
        if (m_Current < 0) {
            m_Position = 0;
        } else {
            for (int tried = 0; tried < n; ++tried) {
                // Adding n keeps the remainder from going negative: with 11 places, a step of -1
                // from 0 gives 10.
                m_Position = (m_Position + step + n) % n;
                if (_IsHeard(m_Order[static_cast<size_t>(m_Position)])) {
                    break;
                }
            }
        }
        m_Current = m_Order[static_cast<size_t>(m_Position)];
    } else if (m_Current < 0) {
        m_Current = _FirstHeard();
        if (m_Current < 0) {
            return;
        }
    } else {
        // At most n steps, so the loop ends even if no track is heard. If the current track is the
        // only heard one, the walk comes round to it again.
        for (int tried = 0; tried < n; ++tried) {
            m_Current = (m_Current + step + n) % n;
            if (_IsHeard(m_Current)) {
                break;
            }
        }
    }
    _RefreshTracks();
    // A stopped player only changes its selection. A playing or paused one starts the new track,
    // and _Stop has to come first because it clears the pause; otherwise _Play would resume the
    // old sound.
    if (m_Playing) {
        _Stop();
        _Play();
    }
}

void CSoundViewScene::_SelectTrack(int track) {
    // Moves the place in the shuffled order to the clicked track, so that next and previous go on
    // from there.
    if (m_Shuffle) {
        const auto at = std::find(m_Order.begin(), m_Order.end(), track);
        if (at != m_Order.end()) {
            m_Position = static_cast<int32_t>(at - m_Order.begin());
        }
    }
    m_Current = track;
    _RefreshTracks();
    // A click on a track asks to hear it, whether the player was playing, paused or stopped.
    _Stop();
    _Play();
}

void CSoundViewScene::_SetShuffle(bool on) {
    if (on) {
        m_Players[kShuffle].PushDown();
    } else {
        m_Players[kShuffle].PushUp();
    }
    // Set before the new order is drawn. While it is on, _Continue walks on whatever the repeat
    // flag says, so setting that flag below only decides what happens once shuffle is off again.
    m_Shuffle = on;
    _Shuffle();
    m_RepeatOne = true;
    m_Players[kContinuous].PushUp();
}

// One generator for the process, seeded from the clock the first time.
void CSoundViewScene::_Shuffle() {
    const int n = m_TrackCount;
    m_Order.resize(static_cast<size_t>(n));
    // Starting from 0 to n - 1 and only swapping keeps each track in the order exactly once.
    std::iota(m_Order.begin(), m_Order.end(), 0);
    QuonGameSDK4th::Base::Math::CRandom& random = QuonGameSDK4th::GameFrameWithScript::GetSoundViewRandom();
    // With no tracks the loop does not run, so no random number is asked for with a range of 0.
    for (int i = 0; i < n; ++i) {
        std::swap(m_Order[static_cast<size_t>(i)], m_Order[random.GetRand(static_cast<uint32_t>(n))]);
    }
    const auto at = std::find(m_Order.begin(), m_Order.end(), m_Current);
    // Keeps the place of the current track: with the order 2, 0, 1 and track 0 current, the
    // position is 1 and next leads to track 1. Without a current track the position is 0.
    m_Position = at != m_Order.end() ? static_cast<int32_t>(at - m_Order.begin()) : 0;
}

// A track that does not load leaves the sound silent; the room goes on.
void CSoundViewScene::_StartTrack(int track) {
    CConfigData& config = GetOwner()->GetConfigData();
    m_Sound.Load(config.GetSoundViewFileName(track));
    // Set for each track before it plays, so it starts at the present setting without waiting for
    // _UpdateVolume.
    m_Sound.SetVolumeLevel(RoomLevel(config.GetConfigData(kVolumeEntry)));
    m_Sound.Play(false, 0.0);
}

void CSoundViewScene::_Continue() {
    // A track has ended when the player counts as playing, is not paused, and the sound no longer
    // plays.
    if (!m_Playing || m_Paused || m_Sound.IsPlay()) {
        return;
    }
    if (!m_Shuffle && m_RepeatOne) {
        // Repeating loads the same track directly, since the buttons and the selection need no
        // change; _Walk handles them when the track does change.
        _StartTrack(m_Current);
    } else {
        _Walk(1);
    }
}

void CSoundViewScene::_Leave() {
    // Both the menu bar and the cancel input lead here, and the menu bar may report leaving on
    // several frames, so the flag lets the sounds be brought back only once.
    if (!m_Active) {
        return;
    }
    CApp& app = *GetOwner();
    m_Sound.FadeOut(kFadeMs);
    // Music that was silent when the room opened stays silent. Otherwise it is loaded anew and
    // faded in at the game's own music level, not the room's.
    if (m_MusicWasPlaying) {
        QuonGameSDK4th::Base::Sound::CSoundEx& bgm = app.GetBgm();
        bgm.Load(app.m_GameMainCount < 1 ? "bgm\\bgm01.ogg" : "bgm\\bgm02.ogg");
        bgm.SetVolumeLevel(BgmLevel(app.GetConfigData()));
        bgm.FadeIn(0, kFadeMs, 0.0);
    }
    for (CTalkManager* talk : {app.GetTalkManager(), app.GetPlayViewTalkManager()}) {
        if (talk != nullptr) {
            talk->RestoreAllSoundVolumes(kFadeMs);
        }
    }
    m_Active = false;
}

void CSoundViewScene::Update() {
    CApp& app = *GetOwner();
    // The slider needs to know whether the button is still down, which a click alone does not
    // tell.
    UpdateWith(ReadMenuBarInput(app), app.GetMouse().IsLeftDown());
}

void CSoundViewScene::UpdateWith(const MenuBarInput& input, bool held) {
    CApp& app = *GetOwner();
    if (app.IsTransition()) {
        return;
    }
    m_Parts.m_MenuBar.UpdateWith(input);
    m_Parts.m_ConfirmationWindow->UpdateInput(input.ok, input.x, input.y);
    m_Parts.m_ConfirmationWindow->Update();
    if (m_Parts.m_MenuBar.IsLeaving()) {
        _Leave();
    }
    const bool closed = m_Parts.m_ConfirmationWindow->GetState() == CConfirmationWindow::kClosed;
    // While the confirmation window is open the buttons still update, but with no click and a
    // pointer off screen.
    const MenuBarInput pointer = closed ? input : MenuBarInput{false, false, kOffScreen, kOffScreen};
    m_TrackManager.UpdateInput(pointer.ok, pointer.x, pointer.y);
    m_PlayerManager.UpdateInput(pointer.ok, pointer.x, pointer.y);
    m_Tutorial.UpdateInput(pointer.x, pointer.y);
    m_Parts.m_Background.Update();
    m_TrackManager.Update();
    m_PlayerManager.Update();
    // Comes after the buttons have updated and before their actions are read, so a click in this
    // frame acts on the track that has just followed.
    _Continue();
    if (input.no && closed) {
        // While paused, cancel resumes the track and stays in the room; the next cancel leaves.
        if (m_Paused) {
            _Play();
            return;
        }
        app.PlaySystemSE2();
        app.ReturnScene();
        ConvertTitleReturnMarker(app);
        _Leave();
        return;
    }
    _UpdateVolume(input, held);
    _PlayerActions();
    for (int i = 0; i < kTrackButtonCount; ++i) {
        if (MenuBarButtonSounds(app, m_Tracks[i])) {
            _SelectTrack(i);
        }
    }
}

int CSoundViewScene::_KnobX(int32_t volume) {
    // Percent to the knob's left edge in layout units: 50 gives 573 + 95 = 668.
    return kSliderLeft + (kSliderRight - kSliderLeft) * volume / 100;
}

void CSoundViewScene::_UpdateVolume(const MenuBarInput& input, bool held) {
    CApp& app = *GetOwner();
    CConfigData& config = app.GetConfigData();
    const int32_t volume = config.GetConfigData(kVolumeEntry);
    // Empty at first, so the first frame applies the level. The setting is compared before the
    // drag below writes it, so a dragged value reaches the sound one frame later, and a change
    // made elsewhere is followed too.
    if (m_AppliedVolume != volume) {
        m_Sound.SetVolumeLevel(RoomLevel(volume));
        m_AppliedVolume = volume;
    }
    const float s = MenuBarScale(app);
    int knobWidth = 0, knobHeight = 0;
    m_Knob.GetSize(&knobWidth, &knobHeight);
    const int left = Scaled(kSliderLeft, s);
    // A press anywhere along the slider begins a drag, not just one on the knob.
    if (input.ok && !m_Dragging && input.x >= left && input.x < Scaled(kSliderRight + knobWidth, s) &&
        input.y >= Scaled(kSliderY, s) && input.y < Scaled(kSliderY + knobHeight, s)) {
        m_Dragging = true;
    }
    if (!m_Dragging) {
        return;
    }
    // Letting go ends the drag and keeps the last value. Until then the pointer may leave the
    // slider without ending it.
    if (!held) {
        m_Dragging = false;
        return;
    }
    const int span =
        static_cast<int>(static_cast<float>(kSliderRight) * s - static_cast<float>(kSliderLeft) * s);
    // A very small scale can shrink the span to 0, which must not be divided by.
    if (span > 0) {
        // Half the knob is taken off so that its middle follows the pointer. At scale 1 with a
        // knob 20 wide, x = 678 gives (678 - 10 - 573) * 100 / 190 = 50. Pointers beyond the ends
        // give 0 or 100.
        config.SetConfigData(kVolumeEntry, std::clamp((input.x - knobWidth / 2 - left) * 100 / span, 0, 100));
    }
}

void CSoundViewScene::_PlayerActions() {
    CApp& app = *GetOwner();
    for (int j = 0; j < kPlayerButtonCount; ++j) {
        // Read before the press is handled, because the handling pushes buttons up and down
        // itself. For these three, coming up is an action of its own.
        const bool released = (j == kPause || j == kContinuous || j == kShuffle) && m_Players[j].IsPushUp();
        if (MenuBarButtonSounds(app, m_Players[j])) {
            switch (j) {
            case kPrevious:
                _Walk(-1);
                break;
            case kPause:
                _Pause();
                break;
            case kPlay:
                _Play();
                break;
            case kStop:
                _Stop();
                break;
            case kNext:
                _Walk(1);
                break;
            case kContinuous:
                m_Players[kContinuous].PushDown();
                // Continuous play goes through the list in order, so it ends both repeating one
                // track and shuffle.
                m_RepeatOne = false;
                m_Shuffle = false;
                m_Players[kShuffle].PushUp();
                break;
            case kShuffle:
                _SetShuffle(true);
                break;
            default:
                break;
            }
        } else if (released) {
            app.PlaySystemSE2();
            if (j == kPause) {
                // Releasing pause resumes the paused sound through _Play.
                _Play();
            } else if (j == kContinuous) {
                m_Players[kContinuous].PushUp();
                // Releasing continuous play falls back to repeating the current track.
                m_RepeatOne = true;
                m_Shuffle = false;
                m_Players[kShuffle].PushUp();
            } else {
                m_Players[kShuffle].PushUp();
                m_Shuffle = false;
                _Shuffle();
                m_RepeatOne = true;
                m_Players[kContinuous].PushUp();
            }
        }
    }
}

void CSoundViewScene::Draw() {
    CApp& app = *GetOwner();
    const float s = MenuBarScale(app);
    Matrix screen;
    G3D::MatrixScaling(&screen, s, s, 1.0f);
    QuonGameSDK4th::GameLibrary::SetLinearTextureFilter();
    m_Parts.m_Background.Draw();
    DrawAt(m_Parts.m_UpperFrame, screen, 0.0f, 0.0f);
    DrawAt(m_Parts.m_LowerFrame, screen, 0.0f, 628.0f);
    m_Parts.m_Header.DrawMatrix(&screen, 0.0f, 0.0f, kWhite, kHeaderCell, 0);
    DrawAt(m_TrackPanel, screen, 87.0f, 141.0f);
    DrawAt(m_PlayerPanel, screen, 88.0f, 503.0f);
    DrawAt(m_Knob, screen, static_cast<float>(_KnobX(app.GetConfigData().GetConfigData(kVolumeEntry))),
           static_cast<float>(kSliderY));
    m_TrackManager.DrawWithMatrix(screen, kWhite);
    m_TrackManager.DrawHints(screen);
    m_PlayerManager.DrawWithMatrix(screen, kWhite);
    m_PlayerManager.DrawHints(screen);
    // No title is shown until a track has been chosen; its column is the track number.
    if (m_Current >= 0) {
        Matrix shift, title;
        G3D::MatrixTranslation(&shift, 112.0f, 505.0f, 0.0f);
        QuonGameSDK4th::Base::Math::MatrixMultiply(&title, &shift, &screen);
        m_Titles.DrawMatrix(&title, 0.0f, 0.0f, kWhite, m_Current, 0);
    }
    DrawAt(m_Parts.m_Band, screen, 0.0f, 720.0f);
    m_Parts.m_MenuBar.Draw();
    // The slider's help is drawn over the band and the menu bar, and the confirmation window after
    // it lies on top of everything.
    m_Tutorial.DrawWithMatrix(screen);
    m_Parts.m_ConfirmationWindow->Draw();
    QuonGameSDK4th::GameLibrary::SetCurrentTextureFilter(kFilterPoint, kFilterPoint);
}
