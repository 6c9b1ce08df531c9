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
}
