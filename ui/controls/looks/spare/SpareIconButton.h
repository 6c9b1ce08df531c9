#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The body the die/eraser and chevron looks share. */
namespace SpareIconButton
{
    /** r2: the bounds less max(1, 0.08 H), then less 0.05 of that height. */
    juce::Rectangle<float> iconArea (juce::Rectangle<float> bounds);

    /** Fill, the icon in area (pressed: on colour, else off), and a frame of 1 in 0xffaaaaaa when highlighted. */
    void draw (juce::Graphics&, juce::Button&, bool highlighted, const char* icon, juce::Rectangle<float> area);
}
