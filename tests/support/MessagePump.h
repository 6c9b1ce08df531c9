#pragma once

#include <juce_events/juce_events.h>
#include <functional>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace qvtest
{
    /** The bound of every wait for a state that timers, threads or the X server bring about: long enough
        for a loaded two-core machine under the sanitizers. The waits return as soon as the state holds. */
    constexpr int waitBoundMs = 60000;

    /** Runs the message loop of the test thread for the given time: timers and async updates fire.
        Tests wait with the functions below instead; a fixed time proves nothing on a loaded machine. */
    inline void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        do
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounter() < end);
    }

    /** Runs the message loop until condition() holds, checked after every message, or the time-out
        has passed; returns whether it holds. */
    template <typename Condition>
    bool pumpMessagesUntil (Condition condition, int timeoutMilliseconds = waitBoundMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        return true;
    }

    /** The same for any callable condition: waits until cond holds or the time-out passes; returns cond(). */
    inline bool pumpUntil (const std::function<bool()>& cond, int timeoutMs = waitBoundMs)
    {
        return pumpMessagesUntil (cond, timeoutMs);
    }

    /** Runs every message posted so far, and those they post in turn, until the queue is empty: async
        updates, callAsync calls and change messages sent before the call have all run when it returns.
        Timers are not waited for. */
    inline void dispatchPendingMessages()
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitBoundMs;
        while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end)
        {
        }
    }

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
        const bool fired = pumpMessagesUntil ([&sentinel] { return sentinel.fired; });
        dispatchPendingMessages();
        return fired;
    }
}
