/*
 * Paints horizontal and vertical sliders from shared helpers, in the order background, full track,
 * value line, thumb, end labels. The list from endLabelsFor steers two things: whether labels and
 * a mark are drawn, and where the value line starts. Colours come from the slider and sizes from
 * the rectangle passed in or the slider's own bounds. A disabled slider keeps its track and labels
 * but gets no value line or thumb.
 */
#include "QvCLAF_LinearSliders.h"
#include "ui/controls/looks/knobs/KnobDrawing.h"

using namespace KnobDrawing;

namespace LinearSliderDrawing
{
    // Names match exactly, including case. An empty result also tells the callers to run the value
    // line from the track's start, so a name added here changes the line's origin as well as the
    // text.
    juce::StringArray endLabelsFor (const juce::String& name, bool horizontal)
    {
        if (name == "balance")
            return { "1", "2" };
        if (horizontal && name == "shuffle")
            return { "-", "+" };
        return {};
    }

    // Rounded caps reach half the thickness past both end points, so a line drawn to the slider's
    // edge has its cap cut off there.
    const juce::PathStrokeType lineStroke (float t)
    {
        return juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }

    void strokeLine (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float t)
    {
        juce::Path p;
        p.startNewSubPath (a);
        p.lineTo (b);
        g.strokePath (p, lineStroke (t));
    }

    // c is the centre of the thumb and d its full diameter; the dark rim is drawn last so that the
    // fill does not cover it.
    void drawThumb (juce::Graphics& g, juce::Slider& slider, juce::Point<float> c, float d, bool hover)
    {
        const auto thumb = slider.findColour (juce::Slider::thumbColourId);
        const auto r = juce::Rectangle<float> (c.x - d / 2.0f, c.y - d / 2.0f, d, d);
        g.setColour (hover ? thumb.brighter (0.5f) : thumb);
        g.fillEllipse (r);
        g.setColour (juce::Colour (0x90292929));
        g.drawEllipse (r, 1.0f);
    }

    /** The two end labels and the small centre mark below the track. */
    void drawLabels (juce::Graphics& g, juce::Slider& slider, const juce::StringArray& labels)
    {
        // A slider of 200 by 40 gives a = 16 and top = 27, so the row is 168 wide and 12 high and
        // its font height is 11.4. The clamps at 0 keep a tiny slider from producing a negative
        // size.
        const int W = slider.getWidth(), H = slider.getHeight();
        const int a = (int) (0.08 * W);
        const int top = (int) (0.69 * H);
        const juce::Rectangle<int> row (a, top, juce::jmax (0, W - 2 * a), juce::jmax (0, H - 1 - top));

        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).darker (0.35f));
        g.setFont (faceFont ("Bold", 0.95f * (float) row.getHeight()));
        drawLine (g, labels[0], row, juce::Justification::centredLeft, 0.3f);
        drawLine (g, labels[1], row, juce::Justification::centredRight, 0.3f);

        const auto rowF = row.toFloat();
        juce::Path mark;
        // The apex sits in the middle of the row and the base on its bottom edge, 7 % of the
        // slider's width across, so the mark points up at the track.
        mark.addTriangle (rowF.getCentreX(), rowF.getCentreY(), 0.465f * (float) W, rowF.getBottom(),
                          0.535f * (float) W, rowF.getBottom());
        g.fillPath (mark);
    }
}

using namespace LinearSliderDrawing;

void QvCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int W = slider.getWidth();
    const bool hover = slider.isMouseOverOrDragging();
    const auto name = slider.getName();
    const float t = 0.2f * (float) height, mid = (float) height / 2.0f;
    bounds = slider.getLocalBounds().toFloat();
    thickness = t;
    trackStart = { (float) x, mid };
    trackEnd = { (float) (x + width), mid };

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, trackStart, trackEnd, t);

    // sliderPos is a pixel position, not a proportion. At a width of 200 it is held within 14 and
    // 186, which keeps the thumb's centre off the edges while the value itself may still go to its
    // limits.
    const float px = juce::jlimit (0.07f * (float) W, 0.93f * (float) W, sliderPos);
    const float lineY = (float) y + mid;
    const auto labels = endLabelsFor (name, true);

    if (slider.isEnabled())
    {
        const auto track = slider.findColour (juce::Slider::trackColourId);
        // A labelled slider shows its value as a distance from the middle: at a width of 200 and
        // px 150 the line covers 100 to 150, and at px 50 it covers 50 to 100. Other sliders fill
        // from the left end.
        if (! labels.isEmpty())
        {
            g.setColour (atAlphaByte (track, 0xb3));
            strokeLine (g, { (float) W / 2.0f, lineY }, { px, lineY }, t);
        }
        else
        {
            g.setColour (track.withAlpha (0.7f));
            strokeLine (g, { (float) x, lineY }, { px, lineY }, t);
        }
        drawThumb (g, slider, { px, lineY }, 2.35f * t, hover);
    }

    // Labels come last and outside the enabled test, so they lie over the track and stay visible
    // on a disabled slider.
    if (! labels.isEmpty())
        drawLabels (g, slider, labels);
}

void QvCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const bool hover = slider.isMouseOverOrDragging();
    const auto name = slider.getName();
    const float t = 0.23f * (float) width, cx = (float) x + (float) width / 2.0f;
    bounds = slider.getLocalBounds().toFloat();
    thickness = t;
    // The start is the bottom end, because y grows downwards: an unlabelled slider's value line
    // then rises from the bottom to the thumb.
    trackStart = { cx, (float) (y + height) };
    trackEnd = { cx, (float) y };

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    strokeLine (g, trackStart, trackEnd, t);

    // At a height of 200 the thumb's centre stays between 14 and 186. The limits use the slider's
    // full height, not the height passed in.
    const float py = juce::jlimit (0.07f * (float) H, 0.93f * (float) H, sliderPos);
    const auto labels = endLabelsFor (name, false);

    if (slider.isEnabled())
    {
        // A vertical "balance" slider starts its line where it ends: no value line shows.
        const juce::Point<float> from = labels.isEmpty() ? trackStart : juce::Point<float> ((float) W / 2.0f, py);
        g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (0.7f));
        if (from != juce::Point<float> (cx, py))
            strokeLine (g, from, { cx, py }, t);
        drawThumb (g, slider, { cx, py }, 2.35f * t, hover);
    }

    if (! labels.isEmpty())
        drawLabels (g, slider, labels);
}
