// The movie layer: a movie played into a texture and drawn over the window's width, following the movie
// setting and volume, pausing while the window is minimised or inactive, looping on request.
#pragma once

#include "engine/base/appframe/WinMsgHook.h"
#include "engine/base/multimedia/MovieTexture.h"
#include "engine/gamelibrary/effects/TalkCgImageTaskBase.h"
#include "engine/gamelibrary/talk/ConfigData.h"
#include "engine/gamelibrary/talk/TalkLayerWaits.h"

#include <cstdint>
#include <string>

namespace QuonGameSDK4th::GameLibrary {

// The settings keep the movie (global integer 40 open, 41 loop, global string 20 the name) so that the layer
// can open it when the movie setting (19) is turned on; the manager's record of layer 104 keeps its
// position while it is off. Every property operation but the show and hide ones takes the neutral form.
class CTalkCgImageMovie : public ITalkCgImageTaskBase,
                          public Base::AppFrame::IWinMsgHook,
                          public INotifyUpdateConfig,
                          public ITalkMovieWaitLayer {
public:
    static constexpr int32_t kLayer = 104;

    // Sets up the movie system for the window of the calling thread's application and hooks its messages.
    CTalkCgImageMovie();
    // Unhooks, stops and closes the movie, clears the settings' open flag and stops listening.
    ~CTalkCgImageMovie() override;

    // The end (paused and finished, or back to 0 when looping), the volume from setting 22, and play or
    // pause as the movie setting says.
    void Update() override;
    // The last complete frame at (0, 0), scaled to the window's width; nothing while hidden.
    void Draw() override;
    // The movie is missing from save thumbnails.
    bool DrawSmall() override { return true; }
    int32_t GetType() override { return 13; }
    // Silent and centred, and playing.
    void StartShowMotion() override;
    void ShowNow() override;
    void StartHideMotion() override;
    void ResetMotion() override;

    // Never handles the message: WM_SIZE minimising pauses and restoring resumes; WM_ACTIVATE deactivating
    // pauses and activating resumes (unless setting 334 is set, the window is minimised, movies are off or
    // a movie without loop has finished).
    Base::LRESULT OnWinMsg(Base::HWND window, uint32_t message, Base::WPARAM wparam,
                           Base::LPARAM lparam) override;
    // Opens the kept movie when movies are turned on, and hides it keeping its position when turned off.
    void OnUpdateConfig(const CConfigData& config) override;

    // Closes any movie first; false, logged, when the file cannot be played.
    virtual bool Load(const std::string& fileName, int32_t loop);

    // A movie without loop has reached its end.
    bool IsMovieFinished() override { return m_bFinished; }
    // A frame was taken within 0.1 s of the end; cleared when a looping movie returns to 0.
    bool IsMovieNearEnd() override { return m_bNearEnd; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsHidden() const { return m_bHidden; }
    int32_t GetLoop() const { return m_Loop; }
    Base::Multimedia::CMovieTexture& GetMovie() { return m_Movie; }

private:
    bool _IsMovieOn() const;
    // Position above 0, a length, and the length reached.
    bool _IsAtEnd();
    void _Rewind();
    // Pauses, then keeps a valid position before the end in the manager's record, or rewinds.
    void _PauseAndKeepPosition();
    TalkCgImageManagerData::GraphicsData* _Record();
    void _Open(const CConfigData& config);

    bool m_bPlaying = false;
    bool m_bFinished = false;
    Base::Multimedia::CMovieTexture m_Movie;
    int32_t m_Loop = 0;
    bool m_bHidden = false;
    bool m_bNearEnd = false;
};

} // namespace QuonGameSDK4th::GameLibrary
