#pragma once

#include <juce_events/juce_events.h>
#include <functional>

#include "tools/common/MessageLoopWaits.h"

namespace qvtest
{
    using qvwait::waitBoundMs;
    using qvwait::pumpUntil;
    using qvwait::waitUntil;

    /** Runs every message posted so far, and those they post in turn; timers are not waited for. */
    inline void dispatchPendingMessages() { qvwait::dispatchPending(); }

    /** Runs the message loop until a timer started now with the given interval has fired. The framework
        calls its timers in the order they fall due, so every timer (and delayed call) that was running with
        an interval no longer than this one has fired by then, however slow the machine: a test checks
        that something did not happen after this, never after a fixed time. */
    inline bool pumpUntilTimersDue (int intervalMilliseconds)
    {
        struct Sentinel : juce::Timer
        {
            bool fired = false;
            void timerCallback() override { fired = true; stopTimer(); }
        } sentinel;
        sentinel.startTimer (intervalMilliseconds);
        const bool fired = pumpUntil ([&sentinel] { return sentinel.fired; });
        dispatchPendingMessages();
        return fired;
    }
}
