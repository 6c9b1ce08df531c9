#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the two spare knob looks and the spare bar slider share: the hover frame, the arcs, the knob
    body with cap and pointer, and the end labels. */
namespace SpareKnob
{
    /** A new copy of the hover frame: the knob decorations' corner brackets of arm 10 (100 x 100 box). */
    juce::Path makeHoverFrame();

    /** Fills the stroke outline (width s) of the arc of radius rho about centre from a1 to a2 (radians
        from twelve o'clock, clockwise). */
    void fillArc (juce::Graphics&, juce::Point<float> centre, float rho, float a1, float a2, float s);

    struct Pointer { float halfWidth, top, bottom; };   // in units of r, y upwards negative

    /** Body (0.7 r, 0xff282828), the cap scaled 0.85 with a vertical gradient when capTop is not
        transparent, and the pointer (rounded 2, white darker 0.1, outlined 1 in 0xff202020). */
    void drawBody (juce::Graphics&, juce::Point<float> centre, float r, float angle,
                   juce::Colour capTop, juce::Colour capBottom, const Pointer* pointer);

    /** The hover frame fitted into area with proportions kept, stroked. */
    void strokeFrame (juce::Graphics&, const juce::Path& frame, juce::Rectangle<float> area, bool keepProportions,
                      float thickness, juce::Colour);

    /** "-" on the left and "+" on the right under a snapping knob. */
    void drawEndLabels (juce::Graphics&, juce::Slider&);
}
