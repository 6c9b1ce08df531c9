/*
 * Helpers for tests that draw a component with a given look and then judge the picture. RootLook
 * changes JUCE's global default look for its lifetime, and LookButton bundles it with a look and a
 * button in known colours. A test draws through snapshot, directly or by LookButton::draw, and
 * passes the image to hasColour or sameImage; nearRect does the same job for geometry.
 */
#pragma once

#include "engine/core/SharedObjectHolder.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** The root look as the default look while it lives, so face names resolve to the embedded fonts. */
    struct RootLook
    {
        RootLook()  { juce::LookAndFeel::setDefaultLookAndFeel (&root.get()); }
        /* Goes back to JUCE's built-in default, not to the look that was set before. Two of these
           should not overlap, because the first to end also takes the default away from the other. */
        ~RootLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
        SharedRef<QvCLAF_Base> root;
    };

    /* Scale 1 makes one image pixel equal one component unit, so tests can use component
       coordinates directly. No window is needed. */
    inline juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /* Compares red, green and blue separately and ignores alpha. With tolerance 2, a difference of
       2 in each channel still passes. */
    inline bool nearColour (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    /** Whether any pixel of the area is within tolerance of the colour. */
    inline bool hasColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour c, int tolerance = 0)
    {
        /* Clips the area to the image, so pixels outside it are never compared; an area wholly
           outside gives false. */
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (nearColour (image.getPixelAt (x, y), c, tolerance))
                    return true;
        return false;
    }

    inline bool nearRect (juce::Rectangle<float> a, juce::Rectangle<float> b, float eps = 1.0e-4f)
    {
        return std::abs (a.getX() - b.getX()) < eps && std::abs (a.getY() - b.getY()) < eps
            && std::abs (a.getWidth() - b.getWidth()) < eps && std::abs (a.getHeight() - b.getHeight()) < eps;
    }

    /* Exact comparison, alpha included. Images of different size are unequal, and checking that
       first keeps the loops inside both. */
    inline bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    /** A text button drawn with look L, in known colours. */
    template <typename L>
    struct LookButton
    {
        static constexpr juce::uint32 base = 0xff404850, onFill = 0xff2080c0, offText = 0xff909090, onText = 0xfff0f0f0;

        explicit LookButton (const juce::String& text, int w = 120, int h = 30) : button (text)
        {
            button.setLookAndFeel (&look.get());
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (base));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onFill));
            button.setColour (juce::TextButton::textColourOffId, juce::Colour (offText));
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (onText));
            button.setSize (w, h);
        }
        ~LookButton() { button.setLookAndFeel (nullptr); }

        /* Sets both states on every call, so a picture never depends on an earlier draw. The
           toggle sends no notification. */
        juce::Image draw (bool on = false, bool enabled = true)
        {
            button.setToggleState (on, juce::dontSendNotification);
            button.setEnabled (enabled);
            return snapshot (button);
        }

        /* The button is declared last so that it is destroyed before the look it uses. */
        RootLook root;
        SharedRef<L> look;
        juce::TextButton button;
    };
}
