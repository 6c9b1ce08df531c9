#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small shared helpers of the button and label looks: their fonts by role name and a colour's alpha. */
namespace QvLookText
{
    /** A bold font with the given role name ("SemiBold", "Bold", "Medium", "Logo") and pixel height;
        the root look resolves the name to an embedded typeface. */
    inline juce::Font font (const char* role, float height)
    {
        return juce::Font (role, height, juce::Font::bold);
    }

    /** The same font at height 1, then resized to the given point height. */
    inline juce::Font pointFont (const char* role, float pointHeight)
    {
        return font (role, 1.0f).withPointHeight (pointHeight);
    }

    /** The colour with its alpha byte replaced. */
    inline juce::Colour atAlphaByte (juce::Colour c, juce::uint8 alpha)
    {
        return c.withAlpha (alpha);
    }
}
