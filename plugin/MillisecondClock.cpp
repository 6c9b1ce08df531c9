#include "MillisecondClock.h"
#include <juce_core/juce_core.h>

MillisecondClock& MillisecondClock::system()
{
    struct SystemClock : MillisecondClock
    {
        double nowMs() override { return juce::Time::getMillisecondCounterHiRes(); }
    };
    static SystemClock clock;
    return clock;
}
