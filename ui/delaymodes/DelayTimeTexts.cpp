/*
 * Turns knob values into display texts, either by looking up a note name or by formatting
 * milliseconds. DelayTimeMath supplies the index or the seconds, and the tables at the end supply
 * the ranges.
 */
#include "DelayTimeTexts.h"
#include <cmath>
#include <locale>
#include <sstream>

namespace DelayTimeTexts
{
    // The position is the sync index, so the order must not change. It follows duration: in whole
    // notes 4, 3 (2/1D), 2.67 (4/1T), 2.
    const char* const syncNoteNames28[DelayTimeMath::numSyncSteps] {
        "4/1",  "2/1D",  "4/1T",  "2/1",  "1/1D",  "2/1T", "1/1",  "1/2D", "1/1T",  "1/2",
        "1/4D", "1/2T",  "1/4",   "1/8D", "1/4T",  "1/8",  "1/16D", "1/8T", "1/16", "1/32D",
        "1/16T", "1/32", "1/64D", "1/32T", "1/64", "1/128D", "1/64T", "1/128"
    };

    const char* const syncNoteNames16[DelayTimeMath::numSyncSteps16] {
        "1/1",  "1/2D", "1/1T",  "1/2",  "1/4D", "1/2T", "1/4",   "1/8D",
        "1/4T", "1/8",  "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32"
    };

    template <size_t N>
    static juce::String nameAt (const char* const (&names)[N], int index)
    {
        return index >= 0 && index < (int) N ? juce::String (names[index]) : juce::String();
    }

    juce::String syncNoteName28 (float v)
    {
        return nameAt (syncNoteNames28, DelayTimeMath::syncIndex (v));
    }

    juce::String syncNoteName16 (float v)
    {
        return nameAt (syncNoteNames16, DelayTimeMath::syncIndex16 (v));
    }

    float freeTimeMillis (float v, float minSeconds, float maxSeconds)
    {
        const float t = DelayTimeMath::freeTimeSeconds (v, minSeconds, maxSeconds);
        // 0.31628 s becomes 3162.8, then 3162, then about 316.2; floatText's six digits hide the
        // float error of the last product.
        return std::floor (t * 10000.0f) * 0.1f;
    }

    juce::String freeTimeText (float v, float minSeconds, float maxSeconds)
    {
        return floatText (freeTimeMillis (v, minSeconds, maxSeconds));
    }

    juce::String floatText (float x)
    {
        std::ostringstream out;
        out.imbue (std::locale::classic());
        // The stream's default format switches to an exponent from a million up, as in "1e+06".
        out << (double) x;
        return juce::String (out.str());
    }
}

// The simple and dual tables are separate copies. In grain only one row counts; row() clamps to
// numRows, so the empty ones are not read.
const TimeRangeTable TimeRangeTable::simple { { { 0.0299f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2001f } }, 3 };
const TimeRangeTable TimeRangeTable::dual   { { { 0.0299f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2001f } }, 3 };
const TimeRangeTable TimeRangeTable::grain  { { { 0.03f, 1.0f }, {}, {} }, 1 };
