// Preloaded into a copy of the statistics by a test: the copy is killed where it replaces
// the results file "statistieken", just before that (KODARIX_KILL_AT_STORE=before) or just
// after it (=after), as a copy killed between the steps of storing its games would be.
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool isTheStore(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, "statistieken") == 0;
}

// Qt replaces a file by a link to its new contents or by a rename over it.
template <typename Replace>
int replacing(const char *target, Replace replace)
{
    const char *when = std::getenv("KODARIX_KILL_AT_STORE");
    if (!when || !isTheStore(target))
        return replace();
    if (std::strcmp(when, "before") == 0)
        raise(SIGKILL);
    const int result = replace();
    if (result == 0)
        raise(SIGKILL);
    return result;
}

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    using Real = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    return replacing(to, [&] { return real(from, to); });
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    using Real = int (*)(int, const char *, int, const char *, int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "linkat"));
    return replacing(to, [&] { return real(fromFolder, from, toFolder, to, flags); });
}
