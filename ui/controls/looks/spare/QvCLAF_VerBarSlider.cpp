/*
 * Paints a bar from back to front: full track, value part from the bottom to the thumb, the
 * thumb's box and the hover frame. thumbPoint() supplies the one position that both the value line
 * and the box use, so they stay joined.
 */
#include "QvCLAF_VerBarSlider.h"
#include "SpareKnobShared.h"

QvCLAF_VerBarSlider::QvCLAF_VerBarSlider()
    : hoverFrame (SpareKnob::makeHoverFrame())
{
}

juce::Point<float> QvCLAF_VerBarSlider::thumbPoint (int x, int y, int width, int height, float sliderPos,
                                                    juce::Slider::SliderStyle style)
{
    using S = juce::Slider::SliderStyle;
    // sliderPos is already a pixel coordinate, so it is used unscaled as x or y; LinearBarVertical
    // falls through to the vertical case.
    const bool horizontal = style == S::LinearHorizontal || style == S::LinearBar
                         || style == S::TwoValueHorizontal || style == S::ThreeValueHorizontal;
    if (horizontal)
        return { sliderPos, (float) y + (float) height / 2 };
    return { (float) x + (float) width / 2, sliderPos };
}

void QvCLAF_VerBarSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // A width of 50 gives t = 6.5; widths of 10 and 100 hit the limits 2 and 12. The value line is
    // 2 thinner, which leaves a rim of track, but never under 1.
    const float t = juce::jlimit (2.0f, 12.0f, 0.13f * (float) width);
    const float cx = (float) x + (float) width / 2;
    const juce::Point<float> bottom (cx, (float) (y + height));

    juce::Path track;
    track.startNewSubPath (bottom);
    track.lineTo (cx, (float) y);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (track, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto thumb = thumbPoint (x, y, width, height, sliderPos, style);

    if (enabled)
    {
        juce::Path value;
        value.startNewSubPath (bottom);
        value.lineTo (thumb);
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.strokePath (value, juce::PathStrokeType (juce::jmax (1.0f, t - 2.0f), juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }

    // The thumb is sized from the whole slider, not from the passed track area: 41 x 105 gives a
    // box of 32 x 16. The inner fill, inset by 1.5, leaves the dark box as its border.
    const auto box = juce::Rectangle<float> ((float) (int) (0.8f * (float) slider.getWidth()),
                                             (float) (int) (0.16f * (float) slider.getHeight())).withCentre (thumb);
    g.setColour (juce::Colour (0xff202020));
    g.fillRoundedRectangle (box, 1.0f);
    g.setColour (enabled ? slider.findColour (juce::Slider::thumbColourId)
                         : slider.findColour (juce::Slider::backgroundColourId).darker (0.2f));
    g.fillRoundedRectangle (box.reduced (1.5f), 1.0f);

    // Passing false stretches the frame to the slider's own shape.
    if (enabled && slider.isMouseOverOrDragging())
        SpareKnob::strokeFrame (g, hoverFrame, slider.getLocalBounds().toFloat(), false, 1.5f, juce::Colour (0xffcccccc));
}
