/*
 * Builds the fonts, arcs, pointers and text lines that the looks paint with; the helpers keep no
 * state, so they can be called in any order.
 */
#include "KnobDrawing.h"

namespace KnobDrawing
{
    juce::Font faceFont (const juce::String& face, float pointHeight)
    {
        // A negative height, as from a tiny knob, is clamped to zero.
        return juce::Font (face, 1.0f, juce::Font::bold).withPointHeight (juce::jmax (0.0f, pointHeight));
    }

    void fillPieSegment (juce::Graphics& g, juce::Rectangle<float> box, float fromAngle, float toAngle, float innerProportion)
    {
        juce::Path p;
        p.addPieSegment (box, fromAngle, toAngle, innerProportion);
        p.closeSubPath();
        g.fillPath (p);
    }

    juce::Path strokedArc (juce::Point<float> centre, float radius, float fromAngle, float toAngle, float width)
    {
        juce::Path arc, outline;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        juce::PathStrokeType (width).createStrokedPath (outline, arc);
        return outline;
    }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification j, float minScale)
    {
        g.drawFittedText (text, area, j, 1, minScale);
    }

    juce::Path pointer (juce::Rectangle<float> aroundOrigin, float angle, juce::Point<float> centre, float cornerRadius)
    {
        juce::Path p;
        p.addRectangle (aroundOrigin);
        // Rotation comes first because the rectangle is laid out around the origin. One lying
        // above it (negative y) points to twelve o'clock at angle 0 and to three o'clock at pi /
        // 2.
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        return p.createPathWithRoundedCorners (cornerRadius);
    }
}
