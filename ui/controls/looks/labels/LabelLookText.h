#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common drawing of the text label looks: an optional background fill, then the text on one fitted line
    over the whole label in the text colour, moved up as little as keeps its ink where the label shows. */
namespace QvLabelLook
{
    struct TextStyle
    {
        bool fill;            // paint the background colour first
        const char* role;     // typeface role name
        float heightFactor;   // font height as a share of the label height
        bool alwaysCentred;   // ignore the label's justification
        const char* inkProbe = ""; // glyphs whose ink the text keeps room for too: labels in a row share a baseline
    };

    void drawText (juce::Graphics&, juce::Label&, const TextStyle&);

    /** Background and text colours of the label. */
    inline juce::Colour background (const juce::Label& l) { return l.findColour (juce::Label::backgroundColourId); }
    inline juce::Colour textColour (const juce::Label& l) { return l.findColour (juce::Label::textColourId); }

    /** The label's bounds less one pixel on every side (sizes not below 0). */
    inline juce::Rectangle<int> insetByOne (const juce::Label& l)
    {
        return { 1, 1, juce::jmax (0, l.getWidth() - 2), juce::jmax (0, l.getHeight() - 2) };
    }
}
