/*
 * Polls a busy file lock until a deadline that outlives the call, so waits close together draw on
 * one allowance instead of each adding its own.
 */
#include "SharedLockDeadline.h"
#include <cmath>

namespace
{
    struct SystemClock : SharedLockDeadline::Clock
    {
        double nowMs() override { return MillisecondClock::system().nowMs(); }
        void sleepMs (int ms) override { juce::Thread::sleep (ms); }
    };
}

SharedLockDeadline::Clock& SharedLockDeadline::systemClock()
{
    static SystemClock clock;
    return clock;
}

SharedLockDeadline& SharedLockDeadline::forSettings()
{
    static SharedLockDeadline settingsDeadline (settingsWaitMs, systemClock());
    return settingsDeadline;
}

bool SharedLockDeadline::waitFor (ScopedFileLock& lock)
{
    // Instances that end together share the deadline; one ending long after it waits on its own.
    const auto now = time.nowMs();
    // With maxWait 100, a call at 1000 sets 1100; one at 1150 finds that spent and never sleeps;
    // one at 1201 starts afresh.
    if (! deadline.has_value() || now - *deadline > maxWait)
        deadline = now + maxWait;

    while (lock.isBusy())
    {
        const auto left = *deadline - time.nowMs();
        if (left <= 0.0)
            break;
        // Rounded up, so 0.4 ms left sleeps 1 ms; the lock still gets a try after the last sleep.
        time.sleepMs (juce::jlimit (1, retryIntervalMs, (int) std::ceil (left)));
        lock.tryAgain();
    }
    return lock.isLocked();
}
