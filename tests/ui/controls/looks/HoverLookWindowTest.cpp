#include "LookProbeSupport.h"
#include "../ControlTestSupport.h"
#include "ui/controls/knobs/QvModulatableNumbBox.h"

using namespace qvtest;

// Hover states drawn with the real pointer over a real window.

namespace
{
    /** Moves the pointer to a screen position; the window's peer receives the move as the X server would
        report it (a bare X server reports no motion for a warped pointer). */
    void movePointer (juce::Component& window, juce::Point<float> screenPos)
    {
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screenPos);
        if (auto* peer = window.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (screenPos), {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    /** Renders c twice: with the pointer away from it and with the pointer over its centre. */
    std::pair<juce::Image, juce::Image> renderAwayAndHovered (juce::Component& c, float scale)
    {
        c.setTopLeftPosition (100, 100);
        ignoreXErrors();
        c.addToDesktop (0);
        c.setVisible (true);
        const juce::Point<float> farAway (20.0f, 20.0f);
        movePointer (c, farAway);
        pumpUntil ([&] { return ! c.isMouseOver (true); });
        auto away = LookSheet::render (c, scale);

        movePointer (c, c.getScreenBounds().getCentre().toFloat());
        EXPECT_TRUE (pumpUntil ([&] { return c.isMouseOver (true); }));
        auto hovered = LookSheet::render (c, scale);

        movePointer (c, farAway);
        pumpUntil ([&] { return ! c.isMouseOver (true); });
        c.removeFromDesktop();
        return { away, hovered };
    }
}

TEST (HoverLookWindow, KnobFrameOnlyForHoveredActiveKnobsButType)
{
    LookSheet sheet ("knob-fxknob4-hover");
    ASSERT_FALSE (sheet.empty());
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    const juce::Rectangle<float> corner (2.0f, 3.0f, 8.0f, 4.0f);   // the top-left bracket's arm at y = 5

    for (float scale : { 1.0f, 2.0f })
        for (auto* name : { "Pan", "FB", "Type", "----" })
        {
            const bool framed = juce::String (name) != "Type" && juce::String (name) != "----";
            auto [away, hovered] = renderAwayAndHovered (sheet.cell (juce::String (name) + "-0.25-hover"), scale);
            EXPECT_EQ (countAway (away, corner, scale, palette[19], 30), 0) << name;
            EXPECT_EQ (countAway (hovered, corner, scale, palette[19], 30) > 0, framed) << name << " " << scale;
        }
}

TEST (HoverLookWindow, HoverBrightensOnlyTheSliderThumb)
{
    LookSheet sheet ("sliders-hover");
    ASSERT_FALSE (sheet.empty());
    const juce::Colour thumb (0xffdbdbce), outline (0xff403c39);

    auto [away, hovered] = renderAwayAndHovered (sheet.cell ("hori-balance-0.50-hover"), 1.0f);
    EXPECT_LE (colourDistance (away.getPixelAt (100, 10), thumb), 8);
    EXPECT_LE (colourDistance (hovered.getPixelAt (100, 10), thumb.brighter (0.5f)), 8);
    EXPECT_GT (colourDistance (hovered.getPixelAt (100, 10), thumb), 20);
    for (auto x : { 30, 60, 150 })
        EXPECT_EQ (away.getPixelAt (x, 10), hovered.getPixelAt (x, 10)) << x;
}

TEST (HoverLookWindow, NumberBoxesFrameOnlyWhileHovered)
{
    LookSheet sheet ("numbbox");
    ASSERT_FALSE (sheet.empty());

    // The number box: a 3-pixel frame in the outline colour brightened, over its 1.3-pixel outline.
    // The box lies at (3, 2) in its cell; its frame's left edge at x = 1 of the box.
    auto& cell = sheet.cell ("Grain_Len-0.29");
    const auto outline = dynamic_cast<QvModulatableNumbBox&> (cell).getBox().findColour (juce::Slider::textBoxOutlineColourId);
    auto [away, hovered] = renderAwayAndHovered (cell, 1.0f);
    const juce::Point<int> edge (3 + 1, 2 + 25);
    EXPECT_LE (colourDistance (hovered.getPixelAt (edge.x, edge.y), outline.brighter (0.8f)), 12);
    EXPECT_GT (colourDistance (away.getPixelAt (edge.x, edge.y), outline.brighter (0.8f)), 40);

    // The randomiser's Range box: a 1-pixel rectangle in its outline colour round the whole box.
    auto [away2, hovered2] = renderAwayAndHovered (sheet.cell ("box2-0.29"), 1.0f);
    for (auto p : { juce::Point<int> (0, 10), juce::Point<int> (39, 10), juce::Point<int> (20, 0), juce::Point<int> (20, 19) })
    {
        EXPECT_EQ (hovered2.getPixelAt (p.x, p.y), juce::Colour (0xff78736f)) << p.toString();
        EXPECT_EQ (away2.getPixelAt (p.x, p.y), juce::Colour (0xff1b1918)) << p.toString();
    }
}

TEST (HoverLookWindow, PanKnobCornersInTheTrackColourAtFourFifths)
{
    LookSheet sheet ("sliders-hover");
    ASSERT_FALSE (sheet.empty());
    const juce::Colour bg (0xff1b1918), track (0xff3cb37a);
    const juce::Rectangle<float> corner (0.0f, 0.0f, 6.0f, 6.0f);   // the top-left bracket, clear of the ring

    auto [away, hovered] = renderAwayAndHovered (sheet.cell ("pan-Pan-0.25-hover"), 1.0f);
    EXPECT_EQ (countNear (away, corner, 1.0f, track, 40), 0);
    // The 1.1-pixel strokes cover no pixel whole: the blend lies between the background and the
    // track colour at four fifths, never at the opaque track colour.
    EXPECT_GT (countNear (hovered, corner, 1.0f, bg.overlaidWith (track.withAlpha (0.8f)), 60), 0);
    EXPECT_EQ (countNear (hovered, corner, 1.0f, track, 30), 0);
}
