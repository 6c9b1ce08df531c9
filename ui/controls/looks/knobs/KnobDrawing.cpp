#include "KnobDrawing.h"

namespace KnobDrawing
{
    juce::Font faceFont (const juce::String& face, float pointHeight)
    {
        return juce::Font (face, 1.0f, juce::Font::bold).withPointHeight (juce::jmax (0.0f, pointHeight));
    }

    void fillPieSegment (juce::Graphics& g, juce::Rectangle<float> box, float fromAngle, float toAngle, float innerProportion)
    {
        juce::Path p;
        p.addPieSegment (box, fromAngle, toAngle, innerProportion);
        p.closeSubPath();
        g.fillPath (p);
    }

    juce::Path strokedArc (juce::Point<float> centre, float radius, float fromAngle, float toAngle, float width)
    {
        juce::Path arc, outline;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        juce::PathStrokeType (width).createStrokedPath (outline, arc);
        return outline;
    }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification j, float minScale)
    {
        g.drawFittedText (text, area, j, 1, minScale);
    }

    int shownBottom (const juce::Component& c)
    {
        auto shown = c.getLocalBounds();
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            shown = shown.getIntersection (c.getLocalArea (parent, parent->getLocalBounds()));
        return shown.isEmpty() ? c.getHeight() : shown.getBottom();
    }

    juce::Rectangle<int> liftedAbove (int bottomLimit, const juce::Font& font, const juce::String& text,
                                      juce::Rectangle<int> area, juce::Justification j, float minScale)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                              (float) area.getHeight(), j, 1, minScale);
        const float overhang = glyphs.getBoundingBox (0, -1, true).getBottom() - (float) bottomLimit;
        return overhang > 0.0f ? area.translated (0, -(int) std::ceil (overhang)) : area;
    }

    juce::Path pointer (juce::Rectangle<float> aroundOrigin, float angle, juce::Point<float> centre, float cornerRadius)
    {
        juce::Path p;
        p.addRectangle (aroundOrigin);
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        return p.createPathWithRoundedCorners (cornerRadius);
    }
}
