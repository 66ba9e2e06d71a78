// The movie layer's playback, draw, window messages and settings.
#include "engine/gamelibrary/effects/TalkCgImageMovie.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/multimedia/DirectShow.h"
#include "engine/gamebase/TextureFilter.h"
#include "engine/gamelibrary/effects/LayerTransforms.h"

namespace QuonGameSDK4th::GameLibrary {

using Base::AppFrame::CAppManager;
using Base::Auxiliary::DebugTrace;
using Base::Auxiliary::ErrorPrint;

namespace {

// Plays a movie as a layer, driven from three sides: the regular Update and Draw, window messages,
// and configuration notices. OnUpdateConfig opens the movie once the movie setting is on, and
// later notices pause it and keep its position in the layer's record, from which _Open resumes.
// Update restarts a paused movie while the setting is on, unless m_bFinished is set. m_bHidden
// only stops the drawing, not the playback. The global value kOpenedData tells whether the movie
// is already open.
constexpr int kMovieSetting = 19;
constexpr int kMovieVolumeSetting = 22;
constexpr int kNoResumeSetting = 334;
constexpr int kOpenedSetting = 335;
constexpr int kOpenedData = 40;
constexpr int kLoopData = 41;
constexpr int kNameString = 20;
// This and the next three match the Win32 values of WM_SIZE, WM_ACTIVATE, SIZE_MINIMIZED and
// WA_INACTIVE.
constexpr uint32_t kSize = 5;
constexpr uint32_t kActivate = 6;
constexpr Base::WPARAM kMinimized = 1;
constexpr Base::WPARAM kInactive = 0;
constexpr double kNearEnd = 0.1;
constexpr int kPointFilter = 1;

} // namespace

CTalkCgImageMovie::CTalkCgImageMovie() {
    Base::Multimedia::CDirectShowManager::Initialize(CAppManager::GetHWnd());
    CAppManager::AddWinMsgHook(this);
}

CTalkCgImageMovie::~CTalkCgImageMovie() {
    // The hook goes first, so no window message reaches the movie while it is being taken down.
    CAppManager::RemoveWinMsgHook(this);
    m_Movie.Stop();
    m_Movie.Release();
    if (m_pConfigData != nullptr) {
        // Marks the movie as not open, so a later layer's OnUpdateConfig opens it again.
        m_pConfigData->SetGlobalData(kOpenedData, 0);
        m_pConfigData->RemoveNotifyUpdateConfig(this);
    }
}

bool CTalkCgImageMovie::Load(const std::string& fileName, int32_t loop) {
    m_Movie.Stop();
    m_Movie.Release();
    if (!m_Movie.Load(fileName)) {
        ErrorPrint("Load()Graph作成に失敗");
        m_Movie.Release();
        return false;
    }
    if (m_pConfigData != nullptr) {
        m_pConfigData->SetConfigData(kOpenedSetting, 0);
    }
    m_Loop = loop;
    return true;
}

bool CTalkCgImageMovie::_IsMovieOn() const {
    return m_pConfigData != nullptr && m_pConfigData->GetConfigData(kMovieSetting) == 1;
}

bool CTalkCgImageMovie::_IsAtEnd() {
    const double position = m_Movie.GetCurrentPos();
    const double length = m_Movie.GetLength();
    // A movie that has not started or reports no length does not count as ended; without these
    // tests 0 and 0 would pass as the end.
    return position > 0.0 && length != 0.0 && length <= position;
}

void CTalkCgImageMovie::_Rewind() {
    m_Movie.SetCurrentPos(0.0);
    m_bNearEnd = false;
}

void CTalkCgImageMovie::Update() {
    if (m_Loop != 0) {
        if (_IsAtEnd()) {
            _Rewind();
            m_bHidden = false;
        }
    } else if (m_Movie.GetLength() <= m_Movie.GetCurrentPos()) {
        m_Movie.Pause();
        // Set before the play check below, which would otherwise start the ended movie again in
        // this same update.
        m_bFinished = true;
    }
    const int32_t volume = m_pConfigData != nullptr ? m_pConfigData->GetConfigData(kMovieVolumeSetting) : 0;
    // A setting of 70 gives level 700; without configuration data the level is 0.
    m_Movie.SetVolumeLevel(volume * 1000 / 100);
    if (_IsMovieOn()) {
        // Checked on every update, so a movie paused by a configuration notice starts again here
        // while the setting is on.
        if ((!m_Movie.IsPlay() || m_Movie.IsPause()) && !m_bFinished) {
            m_Movie.Play();
            m_bPlaying = true;
        }
    } else {
        m_Movie.Pause();
        m_bPlaying = false;
        m_bFinished = false;
    }
}

void CTalkCgImageMovie::Draw() {
    Base::Graphics::Graphics3D::CD3DTexture* frame = m_Movie.GetFrameTexture();
    if (frame == nullptr) {
        return;
    }
    const double length = m_Movie.GetLength();
    // Comes before the hidden check, so the mark is also set while nothing is drawn. With a length
    // of 10.0 it is set from 9.9 on, and _Rewind clears it.
    if (length > 0.0 && m_Movie.GetCurrentPos() >= length - kNearEnd) {
        m_bNearEnd = true;
    }
    if (m_bHidden || !_IsMovieOn()) {
        return;
    }
    int32_t videoWidth = 0, videoHeight = 0;
    m_Movie.GetTextureRenderer()->GetVideoSize(&videoWidth, &videoHeight);
    // Guards the division below while the renderer has no video size yet.
    if (videoWidth <= 0) {
        return;
    }
    // Fitted to the window's width, with the same factor for the height, so proportions hold: a
    // 640 wide video in a 1280 wide window is drawn at 2.0.
    const float scale = static_cast<float>(_WindowWidth()) / static_cast<float>(videoWidth);
    if (scale == 1.0f) {
        frame->Draw(0.0f, 0.0f, 0xFFFFFFFFu);
        return;
    }
    const Matrix scaling = LayerTransforms::Scaling(scale, scale);
    SetLinearTextureFilter();
    frame->DrawMatrix(&scaling, 0.0f, 0.0f, 0xFFFFFFFFu);
    SetCurrentTextureFilter(kPointFilter, kPointFilter);
}

void CTalkCgImageMovie::StartShowMotion() {
    // Silent only until the next Update, which sets the configured volume.
    m_Movie.SetVolumeLevel(0);
    m_Movie.ResetBalance();
    if (!m_Movie.IsPlay()) {
        m_Movie.Play();
    }
}

void CTalkCgImageMovie::ShowNow() {
    m_Movie.ResetBalance();
}

void CTalkCgImageMovie::StartHideMotion() {
    m_Movie.Pause();
}

void CTalkCgImageMovie::ResetMotion() {
    m_Movie.Stop();
}

Base::LRESULT CTalkCgImageMovie::OnWinMsg(Base::HWND, uint32_t message, Base::WPARAM wparam, Base::LPARAM) {
    // Without a loaded graph there is nothing to pause or play.
    if (m_Movie.GetGraph() == nullptr) {
        return 0;
    }
    if (message == kSize) {
        if (wparam == kMinimized) {
            if (!m_Movie.IsPause()) {
                m_Movie.Pause();
                m_bPlaying = false;
            }
        } else if (m_Movie.IsPause()) {
            m_Movie.Play();
        }
    } else if (message == kActivate) {
        if (wparam == kInactive) {
            if (!m_Movie.IsPause()) {
                m_Movie.Pause();
            }
            return 0;
        }
        Base::AppFrame::IAppBase* app = CAppManager::GetAppBase();
        // A window activated while still an icon does not resume the movie; the size message of
        // its restore does that.
        const bool minimized = app != nullptr && app->GetWindow() != nullptr && app->GetWindow()->IsIconic();
        const bool noResume = m_pConfigData != nullptr && m_pConfigData->GetConfigData(kNoResumeSetting) != 0;
        // A finished movie without loop stays at its end.
        if (minimized || noResume || !_IsMovieOn() || m_Movie.IsPlay() || (m_Loop == 0 && m_bFinished)) {
            return 0;
        }
        // A looping movie that stopped at its end goes back to the start first, or it would resume
        // with nothing left to play.
        if (m_Loop != 0 && _IsAtEnd()) {
            _Rewind();
            m_bHidden = false;
        }
        m_Movie.Play();
        m_bPlaying = true;
        m_bFinished = false;
    }
    return 0;
}

TalkCgImageManagerData::GraphicsData* CTalkCgImageMovie::_Record() {
    // Null without a manager or without data for this layer, so callers must test it.
    return m_pManager != nullptr ? m_pManager->FindGraphicsData(kLayer) : nullptr;
}

void CTalkCgImageMovie::_PauseAndKeepPosition() {
    m_Movie.Pause();
    const double position = m_Movie.GetCurrentPos();
    const double length = m_Movie.GetLength();
    // With a length of 60, position 20 is kept for the next _Open. At 60, or with no valid
    // position or length, the movie is rewound and the record keeps its earlier value.
    if (position != -1.0 && length != 0.0 && position < length) {
        if (TalkCgImageManagerData::GraphicsData* record = _Record()) {
            record->m_ReservedDouble = position;
        }
    } else {
        _Rewind();
        DebugTrace("ムービーを最初へ");
    }
}

void CTalkCgImageMovie::_Open(const CConfigData& config) {
    const std::string name = config.GetGlobalString(kNameString);
    const int32_t loop = config.GetGlobalData(kLoopData);
    if (!Load(name, loop)) {
        std::string second = name;
        // If the name fails, it is tried once more without ".wmv": "op.wmv" becomes "op". A name
        // without that ending gets no second try.
        const size_t at = second.find(".wmv");
        if (at != std::string::npos) {
            second.erase(at, 4);
        }
        if (at == std::string::npos || !Load(second, loop)) {
            DebugTrace("ムービーよみこみ失敗");
        }
        DebugTrace("ムービーを読み込んだよ");
    }
    if (const TalkCgImageManagerData::GraphicsData* record = _Record()) {
        // Goes back to the position _PauseAndKeepPosition stored, even if that was done by an
        // earlier object for the same layer.
        m_Movie.SetCurrentPos(record->m_ReservedDouble);
    }
    if (m_pConfigData != nullptr) {
        // From now on OnUpdateConfig takes its pausing branch instead of opening the movie again.
        m_pConfigData->SetGlobalData(kOpenedData, 1);
    }
    m_bHidden = false;
    m_bPlaying = true;
    m_Loop = loop;
    const double length = m_Movie.GetLength();
    // A loop resumed in its last 0.1 starts over: with a length of 60, position 59.95 goes back to
    // 0.
    if (m_Loop != 0 && m_Movie.GetCurrentPos() >= length - kNearEnd) {
        _Rewind();
    }
}

void CTalkCgImageMovie::OnUpdateConfig(const CConfigData& config) {
    const bool on = config.GetConfigData(kMovieSetting) == 1;
    const bool opened = config.GetGlobalData(kOpenedData) != 0;
    if (on && !opened) {
        _Open(config);
        return;
    }
    // Setting off and nothing open: there is no position to keep, so hiding is enough.
    if (!opened) {
        m_bHidden = true;
        return;
    }
    // Pauses even when the setting is on; the next Update then plays on from the same place.
    _PauseAndKeepPosition();
    m_Loop = config.GetGlobalData(kLoopData);
    m_bPlaying = true;
    m_bHidden = !on;
}

} // namespace QuonGameSDK4th::GameLibrary
