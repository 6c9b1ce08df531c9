#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours of the label cases, shared with the tests that probe them. */
namespace lookshot::labelcases
{
    constexpr juce::uint32 background = 0xff23313f, text = 0xffe8d9a0;
    /** The panel behind the time-display labels, which paint no background of their own. */
    constexpr juce::uint32 panel = 0xff4a6b3c;

    inline void applyColours (juce::Label& l)
    {
        l.setColour (juce::Label::backgroundColourId, juce::Colour (background));
        l.setColour (juce::Label::textColourId, juce::Colour (text));
    }

    /** "<text>|<left, centred or right>" or "<text>|h<height>". */
    inline juce::String cellName (const juce::String& text, const juce::String& detail)
    {
        return (text.isEmpty() ? juce::String ("-") : text) + "|" + detail;
    }
}
