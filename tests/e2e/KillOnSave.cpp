// Kills a process at the n-th change it makes in a folder: kill_on_save <folder> <pid> <n>. Prints "watching"
// once it watches, then the change it killed at (or that the process ended first). Changes are files made,
// written, closed after writing, renamed and removed, as the system reports them; the kill follows the
// report at once, so it lands at that change or a little after it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const char* ChangeName(uint32_t mask) {
    if (mask & IN_CREATE) {
        return "made";
    }
    if (mask & IN_MODIFY) {
        return "written";
    }
    if (mask & IN_CLOSE_WRITE) {
        return "closed";
    }
    if (mask & IN_MOVED_FROM) {
        return "renamed from";
    }
    if (mask & IN_MOVED_TO) {
        return "renamed to";
    }
    return "removed";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kill_on_save <folder> <pid> <n>\n");
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[2]));
    const long target = std::atol(argv[3]);
    const int watcher = inotify_init1(IN_CLOEXEC);
    constexpr uint32_t kChanges =
        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE;
    if (watcher < 0 || inotify_add_watch(watcher, argv[1], kChanges) < 0) {
        std::perror("kill_on_save");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    long seen = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        pollfd wait{watcher, POLLIN, 0};
        if (::poll(&wait, 1, 500) == 0) {
            if (::kill(pid, 0) != 0) {
                std::printf("the process ended after %ld changes\n", seen);
                return 1;
            }
            continue;
        }
        const ssize_t got = ::read(watcher, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return 1;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (++seen == target) {
                ::kill(pid, SIGKILL);
                std::printf("killed at change %ld: %s %s\n", seen, ChangeName(event->mask),
                            event->len > 0 ? event->name : "");
                return 0;
            }
        }
    }
}
