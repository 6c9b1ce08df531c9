#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a line of text whole where a look's layout would let its lowest pixels fall below what shows
    of the component that draws it (its own bottom, or a parent's that ends above it). Each measure lays
    the line out as Graphics::drawFittedText does, on one line. Message thread. */
namespace WholeText
{
    /** How far down a component shows: its own height, or less where a parent ends above its bottom. */
    int shownBottom (const juce::Component&);

    /** The lowest edge of the line's ink, with its glyphs placed as the renderer places them (on
        baselines rounded to whole pixels); minus infinity for a line without ink. */
    float inkBottom (const juce::Font&, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification, float minScale);

    /** The lowest edge of the line's box: the font's descent under the baseline. */
    float lineBottom (const juce::Font&, const juce::String& text, juce::Rectangle<int> area,
                      juce::Justification, float minScale);

    /** The area moved up by the fewest whole pixels that bring bottom (measured in it) to bottomLimit;
        unchanged when bottom is there already. */
    juce::Rectangle<int> liftedAbove (int bottomLimit, float bottom, juce::Rectangle<int> area);

    /** The area of a line of text that c draws, moved up as little as keeps the line's ink where c shows.
        Lines that keep one baseline (a row of labels, a line whose text changes) pass as inkProbe the
        deepest glyphs any of them shows: each then moves as far as those need. */
    juce::Rectangle<int> inkLifted (const juce::Component& c, const juce::Font&, const juce::String& text,
                                    juce::Rectangle<int> area, juce::Justification, float minScale,
                                    const juce::String& inkProbe = {});
}
