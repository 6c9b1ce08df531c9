/*
 * Paints three rotary knob looks from the slider's own state: its name, enabled and hover state,
 * colours and position. Each draw method works out the circle from the slider's size, then paints
 * back to front: background, track, rings or value arc, body or pointer, hover corners, captions.
 * The ring and grey looks share drawModRings, which turns an FxKnob's two modulation depths into
 * arcs through shapedDepth and ringEnd. The track paths and the flat look's geometry are members,
 * but each draw sets them before it uses them, so nothing is carried from one slider to the next.
 */
#include "QvCLAF_RingKnobs.h"
#include "KnobDrawing.h"
#include "ui/controls/knobs/FxKnob.h"

using namespace KnobDrawing;

// Looks up only the size of m and puts the sign back afterwards, so the table needs to cover just
// 0..1. For example, m = -0.5 looks up 0.5 and returns that result negated.
double QvCLAF_RingKnob::shapedDepth (double m) const
{
    const double shaped = squareTable.processSample (juce::jlimit (0.0, 1.0, std::abs (m)));
    return m < 0.0 ? -shaped : shaped;
}

// The factor 1.6 pi is the whole travel (2.8 pi - 1.2 pi), so a shaped depth of 1 spans the full
// range before limiting. From twelve o'clock (2.0 pi), 0.25 ends at 2.4 pi, while 1.0 would reach
// 3.6 pi and is held at 2.8 pi.
float QvCLAF_RingKnob::ringEnd (float angle, double shaped)
{
    return juce::jlimit (1.2f * pi, 2.8f * pi, angle + 1.6f * pi * (float) shaped);
}

// Each ring starts at the pointer's angle, so it shows the range that the modulation covers from
// the current value. A knob already at 2.8 pi with a positive depth has nowhere to go: its ring
// ends where it starts.
void QvCLAF_RingKnob::drawModRings (juce::Graphics& g, juce::Slider& slider, juce::Point<float> c, float r, float angle,
                                    float strokeWidth, juce::Colour slot1, juce::Colour slot2) const
{
    auto* knob = dynamic_cast<FxKnob*> (&slider);
    if (knob == nullptr)
        return;

    for (int k = 0; k < 2; ++k)
    {
        // A depth of exactly zero is skipped, so an unused slot leaves its track bare.
        const double shaped = shapedDepth (knob->getModDepth (k));
        if (shaped == 0.0)
            continue;
        g.setColour (k == 0 ? slot1 : slot2);
        g.fillPath (strokedArc (c, (k == 0 ? 0.78f : 0.95f) * r, angle, ringEnd (angle, shaped), strokeWidth));
    }
}

// Takes its geometry from the slider's size; of the passed rectangle only width is used, for the
// stroke widths.
void QvCLAF_RingKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                        float startAngle, float endAngle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const auto name = slider.getName();
    const bool snap = snapNames->isSnapName (name);
    // A knob named "----" is drawn like a disabled one: no rings, cap, pointer or hover corners,
    // and a faint caption.
    const bool active = slider.isEnabled() && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && slider.isEnabled();
    const int textH = juce::jmax (0, H - (int) (0.04 * H) - (int) (0.8 * H));

    juce::Point<float> c;
    float r;
    juce::Rectangle<float> area;
    // Supplies c, r and area, which have no values before this call, so it must come before
    // everything that uses them.
    knobCircle (W, H, c, r, area);
    const float d = 2.0f * r;
    // With a travel of 1.2 pi to 2.8 pi, pos 0.5 gives 2.0 pi, straight up. Tracks and rings use
    // those two angles as fixed limits, so the slider's rotary parameters have to match them.
    const float angle = startAngle + pos * (endAngle - startAngle);

    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.fillAll (background);

    // A width of 60 gives a track of 3.48 pixels and, below, rings of 3.0, so a thin edge of track
    // stays visible beside a ring. The lower limit of 1 keeps both visible on tiny knobs.
    const float trackWidth = juce::jmax (1.0f, 0.058f * (float) width);
    outerTrack = strokedArc (c, 0.95f * r, 1.2f * pi, 2.8f * pi, trackWidth);
    innerTrack = strokedArc (c, 0.78f * r, 1.2f * pi, 2.8f * pi, trackWidth);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (outerTrack);
    g.fillPath (innerTrack);

    if (snap)
    {
        g.setColour (atAlphaByte (textColour, 0xe6));
        g.fillPath (KnobDecorPaths::fitted (decor.triangle, { area.getX(), 0.0f, area.getWidth(), 0.1f * d }));
    }

    // The text box outline colour serves as the first slot's ring colour and the track colour as
    // the second's, so a panel has to set both ids.
    if (active)
        drawModRings (g, slider, c, r, angle, juce::jmax (1.0f, 0.05f * (float) width),
                      slider.findColour (juce::Slider::textBoxOutlineColourId), slider.findColour (juce::Slider::trackColourId));

    juce::Path body;
    body.addEllipse (c.x - 0.63f * r, c.y - 0.63f * r, 1.26f * r, 1.26f * r);
    g.setColour (active ? juce::Colour (0xff2d2d1f) : background.darker (0.7f));
    g.fillPath (body);
    // The same path, shrunk about c, becomes the cap with a radius of about 0.54 r. Its bounds are
    // taken even when no cap is painted, because the caption is placed from the cap's bottom.
    body.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, c.x, c.y));
    const auto cap = body.getBounds();

    if (active)
    {
        g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), c.x, cap.getY(), thumb.darker (0.55f), c.x,
                                                 cap.getBottom(), false));
        g.fillPath (body);
        // The pointer's rectangle is given relative to the centre, pointing up. Its tip at 0.57 r
        // passes the cap's edge but stays within the body's 0.63 r.
        const auto p = pointer ({ -0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r }, angle, c, 2.0f);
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

    if (name != "Type")
    {
        const float B = cap.getBottom();
        // Puts the caption's top halfway between 0.9 B and the slider's bottom, plus one pixel.
        // With H = 100 and B = 72: 17 + 64.8 = 81.8, cut to 81, so y is 82.
        const int y = (int) ((float) (int) (((float) H - 0.9f * B) * 0.5f) + 0.9f * B) + 1;
        g.setFont (faceFont ("SemiBold", 0.99f * (float) textH));
        g.setColour (textColour.withAlpha (active ? 1.0f : 0.35f));
        drawLine (g, name == "CTone" ? name : captionFor (name), { 0, y, W, textH }, juce::Justification::centred, 0.5f);
    }

    if (snap)
    {
        // Only "Pan" and "Offset" keep their own end labels; other snapping names get minus and
        // plus.
        auto labels = endLabelsFor (name);
        if (name != "Pan" && name != "Offset")
            labels = { "-", "+", 0.99f };
        const int a = (int) (0.05 * W);
        // The height is the difference of two truncated edges, so the row ends exactly at (int)
        // (0.9 * H). H = 50 gives 45 - 36 = 9.
        const juce::Rectangle<int> row (a, (int) (0.73 * H), juce::jmax (0, W - 2 * a), (int) (0.9 * H) - (int) (0.73 * H));
        g.setFont (faceFont ("Bold", labels.heightFactor * (float) row.getHeight()));
        g.setColour (textColour.withAlpha (0.8f));
        drawLine (g, labels.left, row, juce::Justification::left, 0.5f);
        drawLine (g, labels.right, row, juce::Justification::right, 0.5f);
    }
}

// Unlike the base look, this one paints body and cap for an inactive knob too, which then lacks
// only the pointer, the arcs and the full caption colour.
void QvCLAF_GreyRingKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                            float startAngle, float endAngle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const auto name = slider.getName();
    const bool snap = snapNames->isSnapName (name);
    const bool isType = name == "Type";
    const bool active = slider.isEnabled() && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && slider.isEnabled();
    const juce::Rectangle<int> textArea (0, (int) (0.73 * H), W, H - (int) (0.73 * H));

    const int top = (int) (0.05 * H);
    // The square reaches a fifth of the way into the text area. H = 100 gives s = 73 + 5 - 5 = 73,
    // so it spans 5 to 78 while the text area starts at 73. The tracks are open at the bottom,
    // which leaves that strip free.
    const int s = juce::jmax (0, (int) (0.73 * H) + (int) (0.2 * textArea.getHeight()) - top);
    const juce::Rectangle<float> square ((float) (W - s) / 2.0f, (float) top, (float) s, (float) s);
    const float r = (float) s / 2.0f;
    const auto c = square.getCentre();
    const float angle = startAngle + pos * (endAngle - startAngle);
    const float strokeWidth = juce::jmax (1.0f, 0.041f * (float) width);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    if (snap)
    {
        // Two arcs leave a gap of 0.06 pi around twelve o'clock to mark the centre position.
        g.fillPath (strokedArc (c, 0.95f * r, 1.2f * pi, 1.97f * pi, strokeWidth));
        g.fillPath (strokedArc (c, 0.95f * r, 2.03f * pi, 2.8f * pi, strokeWidth));
    }
    else if (! isType)
    {
        outerTrack = strokedArc (c, 0.95f * r, 1.2f * pi, 2.8f * pi, strokeWidth);
        innerTrack = strokedArc (c, 0.78f * r, 1.2f * pi, 2.8f * pi, strokeWidth);
        g.fillPath (outerTrack);
        g.fillPath (innerTrack);
    }

    if (active && snap)
    {
        // The value arc has the track's radius and width, so it covers the track, and also the gap
        // when it passes over it. An empty range draws nothing.
        const auto arc = QvCLAF_FlatPanKnob::centreZeroArc (pos, angle);
        if (! arc.isEmpty())
        {
            g.setColour (thumb);
            g.fillPath (strokedArc (c, 0.95f * r, arc.getStart(), arc.getEnd(), strokeWidth));
        }
    }
    else if (active && ! isType)
    {
        // The first slot uses the thumb colour here, and both rings are as wide as their tracks,
        // so they cover them fully.
        drawModRings (g, slider, c, r, angle, strokeWidth, thumb, slider.findColour (juce::Slider::trackColourId));
    }

    juce::Path body;
    body.addEllipse (c.x - 0.63f * r, c.y - 0.63f * r, 1.26f * r, 1.26f * r);
    g.setColour (juce::Colour (0xff282828));
    g.fillPath (body);
    body.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, c.x, c.y));
    const auto cap = body.getBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff909090), c.x, cap.getY(), juce::Colour (0xff525252), c.x,
                                             cap.getBottom(), false));
    g.fillPath (body);

    if (active)
    {
        const auto p = pointer ({ -0.115f * r, -0.57f * r, 0.23f * r, 0.53f * r }, angle, c, 3.0f);
        g.setColour (juce::Colours::white);
        g.fillPath (p);
        g.setColour (juce::Colour (0xff202020));
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }

    if (hover && active && ! isType)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.strokePath (KnobDecorPaths::fitted (decor.corners10, { 0.0f, (float) top, (float) W, (float) s }),
                      juce::PathStrokeType (1.1f));
    }

    const auto captionColour = textColour.withAlpha (active ? 1.0f : 0.35f);
    if (isType)
    {
        const int a = (int) (0.08 * W), rowH = (int) (0.15 * H);
        const juce::Rectangle<int> bottomRow (a, H - rowH, juce::jmax (0, W - 2 * a), rowH);
        g.setFont (faceFont ("Bold", 0.9f * (float) rowH));
        g.setColour (captionColour.darker (0.3f));
        drawLine (g, "LP", bottomRow, juce::Justification::bottomLeft, 0.5f);
        drawLine (g, "HP", bottomRow, juce::Justification::bottomRight, 0.5f);
        // H = 100 gives rowH = 15 and y = 23, which lies over the upper part of the cap, so this
        // text must come after the cap is painted.
        drawLine (g, "BP", bottomRow.withY ((int) (0.28 * (H - rowH))), juce::Justification::centred, 0.5f);
    }
    else
    {
        g.setFont (faceFont ("SemiBold", 0.6f * (float) textArea.getHeight()));
        g.setColour (captionColour);
        drawLine (g, name, textArea.translated (0, 1), juce::Justification::centred, 0.5f);
    }

    if (snap && ! hover)
    {
        const int a = (int) (0.08 * W);
        const juce::Rectangle<int> row (a, (int) (0.85 * H), juce::jmax (0, W - 2 * a), (int) (0.99 * H) - (int) (0.85 * H));
        g.setFont (faceFont ("SemiBold", 0.96f * (float) row.getHeight()));
        g.setColour (textColour.withAlpha (0.55f));
        drawLine (g, "-", row, juce::Justification::left, 0.5f);
        drawLine (g, "+", row, juce::Justification::right, 0.5f);
    }
}

// Fills the inherited geometry members first; the drawing below reads them.
void QvCLAF_FlatCaptionKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float pos,
                                               float startAngle, float endAngle, juce::Slider& slider)
{
    const int W = slider.getWidth(), H = slider.getHeight();
    const int s = juce::jmin (W, H);
    // The square sits at the top left with a margin of 2 pixels. A 60 x 80 slider gives s = 60, a
    // radius of 28 and the centre (30, 30), leaving the space below for the caption.
    knobSquare = juce::Rectangle<int> (2, 2, juce::jmax (0, s - 4), juce::jmax (0, s - 4)).toFloat();
    radius = (float) juce::jmax (0, s - 4) / 2.0f;
    centre = knobSquare.getCentre();
    strokeWidth = juce::jmax (1.0f, 0.08f * (float) width);

    const auto name = slider.getName();
    const bool snap = snapNames->isSnapName (name);
    const bool active = slider.isEnabled() && name != "----";
    const bool hover = slider.isMouseOverOrDragging() && slider.isEnabled();
    const float angle = startAngle + pos * (endAngle - startAngle);
    const float r = radius;
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    track = strokedArc (centre, 0.95f * r, 1.2f * pi, 2.8f * pi, strokeWidth);
    g.setColour (atAlphaByte (trackColour, 0x33));
    g.fillPath (track);

    if (active)
    {
        // Snapping names get an arc from the centre, "Type" gets none, and other names fill from
        // the start of the track. An angle at or below 1.2 pi gives an empty range, so nothing is
        // drawn.
        const auto arc = snap ? centreZeroArc (pos, angle)
                              : (name == "Type" ? juce::Range<float>() : juce::Range<float> (1.2f * pi, angle));
        if (! arc.isEmpty())
        {
            g.setColour (trackColour.brighter (0.1f));
            g.fillPath (strokedArc (centre, 0.95f * r, arc.getStart(), arc.getEnd(), strokeWidth));
        }
        g.setColour (trackColour);
        g.fillPath (pointer ({ -0.12f * r, -0.73f * r, 0.24f * r, 0.65f * r }, angle, centre, 1.0f));

        if (hover && name != "Type")
        {
            g.setColour (trackColour.withAlpha (0.8f));
            g.strokePath (KnobDecorPaths::fitted (decor.corners10, knobSquare), juce::PathStrokeType (1.1f));
        }
    }

    if (name != "Type")
    {
        // The smaller value keeps the text height from going negative. A 60 x 80 slider gives min
        // (77, 56) = 56, so the text starts at 57 and is 21 high. It is centred in s, under the
        // knob, not in W.
        const int y0 = juce::jmin ((int) (0.97 * H), s - (int) (0.08 * s));
        const juce::Rectangle<int> textArea (0, y0 + 1, s, (int) (0.97 * H) - y0);
        g.setFont (faceFont ("SemiBold", 0.57f * (float) textArea.getHeight()));
        g.setColour (textColour.brighter (0.3f));
        drawLine (g, name, textArea, juce::Justification::centred, 0.5f);
    }

    if (snap && ! hover)
    {
        // k is the knob's diameter, so the end labels follow the knob and not the slider's height:
        // k = 56 gives a row from 47 to 61.
        const int k = s - 4;
        const juce::Rectangle<int> row (0, (int) (0.85 * k), W, k + (int) (0.1 * k) - (int) (0.85 * k));
        g.setFont (faceFont ("SemiBold", 1.1f * (float) row.getHeight()));
        g.setColour (textColour.withAlpha (0.55f));
        drawLine (g, "-", row, juce::Justification::centredLeft, 0.5f);
        drawLine (g, "+", row, juce::Justification::centredRight, 0.5f);
    }
}
