/*
 * Strokes an equaliser band symbol chosen by the label's text. The two outlines are built once in
 * the constructor in their own units; each draw copies one, turns it for "high", stretches it to
 * the label and strokes it.
 */
#include "ui/controls/looks/labels/QvCLAF_EqLabel.h"

namespace
{
    juce::Path makeShelf()
    {
        juce::Path p;
        p.startNewSubPath (60.0f, 15.0f);
        p.lineTo (52.0f, 15.0f);
        p.lineTo (47.0f, 10.5f);
        p.lineTo (40.0f, 10.5f);
        p.startNewSubPath (52.0f, 15.0f);
        p.lineTo (47.0f, 19.5f);
        p.lineTo (40.0f, 19.5f);
        return p;
    }

    juce::Path makeBell()
    {
        juce::Path p;
        p.startNewSubPath (-10.0f, 15.0f);
        p.lineTo (15.0f, 15.0f);
        // The control points lie 31.5 above and below the level line at 15, so peak and dip mirror
        // each other.
        p.quadraticTo (50.0f, -16.5f, 85.0f, 15.0f);
        p.lineTo (110.0f, 15.0f);
        p.startNewSubPath (15.0f, 15.0f);
        p.quadraticTo (50.0f, 46.5f, 85.0f, 15.0f);
        return p;
    }
}

QvCLAF_EqLabel::QvCLAF_EqLabel() : shelfPath (makeShelf()), bellPath (makeBell()) {}

void QvCLAF_EqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto w = (float) label.getWidth(), h = (float) label.getHeight();
    const auto bounds = label.getLocalBounds().toFloat();
    const juce::Rectangle<float> inset (0.13f * w, 0.23f * h, juce::jmax (0.0f, 0.74f * w), juce::jmax (0.0f, h - 0.46f * h));
    const auto text = label.getText();

    // For other texts the path stays empty and only the background shows.
    juce::Path p;
    auto r = bounds;
    if (text == "low")
    {
        p = shelfPath;
        r = inset;
    }
    else if (text == "mid")
    {
        p = bellPath;
    }
    else if (text == "high")
    {
        p = shelfPath;
        r = inset;
        // Only the half turn matters here, since scaleToFit places the path afterwards.
        p.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, r.getCentreX(), r.getCentreY()));
    }

    // Stretched to the rectangle: proportions are not kept.
    p.scaleToFit (r.getX(), r.getY(), r.getWidth(), r.getHeight(), false);
    g.setColour (label.findColour (juce::Label::textColourId));
    g.strokePath (p, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
