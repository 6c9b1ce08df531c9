#include "SharedLockDeadline.h"
#include <cmath>

namespace
{
    struct SystemClock : SharedLockDeadline::Clock
    {
        double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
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
    if (! deadline.has_value())
        deadline = time.nowMs() + maxWait;

    while (lock.isBusy())
    {
        const auto left = *deadline - time.nowMs();
        if (left <= 0.0)
            break;
        time.sleepMs (juce::jlimit (1, retryIntervalMs, (int) std::ceil (left)));
        lock.tryAgain();
    }
    return lock.isLocked();
}
