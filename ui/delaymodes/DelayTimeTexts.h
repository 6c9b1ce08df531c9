#pragma once

#include <juce_core/juce_core.h>
#include "engine/delay/DelayTimeMath.h"

/** The texts the time displays show for knob values (0..1): tempo-sync note names, free times in
    milliseconds, and the ranges of seconds the displays map free times into. The index and time maths
    come from DelayTimeMath, so the displays agree with the engine's note order and curve.
    Pure functions and constant data; any thread, used on the message thread. */
namespace DelayTimeTexts
{
    /** The 28 note names, longest first (D dotted, T triplet), in the engine's note-length order. */
    extern const char* const syncNoteNames28[DelayTimeMath::numSyncSteps];

    /** The 16 note names 1/1 .. 1/32, longest first. */
    extern const char* const syncNoteNames16[DelayTimeMath::numSyncSteps16];

    /** The 28-list name for v: v = 1 gives "4/1", v = 0 "1/128"; empty outside the list. */
    juce::String syncNoteName28 (float v);

    /** The 16-list name for v: v = 1 gives "1/1", v = 0 "1/32"; empty outside the list. */
    juce::String syncNoteName16 (float v);

    /** The free time of v over [minSeconds, maxSeconds] in milliseconds, truncated to a tenth. */
    float freeTimeMillis (float v, float minSeconds, float maxSeconds);

    /** freeTimeMillis as text, no unit: "316.2", "30", "1131.3". */
    juce::String freeTimeText (float v, float minSeconds, float maxSeconds);

    /** A float in the C locale with at most six significant digits and no trailing zeros, whatever the
        global locale says (juce::String (float) follows the global locale's decimal point). */
    juce::String floatText (float x);
}

/** The ranges of seconds a display maps free times into, indexed by the range selector's segment. */
struct TimeRangeTable
{
    DelayTimeMath::TimeRange rows[3];
    int numRows;

    /** Row i; an index outside the table reads its nearest row. */
    const DelayTimeMath::TimeRange& row (int i) const noexcept
    {
        return rows[i < 0 ? 0 : (i >= numRows ? numRows - 1 : i)];
    }

    /** SIMPLE and each of DUAL's two times. The ends sit just outside 0.03 and 3.2 s, so the displays
        read 30 and 3200 at the range ends (the approximant reads slightly high at the short end). */
    static const TimeRangeTable simple, dual;

    /** GRAIN's single range. */
    static const TimeRangeTable grain;
};
