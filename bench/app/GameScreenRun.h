// The real game on SDL's dummy video driver: its application base, window, device and frame loop over the
// sample game, with a hook before every frame. Frames follow each other at once while the game's clock moves
// 60 frames a second, so a screen looks as it would to a player and a benchmark times only the work.
#pragma once

#include "game/app/App.h"
#include "game/app/MyAppBase.h"
#include "platform/system/Clock.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace CorvelBench {

// The game thread's sleeps (the frame pacer's) move game time instead of passing; other threads sleep for
// real and see game time.
class CFrameClock : public Platform::System::IClockSource {
public:
    CFrameClock() : m_GameThread(std::this_thread::get_id()) { Platform::System::SetClockSource(this); }
    ~CFrameClock() override { Platform::System::SetClockSource(nullptr); }
    CFrameClock(const CFrameClock&) = delete;
    CFrameClock& operator=(const CFrameClock&) = delete;

    uint32_t Now() override { return m_Now.load(); }
    void Sleep(uint32_t milliseconds) override {
        if (std::this_thread::get_id() == m_GameThread) {
            m_Now += milliseconds;
        } else {
            Platform::System::SleepSystem(milliseconds);
        }
    }

private:
    const std::thread::id m_GameThread;
    std::atomic<uint32_t> m_Now{1000};
};

// One run of the program in the calling thread, from its window's creation to its end. The game folder is the
// sample game the demo-data maker writes; the user data folder is fresh, holding settings of a game started
// before in the 1280 x 720 window type.
class CGameScreenRun {
public:
    // Called before each frame, with the frame's number from 0; false ends the run.
    using FrameHook = std::function<bool(CApp& app, int frame)>;

    explicit CGameScreenRun(const std::filesystem::path& game);
    ~CGameScreenRun();
    CGameScreenRun(const CGameScreenRun&) = delete;
    CGameScreenRun& operator=(const CGameScreenRun&) = delete;

    // False when the window or its device could not be made.
    bool Run(const FrameHook& hook);

private:
    std::filesystem::path m_Game;
    CorvelTest::TempFolder m_Data;
    CorvelTest::ScopedVariable m_DataHome;
    CorvelTest::ScopedVariable m_Video{"SDL_VIDEODRIVER", "dummy"};
    CorvelTest::ScopedVariable m_Audio{"SDL_AUDIODRIVER", "dummy"};
};

} // namespace CorvelBench
