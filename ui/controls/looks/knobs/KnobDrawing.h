#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small drawing helpers shared by the knob and slider looks. Angles are JUCE's: 0 at twelve o'clock,
    clockwise, in radians. */
namespace KnobDrawing
{
    constexpr float pi = juce::MathConstants<float>::pi;

    /** One of the embedded faces ("SemiBold", "Bold", "Numb", ...) at a point height. */
    juce::Font faceFont (const juce::String& face, float pointHeight);

    /** A closed pie segment (a ring piece when innerProportion > 0) in box, filled. */
    void fillPieSegment (juce::Graphics&, juce::Rectangle<float> box, float fromAngle, float toAngle, float innerProportion);

    /** The outline of a stroked arc of the given width (mitered joints, butt ends), ready to fill. */
    juce::Path strokedArc (juce::Point<float> centre, float radius, float fromAngle, float toAngle, float width);

    /** One fitted line of text with the given minimum horizontal scale. */
    void drawLine (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area, juce::Justification, float minScale);

    /** A rectangle from (left, top) to (left + w, top + h) around the origin, turned by angle and moved
        to centre: the knob pointer. */
    juce::Path pointer (juce::Rectangle<float> aroundOrigin, float angle, juce::Point<float> centre, float cornerRadius);

    /** A colour with its alpha byte replaced. */
    inline juce::Colour atAlphaByte (juce::Colour c, juce::uint8 alpha) { return c.withAlpha (alpha); }
}
