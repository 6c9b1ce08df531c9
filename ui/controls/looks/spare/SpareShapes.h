#pragma once

#include <juce_graphics/juce_graphics.h>

/** Small curve symbols for a rectangle (x, y, w, h) and an amount a (0..1), each appended to a path as
    one open polyline or curve. Levels are written as fractions of h and, like some x positions, are not
    offset by the rectangle's y or x: the symbols are meant for rectangles at the origin. Nothing in the
    editor draws them yet. */
namespace SpareShapes
{
    void addLevelShape        (juce::Path&, juce::Rectangle<float>, float a);
    void addZigzagLeftShape   (juce::Path&, juce::Rectangle<float>, float a);
    void addZigzagRightShape  (juce::Path&, juce::Rectangle<float>, float a);
    void addLeftStepShape     (juce::Path&, juce::Rectangle<float>, float a);
    void addRightStepShape    (juce::Path&, juce::Rectangle<float>, float a);
    void addFallingCurveShape (juce::Path&, juce::Rectangle<float>, float a);
    void addFallingRampShape  (juce::Path&, juce::Rectangle<float>, float a);
    void addRisingCurveShape  (juce::Path&, juce::Rectangle<float>, float a);
    void addRisingRampShape   (juce::Path&, juce::Rectangle<float>, float a);
    void addNotchShape        (juce::Path&, juce::Rectangle<float>, float a);
    void addPeakShape         (juce::Path&, juce::Rectangle<float>, float a);
    void addDipCurveShape     (juce::Path&, juce::Rectangle<float>, float a);
    void addBumpCurveShape    (juce::Path&, juce::Rectangle<float>, float a);

    using Builder = void (*) (juce::Path&, juce::Rectangle<float>, float);
    struct Named { const char* name; Builder build; };

    /** All thirteen, in the order above (for the look harness). */
    const std::array<Named, 13>& all();
}
