#pragma once

#include "ScopedFileLock.h"
#include "../MillisecondClock.h"
#include <optional>

/** One bounded wait for a lock that another process holds, shared by every waiter of this process: the
    first waiter to find the lock held starts a deadline of maxWaitMs, and each waiter after it waits
    until that same deadline at most, so waiters that come one after another (the instances of a session
    the host closes) wait maxWaitMs in all, not each; once it has passed, a waiter tries once. When a lock
    is taken the holder has let go, and the next wait starts a deadline of its own; so does a wait that
    begins more than maxWaitMs after the deadline passed, which belongs to another session's end.
    Message thread. */
class SharedLockDeadline
{
public:
    /** The time the waits run on: the system's, or one a test drives. */
    struct Clock : MillisecondClock
    {
        virtual void sleepMs (int ms) = 0;
    };

    /** The system's clock. */
    static Clock& systemClock();

    /** clock must outlive this. */
    SharedLockDeadline (int maxWaitMs, Clock& clock) noexcept : maxWait (maxWaitMs), time (clock) {}

    /** The deadline this process's settings files share: settingsWaitMs, on the system's clock. */
    static SharedLockDeadline& forSettings();
    static constexpr int settingsWaitMs = 1000;

    /** The pause between two tries while waiting. */
    static constexpr int retryIntervalMs = 10;

    /** Tries a busy lock again every retryIntervalMs until it is taken or the deadline has passed
        (starting a deadline when none runs, or when the last one passed more than maxWaitMs ago);
        returns whether it was taken. */
    bool waitFor (ScopedFileLock& lock);
    /** Told of every lock taken, with or without a wait: its holder let go, so the next wait starts a
        deadline of its own. */
    void lockTaken() noexcept { deadline.reset(); }

private:
    const int maxWait;
    Clock& time;
    std::optional<double> deadline;
};
