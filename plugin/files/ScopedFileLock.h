#pragma once

#include <juce_core/juce_core.h>

/** An exclusive lock between every writer of one file, in this process or another: an advisory lock
    (flock) on a lock file of its own beside it, which is made when missing and stays. Each lock opens
    the lock file anew, so two holders in one process exclude each other as two processes do.

    Never waits for another holder: it tries when made and again when asked, so the message thread is
    never held by a process that keeps the lock (one stopped in a debugger, or stuck writing to a network
    home); SharedLockDeadline bounds a wait made of such tries. A lock file that cannot be opened (a
    folder that is not writable, something other than a regular file at its name, a link) gives no lock;
    the caller decides what to do then. Never on the audio thread. */
class ScopedFileLock
{
public:
    /** Tries once to take the lock at lockFile. */
    explicit ScopedFileLock (const juce::File& lockFile);
    ~ScopedFileLock();

    /** While another holder has the lock, tries once more; returns isLocked(). */
    bool tryAgain();

    bool isLocked() const noexcept { return state == State::locked; }
    /** True when another holder had the lock at the last try. */
    bool isBusy() const noexcept   { return state == State::busy; }

private:
    enum class State { unavailable, busy, locked };
    int fd = -1;
    State state = State::unavailable;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
