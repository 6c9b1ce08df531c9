/*
 * Paints three variants of a small knob that shows a signed depth as an arc growing left or right
 * from twelve o'clock. Each derives a circle and an angle from the slider, then paints the
 * background, the disc and arc, the suffix and, last, the hover frame. The first adds a split ring
 * behind the arc, the second draws a smaller arc on a nearly full-size disc, and the third swaps
 * disc, arc and suffix for an icon when nothing is assigned. ringProportion sets the arc's
 * thickness in all three.
 */
#include "QvCLAF_ModKnobs.h"
#include "KnobDrawing.h"
#include "ui/controls/icons/QvIcons.h"

using namespace KnobDrawing;

namespace
{
    /** The depth as a pie arc from just beside twelve o'clock to the value's angle; none at the centre. */
    void fillDepthArc (juce::Graphics& g, juce::Rectangle<float> box, float pos, float a, float inner)
    {
        // A value of exactly 0.5 matches neither branch, so a centred knob shows no arc.
        if (pos < 0.5f)
            fillPieSegment (g, box, -0.1f, a, inner);
        else if (pos > 0.5f)
            fillPieSegment (g, box, 0.1f, a, inner);
    }

    void drawSuffix (juce::Graphics& g, juce::Slider& slider)
    {
        const int W = slider.getWidth();
        // The inset is a quarter of the width on all four sides: a 40 x 40 knob leaves a 20 x 20
        // box and a 19.1-point font.
        const auto rect = slider.getLocalBounds().reduced ((int) (0.25 * W));
        g.setFont (faceFont ("Numb", 0.955f * (float) rect.getHeight()));
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
        drawLine (g, slider.getTextValueSuffix(), rect, juce::Justification::centred, 0.3f);
    }

    void strokeHoverFrame (juce::Graphics& g, const juce::Path& frame, juce::Slider& slider, float width, juce::Colour c)
    {
        g.setColour (c);
        g.strokePath (KnobDecorPaths::fitted (frame, slider.getLocalBounds().toFloat()), juce::PathStrokeType (width));
    }
}

void QvCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hover = slider.isMouseOverOrDragging() && enabled;
    const float r = 0.49f * (float) juce::jmin (W, H);
    const juce::Point<float> c ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    const auto box = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);

    // The path outlives the draw, so without clearing it the segments would pile up with every
    // repaint.
    ring.clear();
    // The left half runs from 1.05 to 1.95 pi and the right half from 2.05 to 2.95 pi, leaving
    // 18-degree gaps at six and twelve o'clock.
    ring.addPieSegment (box, 1.05f * pi, 1.95f * pi, ringProportion);
    ring.closeSubPath();
    ring.addPieSegment (box, 2.05f * pi, 2.95f * pi, ringProportion);
    ring.closeSubPath();

    // Measured from the middle of the sweep, so 0.5 is twelve o'clock. With a sweep of 1.6 pi, a
    // position of 0.75 gives 0.4 pi, or 72 degrees to the right.
    const float a = (pos - 0.5f) * (endAngle - startAngle);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    // The disc's inset comes from the height on both axes: a 40 x 40 knob gives k = 6 and a disc
    // 28 across.
    const int k = (int) (0.16 * H);
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillEllipse ((float) k, (float) k, (float) (W - 2 * k), (float) (H - 2 * k));
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ring);

    if (enabled)
    {
        // The arc uses the ring's box and thickness, so it lies right on the ring, which shows
        // through its reduced alpha.
        g.setColour (atAlphaByte (slider.findColour (juce::Slider::trackColourId).brighter (0.05f), 0xc5));
        fillDepthArc (g, box, pos, a, ringProportion);
    }

    drawSuffix (g, slider);

    frameWidth = juce::jmax (1.0f, 0.08f * (float) width);
    if (hover)
        strokeHoverFrame (g, decor.corners20, slider, frameWidth, slider.findColour (juce::Slider::textBoxBackgroundColourId));
}

void QvCLAF_ModKnob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                        float startAngle, float endAngle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hover = slider.isMouseOverOrDragging() && enabled;
    // 0.392 of the shorter side: at 40 x 40 the radius is 15.68, well inside the 38-pixel disc.
    const float r = 0.8f * 0.49f * (float) juce::jmin (W, H);
    const juce::Point<float> c ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    const auto box = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);
    const float a = (pos - 0.5f) * (endAngle - startAngle);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
    g.fillEllipse (1.0f, 1.0f, (float) W - 2.0f, (float) H - 2.0f);

    if (enabled)
    {
        g.setColour (atAlphaByte (slider.findColour (juce::Slider::trackColourId).brighter (0.05f).brighter (0.2f), 0xe6));
        fillDepthArc (g, box, pos, a, ringProportion);
    }

    drawSuffix (g, slider);

    frameWidth = juce::jmax (1.0f, 0.08f * (float) width);
    if (hover)
        strokeHoverFrame (g, decor.corners20, slider, frameWidth, slider.findColour (juce::Slider::textBoxBackgroundColourId));
}

void QvCLAF_ModKnob3::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                        float startAngle, float endAngle, juce::Slider& slider)
{
    // Set before fillDepthArc reads it; the hole takes three quarters of the radius, leaving a
    // thin arc.
    ringProportion = 0.75f;

    const int H = slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hover = slider.isMouseOverOrDragging() && enabled;
    const float r = 0.49f * (float) juce::jmin (slider.getWidth(), H);
    const juce::Point<float> c ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    const float a = (pos - 0.5f) * (endAngle - startAngle);
    const float e = juce::jmax (1.0f, 0.05f * (float) H);
    // The suffix doubles as the sign of an assignment. A disabled knob counts as unassigned and
    // shows the icon even if it has a suffix.
    const bool assigned = slider.getTextValueSuffix().isNotEmpty() && enabled;
    const auto local = slider.getLocalBounds().toFloat();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (! assigned)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        QvIcons::fillIn (g, "add", local.reduced (e + 1.0f));
    }
    else
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillEllipse (local.reduced (e));
        g.setColour (slider.findColour (juce::Slider::trackColourId).brighter (0.05f).withAlpha (0.9f).brighter (0.3f));
        // At 40 x 40, r is 19.6 and this box about 30 across, which keeps the arc inside the
        // 36-pixel disc.
        fillDepthArc (g, juce::Rectangle<float> (1.54f * r, 1.54f * r).withCentre (c), pos, a, ringProportion);
        drawSuffix (g, slider);
    }

    // A width of 40 gives a 3.2-pixel frame; narrow knobs keep at least one pixel.
    frameWidth = juce::jmax (1.0f, 0.08f * (float) width);
    if (hover)
        strokeHoverFrame (g, decor.corners20, slider, frameWidth,
                          slider.findColour (juce::Slider::textBoxOutlineColourId).darker (0.5f));
}
