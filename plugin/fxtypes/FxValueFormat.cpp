/*
 * Turns a normalised knob position into its display text. formatFxValue chooses a rule by format:
 * some rules scale v and floor it to whole display steps, some look up a word, and the rest share
 * one exponential curve with different spans, offsets and units. makeFxFormatter binds a format to
 * that same function, so both routes give the same text. No state is kept between calls.
 */
#include "FxValueFormat.h"
#include <juce_dsp/juce_dsp.h>
#include <cmath>

namespace
{
    // The framework's float text: six significant digits, no trailing zeros. Adding 0 turns -0 into 0.
    juce::String number (float x)
    {
        return juce::String (x + 0.0f);
    }

    // The sign follows the position v, not the floored number x: spread30 gives "-1%" at v = 0.49,
    // "0%" at 0.5 and "+0%" at 0.505.
    juce::String signedAbove (float v, float x)
    {
        return (v > 0.5f ? "+" : "") + number (x);
    }

    struct ExpRule { float span, offset, step; const char* unit; };

    juce::String exponential (const ExpRule& r, float v)
    {
        const float ln20 = 2.9957322735539909f;
        // An approximation of 20^v: at v = 1 it gives about 19.98, so rate10a ends at "9.99Hz"
        // where the exact power would reach "10.01Hz". Another exp would change displayed digits.
        const float e = juce::dsp::FastMathApproximations::exp (v * ln20);
        // Brings 1..20 to 0..1 first, so v = 0 yields just the offset: rate2 starts at 10 steps of
        // 0.01, "0.1Hz".
        const float n = (e - 1.0f) / 19.0f * r.span + r.offset;
        return number (std::floor (n) * r.step) + r.unit;
    }

    template <size_t N>
    juce::String pick (const char* const (&words)[N], int index)
    {
        // An index outside the list gives the nearest end, not an empty text.
        return words[juce::jlimit (0, (int) N - 1, index)];
    }
}

juce::String formatFxValue (FxFormat format, float v)
{
    using std::floor;

    static const char* const vowels[] = { "A", "a", "ae", "E", "e", "i", "I", "o", "U", "u" };
    static const char* const voices[] = { "Men", "Women", "Children" };
    static const char* const notes[] = { "1/1", "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8",
                                         "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64",
                                         "1/128D", "1/64T", "1/128" };

    switch (format)
    {
        case FxFormat::none:       return "----";
        case FxFormat::plain100:   return number (floor (100.0f * v));
        case FxFormat::percent:    return number (floor (100.0f * v)) + "%";
        case FxFormat::spread30:   return signedAbove (v, floor (60.0f * v - 30.0f)) + "%";
        case FxFormat::spread100:  return signedAbove (v, floor (200.0f * v - 100.0f)) + "%";
        case FxFormat::ms40:       return number (floor (400.0f * v) * 0.1f) + "ms";
        case FxFormat::ms10to25:   return number (floor (150.0f * v + 100.0f) * 0.1f) + "ms";
        case FxFormat::gain12:     return "+" + number (floor (120.0f * v) * 0.1f) + "dB";
        // At v = 0.5 the power is about 0.6156, which leads to -193.7, floored to -194 and shown
        // as "-19.4dB".
        case FxFormat::threshold:  return number (floor (660.0f * std::pow (v, 0.7f) - 600.0f) * 0.1f) + "dB";
        case FxFormat::semitones:  return signedAbove (v, floor (240.0f * v - 120.0f) * 0.1f) + " st";
        case FxFormat::shift1000:  return signedAbove (v, floor (2000.0f * v - 1000.0f)) + "Hz";
        case FxFormat::bits:       return number (floor (14.0f * (v * v) + 2.0f)) + "bit";
        case FxFormat::vowel:      return pick (vowels, (int) floor (9.999999f * v));
        case FxFormat::voice:      return pick (voices, (int) floor (2.9999f * v));
        case FxFormat::note:
        {
            // The list runs from long to short and the knob the other way: v = 0 gives 21
            // ("1/128"), 0.5 gives 11 ("1/8T"), 1 gives 0 ("1/1"). The factor just below 22 keeps
            // v = 1 inside the list.
            const int index = 21 - (int) floor (21.9999f * v);
            return juce::isPositiveAndBelow (index, 22) ? juce::String (notes[index]) : juce::String();
        }

        case FxFormat::rate2:      return exponential ({ 195.6f, 10.0f, 0.01f, "Hz" }, v);
        case FxFormat::rate10a:    return exponential ({ 994.0f, 7.0f, 0.01f, "Hz" }, v);
        case FxFormat::rate10b:    return exponential ({ 996.9f, 5.0f, 0.01f, "Hz" }, v);
        case FxFormat::rate20:     return exponential ({ 2000.9f, 1.0f, 0.01f, "Hz" }, v);
        case FxFormat::ms100:      return exponential ({ 995.0f, 5.0f, 0.1f, "ms" }, v);
        case FxFormat::ms1000:     return exponential ({ 9920.0f, 80.0f, 0.1f, "ms" }, v);
        case FxFormat::ms500:      return exponential ({ 5003.0f, 5.0f, 0.1f, "ms" }, v);
        case FxFormat::ms1500:     return exponential ({ 14868.0f, 150.0f, 0.1f, "ms" }, v);
        case FxFormat::ms500z:     return exponential ({ 5006.0f, 0.0f, 0.1f, "ms" }, v);
        case FxFormat::ms1000x:    return exponential ({ 9711.0f, 300.0f, 0.1f, "ms" }, v);
    }
    return {};
}

FxFormatter makeFxFormatter (FxFormat format)
{
    return [format] (float v) { return formatFxValue (format, v); };
}
