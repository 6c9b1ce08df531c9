#pragma once

#include <juce_events/juce_events.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace qvtest
{
    /** Runs the message loop of the test thread for the given time: timers and async updates fire. */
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
    bool pumpMessagesUntil (Condition condition, int timeoutMilliseconds)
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
}
