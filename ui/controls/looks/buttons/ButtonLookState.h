#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the button looks read from the button being drawn, in one place. */
namespace QvButtonLook
{
    using TB = juce::TextButton;

    /** The button's own state is "down" (not the flag the framework passes). */
    inline bool isPressed (const juce::Button& b)  { return b.getState() == juce::Button::buttonDown; }

    /** buttonOnColourId when useOn, else buttonColourId. */
    inline juce::Colour body (const juce::Button& b, bool useOn)
    {
        return b.findColour (useOn ? TB::buttonOnColourId : TB::buttonColourId);
    }

    /** textColourOnId when useOn, else textColourOffId. */
    inline juce::Colour text (const juce::Button& b, bool useOn)
    {
        return b.findColour (useOn ? TB::textColourOnId : TB::textColourOffId);
    }

    /** A frame of the given width inside the button's bounds. */
    inline void outline (juce::Graphics& g, const juce::Button& b, juce::Colour c, float thickness)
    {
        g.setColour (c);
        g.drawRect (b.getLocalBounds().toFloat(), thickness);
    }
}

namespace QvButtonLook
{
    /** The body of the side-chain and power buttons: the icon inset by max (1, 0.08 H) and a further 1 % of
        what is left, in the on or off text colour; a 1-pixel frame in highlightColour while highlighted. */
    void drawInsetIcon (juce::Graphics&, const juce::Button&, const char* iconName, juce::Colour highlightColour,
                        bool highlighted);
}
