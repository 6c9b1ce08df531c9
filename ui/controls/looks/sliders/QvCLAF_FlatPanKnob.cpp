/*
 * Paints a pan knob in layers over a full background fill: track arc, value arc, pointer, then
 * hover frame. The draw writes its geometry into members and reads it back within the same call,
 * so nothing carries over when the shared instance moves on to another slider.
 */
#include "QvCLAF_FlatPanKnob.h"
#include "ui/controls/looks/knobs/KnobDrawing.h"

using namespace KnobDrawing;

// Both results run from the smaller angle to the larger. With a sweep of 1.2 pi to 2.8 pi, pos
// 0.25 gives the angle 1.6 pi and the arc 1.6 pi to 1.97 pi; the 0.03 pi left out beside 2 pi
// keeps the top open.
juce::Range<float> QvCLAF_FlatPanKnob::centreZeroArc (float pos, float angle)
{
    if (pos < 0.48f) return { angle, 1.97f * pi };
    if (pos > 0.52f) return { 2.03f * pi, angle };
    return {};
}

void QvCLAF_FlatPanKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                           float startAngle, float endAngle, juce::Slider& slider)
{
    const int s = juce::jmin (slider.getWidth(), slider.getHeight());
    knobSquare = juce::Rectangle<int> (1, 1, juce::jmax (0, s - 2), juce::jmax (0, s - 2)).toFloat();
    radius = (float) (s - 2) / 2.0f;
    centre = knobSquare.getCentre();
    strokeWidth = juce::jmax (1.0f, 0.08f * (float) width);

    const auto name = slider.getName();
    const bool active = slider.isEnabled() && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && slider.isEnabled();
    const float angle = startAngle + pos * (endAngle - startAngle);
    const float r = radius;
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    track = strokedArc (centre, 0.95f * r, 1.2f * pi, 2.8f * pi, strokeWidth);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (track);

    // An inactive knob stops here and shows its bare track.
    if (! active)
        return;

    const auto arc = centreZeroArc (pos, angle);
    g.setColour (trackColour);
    if (! arc.isEmpty())
        g.fillPath (strokedArc (centre, 0.95f * r, arc.getStart(), arc.getEnd(), strokeWidth));

    g.fillPath (pointer ({ -0.12f * r, -0.75f * r, 0.24f * r, 0.78f * r }, angle, centre, 1.0f));

    if (hover && name != "Type")
    {
        g.setColour (trackColour.withAlpha (0.8f));
        g.strokePath (KnobDecorPaths::fitted (decor.corners10, knobSquare), juce::PathStrokeType (1.1f));
    }
}
