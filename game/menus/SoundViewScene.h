// The music room: the tracks heard in the story, played one at a time with previous, pause, play, stop, next,
// continuous play, shuffle and a volume of its own, while the game's music and talk sounds are held silent.
#pragma once

#include "engine/base/graphics3d/TextureMulti.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gamebase/Button.h"
#include "engine/gamebase/DivideTexture.h"
#include "engine/gamebase/FadeMotionTexture.h"
#include "game/app/ButtonManager.h"
#include "game/app/GameTask.h"
#include "game/app/MenuBar.h"
#include "game/app/TutorialManager.h"
#include "game/menus/MenuScreenParts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The tracks are the first eleven entries of the music table; a button without a track stays disabled and
// off screen.
class CSoundViewScene : public IGameTask {
public:
    static constexpr int kTrackButtonCount = 11;
    static constexpr int kPlayerButtonCount = 7;
    static constexpr int kVolumeEntry = 26;
    enum PlayerButton : int {
        kPrevious = 0,
        kPause = 1,
        kPlay = 2,
        kStop = 3,
        kNext = 4,
        kContinuous = 5,
        kShuffle = 6,
    };

    CSoundViewScene();
    CSoundViewScene(const CSoundViewScene&) = delete;
    CSoundViewScene& operator=(const CSoundViewScene&) = delete;
    ~CSoundViewScene() override;

    // Silences the game's music and talk sounds first.
    void Init() override;
    void Update() override;
    // One frame with the input given and whether the left mouse button is held.
    void UpdateWith(const MenuBarInput& input, bool held);
    void Draw() override;
    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override {}

    int GetTrackCount() const { return m_TrackCount; }
    int GetCurrentTrack() const { return m_Current; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsShuffle() const { return m_Shuffle; }
    bool IsRepeatOne() const { return m_RepeatOne; }
    bool IsActive() const { return m_Active; }
    bool WasMusicPlaying() const { return m_MusicWasPlaying; }
    const std::vector<int32_t>& GetOrder() const { return m_Order; }
    QuonGameSDK4th::GameBase::CButton& GetTrackButton(int i) { return m_Tracks[i]; }
    QuonGameSDK4th::GameBase::CButton& GetPlayerButton(int j) { return m_Players[j]; }
    QuonGameSDK4th::Base::Sound::CSoundEx& GetSound() { return m_Sound; }
    CConfirmationWindow* GetConfirmationWindow() { return m_Parts.m_ConfirmationWindow.get(); }
    CMenuBar& GetMenuBar() { return m_Parts.m_MenuBar; }

private:
    bool _IsHeard(int track);
    int _FirstHeard();
    void _RefreshTracks();
    void _Play();
    void _Pause();
    void _Stop();
    // The walk over heard tracks, one way or the other, wrapping.
    void _Walk(int step);
    void _SelectTrack(int track);
    void _SetShuffle(bool on);
    void _Shuffle();
    void _StartTrack(int track);
    void _Continue();
    void _Leave();
    void _UpdateVolume(const MenuBarInput& input, bool held);
    void _PlayerActions();
    int _KnobX(int32_t volume);

    CMenuScreenParts m_Parts;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TrackPanel;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TrackPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_PlayerPanel;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_PlayerPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_HintPicture;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_Knob;
    QuonGameSDK4th::Base::Graphics::Graphics3D::CTextureMulti m_TitlePicture;
    QuonGameSDK4th::GameBase::CDivideTexture m_Titles;
    QuonGameSDK4th::GameBase::CButton m_Tracks[kTrackButtonCount];
    QuonGameSDK4th::GameBase::CButton m_Players[kPlayerButtonCount];
    // One a player button, the last the volume slider's help.
    QuonGameSDK4th::GameBase::CFadeMotionTexture m_Hints[kPlayerButtonCount + 1];
    CButtonManager m_TrackManager;
    CButtonManager m_PlayerManager;
    CTutorialManager m_Tutorial;
    QuonGameSDK4th::Base::Sound::CSoundEx m_Sound;
    int32_t m_TrackCount = 0;
    int32_t m_Current = -1;
    std::vector<int32_t> m_Order;
    int32_t m_Position = 0;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Shuffle = false;
    bool m_RepeatOne = true;
    bool m_Dragging = false;
    bool m_MusicWasPlaying = false;
    bool m_Active = false;
    // The room's level follows the volume setting whenever it changes.
    std::optional<int32_t> m_AppliedVolume;
};
