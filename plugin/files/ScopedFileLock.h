#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** An exclusive lock between every writer of one file, in this process or another: an advisory lock
    (flock) on a lock file of its own beside it, which is made when missing and stays. Each lock opens
    the lock file anew, so two holders in one process exclude each other as two processes do.

    A lock file that cannot be opened (a folder that is not writable, something other than a regular
    file at its name, a link) gives no lock; the caller decides what to do then. Waits for as long as
    another holder keeps the lock: holders keep it only while they read and replace the file. Never on
    the audio thread. */
class ScopedFileLock
{
public:
    /** Takes the lock at lockFile, waiting for another holder to let go; onBusy, when set, is called
        once before that wait. */
    explicit ScopedFileLock (const juce::File& lockFile, const std::function<void()>& onBusy = {});
    ~ScopedFileLock();

    bool isLocked() const noexcept { return locked; }

private:
    int fd = -1;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
