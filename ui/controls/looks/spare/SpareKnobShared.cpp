/*
 * Builds and paints the parts that several looks combine: frame, arcs, knob body and end labels.
 * The functions keep no state; sizes, angles and colours arrive as arguments, apart from a few
 * fixed colours and proportions. A look makes its frame once with makeHoverFrame() and passes it
 * to strokeFrame() on later draws.
 */
#include "SpareKnobShared.h"
#include "SpareLookCommon.h"
#include "ui/controls/knobs/KnobDecorPaths.h"

namespace SpareKnob
{
    juce::Path makeHoverFrame()
    {
        // Returned by value because the KnobDecorPaths object is a temporary that ends with this
        // statement.
        return KnobDecorPaths().corners10;
    }

    void fillArc (juce::Graphics& g, juce::Point<float> c, float rho, float a1, float a2, float s)
    {
        juce::Path arc, outline;
        arc.addCentredArc (c.x, c.y, rho, rho, 0.0f, a1, a2, true);
        juce::PathStrokeType (s).createStrokedPath (outline, arc);
        g.fillPath (outline);
    }

    void drawBody (juce::Graphics& g, juce::Point<float> c, float r, float angle,
                   juce::Colour capTop, juce::Colour capBottom, const Pointer* pointer)
    {
        // With r = 50 the body's radius is 35 and the cap's 29.75, which leaves a dark ring around
        // the cap.
        const float body = 0.7f * r;
        g.setColour (juce::Colour (0xff282828));
        g.fillEllipse (c.x - body, c.y - body, 2 * body, 2 * body);

        if (! capTop.isTransparent())
        {
            const float cap = 0.85f * body;
            g.setGradientFill (juce::ColourGradient (capTop, c.x, c.y - cap, capBottom, c.x, c.y + cap, false));
            g.fillEllipse (c.x - cap, c.y - cap, 2 * cap, 2 * cap);
        }

        if (pointer != nullptr)
        {
            // The pointer is built upright around the origin, then rotated and only then moved to
            // c; the other order would swing it around the component's corner. Its corner radius
            // of 2 does not scale with r.
            juce::Path p;
            p.addRoundedRectangle (juce::Rectangle<float>::leftTopRightBottom (-pointer->halfWidth * r, pointer->top * r,
                                                                               pointer->halfWidth * r, pointer->bottom * r), 2.0f);
            p.applyTransform (juce::AffineTransform::rotation (angle).translated (c));
            g.setColour (juce::Colours::white.darker (0.1f));
            g.fillPath (p);
            g.setColour (juce::Colour (0xff202020));
            g.strokePath (p, juce::PathStrokeType (1.0f));
        }
    }

    void strokeFrame (juce::Graphics& g, const juce::Path& frame, juce::Rectangle<float> area, bool keepProportions,
                      float thickness, juce::Colour colour)
    {
        if (area.isEmpty())
            return;
        // Works on a copy so that the caller's frame keeps its size, and scales before stroking so
        // that the thickness stays in pixels.
        auto fitted = frame;
        fitted.applyTransform (fitted.getTransformToScaleToFit (area, keepProportions));
        g.setColour (colour);
        g.strokePath (fitted, juce::PathStrokeType (thickness));
    }

    void drawEndLabels (juce::Graphics& g, juce::Slider& slider)
    {
        // For 80 x 90 the area is x 6, y 76, 68 wide and 89 - 76 = 13 high; both signs share it
        // and differ only in justification.
        const int w = slider.getWidth(), h = slider.getHeight();
        const int a = (int) (0.08f * (float) w);
        const int top = (int) (0.85f * (float) h);
        const juce::Rectangle<int> area (a, top, w - 2 * a, (int) (0.99f * (float) h) - top);

        g.setFont (SpareLook::pointFont ("SemiBold", 0.96f * (float) area.getHeight()));
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).withAlpha (0.55f));
        g.drawFittedText ("-", area, juce::Justification::left, 1, 0.5f);
        g.drawFittedText ("+", area, juce::Justification::right, 1, 0.5f);
    }
}
