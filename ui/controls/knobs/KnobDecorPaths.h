#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decoration shapes in a 100 x 100 box (y down) that the knob looks scale into a knob's bounds. */
struct KnobDecorPaths
{
    KnobDecorPaths();

    juce::Path corners10;      // four corner brackets, arms 10 (hover frame of the main knob looks)
    juce::Path corners20;      // four corner brackets, arms 20 (hover frame of the small depth knobs)
    juce::Path empty;
    juce::Path corners10x15;   // four corner brackets, vertical arms 10, horizontal arms 15
    juce::Path triangle;       // (0, 0), (120, 0), (60, 100): the centre marker, pointing down

    /** A copy of p scaled to fit r, proportions kept and centred. */
    static juce::Path fitted (const juce::Path& p, juce::Rectangle<float> r);
};
