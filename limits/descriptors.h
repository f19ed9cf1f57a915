#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <dirent.h>
#include <sys/resource.h>

// Descriptors the program keeps free for itself: the window needs some to draw, show a
// box or read a file. A peer is taken, and the system bus connected, only while this
// many stay. (A new thread's event loop needs one too, and GLib ends the program when it
// has none: the program's threads start with it, while descriptors are surely free.)
inline constexpr int kDescriptorReserve = 16;

// How many more descriptors the process may open now: the numbers below its limit that
// no open descriptor takes. Counting them takes one itself; when even that fails, none
// is free.
inline int freeDescriptors()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return 0;
    const qint64 below = qint64(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max()));
    qint64 taken = 0;
    while (const dirent *entry = readdir(fds)) {
        char *end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && number < below && number != dirfd(fds))
            ++taken;
    }
    closedir(fds);
    return int(std::max<qint64>(below - taken, 0));
}
