#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** The value-to-text rules of the effect-unit knobs. */
enum class FxFormat
{
    none, plain100, percent, spread30, spread100, ms40, ms10to25, gain12, threshold, semitones, shift1000,
    bits, vowel, voice, note,
    // Exponential: 20^v through the framework's fast exponential, scaled to a span plus an offset.
    rate2, rate10a, rate10b, rate20, ms100, ms1000, ms500, ms1500, ms500z, ms1000x
};

/** Text for a normalised knob value v (0..1), computed in single precision.
    Numbers carry up to six significant digits; "+" appears where the rule signs values above 0.5. */
juce::String formatFxValue (FxFormat format, float v);

using FxFormatter = std::function<juce::String (float)>;

/** A value-to-text function bound to one rule. */
FxFormatter makeFxFormatter (FxFormat format);
