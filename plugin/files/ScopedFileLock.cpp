#include "ScopedFileLock.h"
#include "RetryOnInterrupt.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ScopedFileLock::ScopedFileLock (const juce::File& lockFile, int maxWaitMs)
{
    // Read-only is enough for the lock, and lets users who share the folder share the lock file. Never
    // through a link, never blocking on a pipe at its name.
    fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, maxWaitMs);
    for (;;)
    {
        if (retryOnInterrupt ([this] { return ::flock (fd, LOCK_EX | LOCK_NB); }) == 0)
        {
            state = State::locked;
            return;
        }
        if (errno != EWOULDBLOCK)
            return;
        state = State::busy;
        const auto left = giveUpAt - juce::Time::getMillisecondCounterHiRes();
        if (left <= 0.0)
            return;
        juce::Thread::sleep (juce::jlimit (1, retryIntervalMs, (int) left));
    }
}

ScopedFileLock::~ScopedFileLock()
{
    // Closing the descriptor lets go of the lock.
    if (fd >= 0)
        ::close (fd);
}
