/*
 * Paints a rotary knob from back to front: background, outline arc, centre marker, body, cap,
 * pointer, hover corners, caption and end labels. The slider's name steers much of this: it
 * decides whether the knob snaps, which caption and end labels it gets, and whether it shows a mix
 * text instead. knobCircle supplies the circle that the rest is scaled from. The geometry members
 * are overwritten at the start of each draw, so sliders sharing the look do not affect one
 * another.
 */
#include "QvCLAF_FxKnob4.h"
#include "KnobDrawing.h"
#include "ui/controls/looks/WholeText.h"

using namespace KnobDrawing;

QvCLAF_FxKnob4::QvCLAF_FxKnob4() = default;

juce::String QvCLAF_FxKnob4::captionFor (const juce::String& name)
{
    if (name == "AmpVol")  return "Vol";
    if (name == "Gain_bi") return "Gain";
    if (name == "Freq_bi") return "Freq";
    if (name == "CTone")   return "Tone";
    return name;
}

juce::String QvCLAF_FxKnob4::typeText (double v)
{
    // The value runs from 0 to 1 and is not clamped here. 0.25 gives "LP 50|BP 50"; 0.5 takes the
    // second branch and gives "HP 0|BP 100"; 1 gives "HP 100|BP 0".
    if (v < 0.5)
    {
        const auto f = (int) std::floor ((1.0 - 2.0 * v) * 100.0);
        return "LP " + juce::String (f) + "|" + "BP " + juce::String (100 - f);
    }
    const auto f = (int) std::floor ((v - 0.5) * 200.0);
    return "HP " + juce::String (f) + "|" + "BP " + juce::String (100 - f);
}

QvCLAF_FxKnob4::EndLabels QvCLAF_FxKnob4::endLabelsFor (const juce::String& name)
{
    if (name == "Pan")    return { "L", "R", 0.75f };
    if (name == "Offset") return { "0.7", "1.3", 0.55f };
    if (name == "Tone")   return { "LP", "HP", 0.8f };
    // Empty labels have a zero height factor, which makes the draw skip the label row.
    if (name == "CTone")  return {};
    return { "-", "+", 0.99f };
}

void QvCLAF_FxKnob4::knobCircle (int W, int H, juce::Point<float>& c, float& r, juce::Rectangle<float>& area)
{
    // The circle hangs from the top of area at 95 % of its height. A 50 x 60 knob gives top = 2, a
    // 46 x 46 area at (2, 4), r = 21.85 and a centre at (25, 25.85).
    const int top = (int) (0.04 * H);
    area = H >= W ? juce::Rectangle<int> (2, top + 2, juce::jmax (0, W - 4), juce::jmax (0, W - 4)).toFloat()
                  : juce::Rectangle<int> (2, 2, juce::jmax (0, W - 4), juce::jmax (0, H - 4)).toFloat();
    const float d = 0.95f * area.getHeight();
    r = d * 0.5f;
    c = { area.getCentreX(), area.getY() + r };
}

void QvCLAF_FxKnob4::drawRotarySlider (juce::Graphics& g, int, int, int, int, float pos,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    // Sizes come from the slider itself; the rectangle passed in is ignored.
    const int W = slider.getWidth(), H = slider.getHeight();
    const auto name = slider.getName();
    const bool snap = snapNames->isSnapName (name);
    const bool active = slider.isEnabled() && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && slider.isEnabled();

    const int textY = (int) (0.8 * H);
    const int textH = juce::jmax (0, H - (int) (0.04 * H) - textY);
    textArea = juce::Rectangle<int> (0, textY, W, textH).toFloat();

    knobCircle (W, H, centre, radius, knobArea);
    const float r = radius, d = 2.0f * r;
    const float angle = startAngle + pos * (endAngle - startAngle);

    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.fillAll (background);

    juce::Path arc;
    // The range is in multiples of pi: 1.2 to 2.8 runs clockwise from lower left over the top to
    // lower right, leaving a gap of 0.4 pi at the bottom.
    arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, (float) outlineArcInPi.getStart() * pi,
                       (float) outlineArcInPi.getEnd() * pi, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (arc, juce::PathStrokeType (1.0f));

    if (snap)
    {
        g.setColour (atAlphaByte (textColour, 0xcc));
        g.fillPath (KnobDecorPaths::fitted (decor.triangle, { knobArea.getX(), 0.0f, knobArea.getWidth(), 0.09f * d }));
    }

    juce::Path body;
    body.addEllipse (centre.x - 0.62f * r, centre.y - 0.62f * r, 1.24f * r, 1.24f * r);
    g.setColour (active ? juce::Colour (0xff2d2d1f) : background.darker (0.7f));
    g.fillPath (body);

    // Shrinks the body path about its centre to 0.527 r, so the dark body stays visible as a rim.
    // This is done for inactive knobs too, since the caption is placed from these bounds.
    body.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, centre.x, centre.y));
    const auto capBounds = body.getBounds();
    if (active)
    {
        g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), centre.x, capBounds.getY(),
                                                 thumb.darker (0.55f), centre.x, capBounds.getBottom(), false));
        g.fillPath (body);

        // Spans 0.04 r to 0.57 r above the origin, so its tip reaches just past the cap.
        const auto p = pointer ({ -0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r }, angle, centre, 2.0f);
        g.setColour (juce::Colour (0xffeaeae1));
        g.fillPath (p);
        g.setColour (juce::Colour (0xff2d2d1f));
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }

    if (hover && active && name != "Type")
    {
        g.setColour (textColour.withAlpha (0.6f));
        g.strokePath (KnobDecorPaths::fitted (decor.corners10, { 1.0f, 1.0f, (float) W - 2.0f, (float) H - 2.0f }),
                      juce::PathStrokeType (1.1f));
    }

    const float B = capBounds.getBottom();
    g.setFont (faceFont ("SemiBold", 0.99f * (float) textH));
    g.setColour (textColour.withAlpha (active ? 1.0f : 0.35f));
    if (name == "Type")
    {
        // B is the cap's bottom edge. The mix text starts 65 % of the way from 0.9 B to the knob's
        // bottom: a 50 x 60 knob has B near 37.4, so y = 50. The caption below uses 50 % plus a
        // pixel, giving 47.
        const int y = (int) ((float) (int) (((float) H - 0.9f * B) * 0.65f) + 0.9f * B);
        drawLine (g, typeText (slider.getValue()), { 0, y, W, textH }, juce::Justification::centred, 0.3f);
    }
    else
    {
        // A knob taller than its parent (the equaliser's) would lose the caption's descenders: the
        // caption keeps its whole line, descent included, above where the knob stops showing.
        const int y = (int) ((float) (int) (((float) H - 0.9f * B) * 0.5f) + 0.9f * B) + 1;
        // The line bottom must be measured with the same font, justification and 0.5 minimum scale
        // that drawLine gets, or the lift would not match the drawn caption.
        const auto caption = captionFor (name);
        const juce::Rectangle<int> area { 0, y, W, textH };
        const auto j = juce::Justification::centred;
        drawLine (g, caption, WholeText::liftedAbove (WholeText::shownBottom (slider),
                                                      WholeText::lineBottom (g.getCurrentFont(), caption, area, j, 0.5f), area),
                  j, 0.5f);
    }

    if (snap)
    {
        const auto labels = endLabelsFor (name);
        if (labels.heightFactor > 0.0f)
        {
            const int a = (int) (0.05 * W);
            // Both labels share this row at opposite ends. At 50 x 60 it runs from y = 43 to 54,
            // so a factor of 0.75 gives an 8.25-point font.
            const juce::Rectangle<int> row (a, (int) (0.73 * H), juce::jmax (0, W - 2 * a), (int) (0.9 * H) - (int) (0.73 * H));
            g.setFont (faceFont ("Bold", labels.heightFactor * (float) row.getHeight()));
            g.setColour (textColour.withAlpha (0.8f));
            drawLine (g, labels.left, row, juce::Justification::left, 0.5f);
            drawLine (g, labels.right, row, juce::Justification::right, 0.5f);
        }
    }
}
