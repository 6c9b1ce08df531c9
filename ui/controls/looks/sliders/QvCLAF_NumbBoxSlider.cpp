/*
 * Paints three number boxes as text from the slider's value, ignoring the rotary position and
 * angles passed in. The valueText functions turn a value into its display string and the draw
 * methods place it over a fresh background. The first box also picks its unit, sign and fill bar
 * by the slider's name. The three round differently, so the same value can read one lower in one
 * box than in another.
 */
#include "QvCLAF_NumbBoxSlider.h"
#include "ui/controls/looks/knobs/KnobDrawing.h"

using namespace KnobDrawing;

namespace
{
    // The cast cuts towards zero and drops the decimals, so callers floor first to make negative
    // values round down.
    juce::String whole (double v) { return juce::String ((juce::int64) v); }
}

juce::String QvCLAF_NumbBoxSlider::valueText (const juce::String& name, double v)
{
    // Narrowing to float before scaling affects the result: 0.7 becomes slightly less than 0.7, so
    // p is 69, not 70.
    const float single = (float) v;
    const double p = std::floor (100.0 * (double) single);

    // The plus sign is added for positive values, while a negative number brings its own minus:
    // 0.25 gives "+25", -0.25 gives "-25" and 0 gives "0".
    if (name == "Input" || name == "Output")
        return (v > 0.0 ? "+" : "") + whole (p);
    // Maps 0..1 to 5..100 ms; 0.5 gives 52.5 and shows "52ms".
    if (name == "Grain Len")
        return whole (std::floor (95.0f * single + 5.0f)) + "ms";
    if (name == "Diffuse")
        return whole (p);
    return whole (p) + "%";   // "Mix", "Pitch Rnd" and every other name
}

bool QvCLAF_NumbBoxSlider::hasFillBar (const juce::String& name)
{
    return name == "Grain Len" || name == "Diffuse" || name == "Pitch Rnd";
}

void QvCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool hover = slider.isMouseOverOrDragging();
    const auto name = slider.getName();
    const double v = slider.getValue();

    // A height of 50 splits into 20 for the name, 1 for the gap and 29 for the box. The frame
    // starts at y 21 and is 28 high, which leaves one pixel free below it.
    const int nameH = juce::jmin (H, (int) (0.41 * H));
    const int gap = juce::jmin (1, H - nameH);
    const int boxH = H - nameH - gap;
    const juce::Rectangle<int> valueBox (0, nameH + gap, W, boxH);
    const juce::Rectangle<float> frame (1.0f, (float) nameH + 1.0f, (float) juce::jmax (0, W - 2),
                                        (float) juce::jmax (0, H - nameH - 2));

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setFont (faceFont ("SemiBold", 0.83f * (float) nameH));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).darker (0.35f));
    drawLine (g, name, { 0, 0, W, nameH }, juce::Justification::centred, 0.3f);

    if (hasFillBar (name))
    {
        // A value outside 0..1 (never from the attachment) keeps the bar inside the frame.
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (0.25f));
        g.fillRect (frame.withWidth (frame.getWidth() * (float) juce::jlimit (0.0, 1.0, v)));
    }

    g.setFont (faceFont ("SemiBold", 0.65f * (float) boxH));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    drawLine (g, valueText (name, v), valueBox, juce::Justification::centred, 0.3f);

    // The outline follows the bar and the text so that neither covers it; hovering lays a thicker,
    // brighter one on top.
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    g.setColour (outline);
    g.drawRect (frame, 1.3f);
    if (hover)
    {
        g.setColour (outline.brighter (0.8f));
        g.drawRect (frame, 3.0f);
    }
}

juce::String QvCLAF_NumbBoxSlider2::valueText (double v)
{
    // Here the scaling is done in double and then narrowed, which absorbs tiny errors: 100 * 0.29
    // falls just under 29 in double but becomes 29 as a float, giving "029".
    return whole (std::floor ((float) (100.0 * v))).paddedLeft ('0', 3);
}

void QvCLAF_NumbBoxSlider2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setFont (faceFont ("SemiBold", 0.7f * (float) H));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    drawLine (g, valueText (slider.getValue()), { 0, 0, W, H }, juce::Justification::centred, 0.3f);

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.drawRect (0, 0, W, H, 1);
    }
}

juce::String QvCLAF_DelayMixSlider::valueText (double v)
{
    // This floor works in double throughout, so 0.29 shows "028 %". The sign is removed after
    // flooring, so -0.255 becomes -26 and then "026 %", and no minus ends up behind the padding
    // zeros.
    return whole (std::abs (std::floor (100.0 * v))).paddedLeft ('0', 3) + " %";
}

void QvCLAF_DelayMixSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The hover tint goes under the text, so it must be filled before the text is drawn.
    if (slider.isMouseOverOrDragging())
    {
        g.setColour (atAlphaByte (textColour.brighter (0.5f), 0x26));
        g.fillRect (0, 0, W, H);
    }

    g.setFont (faceFont ("SemiBold", 0.75f * (float) H));
    g.setColour (textColour.darker (0.35f));
    drawLine (g, valueText (slider.getValue()), { 0, 0, W, H }, juce::Justification::topLeft, 0.3f);
}
