#include "ScopedFileLock.h"
#include "RetryOnInterrupt.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ScopedFileLock::ScopedFileLock (const juce::File& lockFile)
{
    // Read-only is enough for the lock, and lets users who share the folder share the lock file. Never
    // through a link, never blocking on a pipe at its name.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    state = State::busy;
    tryAgain();
}

bool ScopedFileLock::tryAgain()
{
    if (state != State::busy)
        return isLocked();

    if (retryOnInterrupt ([this] { return ::flock (fd, LOCK_EX | LOCK_NB); }) == 0)
        state = State::locked;
    else if (errno != EWOULDBLOCK)
        state = State::unavailable;
    return isLocked();
}

ScopedFileLock::~ScopedFileLock()
{
    // Closing the descriptor lets go of the lock.
    if (fd >= 0)
        ::close (fd);
}
