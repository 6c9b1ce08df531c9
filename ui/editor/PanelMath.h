#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small arithmetic every panel layout shares: proportions of integers and colour shades. */
namespace PanelMath
{
    /** k·v in single precision, truncated toward zero. */
    inline int part (float k, int v) noexcept          { return (int) (k * (float) v); }

    /** A width or height that a step computed, clamped at 0. */
    inline int nonNegative (int v) noexcept            { return juce::jmax (0, v); }

    /** Red, green and blue each multiplied by k and truncated; alpha unchanged. */
    inline juce::Colour scaled (juce::Colour c, float k) noexcept
    {
        return juce::Colour ((juce::uint8) (k * (float) c.getRed()), (juce::uint8) (k * (float) c.getGreen()),
                             (juce::uint8) (k * (float) c.getBlue()), c.getAlpha());
    }

    /** Each of red, green and blue c made 255 − (255 − c)·k, truncated; alpha unchanged. */
    inline juce::Colour lightened (juce::Colour c, float k) noexcept
    {
        const auto channel = [k] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * k); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    /** Strokes a 1-pixel edge path with mitred joints and butt ends. */
    inline void strokeEdge (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    /** The n-th rectangle of a list, or an empty one when the list holds fewer. */
    inline juce::Rectangle<int> entry (const juce::RectangleList<int>& list, int n) noexcept
    {
        return n < list.getNumRectangles() ? list.getRectangle (n) : juce::Rectangle<int>();
    }
}
