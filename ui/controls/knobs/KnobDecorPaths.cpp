/*
 * Builds the bracket and triangle outlines once, at construction, and hands out scaled copies, so
 * the stored shapes stay unchanged.
 */
#include "KnobDecorPaths.h"

namespace
{
    /** Four corner brackets of the 100 x 100 box: vertical arm v, horizontal arm h. */
    juce::Path cornerBrackets (float v, float h)
    {
        juce::Path p;
        // Three points form one open corner: with arms (10, 15) the top right one runs (100, 10),
        // (100, 0), (85, 0).
        const auto bracket = [&p] (float x0, float y0, float x1, float y1, float x2, float y2)
        {
            p.startNewSubPath (x0, y0);
            p.lineTo (x1, y1);
            p.lineTo (x2, y2);
        };
        bracket (0, v, 0, 0, h, 0);
        bracket (0, 100 - v, 0, 100, h, 100);
        bracket (100, v, 100, 0, 100 - h, 0);
        bracket (100, 100 - v, 100, 100, 100 - h, 100);
        return p;
    }
}

KnobDecorPaths::KnobDecorPaths()
    : corners10 (cornerBrackets (10, 10)),
      corners20 (cornerBrackets (20, 20)),
      corners10x15 (cornerBrackets (10, 15))
{
    triangle.addTriangle (0, 0, 120, 0, 60, 100);
}

juce::Path KnobDecorPaths::fitted (const juce::Path& p, juce::Rectangle<float> r)
{
    juce::Path copy (p);
    // An empty path or a rectangle without area gives back an unscaled copy.
    if (! copy.isEmpty() && r.getWidth() > 0 && r.getHeight() > 0)
        copy.scaleToFit (r.getX(), r.getY(), r.getWidth(), r.getHeight(), true);
    return copy;
}
