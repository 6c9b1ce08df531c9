#include "ScopedFileLock.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    int lockWith (int fd, int operation)
    {
        for (;;)
            if (const auto result = ::flock (fd, operation); result == 0 || errno != EINTR)
                return result;
    }
}

ScopedFileLock::ScopedFileLock (const juce::File& lockFile, const std::function<void()>& onBusy)
{
    // Read-only is enough for the lock, and lets users who share the folder share the lock file. Never
    // through a link, never blocking on a pipe at its name.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    if (lockWith (fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK)
            return;
        if (onBusy)
            onBusy();
        if (lockWith (fd, LOCK_EX) != 0)
            return;
    }
    locked = true;
}

ScopedFileLock::~ScopedFileLock()
{
    // Closing the descriptor lets go of the lock.
    if (fd >= 0)
        ::close (fd);
}
