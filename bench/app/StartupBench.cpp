// Start-up time: from exec of the program to its first presented frame, in a fresh game folder on a private
// X server, beside the same for a bare window of the platform layer (same hints, one frame) as the yardstick.
// Each start is one repetition; the median of 10 is the figure.
#include "platform/window/Present.h"
#include "platform/window/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTrace = "first frame presented";
std::string g_Self;
fs::path g_Work;
pid_t g_Server = -1;

// Runs argv in folder with its standard error on a pipe; the pipe's read end in *errors.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& folder, int* errors) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(ends[1]);
    *errors = ends[0];
    return child;
}

// Reads standard error until the trace line; false when the program ended without it.
bool WaitForTrace(int errors) {
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(errors, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<size_t>(got));
        if (seen.find(kTrace) != std::string::npos) {
            return true;
        }
    }
}

// One start: the seconds from exec to the trace line, after which the program is closed and waited for.
double TimeStart(const std::vector<std::string>& argv, const fs::path& folder, benchmark::State& state) {
    int errors = -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = Spawn(argv, folder, &errors);
    if (child < 0) {
        state.SkipWithError("cannot start the program");
        return 0;
    }
    const bool traced = WaitForTrace(errors);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Killed outright: a close request would wait on the game's close question.
    kill(child, SIGKILL);
    // Drained so that a program writing while it ends never blocks on the pipe.
    char buffer[4096];
    while (read(errors, buffer, sizeof buffer) > 0) {
    }
    close(errors);
    int status = 0;
    waitpid(child, &status, 0);
    if (!traced) {
        state.SkipWithError("the program ended without presenting a frame");
    }
    return seconds;
}

void BM_ProgramFirstFrame(benchmark::State& state) {
    const fs::path game = g_Work / "game";
    for (auto _ : state) {
        state.SetIterationTime(TimeStart({(game / "corvel").string()}, game, state));
    }
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(TimeStart({g_Self, "--bare-window"}, g_Work, state));
    }
}

BENCHMARK(BM_ProgramFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

intptr_t BareProcedure(Platform::Window::WindowHandle window, uint32_t message, uintptr_t wparam,
                       intptr_t lparam) {
    return Platform::Window::DefWindowProc(window, message, wparam, lparam);
}

// The yardstick: a window of the game's size opened through the platform layer, one black frame shown,
// closed.
int BareWindow() {
    namespace Win = Platform::Window;
    if (!Win::RegisterWindowClass("CorvelBareWindow", &BareProcedure)) {
        return 1;
    }
    Win::CreateParams params;
    params.className = "CorvelBareWindow";
    params.title = "bare";
    params.style = Win::WS_VISIBLE | Win::WS_CAPTION;
    params.width = 800;
    params.height = 600;
    const Win::WindowHandle window = Win::CreateWindow(params);
    if (!window) {
        return 1;
    }
    const std::vector<uint32_t> frame(800 * 600, 0);
    const bool shown = Win::PresentFrame(window, frame.data(), 800, 600, 800 * 4);
    Win::DestroyWindow(window);
    return shown ? 0 : 1;
}

// A private X server on a display number it picks itself; DISPLAY names it.
bool StartXServer() {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    g_Server = fork();
    if (g_Server == 0) {
        dup2(ends[1], 3);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ends[0]);
    if (number.empty()) {
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// A game folder with the program, its picture, tune and movie, and the user data and locks in the work
// folder.
bool MakeGame() {
    const fs::path game = g_Work / "game";
    fs::create_directories(game / "cfg");
    fs::create_directories(g_Work / "data");
    fs::create_directories(g_Work / "runtime");
    fs::permissions(g_Work / "runtime", fs::perms::owner_all);
    std::ofstream(game / "cfg" / "init.ini")
        << "AppName CorvelStartup\nWindowTitle CorvelStartup\nDebugMode 0\n";
    fs::copy_file(CORVEL_PROGRAM, game / "corvel");
    std::stringstream makers(CORVEL_GAME_MAKERS);
    for (std::string maker; std::getline(makers, maker, ':');) {
        const std::string command = "'" + maker + "' '" + game.string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) {
            return false;
        }
    }
    setenv("XDG_DATA_HOME", (g_Work / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_Work / "runtime").c_str(), 1);
    setenv("CORVEL_TRACE_FIRST_FRAME", "1", 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0) {
        return BareWindow();
    }
    g_Self = fs::canonical("/proc/self/exe").string();
    char pattern[] = "/tmp/corvel-startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        return 1;
    }
    g_Work = pattern;
    int result = 1;
    if (StartXServer() && MakeGame()) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        result = 0;
    } else {
        std::fprintf(stderr, "cannot start Xvfb or make the game folder\n");
    }
    if (g_Server > 0) {
        kill(g_Server, SIGTERM);
        waitpid(g_Server, nullptr, 0);
    }
    fs::remove_all(g_Work);
    return result;
}
