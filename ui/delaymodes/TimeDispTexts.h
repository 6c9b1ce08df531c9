#pragma once

#include "DelayTimeTexts.h"
#include "PmStepTimeTable.h"
#include "TimeDispState.h"

/** The texts each mode's time display shows, from the state its panel hands it. Each function returns
    the display's value-label texts in label order. Pure; message thread. */
namespace TimeDispTexts
{
    /** SIMPLE: LEFT and RIGHT. Linked, RIGHT is the time the engine gives the right line (PingPong
        included): the left text while the offset ratio is exactly 1, otherwise the right line's
        milliseconds at the tempo bpm. */
    juce::StringArray simple (const TimeDispState&, const TimeRangeTable& ranges = TimeRangeTable::simple,
                              float bpm = 120.0f);

    /** DUAL: DELAY1 (fields 5, 6, 8) and DELAY2 (fields 3, 4, 2), each with its own time, sync and range. */
    juce::StringArray dual (const TimeDispState&);

    /** GRAIN: TIME (fields 5, 6), PITCH (field 3), GRAIN LEN (field 2). */
    juce::StringArray grain (const TimeDispState&);

    /** GROOVE: BEAT (field 5, always a note name) and SHUFFLE (field 2). */
    juce::StringArray groove (const TimeDispState&);

    /** PM: TIME A (field 5) and TIME B (field 2), scaled by ADJ (field 3) and multiplier (field 8). */
    juce::StringArray pm (const TimeDispState&, const PmStepTimeTable&);

    /** A note name of the 28 when synced, else the free time over the range. */
    juce::String noteOrFreeTime28 (float v, bool synced, const DelayTimeMath::TimeRange& range);

    juce::String grainTime (float v, bool synced);
    /** Whole semitones toward zero, "+" when the value is above 0: 0.7 -> "+0 st", -3.2 -> "-3 st". */
    juce::String grainPitch (float tune);
    /** 5 .. 100 ms, truncated. */
    juce::String grainLength (float g);
    /** -100% .. +100%, whole percent toward zero, "+" when above 0 before truncation. */
    juce::String grooveShuffle (float shuffle);
    /** Step time x multiplier x (0.5 .. 1) in whole milliseconds, rounded down. The step index (the knob
        value toward zero) is held within 0..59 and the multiplier index within 0..7. */
    juce::String pmTime (float stepValue, float adj, int multiplierIndex, const PmStepTimeTable&);
}
