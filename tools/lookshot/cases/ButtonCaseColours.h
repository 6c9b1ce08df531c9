#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours and cell names of the button cases, shared with the tests that probe them. The four button
    colours differ in every channel so that a probe tells each state apart. */
namespace lookshot::buttoncases
{
    constexpr juce::uint32 buttonColour = 0xff2a3b4c, buttonOnColour = 0xff3fa7d6;
    constexpr juce::uint32 textOffColour = 0xff9aa5b1, textOnColour = 0xfff5e663;
    constexpr juce::uint32 iconBackground = 0xff202020, iconColour = 0xffe0e0e0;

    inline void applyColours (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonOnColour));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOffColour));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOnColour));
    }

    /** "<text>|<on or off>-<enabled or disabled>[-hover][-down]"; an empty text is written "-". */
    inline juce::String cellName (const juce::String& text, bool on, bool enabled, bool hover, bool down)
    {
        return (text.isEmpty() ? juce::String ("-") : text) + "|" + (on ? "on" : "off")
             + (enabled ? "-enabled" : "-disabled") + (hover ? "-hover" : "") + (down ? "-down" : "");
    }
}
