// Streamed sounds: the caller's side under the stream's lock, and the playback thread that fills the ring.
#include "engine/base/sound/WaveSoundDSStream.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/sound/WaveSoundDSStatic.h"

#include <cstring>

namespace QuonGameSDK4th::Base::Sound {

namespace Audio = Platform::Audio;
using Auxiliary::ErrorPrint;

namespace {

constexpr uint32_t kStartWaitMs = 500;
constexpr uint32_t kStartPollMs = 10;
constexpr uint32_t kRefillMs = 1000;
constexpr uint32_t kDrainMs = 10;
constexpr int kStartAttempts = 5;

bool HasPlayingBits(uint32_t status) {
    return (status & (Audio::Status::Playing | Audio::Status::Looping)) != 0;
}

} // namespace

CWaveSoundDSStream::CWaveSoundDSStream(CDirectSound* device) : m_Device(device) {}

CWaveSoundDSStream::~CWaveSoundDSStream() {
    Release();
}

uint32_t CWaveSoundDSStream::_BytesPerSecond() {
    const WAVEFORMATEX* format = m_File.GetFormat();
    return format != nullptr ? format->nAvgBytesPerSec : 0;
}

bool CWaveSoundDSStream::_CreateRing() {
    _ReleaseRing();
    const WAVEFORMATEX* format = m_File.GetFormat();
    if (format == nullptr || format->nAvgBytesPerSec == 0 || format->nAvgBytesPerSec > 0xFFFFFFFFu / 3) {
        return false;
    }
    auto* ring = new CDirectSoundBuffer(m_Device);
    if (!ring->Create(format, 3 * format->nAvgBytesPerSec, false)) {
        delete ring;
        return false;
    }
    m_Buffer = ring;
    return true;
}

void CWaveSoundDSStream::_ReleaseRing() {
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
        delete m_Buffer;
        m_Buffer = nullptr;
    }
}

bool CWaveSoundDSStream::Create(const std::string& name, CAudioFile& file) {
    return file.GetFormat() != nullptr && Load(name);
}

bool CWaveSoundDSStream::Load(const std::string& name) {
    Release();
    Thread::CCriticalLock lock(&m_Section);
    if (!m_File.Open(name)) {
        return false;
    }
    if (!_CreateRing()) {
        m_File.Close();
        return false;
    }
    m_Name = name;
    m_PausePosition = 0.0;
    m_Loop = false;
    m_Paused = false;
    m_Starting = false;
    m_EndOfData = 0;
    m_File.Seek(0.0);
    return true;
}

void CWaveSoundDSStream::Release() {
    Thread::CCriticalLock lock(&m_Section);
    if (_IsPlayingLocked()) {
        lock.Leave();
        Stop();
        lock.Enter();
    }
    _JoinThread(lock);
    _ReleaseRing();
    m_File.Close();
    m_Name.clear();
    m_PausePosition = 0.0;
    m_Loop = false;
    m_Paused = false;
    m_Starting = false;
    m_EndOfData = 0;
}

// The status bits or a start still under way; a lost buffer counts as not playing here.
bool CWaveSoundDSStream::_IsPlayingLocked() {
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    return (m_Buffer->GetStatus(&status) == 1 && HasPlayingBits(status)) || m_Starting;
}

// Asks the playback thread to stop and waits for it without the stream's lock, which the thread takes.
void CWaveSoundDSStream::_JoinThread(Thread::CCriticalLock& lock) {
    m_Thread.RequestStop();
    lock.Leave();
    m_Thread.Stop();
    lock.Enter();
}

void CWaveSoundDSStream::_Rewind() {
    m_PausePosition = 0.0;
    m_Loop = false;
    m_Paused = false;
    m_Starting = false;
    m_EndOfData = 0;
    m_File.Seek(0.0);
    m_Buffer->SetCurrentPosition(0);
}

bool CWaveSoundDSStream::_StartThread(Thread::CCriticalLock& lock, const char* failure) {
    m_StartEvent.Reset();
    if (!m_Thread.Start(Thread::kThreadPriorityTimeCritical)) {
        m_Starting = false;
        ErrorPrint("%s", failure);
        return false;
    }
    lock.Leave();
    // A thread that gave up (no buffer, or every start failed) never signals; one that is merely slow still
    // counts as started after the wait.
    for (uint32_t waited = 0; waited < kStartWaitMs; waited += kStartPollMs) {
        if (m_StartEvent.Wait(kStartPollMs) == Thread::kWaitObject0) {
            return true;
        }
        if (!m_Thread.IsRunning()) {
            return m_StartEvent.IsSet();
        }
    }
    return m_StartEvent.IsSet() || m_Thread.IsRunning();
}

bool CWaveSoundDSStream::Play(bool loop, double start) {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr) {
        return false;
    }
    if (_IsPlayingLocked()) {
        lock.Leave();
        Stop();
        lock.Enter();
    }
    _JoinThread(lock);
    m_PausePosition = 0.0;
    m_Paused = false;
    m_EndOfData = 0;
    m_Loop = loop;
    m_Starting = true;
    m_File.Seek(start);
    m_Buffer->SetCurrentPosition(0);
    return _StartThread(lock, "CWaveSoundDSStream::Play() サウンド再生スレッド作成失敗");
}

bool CWaveSoundDSStream::Stop() {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    bool result = true;
    if (m_Buffer->GetStatus(&status) == 1 && HasPlayingBits(status)) {
        result = FadeOutAndStop(m_Buffer);
    }
    _JoinThread(lock);
    _Rewind();
    return result;
}

bool CWaveSoundDSStream::Pause() {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr || m_Paused) {
        return false;
    }
    uint32_t status = 0;
    bool result = true;
    if (m_Buffer->GetStatus(&status) == 1 && HasPlayingBits(status)) {
        result = FadeOutAndStop(m_Buffer);
    }
    _JoinThread(lock);
    // Read before the rewind clears the end of the data and moves the file.
    const double position = _CurrentPos();
    const bool loop = m_Loop;
    _Rewind();
    m_PausePosition = position;
    m_Loop = loop;
    m_Paused = true;
    return result;
}

bool CWaveSoundDSStream::Replay() {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr) {
        return false;
    }
    const bool loop = m_Loop;
    if (_IsPlayingLocked()) {
        lock.Leave();
        Stop();
        lock.Enter();
        m_Loop = loop;
    }
    _JoinThread(lock);
    m_Paused = false;
    m_Starting = true;
    m_File.Seek(m_PausePosition);
    m_Buffer->SetCurrentPosition(0);
    m_PausePosition = 0.0;
    m_EndOfData = 0;
    return _StartThread(lock, "CWaveSoundDSStream::Replay() サウンド再生スレッド作成失敗");
}

bool CWaveSoundDSStream::SetCurrentPos(double seconds) {
    Thread::CCriticalLock lock(&m_Section);
    return m_Buffer != nullptr && m_File.Seek(seconds);
}

double CWaveSoundDSStream::_CurrentPos() {
    uint32_t play = 0;
    const uint32_t perSecond = _BytesPerSecond();
    if (m_Buffer == nullptr || perSecond == 0 || !m_Buffer->GetCurrentPosition(&play, nullptr)) {
        return 0.0;
    }
    const uint32_t ring = 3 * perSecond;
    const uint32_t queued = m_EndOfData >= play ? m_EndOfData - play : m_EndOfData + ring - play;
    double position = m_File.GetPosition() - static_cast<double>(queued) / perSecond;
    if (position < 0.0) {
        // A looping stream that wrapped: the queued part is the end of the file.
        position += m_File.GetLength();
    }
    return position;
}

double CWaveSoundDSStream::GetCurrentPos() {
    Thread::CCriticalLock lock(&m_Section);
    return _CurrentPos();
}

bool CWaveSoundDSStream::SetVolume(int32_t volume) {
    Thread::CCriticalLock lock(&m_Section);
    return m_Buffer != nullptr && m_Buffer->SetVolume(volume);
}

int32_t CWaveSoundDSStream::GetVolume() {
    Thread::CCriticalLock lock(&m_Section);
    int32_t volume = 0;
    return m_Buffer != nullptr && m_Buffer->GetVolume(&volume) ? volume : 0;
}

bool CWaveSoundDSStream::SetPan(int32_t pan) {
    Thread::CCriticalLock lock(&m_Section);
    return m_Buffer != nullptr && m_Buffer->SetPan(pan);
}

int32_t CWaveSoundDSStream::GetPan() {
    Thread::CCriticalLock lock(&m_Section);
    int32_t pan = 0;
    return m_Buffer != nullptr && m_Buffer->GetPan(&pan) ? pan : 0;
}

bool CWaveSoundDSStream::SetFrequency(int32_t hz) {
    Thread::CCriticalLock lock(&m_Section);
    return m_Buffer != nullptr && m_Buffer->SetFrequency(static_cast<uint32_t>(hz));
}

int32_t CWaveSoundDSStream::GetFrequency() {
    Thread::CCriticalLock lock(&m_Section);
    uint32_t hz = 0;
    return m_Buffer != nullptr && m_Buffer->GetFrequency(&hz) ? static_cast<int32_t>(hz) : 0;
}

bool CWaveSoundDSStream::IsPlay() {
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    int read = m_Buffer->GetStatus(&status);
    if (read == -1) {
        lock.Leave();
        const bool restored = Restore();
        lock.Enter();
        if (!restored || m_Buffer == nullptr) {
            return false;
        }
        read = m_Buffer->GetStatus(&status);
    }
    return read == 1 && (HasPlayingBits(status) || m_Starting);
}

bool CWaveSoundDSStream::IsPause() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Paused;
}

bool CWaveSoundDSStream::IsLoop() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Loop;
}

double CWaveSoundDSStream::GetLength() {
    Thread::CCriticalLock lock(&m_Section);
    return m_File.GetLength();
}

std::string CWaveSoundDSStream::GetName() {
    Thread::CCriticalLock lock(&m_Section);
    return m_Name;
}

// A new ring in place of a lost one, with the old one's levels, and the file where the old one had played
// to. The flags of the stream stay as they are.
bool CWaveSoundDSStream::_RenewRing() {
    CDirectSoundConfig::_InnerConfig* config = CDirectSoundConfig::_GetInnerConfig();
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t hz = 0;
    m_Buffer->GetVolume(&volume);
    if (config->ctrlPan) {
        m_Buffer->GetPan(&pan);
    }
    if (config->ctrlFrequency) {
        m_Buffer->GetFrequency(&hz);
    }
    const double position = _CurrentPos();
    if (!_CreateRing()) {
        return false;
    }
    m_File.Seek(position);
    m_Buffer->SetCurrentPosition(0);
    m_Buffer->SetVolume(volume);
    if (config->ctrlPan) {
        m_Buffer->SetPan(pan);
    }
    if (config->ctrlFrequency) {
        m_Buffer->SetFrequency(hz);
    }
    return true;
}

bool CWaveSoundDSStream::Restore() {
    ErrorPrint("CWaveSoundDSStream::Restore()");
    Thread::CCriticalLock lock(&m_Section);
    if (m_Buffer == nullptr) {
        return false;
    }
    uint32_t status = 0;
    if (m_Buffer->GetStatus(&status) == 1) {
        return true;
    }
    // A lost buffer shows no playing bits; a playback thread still at work says the stream was playing.
    const bool playing = HasPlayingBits(status) || m_Starting || m_Thread.IsRunning();
    if (playing) {
        m_Buffer->Stop();
    }
    _JoinThread(lock);
    if (!_RenewRing()) {
        return false;
    }
    m_Starting = false;
    m_EndOfData = 0;
    if (!playing) {
        return true;
    }
    m_Starting = true;
    m_StartEvent.Reset();
    if (!m_Thread.Start(Thread::kThreadPriorityTimeCritical)) {
        m_Starting = false;
        ErrorPrint("CWaveSoundDSStream::Restore() サウンド再生スレッド作成失敗");
        return false;
    }
    return true;
}

int CWaveSoundDSStream::_Fill(uint32_t offset, uint32_t bytes, uint32_t* delivered) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (m_Buffer->Lock(offset, bytes, &region1, &size1, &region2, &size2) != 1) {
        return -1;
    }
    int32_t ended = 0;
    uint32_t got = m_File.Read(region1, size1, m_Loop, &ended);
    std::memset(static_cast<char*>(region1) + got, 0, size1 - got);
    *delivered += got;
    bool fileEnded = ended != 0 && !m_Loop;
    if (size2 > 0) {
        got = fileEnded ? 0 : m_File.Read(region2, size2, m_Loop, &ended);
        std::memset(static_cast<char*>(region2) + got, 0, size2 - got);
        *delivered += got;
        fileEnded = ended != 0 && !m_Loop;
    }
    m_Buffer->Unlock(region1, size1, region2, size2);
    return fileEnded ? 1 : 0;
}

void CWaveSoundDSStream::_WriteBufferZero(uint32_t offset, uint32_t bytes) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (m_Buffer->Lock(offset, bytes, &region1, &size1, &region2, &size2) != 1) {
        ErrorPrint("CWaveSoundDSStream::_WriteBufferZero() Lock()に失敗しました");
        return;
    }
    std::memset(region1, 0, size1);
    if (size2 > 0) {
        std::memset(region2, 0, size2);
    }
    m_Buffer->Unlock(region1, size1, region2, size2);
}

bool CWaveSoundDSStream::_RestoreInnerThread() {
    ErrorPrint("CWaveSoundDSStream::_RestoreInnerThread()");
    uint32_t status = 0;
    if (m_Buffer->GetStatus(&status) == 1) {
        return true;
    }
    m_Buffer->Stop();
    if (!_RenewRing()) {
        return false;
    }
    m_Starting = true;
    m_EndOfData = 0;
    return true;
}

void CWaveSoundDSStream::_ThreadProc() {
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        Thread::CCriticalLock lock(&m_Section);
        if (!m_Thread.IsRunning()) {
            return;
        }
        const uint32_t second = _BytesPerSecond();
        if (m_Buffer == nullptr || second == 0) {
            m_Starting = false;
            return;
        }
        const uint32_t ring = 3 * second;
        // The first fill: two seconds from the write cursor.
        _WriteBufferZero(0, ring);
        uint32_t play = 0;
        uint32_t write = 0;
        m_Buffer->GetCurrentPosition(&play, &write);
        uint32_t next = (write + 2 * second) % ring;
        uint32_t delivered = 0;
        const int filled = _Fill(write, 2 * second, &delivered);
        m_EndOfData = (write + delivered) % ring;
        if (filled == -1) {
            ErrorPrint("CWaveSoundDSStream::ThreadProc() バッファ初期化中にロスト");
            if (!_RestoreInnerThread()) {
                m_Starting = false;
                return;
            }
            continue;
        }
        const bool ended = filled == 1;
        lock.Leave();
        if (!m_Thread.IsRunning()) {
            return;
        }
        lock.Enter();
        // The ring always loops.
        if (m_Buffer->Play(true) != 1) {
            if (!_RestoreInnerThread()) {
                m_Starting = false;
                return;
            }
            continue;
        }
        m_Starting = false;
        lock.Leave();
        m_StartEvent.Set();
        m_Thread.Sleep(kRefillMs);
        if (!m_Thread.IsRunning()) {
            return;
        }
        if (ended) {
            _Drain(lock, next);
            return;
        }
        // Refills: up to two seconds ahead of the write cursor, once a second.
        for (;;) {
            lock.Enter();
            if (!m_Thread.IsRunning()) {
                return;
            }
            m_Buffer->GetCurrentPosition(&play, &write);
            const uint32_t unwrapped = next < write ? next + ring : next;
            const uint32_t bytes = unwrapped <= write + 2 * second ? write + 2 * second - unwrapped : 0;
            delivered = 0;
            const int refilled = _Fill(next, bytes, &delivered);
            if (refilled == -1) {
                if (!_RestoreInnerThread()) {
                    return;
                }
                break;
            }
            m_EndOfData = (next + delivered) % ring;
            next = (next + bytes) % ring;
            if (refilled == 1) {
                lock.Leave();
                _Drain(lock, next);
                return;
            }
            lock.Leave();
            m_Thread.Sleep(kRefillMs);
            if (!m_Thread.IsRunning()) {
                return;
            }
        }
    }
    Thread::CCriticalLock lock(&m_Section);
    m_Starting = false;
}

// The file has ended and the end of the data is marked: silence is kept a second ahead of the write cursor
// until the play cursor passes the end, then the stream stops and rewinds.
void CWaveSoundDSStream::_Drain(Thread::CCriticalLock& lock, uint32_t next) {
    lock.Enter();
    const uint32_t second = _BytesPerSecond();
    const uint32_t ring = 3 * second;
    uint32_t play = 0;
    uint32_t write = 0;
    m_Buffer->GetCurrentPosition(&play, &write);
    // The end lies behind the cursor: it is reached only after the cursor wraps.
    bool wrapFirst = play >= m_EndOfData;
    lock.Leave();
    for (;;) {
        m_Thread.Sleep(kDrainMs);
        if (!m_Thread.IsRunning()) {
            return;
        }
        lock.Enter();
        if (!m_Thread.IsRunning()) {
            return;
        }
        uint32_t previous = play;
        m_Buffer->GetCurrentPosition(&play, &write);
        const uint32_t unwrapped = next < write ? next + ring : next;
        if (unwrapped - write <= second) {
            const uint32_t bytes = write + 2 * second - unwrapped;
            _WriteBufferZero(next, bytes);
            next = (next + bytes) % ring;
        }
        if (wrapFirst && play < previous) {
            wrapFirst = false;
            previous = play;
        }
        if (!wrapFirst && (play > m_EndOfData || play < previous)) {
            m_Buffer->Stop();
            _Rewind();
            return;
        }
        lock.Leave();
    }
}

} // namespace QuonGameSDK4th::Base::Sound
