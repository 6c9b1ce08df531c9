/*
 * Measures how low a line of text reaches and moves its area up when that is lower than its
 * component shows. inkLifted ties the steps together: the ink's bottom for the text and the probe,
 * then the shown bottom, then the shift. The measures are in the drawing component's own
 * coordinates, and nothing is kept between calls.
 */
#include "WholeText.h"

namespace WholeText
{
    namespace
    {
        juce::GlyphArrangement fittedLine (const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                                           juce::Justification j, float minScale)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                  (float) area.getHeight(), j, 1, minScale);
            return glyphs;
        }
    }

    int shownBottom (const juce::Component& c)
    {
        auto shown = c.getLocalBounds();
        // Each ancestor's bounds are brought into c's coordinates and cut away what lies outside:
        // a component 30 high at y 80 in a parent 100 high shows down to 20.
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            shown = shown.getIntersection (c.getLocalArea (parent, parent->getLocalBounds()));
        // With nothing left showing, the full height is the limit, so a wholly clipped component
        // does not lift its text on account of its parents.
        return shown.isEmpty() ? c.getHeight() : shown.getBottom();
    }

    float inkBottom (const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification j, float minScale)
    {
        float bottom = -std::numeric_limits<float>::infinity();
        for (auto& glyph : fittedLine (font, text, area, j, minScale))
        {
            juce::Path outline;
            glyph.createPath (outline);
            // Blanks have no outline and are skipped. Other outlines shift with their baseline to
            // a whole pixel: a baseline of 14.4 rounds to 14, so an edge at 17.9 counts as 17.5.
            if (! outline.isEmpty())
                bottom = juce::jmax (bottom, outline.getBounds().getBottom()
                                                 + (float) juce::roundToInt (glyph.getBaselineY()) - glyph.getBaselineY());
        }
        return bottom;
    }

    float lineBottom (const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                      juce::Justification j, float minScale)
    {
        // The -1 takes in all glyphs and true includes white space, so blanks count here, unlike
        // in inkBottom.
        return fittedLine (font, text, area, j, minScale).getBoundingBox (0, -1, true).getBottom();
    }

    juce::Rectangle<int> liftedAbove (int bottomLimit, float bottom, juce::Rectangle<int> area)
    {
        // A bottom of 20.3 against a limit of 20 overhangs by 0.3 and moves the area up 1. Minus
        // infinity, from a line without ink, fails the test below and so is not converted to int.
        const float overhang = bottom - (float) bottomLimit;
        return overhang > 0.0f ? area.translated (0, -(int) std::ceil (overhang)) : area;
    }

    juce::Rectangle<int> inkLifted (const juce::Component& c, const juce::Font& font, const juce::String& text,
                                    juce::Rectangle<int> area, juce::Justification j, float minScale,
                                    const juce::String& inkProbe)
    {
        float bottom = inkBottom (font, text, area, j, minScale);
        // The probe is laid out in the same area with the same font, and the deeper of the two
        // decides the lift.
        if (inkProbe.isNotEmpty())
            bottom = juce::jmax (bottom, inkBottom (font, inkProbe, area, j, minScale));
        return liftedAbove (shownBottom (c), bottom, area);
    }
}
