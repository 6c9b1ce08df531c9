#include "FadeOutWait.h"
#include <algorithm>

// The audio thread writes these and the message thread reads them without a lock.
static_assert (std::atomic<double>::is_always_lock_free);

void FadeOutWait::prepare (double sampleRate, int maximumBlockSize, double fadeSeconds) noexcept
{
    fadeMs.store (1000.0 * fadeSeconds);
    blockMs.store (sampleRate > 0.0 ? 1000.0 * std::max (0, maximumBlockSize) / sampleRate : 0.0);
    runStartMs.store (never);
}

void FadeOutWait::callStarted() noexcept
{
    const double now = time.load()->nowMs();
    if (now - windowStartMs >= windowMs)
    {
        // The window before keeps its longest only while it is the one just ended.
        longestBefore.store (now - windowStartMs < 2.0 * windowMs ? longestNow.load() : 0.0);
        longestNow.store (0.0);
        windowStartMs = now;
    }

    const double interval = now - lastCallMs.load();
    if (interval > limitMs || runStartMs.load() == never)
        runStartMs.store (now);   // the first call, or the first after a pause or a re-preparation
    if (interval <= limitMs && interval > longestNow.load())
        longestNow.store (interval);
    lastCallMs.store (now);
}

double FadeOutWait::boundAfter (double lastCall) const noexcept
{
    if (lastCall - runStartMs.load() < limitMs)
        return limitMs;

    const double cadence = std::max ({ blockMs.load(), longestNow.load(), longestBefore.load() });
    return std::min (limitMs, fadeMs.load() + 2.0 * cadence);
}

bool FadeOutWait::mayApply (bool fadedOut)
{
    const double lastCall = lastCallMs.load();
    return fadedOut || time.load()->nowMs() - lastCall >= boundAfter (lastCall);
}

bool FadeOutWait::isHostIdle()
{
    return ! hasCalledSincePrepare() || mayApply (false);
}
