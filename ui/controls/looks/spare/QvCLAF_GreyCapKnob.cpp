/*
 * Paints a knob from the back forwards: background, track, value arc, cap with pointer, hover
 * frame, then caption or filter marks. The slider's name selects the variant: a snap name splits
 * the track at the top and adds end labels, "Type" drops the track, and "----" makes the knob
 * inactive. All geometry is worked out first and kept in last, which describes the most recent
 * draw and is overwritten by the next slider using this instance.
 */
#include "QvCLAF_GreyCapKnob.h"
#include "SpareKnobShared.h"
#include "SpareLookCommon.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const juce::String typeName ("Type");
}

QvCLAF_GreyCapKnob::QvCLAF_GreyCapKnob()
    : hoverFrame (SpareKnob::makeHoverFrame())
{
}

void QvCLAF_GreyCapKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                           float startAngle, float endAngle, juce::Slider& slider)
{
    const auto name = slider.getName();
    const bool snap = centreSnapNames->isSnapName (name);
    const bool isType = name == typeName;
    const bool enabled = slider.isEnabled();
    const bool active = enabled && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && enabled;
    const int W = slider.getWidth(), H = slider.getHeight();
    const float s = juce::jmax (1.0f, 0.058f * (float) width);

    // A height of 80 gives a gap of 2 and a knob part of 61, so the caption starts at 61 and is 17
    // high. The limits keep the area valid on very small sliders.
    const int bottomGap = (int) (0.03f * (float) H), knobPart = (int) (0.77f * (float) H);
    const int captionTop = juce::jmin (H - bottomGap, knobPart);
    last.captionArea = { 0.0f, (float) captionTop, (float) W, (float) juce::jmax (0, H - bottomGap - knobPart) };

    // A slider at least as high as wide moves its knob down a little. At 60 by 80, t is 5 and the
    // knob area is 56 wide and 49.84 high, so the radius is 24.92 and the centre (30, 29.92).
    const int t = W <= H ? (int) (0.04f * (float) H) + 2 : 2;
    last.knobArea = { 2.0f, (float) t, (float) juce::jmax (0, W - 4), 0.89f * (float) juce::jmax (0, juce::jmin (W, H) - 4) };
    last.radius = last.knobArea.getHeight() / 2;
    last.centre = { (float) W / 2, (float) t + last.radius };
    last.angle = startAngle + pos * (endAngle - startAngle);
    const auto c = last.centre;
    const float rho = 0.95f * last.radius;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    trackPath.clear();
    if (! isType)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        // The split track leaves the same gap around 2 pi that the value arcs below respect, so a
        // value arc stays on its own half of the track.
        if (snap)
        {
            SpareKnob::fillArc (g, c, rho, 1.2f * pi, 1.97f * pi, s);
            SpareKnob::fillArc (g, c, rho, 2.03f * pi, 2.8f * pi, s);
        }
        else
        {
            SpareKnob::fillArc (g, c, rho, 1.2f * pi, 2.8f * pi, s);
        }
        trackPath.addCentredArc (c.x, c.y, rho, rho, 0.0f, 1.2f * pi, 2.8f * pi, true);

        if (active)
        {
            g.setColour (slider.findColour (juce::Slider::trackColourId));
            // Without snapping the arc grows from the start of the track. With it the arc grows
            // from the top: on a 1.2 pi to 2.8 pi sweep, pos 0.75 is 2.4 pi and fills 2.03 pi to
            // 2.4 pi, and between 0.48 and 0.52 nothing is filled.
            if (! snap)
                SpareKnob::fillArc (g, c, rho, 1.2f * pi, last.angle, s);
            else if (pos < 0.48f)
                SpareKnob::fillArc (g, c, rho, last.angle, 1.97f * pi, s);
            else if (pos > 0.52f)
                SpareKnob::fillArc (g, c, rho, 2.03f * pi, last.angle, s);
        }
    }

    static constexpr SpareKnob::Pointer pointer { 0.135f, -0.59f, -0.04f };
    // The cap is drawn for every slider; a null pointer argument leaves out the pointer on an
    // inactive one.
    SpareKnob::drawBody (g, c, last.radius, last.angle, juce::Colour (0xff909090), juce::Colour (0xff525252),
                         active ? &pointer : nullptr);

    if (hover && active && ! isType)
        SpareKnob::strokeFrame (g, hoverFrame, last.knobArea, true, 1.1f, juce::Colour (0xffaaaaaa));

    if (isType)
    {
        drawTypeMarks (g, slider, active);
    }
    else
    {
        g.setFont (SpareLook::pointFont ("SemiBold", 0.99f * last.captionArea.getHeight()));
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).withAlpha (active ? 1.0f : 0.35f));
        g.drawFittedText (name, last.captionArea.toNearestInt().translated (0, 1), juce::Justification::centred, 1, 0.5f);
    }

    // The end labels give way to the hover state, which includes dragging. A disabled slider never
    // counts as hovered here, so its labels stay.
    if (snap && ! hover)
        SpareKnob::drawEndLabels (g, slider);
}

void QvCLAF_GreyCapKnob::drawTypeMarks (juce::Graphics& g, juce::Slider& slider, bool active)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const int a = (int) (0.08f * (float) W), q = (int) (0.15f * (float) H);
    // At 60 by 80, a is 4 and q is 12: the bottom row starts at y 68 and the middle one at y 19,
    // both 52 wide. LP and HP share the bottom row and are kept apart by their justification
    // alone.
    const juce::Rectangle<int> bottom (a, H - q, W - 2 * a, q);
    const juce::Rectangle<int> middle (a, (int) (0.28f * (float) (H - q)), W - 2 * a, q);

    g.setFont (SpareLook::pointFont ("Bold", 0.9f * (float) q));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).darker (0.3f).withAlpha (active ? 1.0f : 0.35f));
    g.drawFittedText ("LP", bottom, juce::Justification::bottomLeft, 1, 0.5f);
    g.drawFittedText ("HP", bottom, juce::Justification::bottomRight, 1, 0.5f);
    g.drawFittedText ("BP", middle, juce::Justification::centred, 1, 0.5f);
}
