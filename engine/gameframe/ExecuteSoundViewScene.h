// The music room of the script frame: the heard tracks of the music list a page at a time, played one at a
// time with play, pause, stop, previous, next, shuffle and list repeat.
#pragma once

#include "engine/base/math/Random.h"
#include "engine/base/sound/SoundEx.h"
#include "engine/gameframe/ExecuteLayoutScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

// The generator of the shuffle order, made and seeded from the clock seed on first use.
Base::Math::CRandom& GetSoundViewRandom();
// Drops it, so the next use makes and seeds a new one (tests).
void ResetSoundViewRandom();

// The cells' over frames are the track buttons; they fill a column from top to bottom, then the next. Every
// category pages through the same list. The talk sounds are faded out while the room is open and brought
// back when it is left. Game thread only.
class CExecuteSoundViewScene : public CExecuteLayoutScene {
public:
    enum ControlId : int {
        kPlay = 30,
        kPause = 31,
        kStop = 32,
        kPrev = 33,
        kNext = 34,
        kRandom = 35,
        kRepeat = 36,
    };
    enum StateId : int { kStatePlay = 0, kStatePause = 1, kStateStop = 2, kStateCount = 10 };

    void Refresh() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnRemove() override;
    void OnUpdateConfig(const GameLibrary::CConfigData& config) override;

    void SelectCategory(int category);
    void SelectSubPage(int subPage);
    // -1 clears the choice; another track is clamped to the list.
    void SelectTrack(int track);
    // The actions of buttons 30 to 34.
    void Play();
    void Pause();
    void Stop();
    void Next();
    void Previous();

    int GetCurrentTrack() const { return m_Current; }
    int GetSubPageCount() const { return m_SubPageCount; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsShuffle() const { return m_Shuffle; }
    bool IsRepeat() const { return m_Repeat; }
    bool HasLeft() const { return m_Left; }
    const std::vector<int32_t>& GetShuffleOrder() const { return m_Order; }
    Base::Sound::CSoundEx& GetPlayer() { return m_Player; }
    CGameScript_DivideSpriteTask* GetStatePicture(int state);
    CGameScript_DivideSpriteTask* GetTitle() { return m_Title.get(); }

protected:
    const char* _LayoutFile() const override { return "cfg\\SoundViewScene.ini"; }
    int _OwnButton() const override { return kGotoSoundView; }
    bool _ReadOwnTag(const std::string& tag, Base::File::CScriptReader& reader) override;
    void _ShowFirstPage() override;
    void _AfterFade() override;
    void _OnCellPushed(int k) override;
    void _PageButtons() override;
    void _OnLeave() override;
    void _EndUpdate() override;
    bool _IsQuietButton(int id) const override { return id >= kPlay && id <= kRepeat; }
    bool _CellsPlaySounds() const override { return false; }
    void _DrawOwn(DrawLayer layer) override;

private:
    void _ReadState(int state, Base::File::CScriptReader& reader);
    void _BuildShuffleOrder();
    void _StartTrack(int track);
    bool _IsHeard(int track);
    // The first heard track in list order from the front or the back; -1 when none is heard.
    int _FirstHeard(bool fromBack);
    void _Step(int direction);
    void _EndOfTrack();
    int _TrackCount();
    int32_t _Volume();

    int m_Rows = 1;
    int32_t m_OriginX = 0, m_OriginY = 0;
    int32_t m_StepX = 0, m_StepY = 0;
    int32_t m_TitleX = 0, m_TitleY = 0;
    int m_SubPageCount = 1;
    std::array<std::unique_ptr<CGameScript_DivideSpriteTask>, kStateCount> m_States;
    std::unique_ptr<CGameScript_DivideSpriteTask> m_Title;
    bool m_Playing = false;
    bool m_Repeat = false;
    bool m_Shuffle = false;
    bool m_Paused = false;
    bool m_Left = false;
    int m_Current = -1;
    int m_ShufflePosition = 0;
    // As long as the list.
    std::vector<int32_t> m_Order;
    Base::Sound::CSoundEx m_Player;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
