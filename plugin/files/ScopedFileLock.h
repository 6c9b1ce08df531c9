#pragma once

#include <juce_core/juce_core.h>

/** An exclusive lock between every writer of one file, in this process or another: an advisory lock
    (flock) on a lock file of its own beside it, which is made when missing and stays. Each lock opens
    the lock file anew, so two holders in one process exclude each other as two processes do.

    Never waits for another holder beyond the time it is given: by default it tries once, so the message
    thread is never held by a process that keeps the lock (one stopped in a debugger, or stuck writing
    to a network home). A lock file that cannot be opened (a folder that is not writable, something
    other than a regular file at its name, a link) gives no lock; the caller decides what to do then.
    Never on the audio thread. */
class ScopedFileLock
{
public:
    /** Tries to take the lock at lockFile; while another holder has it, tries again after a few
        milliseconds each time until maxWaitMs have passed in all (0: one try, no wait). */
    explicit ScopedFileLock (const juce::File& lockFile, int maxWaitMs = 0);
    ~ScopedFileLock();

    bool isLocked() const noexcept { return state == State::locked; }
    /** True when another holder had the lock at every try. */
    bool isBusy() const noexcept   { return state == State::busy; }

    /** The pause between two tries while waiting. */
    static constexpr int retryIntervalMs = 10;

private:
    enum class State { unavailable, busy, locked };
    int fd = -1;
    State state = State::unavailable;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
