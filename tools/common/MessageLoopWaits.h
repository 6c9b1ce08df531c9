#pragma once

#include <juce_events/juce_events.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

/** How the test programs and the tools wait on the message thread for a state that timers, async
    updates, threads or the X server bring about: until the state holds, within one bound. */
namespace qvwait
{
    /** Long enough for a loaded two-core machine under the sanitizers; the waits return as soon as their
        state holds. */
    constexpr int waitBoundMs = 60000;

    /** Runs between() until condition() holds, checked before each run, or the time-out has passed;
        returns whether it holds. */
    template <typename Condition, typename Between>
    bool untilHolds (Condition&& condition, int timeoutMs, Between&& between)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            between();
        }
        return true;
    }

    /** Runs the message loop until condition() holds, checked after every message, or the time-out has
        passed; returns whether it holds. */
    template <typename Condition>
    bool pumpUntil (Condition&& condition, int timeoutMs = waitBoundMs)
    {
        return untilHolds (condition, timeoutMs, []
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        });
    }

    /** Waits until condition() holds, checked every millisecond, or the time-out has passed, running no
        messages (for a state another thread brings about while the message thread must not run); returns
        whether it holds. */
    template <typename Condition>
    bool waitUntil (Condition&& condition, int timeoutMs = waitBoundMs)
    {
        return untilHolds (condition, timeoutMs, [] { juce::Thread::sleep (1); });
    }

    /** Runs the message loop for the given time: paces a poll; a result never depends on it. */
    inline void pumpFor (int milliseconds)
    {
        pumpUntil ([] { return false; }, milliseconds);
    }

    /** Runs every message posted so far, and those they post in turn, until the queue is empty: async
        updates, callAsync calls and change messages sent before the call have run when it returns.
        Timers are not waited for. */
    inline void dispatchPending()
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitBoundMs;
        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
        {
        }
    }
}
