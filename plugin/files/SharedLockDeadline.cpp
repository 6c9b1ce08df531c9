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

SharedLockDeadline& SharedLockDeadline::forSettings()
{
    static SystemClock clock;
    static SharedLockDeadline settingsDeadline (settingsWaitMs, clock);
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
