// A folder changed behind this process's back within the tick of the file system's clock in which it was
// listed: the change a listing cache must not miss although the folder's time stays as it was.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>

namespace CorvelTest {

// Sets the folder's time to the current tick of the kernel's coarse clock (the clock file systems stamp
// with), runs list (which reads the folder's listing) and, once the tick is seen not to have ended, make
// (which changes the folder), and puts the folder's time back to that tick. False when every try saw the
// tick end before make.
template <class List, class Make>
bool ChangeWithinTheTick(const std::filesystem::path& folder, List list, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec tick{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &tick);
        const timespec times[2] = {{0, UTIME_OMIT}, tick};
        if (::utimensat(AT_FDCWD, folder.c_str(), times, 0) != 0) {
            return false;
        }
        list();
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec == tick.tv_sec && now.tv_nsec == tick.tv_nsec) {
            make();
            return ::utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0;
        }
    }
    return false;
}

} // namespace CorvelTest
