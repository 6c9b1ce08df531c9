/*
 * Paints a knob in one pass from back to front: background, split track, value arc, body, hover
 * frame, caption and end labels. Each draw first stores its measurements in last, and the later
 * steps work from them, so getLastGeometry() describes whichever slider this look drew most
 * recently. The arcs, body, frame and labels come from SpareKnob.
 */
#include "QvCLAF_TopCaptionKnob.h"
#include "SpareKnobShared.h"
#include "SpareLookCommon.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
}

QvCLAF_TopCaptionKnob::QvCLAF_TopCaptionKnob()
    : hoverFrame (SpareKnob::makeHoverFrame())
{
}

void QvCLAF_TopCaptionKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                              float startAngle, float endAngle, juce::Slider& slider)
{
    const auto name = slider.getName();
    const bool snap = centreSnapNames->isSnapName (name);
    const bool enabled = slider.isEnabled();
    // A slider named "----" counts as inactive even while enabled: it loses value arc, cap and
    // pointer, and its caption fades.
    const bool active = enabled && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && enabled;
    const int W = slider.getWidth(), H = slider.getHeight();
    const float s = juce::jmax (1.0f, 0.08f * (float) width);

    // For H = 84 the caption takes 84 - 58 = 26 and the gap 2, so the knob starts at t = 28 with k
    // = 56 and radius 28.
    const int captionHeight = H - (int) (0.7f * (float) H);
    const int t = juce::jmin (H, juce::jmax (1, (int) (0.03f * (float) H)) + captionHeight);
    const float k = (float) juce::jmax (0, H - t);

    last.captionArea = { 0.0f, 0.0f, (float) W, (float) captionHeight };
    last.knobArea = { 0.0f, (float) t, (float) W, k };
    last.radius = k / 2;
    last.centre = { (float) W / 2, (float) t + last.radius };
    last.angle = startAngle + pos * (endAngle - startAngle);
    const auto c = last.centre;
    const float rho = 0.95f * last.radius;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    SpareKnob::fillArc (g, c, rho, 1.2f * pi, 1.97f * pi, s);
    SpareKnob::fillArc (g, c, rho, 2.03f * pi, 2.8f * pi, s);
    trackPath.clear();
    trackPath.addCentredArc (c.x, c.y, rho, rho, 0.0f, 1.2f * pi, 2.8f * pi, true);

    if (active)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        // Over 1.2 pi to 2.8 pi, 0.48 and 0.52 map to 1.968 pi and 2.032 pi, about the edges of
        // the track's gap, so nothing is filled between them. A pos of 0.25 gives 1.6 pi and fills
        // from there to 1.97 pi.
        if (pos < 0.48f)
            SpareKnob::fillArc (g, c, rho, last.angle, 1.97f * pi, s);
        else if (pos > 0.52f)
            SpareKnob::fillArc (g, c, rho, 2.03f * pi, last.angle, s);
    }

    static constexpr SpareKnob::Pointer pointer { 0.155f, -0.65f, -0.06f };
    SpareKnob::drawBody (g, c, last.radius, last.angle,
                         active ? juce::Colour (0xffe1e1e1) : juce::Colours::transparentBlack, juce::Colour (0xff8e8e8e),
                         active ? &pointer : nullptr);

    if (hover && active && name != "Type")
        SpareKnob::strokeFrame (g, hoverFrame, last.knobArea, true, 1.1f, juce::Colour (0xffaaaaaa));

    g.setFont (SpareLook::pointFont ("SemiBold", 0.68f * (float) captionHeight));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).withAlpha (active ? 1.0f : 0.35f));
    g.drawFittedText (name, last.captionArea.toNearestInt().translated (0, 1), juce::Justification::centredTop, 1, 0.5f);

    // hover is false for a disabled slider, so its labels stay under the pointer.
    if (snap && ! hover)
        SpareKnob::drawEndLabels (g, slider);
}
