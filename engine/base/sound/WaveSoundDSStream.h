// A sound streamed through a ring of 3 seconds that a playback thread of its own keeps 2 seconds ahead of
// the write cursor.
#pragma once

#include "engine/base/sound/DirectSoundBuffer.h"
#include "engine/base/sound/WaveSoundDS.h"
#include "engine/base/thread/Event.h"
#include "engine/base/thread/Thread.h"

namespace QuonGameSDK4th::Base::Sound {

class CWaveSoundDSStream : public IWaveSoundDSBase {
public:
    explicit CWaveSoundDSStream(CDirectSound* device);
    CWaveSoundDSStream(const CWaveSoundDSStream&) = delete;
    CWaveSoundDSStream& operator=(const CWaveSoundDSStream&) = delete;
    ~CWaveSoundDSStream() override;

    // Only checks the file has a format, then loads the name itself.
    bool Create(const std::string& name, CAudioFile& file) override;
    bool Load(const std::string& name) override;
    void Release() override;
    // Starts the playback thread and waits at most 500 ms for the ring to play; false when the thread
    // could not start or gave up.
    bool Play(bool loop, double start) override;
    bool Stop() override;
    // Keeps the position for Replay; false when already paused.
    bool Pause() override;
    // From the paused position (or the start), with the loop flag of the last Play.
    bool Replay() override;
    // Moves the file only: what is already in the ring plays first.
    bool SetCurrentPos(double seconds) override;
    // The file's position less what is queued in the ring.
    double GetCurrentPos() override;
    bool SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    bool SetPan(int32_t pan) override;
    int32_t GetPan() override;
    bool SetFrequency(int32_t hz) override;
    int32_t GetFrequency() override;
    bool IsPlay() override;
    bool IsPause() override;
    bool IsLoop() override;
    double GetLength() override;
    std::string GetName() override;
    bool Restore() override;

private:
    // The playback thread, one run per start.
    class CPlaybackThread : public Thread::CThread {
    public:
        explicit CPlaybackThread(CWaveSoundDSStream* owner) : m_Owner(owner) {}
        ~CPlaybackThread() override { Stop(); }
        void ThreadProc() override { m_Owner->_ThreadProc(); }

    private:
        CWaveSoundDSStream* m_Owner;
    };

    void _ThreadProc();
    uint32_t _BytesPerSecond();
    bool _IsPlayingLocked();
    bool _CreateRing();
    void _ReleaseRing();
    bool _RenewRing();
    bool _StartThread(Thread::CCriticalLock& lock, const char* failure);
    void _JoinThread(Thread::CCriticalLock& lock);
    void _Rewind();
    double _CurrentPos();
    int _Fill(uint32_t offset, uint32_t bytes, uint32_t* delivered);
    void _WriteBufferZero(uint32_t offset, uint32_t bytes);
    bool _RestoreInnerThread();
    // Called with the lock left; returns with it entered or left.
    void _Drain(Thread::CCriticalLock& lock, uint32_t next);

    CDirectSound* m_Device;
    IDSoundBuffer* m_Buffer = nullptr;
    std::string m_Name;
    CAudioFile m_File;
    bool m_Loop = false;
    bool m_Paused = false;
    bool m_Starting = false;
    uint32_t m_EndOfData = 0;
    double m_PausePosition = 0.0;
    Thread::CEventManual m_StartEvent;
    Thread::CCriticalSection m_Section;
    // Last, so that the thread has ended before the fields it uses go.
    CPlaybackThread m_Thread{this};
};

} // namespace QuonGameSDK4th::Base::Sound
