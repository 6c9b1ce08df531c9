#pragma once

#include "tools/lookshot/LookShotSupport.h"
#include <gtest/gtest.h>
#include <map>

namespace qvtest
{
    /** A look-harness case rendered at a scale, with the bounds of the cells its sheet names (the
        children's bounds, in the picture's pixels): what the picture tests place their probes from. */
    struct LookPicture
    {
        juce::Image image;
        std::map<juce::String, juce::Rectangle<int>> cells;

        /** The named cell; a missing name fails the test and gives the empty rectangle. */
        juce::Rectangle<int> cell (const juce::String& name) const;

        juce::Colour at (int x, int y) const             { return image.getPixelAt (x, y); }
        juce::Colour at (juce::Point<int> p) const       { return at (p.x, p.y); }
        juce::uint32 argb (int x, int y) const           { return at (x, y).getARGB(); }

        /** How many pixels of the rectangle have exactly the colour. */
        int count (juce::Rectangle<int> area, juce::Colour colour) const;

        /** The darkest pixel of the rectangle (by perceived brightness); white when it is empty. */
        juce::Colour darkest (juce::Rectangle<int> area) const;
    };

    /** Renders the named case's sheet at the scale with the environment the caller has prepared; a case
        that is missing or has no sheet fails the test and gives an invalid picture. */
    LookPicture renderLookCase (lookshot::Env& env, const juce::String& caseName, float scale);

    /** The same with a fresh processor that lives as long as the rendering. */
    LookPicture renderLookCase (const juce::String& caseName, float scale);
}
