/*
 * Pins down the text that a display rule gives for a knob position from 0 to 1. formatFxValue is
 * checked against tables of rule, position and expected text, then swept over a fine grid for
 * texts that must not occur; last comes makeFxFormatter, which fixes the rule and leaves only the
 * position to pass. Texts are compared exactly, so rounding, sign and unit all count.
 */
#include "plugin/fxtypes/FxValueFormat.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    struct FormatCase { FxFormat format; float v; const char* text; };

    // The floats next to 0.5, about 0.49999997 and 0.50000006: as close as a position can come to
    // the centre without being on it.
    const float justBelowHalf = std::nextafter (0.5f, 0.0f);
    const float justAboveHalf = std::nextafter (0.5f, 1.0f);
}

TEST (FxValueFormat, EndValuesOfEveryRule)
{
    using F = FxFormat;
    // Positions between the ends show what the ends cannot. With plain100, 0.257 is 25.7 and reads
    // 25, so it is taken down, not rounded. With bits, 0.5 reads 5, where a straight line from 2
    // to 16 would give 9, so the scale is curved.
    const FormatCase cases[] = {
        { F::none, 0.0f, "----" },          { F::none, 1.0f, "----" },
        { F::plain100, 0.0f, "0" },         { F::plain100, 1.0f, "100" },         { F::plain100, 0.257f, "25" },
        { F::percent, 0.0f, "0%" },         { F::percent, 1.0f, "100%" },
        { F::spread30, 0.0f, "-30%" },      { F::spread30, 1.0f, "+30%" },
        { F::spread100, 0.0f, "-100%" },    { F::spread100, 1.0f, "+100%" },
        { F::ms40, 0.0f, "0ms" },           { F::ms40, 1.0f, "40ms" },            { F::ms40, 0.1225f, "4.9ms" },
        { F::ms10to25, 0.0f, "10ms" },      { F::ms10to25, 1.0f, "25ms" },
        { F::gain12, 0.0f, "+0dB" },        { F::gain12, 1.0f, "+12dB" },         { F::gain12, 0.25f, "+3dB" },
        { F::threshold, 0.0f, "-60dB" },    { F::threshold, 1.0f, "6dB" },
        { F::semitones, 0.0f, "-12 st" },   { F::semitones, 1.0f, "+12 st" },     { F::semitones, 0.75f, "+6 st" },
        { F::shift1000, 0.0f, "-1000Hz" },  { F::shift1000, 1.0f, "+1000Hz" },
        { F::bits, 0.0f, "2bit" },          { F::bits, 1.0f, "16bit" },           { F::bits, 0.5f, "5bit" },
        { F::vowel, 0.0f, "A" },            { F::vowel, 1.0f, "u" },              { F::vowel, 0.25f, "ae" },
        { F::voice, 0.0f, "Men" },          { F::voice, 1.0f, "Children" },       { F::voice, 0.5f, "Women" },
        { F::note, 0.0f, "1/128" },         { F::note, 1.0f, "1/1" },             { F::note, 0.5f, "1/8T" },
        // 20^v by the fast exponential falls a little short of 20 at v = 1.
        { F::rate2, 0.0f, "0.1Hz" },        { F::rate2, 1.0f, "2.05Hz" },         { F::rate2, 0.5f, "0.45Hz" },
        { F::rate10a, 0.0f, "0.07Hz" },     { F::rate10a, 1.0f, "9.99Hz" },
        { F::rate10b, 0.0f, "0.05Hz" },     { F::rate10b, 1.0f, "10Hz" },
        { F::rate20, 0.0f, "0.01Hz" },      { F::rate20, 1.0f, "19.99Hz" },       { F::rate20, 0.5f, "3.66Hz" },
        { F::ms100, 0.0f, "0.5ms" },        { F::ms100, 1.0f, "99.8ms" },
        { F::ms1000, 0.0f, "8ms" },         { F::ms1000, 1.0f, "998.9ms" },       { F::ms1000, 0.5f, "189.2ms" },
        { F::ms500, 0.0f, "0.5ms" },        { F::ms500, 1.0f, "500.2ms" },
        { F::ms1500, 0.0f, "15ms" },        { F::ms1500, 1.0f, "1500.2ms" },
        { F::ms500z, 0.0f, "0ms" },         { F::ms500z, 1.0f, "500ms" },
        { F::ms1000x, 0.0f, "30ms" },       { F::ms1000x, 1.0f, "1000ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatFxValue (c.format, c.v), juce::String (c.text)) << "rule " << (int) c.format << " v " << c.v;
}

TEST (FxValueFormat, PlusOnlyAboveHalf)
{
    using F = FxFormat;
    // The plus follows the position, not the printed number, so just above the centre reads +0%.
    // Just below it the value is a tiny negative number, which is taken down to -1% and not cut to
    // zero; semitones keep one decimal and so give -0.1.
    const FormatCase cases[] = {
        { F::spread30, justBelowHalf, "-1%" },   { F::spread30, 0.5f, "0%" },    { F::spread30, justAboveHalf, "+0%" },
        { F::spread100, justBelowHalf, "-1%" },  { F::spread100, 0.5f, "0%" },   { F::spread100, justAboveHalf, "+0%" },
        { F::semitones, justBelowHalf, "-0.1 st" }, { F::semitones, 0.5f, "0 st" }, { F::semitones, justAboveHalf, "+0 st" },
        { F::shift1000, justBelowHalf, "-1Hz" }, { F::shift1000, 0.5f, "0Hz" },  { F::shift1000, justAboveHalf, "+0Hz" },
        { F::gain12, 0.0f, "+0dB" }, // gain is always signed
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatFxValue (c.format, c.v), juce::String (c.text)) << "rule " << (int) c.format << " v " << c.v;
}

TEST (FxValueFormat, NoRuleGivesAnEmptyTextOrANegativeZero)
{
    // Walks the rules by number, so one added after ms1000x is covered only if this bound moves
    // with it.
    for (int f = (int) FxFormat::none; f <= (int) FxFormat::ms1000x; ++f)
        for (int i = 0; i <= 1000; ++i)
        {
            const auto text = formatFxValue ((FxFormat) f, (float) i / 1000.0f);
            ASSERT_TRUE (text.isNotEmpty()) << f << " " << i;
            // Rejects a text such as "-0%" but lets "-0.1 st" through.
            ASSERT_FALSE (text.startsWith ("-0") && ! text.startsWith ("-0.")) << text << " " << f << " " << i;
            ASSERT_FALSE (text.startsWith ("+-")) << text;
        }
}

TEST (FxValueFormat, BoundFormatterMatchesItsRule)
{
    // ms500z differs at both ends from ms500, which reads 0.5ms and 500.2ms, so a formatter bound
    // to that rule instead would fail here.
    const auto formatter = makeFxFormatter (FxFormat::ms500z);
    EXPECT_EQ (formatter (1.0f), "500ms");
    EXPECT_EQ (formatter (0.0f), "0ms");
}
