/*
 * Turns the slots of a TimeDispState into label strings, with one function per delay mode. The
 * mode functions pick the slots they need and pass them to small formatters that handle one value
 * each. Nothing is kept between calls. Note names and free times come from DelayTimeTexts, while
 * the signed, grain length and PM formats are made here.
 */
#include "TimeDispTexts.h"
#include "engine/delay/SimpleOffsetCurve.h"
#include <cmath>

namespace TimeDispTexts
{
    using namespace DelayTimeTexts;

    // The plus depends on x before truncation, and a minus comes from the integer itself: 0.7 with
    // n = 0 gives "+0", but -0.4 with n = 0 gives "0".
    static juce::String withSign (float x, int n, const char* unit)
    {
        return (x > 0.0f ? "+" : "") + juce::String (n) + unit;
    }

    juce::String noteOrFreeTime28 (float v, bool synced, const DelayTimeMath::TimeRange& range)
    {
        return synced ? syncNoteName28 (v) : freeTimeText (v, range.minSeconds, range.maxSeconds);
    }

    juce::StringArray simple (const TimeDispState& s, const TimeRangeTable& ranges, float bpm)
    {
        const auto& range = ranges.row (s.rangeIndex);
        const juce::String left = noteOrFreeTime28 (s.timeLeft, s.syncLeft, range);

        // When linked, a ratio of exactly 1 reuses the left string, so a synced time keeps its
        // note name on the right. Any other ratio shows a number, even if the left side is synced.
        juce::String right;
        if (s.unlinked)
            right = noteOrFreeTime28 (s.timeRight, s.syncRight, range);
        else if (SimpleOffsetCurve::ratio (s.offset) == 1.0f)
            right = left;
        else
        {
            const float t = SimpleOffsetCurve::linkedRightSeconds (s.timeLeft, s.syncLeft, s.rangeIndex, bpm, s.offset);
            // Seconds become milliseconds cut down to tenths: 0.12345 s gives 1234.5, then 1234,
            // then 123.4.
            right = floatText (std::floor (t * 10000.0f) * 0.1f);
        }
        return { left, right };
    }

    juce::StringArray dual (const TimeDispState& s)
    {
        // The offset slot carries the second delay's range index as a float, hence the conversion
        // before the row lookup.
        const auto& table = TimeRangeTable::dual;
        return { noteOrFreeTime28 (s.timeLeft, s.syncLeft, table.row (s.rangeIndex)),
                 noteOrFreeTime28 (s.timeRight, s.syncRight, table.row ((int) s.offset)) };
    }

    juce::String grainTime (float v, bool synced)
    {
        const auto& range = TimeRangeTable::grain.row (0);
        return synced ? syncNoteName16 (v) : freeTimeText (v, range.minSeconds, range.maxSeconds);
    }

    juce::String grainPitch (float tune)
    {
        return withSign (tune, (int) tune, " st");
    }

    juce::String grainLength (float g)
    {
        // For example, 0.5 gives 52.5 and shows "52 ms".
        return juce::String ((int) (g * 95.0f + 5.0f)) + " ms";
    }

    juce::StringArray grain (const TimeDispState& s)
    {
        return { grainTime (s.timeLeft, s.syncLeft), grainPitch (s.timeRight), grainLength (s.offset) };
    }

    juce::String grooveShuffle (float shuffle)
    {
        // Maps 0 .. 1 to -100 .. 100 around 0.5: 0.75 shows "+50%" and 0.5 shows "0%".
        const float x = shuffle * 200.0f - 100.0f;
        return withSign (x, (int) x, "%");
    }

    juce::StringArray groove (const TimeDispState& s)
    {
        return { syncNoteName16 (s.timeLeft), grooveShuffle (s.offset) };
    }

    juce::String pmTime (float stepValue, float adj, int multiplierIndex, const PmStepTimeTable& steps)
    {
        // Clamped as a float first: a value far outside the table must not overflow the conversion.
        const int step = stepValue >= (float) (PmStepTimeTable::numSteps - 1) ? PmStepTimeTable::numSteps - 1
                         : (stepValue > 0.0f ? (int) stepValue : 0);
        // An adj of 0 .. 1 scales by 0.5 .. 1. A step of 0.25 s with a multiplier of 2 and adj 0
        // gives 250 * 2 * 0.5 = 250 ms.
        const float k = adj * 0.5f + 0.5f;
        const float t = steps[step] * 1000.0f * PmTimeMultipliers::at (multiplierIndex) * k;
        return floatText (std::floor (t)) + "ms";
    }

    juce::StringArray pm (const TimeDispState& s, const PmStepTimeTable& steps)
    {
        return { pmTime (s.timeLeft, s.timeRight, s.rangeIndex, steps),
                 pmTime (s.offset, s.timeRight, s.rangeIndex, steps) };
    }
}
