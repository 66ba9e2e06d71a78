// Sound objects: the facade, its locked form, and fades and counted repeats on the interval timer.
#include "engine/base/sound/SoundEx.h"

#include "engine/base/appframe/AppBase.h"
#include "engine/base/appframe/AppManager.h"
#include "engine/base/sound/WaveSound.h"
#include "engine/base/template/FunctionCallback.h"
#include "engine/base/timer/IntervalTimer.h"
#include "platform/window/Constants.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace QuonGameSDK4th::Base::Sound {

using Thread::CCriticalLock;

namespace {

constexpr int32_t kLevelSteps = 1000;
constexpr int32_t kSilence = -10000;
constexpr int32_t kFullPan = 10000;
constexpr uint32_t kFadeFirstDelay = 10;
constexpr uint32_t kFadeInterval = 15;
// A counted repeat starts polling this long before the play's expected end, and re-arms one less.
constexpr int64_t kRepeatLead = 20;
constexpr int64_t kRepeatRearmLead = 19;

using LevelTable = std::array<int32_t, kLevelSteps + 1>;

// Each level through the logarithmic counter, once: a tick then costs one look-up.
LevelTable CurveOf(int32_t start, int32_t end, int32_t steps) {
    LevelTable table{};
    Math::CLogCounter counter;
    counter.Set(start, end, steps);
    for (int32_t step = 0; step <= kLevelSteps; ++step) {
        table[static_cast<size_t>(step)] = counter.SetStep(step);
    }
    return table;
}

const LevelTable& VolumeTable() {
    static const LevelTable table = CurveOf(kSilence, 0, kLevelSteps);
    return table;
}
const LevelTable& RightPanTable() {
    static const LevelTable table = CurveOf(0, kFullPan, -kLevelSteps);
    return table;
}
const LevelTable& LeftPanTable() {
    static const LevelTable table = CurveOf(0, -kFullPan, -kLevelSteps);
    return table;
}

int32_t Magnitude(int32_t level) {
    // |INT32_MIN| does not exist; it is out of range whatever its sign.
    return level == INT32_MIN ? kLevelSteps : std::min(std::abs(level), kLevelSteps);
}

// The first step whose value passes the bound (the tables rise, or fall for the left pan), -1 when none.
template <class Passes>
int32_t FirstStep(const LevelTable& table, Passes passes) {
    const auto found = std::find_if(table.begin(), table.end(), passes);
    return found == table.end() ? -1 : static_cast<int32_t>(found - table.begin());
}

// Milliseconds of seconds, truncated, less a lead; never below 0 (the timer reads delays as unsigned).
int64_t DelayBefore(double seconds, int64_t lead) {
    return std::max<int64_t>(0, static_cast<int64_t>(seconds * 1000.0) - lead);
}

} // namespace

int32_t VolumeOfLevel(int32_t level) {
    return VolumeTable()[static_cast<size_t>(Magnitude(level))];
}

int32_t PanOfLevel(int32_t level) {
    const size_t step = static_cast<size_t>(Magnitude(level));
    return level >= 0 ? RightPanTable()[step] : LeftPanTable()[step];
}

int32_t LevelOfVolume(int32_t volume) {
    const int32_t level = FirstStep(VolumeTable(), [volume](int32_t value) { return value >= volume; });
    return std::max(level, 0);
}

int32_t LevelOfPan(int32_t pan) {
    if (pan == 0) {
        return 0;
    }
    if (pan < 0) {
        const int32_t level = FirstStep(LeftPanTable(), [pan](int32_t value) { return value <= pan; });
        return level < 0 ? 0 : -level;
    }
    return std::max(FirstStep(RightPanTable(), [pan](int32_t value) { return value >= pan; }), 0);
}

// ---- CSound ----

CSound::CSound() : m_HWnd(AppFrame::CAppManager::GetHWnd()) {}

CSound::~CSound() {
    CSound::Release();
}

bool CSound::Load(const std::string& name) {
    Release();
    auto* sound = new CWaveSound(m_HWnd);
    if (!sound->Load(name)) {
        delete sound;
        return false;
    }
    m_pWaveSound = sound;
    return true;
}

void CSound::Release() {
    delete m_pWaveSound;
    m_pWaveSound = nullptr;
    m_Volume = 0;
}

bool CSound::Play(bool loop, double start) {
    return m_pWaveSound != nullptr && m_pWaveSound->Play(loop, start);
}
bool CSound::Stop() {
    return m_pWaveSound != nullptr && m_pWaveSound->Stop();
}
bool CSound::Pause() {
    return m_pWaveSound != nullptr && m_pWaveSound->Pause();
}
bool CSound::Replay() {
    return m_pWaveSound != nullptr && m_pWaveSound->Replay();
}
bool CSound::SetCurrentPos(double seconds) {
    return m_pWaveSound != nullptr && m_pWaveSound->SetCurrentPos(seconds);
}
double CSound::GetCurrentPos() {
    return m_pWaveSound != nullptr ? m_pWaveSound->GetCurrentPos() : 0.0;
}
bool CSound::SetVolume(int32_t volume) {
    m_Volume = volume;
    return m_pWaveSound != nullptr && m_pWaveSound->SetVolume(volume);
}
int32_t CSound::GetVolume() {
    return m_Volume;
}
bool CSound::SetPan(int32_t pan) {
    return m_pWaveSound != nullptr && m_pWaveSound->SetPan(pan);
}
int32_t CSound::GetPan() {
    return m_pWaveSound != nullptr ? m_pWaveSound->GetPan() : 0;
}
bool CSound::SetFrequency(int32_t hz) {
    return m_pWaveSound != nullptr && m_pWaveSound->SetFrequency(hz);
}
int32_t CSound::GetFrequency() {
    return m_pWaveSound != nullptr ? m_pWaveSound->GetFrequency() : 0;
}
bool CSound::IsPlay() {
    return m_pWaveSound != nullptr && m_pWaveSound->IsPlay();
}
bool CSound::IsPause() {
    return m_pWaveSound != nullptr && m_pWaveSound->IsPause();
}
bool CSound::IsLoop() {
    return m_pWaveSound != nullptr && m_pWaveSound->IsLoop();
}
double CSound::GetLength() {
    return m_pWaveSound != nullptr ? m_pWaveSound->GetLength() : 0.0;
}
std::string CSound::GetName() {
    return m_pWaveSound != nullptr ? m_pWaveSound->GetName() : std::string();
}
void CSound::SetHWnd(HWND window) {
    m_HWnd = window;
}

LRESULT CSound::OnWinMsg(HWND, uint32_t message, WPARAM, LPARAM) {
    if ((message == Platform::Window::WM_ACTIVATE || message == Platform::Window::WM_ACTIVATEAPP) &&
        m_pWaveSound != nullptr) {
        SetVolume(m_Volume);
    }
    return 0;
}

// ---- CSharedSound ----

bool CSharedSound::Load(const std::string& name) {
    CCriticalLock lock(&m_Section);
    return CSound::Load(name);
}
void CSharedSound::Release() {
    CCriticalLock lock(&m_Section);
    CSound::Release();
}
bool CSharedSound::Play(bool loop, double start) {
    CCriticalLock lock(&m_Section);
    return CSound::Play(loop, start);
}
bool CSharedSound::Stop() {
    CCriticalLock lock(&m_Section);
    return CSound::Stop();
}
bool CSharedSound::Pause() {
    CCriticalLock lock(&m_Section);
    return CSound::Pause();
}
bool CSharedSound::Replay() {
    CCriticalLock lock(&m_Section);
    return CSound::Replay();
}
bool CSharedSound::SetCurrentPos(double seconds) {
    CCriticalLock lock(&m_Section);
    return CSound::SetCurrentPos(seconds);
}
double CSharedSound::GetCurrentPos() {
    CCriticalLock lock(&m_Section);
    return CSound::GetCurrentPos();
}
bool CSharedSound::SetVolume(int32_t volume) {
    CCriticalLock lock(&m_Section);
    return CSound::SetVolume(volume);
}
int32_t CSharedSound::GetVolume() {
    CCriticalLock lock(&m_Section);
    return CSound::GetVolume();
}
bool CSharedSound::SetPan(int32_t pan) {
    CCriticalLock lock(&m_Section);
    return CSound::SetPan(pan);
}
int32_t CSharedSound::GetPan() {
    CCriticalLock lock(&m_Section);
    return CSound::GetPan();
}
bool CSharedSound::SetFrequency(int32_t hz) {
    CCriticalLock lock(&m_Section);
    return CSound::SetFrequency(hz);
}
int32_t CSharedSound::GetFrequency() {
    CCriticalLock lock(&m_Section);
    return CSound::GetFrequency();
}
bool CSharedSound::IsPlay() {
    CCriticalLock lock(&m_Section);
    return CSound::IsPlay();
}
bool CSharedSound::IsPause() {
    CCriticalLock lock(&m_Section);
    return CSound::IsPause();
}
bool CSharedSound::IsLoop() {
    CCriticalLock lock(&m_Section);
    return CSound::IsLoop();
}
double CSharedSound::GetLength() {
    CCriticalLock lock(&m_Section);
    return CSound::GetLength();
}
std::string CSharedSound::GetName() {
    CCriticalLock lock(&m_Section);
    return CSound::GetName();
}
void CSharedSound::SetHWnd(HWND window) {
    CCriticalLock lock(&m_Section);
    CSound::SetHWnd(window);
}
LRESULT CSharedSound::OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    CCriticalLock lock(&m_Section);
    return CSound::OnWinMsg(window, message, wparam, lparam);
}

// ---- CSoundEx ----

CSoundEx::CSoundEx() : m_pApp(AppFrame::CAppManager::GetAppBase()) {}

CSoundEx::~CSoundEx() {
    if (m_pApp != nullptr) {
        int32_t entries[3] = {};
        {
            CCriticalLock lock(&m_ExSection);
            _EndVolumeFade();
            _EndPanFade();
            _EndRepeat();
            entries[0] = m_VolumeFadeEntry;
            entries[1] = m_PanFadeEntry;
            entries[2] = m_RepeatEntry;
        }
        // Outside the lock: a tick may be waiting for it.
        if (Timer::IIntervalTimer* timer = _GetTimer()) {
            for (int32_t entry : entries) {
                timer->WaitRemoved(entry);
            }
        }
    }
    CSoundEx::Release();
}

Timer::IIntervalTimer* CSoundEx::_GetTimer() const {
    return m_pApp != nullptr ? m_pApp->GetIntervalTimer() : nullptr;
}

int32_t CSoundEx::_AddEntry(void (CSoundEx::*tick)(), int64_t firstDelay, uint32_t interval) {
    return _GetTimer()->Add(new Template::function_callback_vm0<CSoundEx>(this, tick),
                            static_cast<uint32_t>(firstDelay), interval, 0);
}

bool CSoundEx::Load(const std::string& name) {
    CCriticalLock lock(&m_ExSection);
    Stop();
    return CSharedSound::Load(name);
}

void CSoundEx::Release() {
    CCriticalLock lock(&m_ExSection);
    Stop();
    CSharedSound::Release();
}

bool CSoundEx::Play(bool loop, double start) {
    CCriticalLock lock(&m_ExSection);
    Stop();
    return CSharedSound::Play(loop, start);
}

bool CSoundEx::Stop() {
    CCriticalLock lock(&m_ExSection);
    _EndVolumeFade();
    _EndPanFade();
    _EndRepeat();
    return CSharedSound::Stop();
}

bool CSoundEx::Pause() {
    CCriticalLock lock(&m_ExSection);
    if (Timer::IIntervalTimer* timer = _GetTimer()) {
        if (m_VolumeFading) {
            timer->Pause(m_VolumeFadeEntry);
        }
        if (m_PanFading) {
            timer->Pause(m_PanFadeEntry);
        }
        if (m_Repeating) {
            timer->Pause(m_RepeatEntry);
        }
    }
    return CSharedSound::Pause();
}

bool CSoundEx::Replay() {
    CCriticalLock lock(&m_ExSection);
    if (Timer::IIntervalTimer* timer = _GetTimer()) {
        if (m_VolumeFading) {
            timer->Resume(m_VolumeFadeEntry);
        }
        if (m_PanFading) {
            timer->Resume(m_PanFadeEntry);
        }
        if (m_Repeating) {
            timer->Resume(m_RepeatEntry);
        }
    }
    return CSharedSound::Replay();
}

bool CSoundEx::SetCurrentPos(double seconds) {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::SetCurrentPos(seconds);
}
double CSoundEx::GetCurrentPos() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetCurrentPos();
}
bool CSoundEx::SetVolume(int32_t volume) {
    CCriticalLock lock(&m_ExSection);
    _EndVolumeFade();
    return CSharedSound::SetVolume(volume);
}
int32_t CSoundEx::GetVolume() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetVolume();
}
bool CSoundEx::SetPan(int32_t pan) {
    CCriticalLock lock(&m_ExSection);
    _EndPanFade();
    return CSharedSound::SetPan(pan);
}
int32_t CSoundEx::GetPan() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetPan();
}
bool CSoundEx::SetFrequency(int32_t hz) {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::SetFrequency(hz);
}
int32_t CSoundEx::GetFrequency() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetFrequency();
}
bool CSoundEx::IsPlay() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::IsPlay();
}
bool CSoundEx::IsPause() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::IsPause();
}
bool CSoundEx::IsLoop() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::IsLoop();
}
double CSoundEx::GetLength() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetLength();
}
std::string CSoundEx::GetName() {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::GetName();
}
void CSoundEx::SetHWnd(HWND window) {
    CCriticalLock lock(&m_ExSection);
    CSharedSound::SetHWnd(window);
}
LRESULT CSoundEx::OnWinMsg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
    CCriticalLock lock(&m_ExSection);
    return CSharedSound::OnWinMsg(window, message, wparam, lparam);
}

bool CSoundEx::PlayRepeat(int32_t count, double start) {
    CCriticalLock lock(&m_ExSection);
    Stop();
    if (m_pWaveSound == nullptr) {
        return false;
    }
    if (count == 0 || count == 1) {
        return CSharedSound::Play(count == 0, start);
    }
    _EndRepeat();
    if (count < 1 || _GetTimer() == nullptr) {
        return CSharedSound::Play(true, start);
    }
    if (!CSharedSound::Play(false, start)) {
        return false;
    }
    // Polled from just before the end of what this play has left.
    m_RepeatEntry =
        _AddEntry(&CSoundEx::_OnRepeat, DelayBefore(CSharedSound::GetLength() - start, kRepeatLead), 1);
    m_Repeating = true;
    m_PlaysLeft = count - 1;
    return true;
}

void CSoundEx::_OnRepeat() {
    CCriticalLock lock(&m_ExSection);
    if (!m_Repeating) {
        return;
    }
    if (!CSharedSound::IsPlay()) {
        CSharedSound::Play(false, 0.0);
        --m_PlaysLeft;
        if (m_PlaysLeft > 0) {
            Timer::IIntervalTimer* timer = _GetTimer();
            timer->Remove(m_RepeatEntry);
            m_RepeatEntry =
                _AddEntry(&CSoundEx::_OnRepeat, DelayBefore(CSharedSound::GetLength(), kRepeatRearmLead), 1);
        }
    }
    if (m_PlaysLeft < 1) {
        _EndRepeat();
    }
}

void CSoundEx::_EndRepeat() {
    if (!m_Repeating) {
        return;
    }
    m_Repeating = false;
    _GetTimer()->Remove(m_RepeatEntry);
}

bool CSoundEx::FadeIn(int32_t count, int32_t milliseconds, double start) {
    CCriticalLock lock(&m_ExSection);
    Stop();
    if (m_pWaveSound == nullptr) {
        return false;
    }
    const int32_t level = GetVolumeLevel();
    SetVolumeLevel(0);
    PlayRepeat(count, start);
    _FadeVolume(level, milliseconds, false);
    return true;
}

bool CSoundEx::FadeOut(int32_t milliseconds) {
    CCriticalLock lock(&m_ExSection);
    if (m_pWaveSound == nullptr) {
        return false;
    }
    _FadeVolume(0, milliseconds, true);
    return true;
}

void CSoundEx::FadeVolume(int32_t level, int32_t milliseconds) {
    CCriticalLock lock(&m_ExSection);
    if (m_pWaveSound != nullptr) {
        _FadeVolume(level, milliseconds, false);
    }
}

void CSoundEx::_FadeVolume(int32_t level, int32_t milliseconds, bool stopAfter) {
    _EndVolumeFade();
    if (_GetTimer() == nullptr) {
        if (stopAfter) {
            Stop();
        }
        _ApplyVolumeLevel(level);
        return;
    }
    m_VolumeCounter.Set(GetVolumeLevel(), level,
                        std::max(milliseconds, 0) / static_cast<int32_t>(kFadeInterval));
    m_VolumeFadeEntry = _AddEntry(&CSoundEx::_OnVolumeFade, kFadeFirstDelay, kFadeInterval);
    m_StopAfterFade = stopAfter;
    m_VolumeFading = true;
}

void CSoundEx::_OnVolumeFade() {
    CCriticalLock lock(&m_ExSection);
    if (!m_VolumeFading) {
        return;
    }
    _ApplyVolumeLevel(m_VolumeCounter.GetValue());
    if (m_VolumeCounter.IsEnd()) {
        _EndVolumeFade();
    } else {
        m_VolumeCounter.Next();
    }
}

void CSoundEx::_EndVolumeFade() {
    if (!m_VolumeFading) {
        return;
    }
    m_VolumeFading = false;
    if (m_StopAfterFade) {
        m_StopAfterFade = false;
        Stop();
    }
    _GetTimer()->Remove(m_VolumeFadeEntry);
    _ApplyVolumeLevel(m_VolumeCounter.GetEnd());
}

void CSoundEx::FadePan(int32_t level, int32_t milliseconds) {
    CCriticalLock lock(&m_ExSection);
    if (m_pWaveSound == nullptr) {
        return;
    }
    _EndPanFade();
    if (_GetTimer() == nullptr) {
        _ApplyPanLevel(level);
        return;
    }
    m_PanCounter.Set(GetPanLevel(), level, std::max(milliseconds, 0) / static_cast<int32_t>(kFadeInterval));
    m_PanFadeEntry = _AddEntry(&CSoundEx::_OnPanFade, kFadeFirstDelay, kFadeInterval);
    m_PanFading = true;
}

void CSoundEx::_OnPanFade() {
    CCriticalLock lock(&m_ExSection);
    if (!m_PanFading) {
        return;
    }
    _ApplyPanLevel(m_PanCounter.GetValue());
    if (m_PanCounter.IsEnd()) {
        _EndPanFade();
    } else {
        m_PanCounter.Next();
    }
}

void CSoundEx::_EndPanFade() {
    if (!m_PanFading) {
        return;
    }
    m_PanFading = false;
    _GetTimer()->Remove(m_PanFadeEntry);
    _ApplyPanLevel(m_PanCounter.GetEnd());
}

// Below this object's own setters, so a fade's ticks do not end the fade.
void CSoundEx::_ApplyVolumeLevel(int32_t level) {
    CSharedSound::SetVolume(VolumeOfLevel(level));
}
void CSoundEx::_ApplyPanLevel(int32_t level) {
    CSharedSound::SetPan(PanOfLevel(level));
}

bool CSoundEx::SetVolumeLevel(int32_t level) {
    CCriticalLock lock(&m_ExSection);
    _EndVolumeFade();
    return CSharedSound::SetVolume(VolumeOfLevel(level));
}

int32_t CSoundEx::GetVolumeLevel() {
    CCriticalLock lock(&m_ExSection);
    return LevelOfVolume(CSharedSound::GetVolume());
}

bool CSoundEx::SetPanLevel(int32_t level) {
    CCriticalLock lock(&m_ExSection);
    _EndPanFade();
    return CSharedSound::SetPan(PanOfLevel(level));
}

int32_t CSoundEx::GetPanLevel() {
    CCriticalLock lock(&m_ExSection);
    return LevelOfPan(CSharedSound::GetPan());
}

bool CSoundEx::IsVolumeFading() {
    CCriticalLock lock(&m_ExSection);
    return m_VolumeFading;
}
bool CSoundEx::IsPanFading() {
    CCriticalLock lock(&m_ExSection);
    return m_PanFading;
}
bool CSoundEx::IsRepeating() {
    CCriticalLock lock(&m_ExSection);
    return m_Repeating;
}
int32_t CSoundEx::GetPlaysLeft() {
    CCriticalLock lock(&m_ExSection);
    return m_PlaysLeft;
}

} // namespace QuonGameSDK4th::Base::Sound
