/*
 * Checks how the knob looks draw by rendering single cells to images, then comparing the pixel at
 * a computed point or counting pixels in a small area. Each test builds its own LookSheet for one
 * harness case, finds cells by their state string and renders them at one or more scales. The
 * probe helpers take component coordinates and apply the scale themselves, so the same spots serve
 * at 0.5, 1 and 2. Expected colours are palette entries or literals, blended here where a look
 * draws translucently. Tolerances are sums of the red, green and blue differences (at most 765);
 * alpha plays no part.
 */
#include "LookProbeSupport.h"
#include "ui/controls/knobs/QvModulatableKnob.h"

using namespace qvtest;

// Pixel probes on the harness's knob cells (66 x 74) at three scales. The circle of such a knob:
// centre (33, 33.45), radius 29.45.

namespace
{
    const juce::Point<float> knobCentre { 33.0f, 33.45f };
    constexpr float knobRadius = 29.45f;
    const juce::Colour pointerColour (0xffeaeae1), activeBody (0xff2d2d1f);

    // Builds the key that sheet.cell() compares exactly, so the two decimals matter: ("Pan", 0.5,
    // true) gives "Pan-0.50-enabled". The name "----" gives five dashes in a row,
    // "-----0.50-enabled". A key that matches no cell is reported as a test failure by cell().
    juce::String stateOf (const juce::String& name, double v, bool enabled)
    {
        return name + "-" + juce::String (v, 2) + (enabled ? "-enabled" : "-disabled");
    }
}

TEST (KnobLookProbe, FxKnob4PointerBodyAndMarker)
{
    LookSheet sheet ("knob-fxknob4");
    // An unknown case name leaves the sheet without cells; stopping here gives one clear failure
    // instead of one for each lookup below.
    ASSERT_FALSE (sheet.empty());
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    const auto background = palette[19];
    const auto inactiveBody = background.darker (0.7f);

    for (float scale : lookScales)
        for (double pos : { 0.0, 0.5, 1.0 })
        {
            SCOPED_TRACE ("scale " + juce::String (scale) + " pos " + juce::String (pos));
            // The travel runs clockwise from 1.2 pi (lower left) through 2 pi (twelve o'clock) at
            // 0.5 to 2.8 pi (lower right).
            const float angle = 1.2f * pi + 1.6f * pi * (float) pos;
            // At pos 0.5 this is 8.8 below a radius of 29.45, straight up from the centre: about
            // (33, 24.6).
            const auto pointerSpot = polar (knobCentre, 0.3f * knobRadius, angle);
            // Half a turn away from the pointer, so the pointer cannot cover the spot where the
            // body colour is read; at pos 0.5 it is about (33, 50.4).
            const auto bodySpot = polar (knobCentre, 0.575f * knobRadius, angle + pi);

            const auto active = LookSheet::render (sheet.cell (stateOf ("Pan", pos, true)), scale);
            EXPECT_LE (colourDistance (pixelAt (active, pointerSpot, scale), pointerColour), 24);

            for (auto* inactiveState : { "----", "Pan" })
            {
                // Two ways to be inactive: the name "----" while enabled, and a real name while
                // disabled. Both must lose the bright pointer and show the darkened body.
                const bool enabled = juce::String (inactiveState) == "----";
                const auto image = LookSheet::render (sheet.cell (stateOf (inactiveState, pos, enabled)), scale);
                EXPECT_GT (colourDistance (pixelAt (image, pointerSpot, scale), pointerColour), 150) << inactiveState;
                // At scale 0.5 one pixel stands for 2 x 2 component points, so the tight body
                // tolerance of 12 is applied from scale 1 up.
                if (scale >= 1.0f)
                    EXPECT_LE (colourDistance (pixelAt (image, bodySpot, scale), inactiveBody), 12) << inactiveState;
            }
            if (scale >= 1.0f)
                EXPECT_LE (colourDistance (pixelAt (active, bodySpot, scale), activeBody), 12);
        }

    // The centre marker above the knob: only for centre-snapping names.
    const auto text = palette[3];
    for (float scale : lookScales)
    {
        // The circle's top is at y = 33.45 - 29.45 = 4, so a point at y = 1 is clear of the knob
        // itself.
        const auto marker = juce::Point<float> (33.0f, 1.0f);
        for (auto* name : { "Pan", "Offset", "Tone", "CTone" })
            EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell (stateOf (name, 0.25, true)), scale), marker, scale), text), 60)
                << name << " " << scale;
        for (auto* name : { "Type", "FB", "----" })
            EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell (stateOf (name, 0.25, true)), scale), marker, scale),
                                       background), 6) << name << " " << scale;
    }
}

TEST (KnobLookProbe, FxKnob4CaptionsAndEndLabels)
{
    LookSheet sheet ("knob-fxknob4");
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    const auto background = palette[19];
    // The left label's nearest corner to the knob, (10, 56), is about 32 from the centre and so
    // outside the circle of radius 29.45; body pixels cannot be counted as label text.
    const juce::Rectangle<float> leftLabel (3.0f, 56.0f, 7.0f, 10.0f), caption (0.0f, 59.0f, 66.0f, 13.0f);

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        for (auto* name : { "Pan", "Offset", "Tone" })
            EXPECT_GT (countAway (LookSheet::render (sheet.cell (stateOf (name, 0.5, true)), scale), leftLabel, scale, background, 60), 0) << name;
        // "CTone" has the centre marker but no end labels, so the two features follow different
        // sets of names. A count of 0 means that the whole area stays within 60 of the background.
        for (auto* name : { "CTone", "FB", "----" })   // "Type" writes its wide mix text there
            EXPECT_EQ (countAway (LookSheet::render (sheet.cell (stateOf (name, 0.5, true)), scale), leftLabel, scale, background, 60), 0) << name;

        // Every knob has a caption; an inactive one ("----" or disabled) is faded (35 %).
        for (auto* name : { "Pan", "FB", "CTone", "----" })
        {
            const bool namedActive = juce::String (name) != "----";
            const auto on = LookSheet::render (sheet.cell (stateOf (name, 0.5, true)), scale);
            const auto off = LookSheet::render (sheet.cell (stateOf (name, 0.5, false)), scale);
            // Full-strength text must appear just for an enabled knob with a real name; the
            // comparison with namedActive checks both directions in one line.
            EXPECT_EQ (countNear (on, caption, scale, palette[3], 40) > 0, namedActive) << name;
            EXPECT_EQ (countNear (off, caption, scale, palette[3], 40), 0) << name;
            // Without this check a caption that was missing altogether would pass as faded: the
            // line above only rules out full-strength text.
            EXPECT_GT (countAway (off, caption, scale, background, 20), 0) << name;
        }
    }

    // "Type" writes its mix below the knob: more text than the short caption "FB".
    const auto type = LookSheet::render (sheet.cell (stateOf ("Type", 0.25, true)), 1.0f);
    const auto fb = LookSheet::render (sheet.cell (stateOf ("FB", 0.25, true)), 1.0f);
    // Area and tolerance are the same on both sides, so the counts compare the amount of text in
    // the bottom 24 rows of the cells.
    EXPECT_GT (countNear (type, { 0, 50, 66, 24 }, 1.0f, palette[3], 60), countNear (fb, { 0, 50, 66, 24 }, 1.0f, palette[3], 60));
}

TEST (KnobLookProbe, ModSlotAddIconDigitAndArc)
{
    LookSheet sheet ("knob-mod-slots");
    ASSERT_FALSE (sheet.empty());
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    const auto iconColour = palette[19].brighter (0.15f);
    const juce::Point<float> centre (12.0f, 12.0f);
    // About (17.7, 6.3), on the upper right of the slot, where an arc running clockwise from
    // twelve o'clock passes.
    const auto arcSpot = polar (centre, 8.0f, 0.25f * pi);

    for (float scale : { 1.0f, 2.0f })   // a 24-pixel slot at half scale blends its thin strokes
    {
        SCOPED_TRACE (scale);
        for (auto* set : { "-default", "-alt" })
        {
            const auto none = LookSheet::render (sheet.cell (juce::String ("source0-0.50") + set), scale);
            EXPECT_LE (colourDistance (pixelAt (none, centre, scale), iconColour), 30);   // the plus of the add icon
            const auto assigned = LookSheet::render (sheet.cell (juce::String ("source2-0.00") + set), scale);
            // With a source assigned, the plus must be gone from the centre.
            EXPECT_GT (colourDistance (pixelAt (assigned, centre, scale), iconColour), 60);
            // Depth 0 is the centre position: no arc, the disc shows.
            EXPECT_LE (colourDistance (pixelAt (assigned, arcSpot, scale), juce::Colour (0xff303030)), 12);
            const auto withDepth = LookSheet::render (sheet.cell (juce::String ("source2-0.50") + set), scale);
            EXPECT_GT (colourDistance (pixelAt (withDepth, arcSpot, scale), juce::Colour (0xff303030)), 100);
        }
    }

    // The source number: green digit pixels for unit 2, none with no source.
    const auto digit = palette[34].brighter (0.35f);
    const juce::Rectangle<float> digitArea (6, 6, 12, 12);
    // Both cells have depth 0.00, so they differ in the source and not in the depth.
    EXPECT_GT (countNear (LookSheet::render (sheet.cell ("source2-0.00-default"), 2.0f), digitArea, 2.0f, digit, 60), 0);
    EXPECT_EQ (countNear (LookSheet::render (sheet.cell ("source0-0.00-default"), 2.0f), digitArea, 2.0f, digit, 60), 0);
}

TEST (KnobLookProbe, RingedKnobs)
{
    LookSheet sheet ("knob-rings");
    ASSERT_FALSE (sheet.empty());
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    const auto ring1 = palette[33];
    const float r1 = 0.78f * knobRadius;
    // 1.2 pi + 1.6 pi * 0.5. Offsets added to it run clockwise, negative ones counter-clockwise.
    const float up = 2.0f * pi;   // value 0.5

    for (float scale : lookScales)
    {
        SCOPED_TRACE (scale);
        const auto none = LookSheet::render (sheet.cell ("ring-FB-0.00-0.00"), scale);
        const auto plus = LookSheet::render (sheet.cell ("ring-FB-0.50-0.00"), scale);
        // The second dash in "FB--0.50" is the minus sign of the depth.
        const auto minus = LookSheet::render (sheet.cell ("ring-FB--0.50-0.00"), scale);
        for (float side : { -1.0f, 1.0f })
            EXPECT_GT (colourDistance (pixelAt (none, polar (knobCentre, r1, up + side * 0.2f * pi), scale), ring1), 100);

        // About 0.4 pi clockwise for +0.5, counter-clockwise for -0.5.
        EXPECT_LE (colourDistance (pixelAt (plus, polar (knobCentre, r1, up + 0.3f * pi), scale), ring1), 30);
        // Beyond the arc's end at 0.4 pi; with the hit at 0.3 pi it brackets the length. The next
        // probe shows that nothing is drawn on the other side of twelve o'clock.
        EXPECT_GT (colourDistance (pixelAt (plus, polar (knobCentre, r1, up + 0.5f * pi), scale), ring1), 100);
        EXPECT_GT (colourDistance (pixelAt (plus, polar (knobCentre, r1, up - 0.2f * pi), scale), ring1), 100);
        EXPECT_LE (colourDistance (pixelAt (minus, polar (knobCentre, r1, up - 0.3f * pi), scale), ring1), 30);
        EXPECT_GT (colourDistance (pixelAt (minus, polar (knobCentre, r1, up + 0.2f * pi), scale), ring1), 100);

        // Full depth stops at the end of the travel.
        const auto full = LookSheet::render (sheet.cell ("ring-FB-1.00-1.00"), scale);
        // The travel ends at 2.8 pi, so 2.75 pi must still be lit and 2.9 pi must not.
        EXPECT_LE (colourDistance (pixelAt (full, polar (knobCentre, r1, 2.75f * pi), scale), ring1), 30);
        EXPECT_GT (colourDistance (pixelAt (full, polar (knobCentre, r1, 2.9f * pi), scale), ring1), 100);
    }

    // The grey "Type" knob writes LP, BP and HP instead of a caption; "FB" has none of them there.
    const juce::Rectangle<float> lpArea (5.0f, 63.0f, 12.0f, 11.0f);
    const auto bg = palette[19];
    EXPECT_GT (countAway (LookSheet::render (sheet.cell ("grey-Type-0.00-0.00"), 1.0f), lpArea, 1.0f, bg, 40), 0);
    EXPECT_EQ (countAway (LookSheet::render (sheet.cell ("grey-FB-0.00-0.00"), 1.0f), lpArea, 1.0f, bg, 40), 0);
}

TEST (KnobLookProbe, FlatCaptionKnob)
{
    LookSheet sheet ("knob-rings");
    const juce::Colour bg (0xff1b1918), track (0xff3cb37a);
    // The unfilled track: 0x33 is 51 of 255, a fifth of the track colour over the background,
    // about (34, 56, 44). The cast selects withAlpha's 8-bit overload; a plain int would be
    // ambiguous between that and the float one.
    const auto faint = bg.overlaidWith (track.withAlpha ((juce::uint8) 0x33));
    const juce::Point<float> c (25.0f, 25.0f);   // a 50 x 60 cell: knob square (2, 2, 46, 46)
    const float r = 0.95f * 23.0f;
    const juce::Rectangle<float> caption (0.0f, 47.0f, 50.0f, 11.0f);

    for (float scale : lookScales)
    {
        SCOPED_TRACE (scale);
        // Other names fill from the start of the travel; snap names from the centre; "Type" not at all.
        const auto fb = LookSheet::render (sheet.cell ("flatcaption-FB-0.50"), scale);
        // With a travel of 1.2 pi to 2.8 pi, value 0.5 sits at 2 pi, so 1.6 pi is halfway along a
        // fill from the start.
        EXPECT_LE (colourDistance (pixelAt (fb, polar (c, r, 1.6f * pi), scale), track.brighter (0.1f)), 30);
        const auto pan = LookSheet::render (sheet.cell ("flatcaption-Pan-0.25"), scale);
        // Value 0.25 sits at 1.6 pi. A fill from the centre covers 1.6 pi to 2 pi, so 1.8 pi is
        // filled and 1.4 pi stays faint; a fill from the start would give the reverse.
        EXPECT_LE (colourDistance (pixelAt (pan, polar (c, r, 1.8f * pi), scale), track.brighter (0.1f)), 30);
        EXPECT_LE (colourDistance (pixelAt (pan, polar (c, r, 1.4f * pi), scale), faint), 12);
        const auto type = LookSheet::render (sheet.cell ("flatcaption-Type-0.50"), scale);
        EXPECT_LE (colourDistance (pixelAt (type, polar (c, r, 1.6f * pi), scale), faint), 12);

        if (scale >= 1.0f)
        {
            EXPECT_GT (countAway (fb, caption, scale, bg, 60), 0);
            EXPECT_EQ (countAway (type, caption, scale, bg, 60), 0);
        }
    }
}

TEST (KnobLookProbe, ModKnobDepthArcsAndTheirAlpha)
{
    LookSheet sheet ("knob-mod-slots");
    ASSERT_FALSE (sheet.empty());
    const juce::Point<float> c (15.0f, 15.0f);
    const juce::Colour ring (0xff5c5a57), box (0xff303030);

    // QvCLAF_ModKnob: the depth arc over the ring at 0xc5; none at the centre or on the other side.
    const auto arc1 = ring.overlaidWith (juce::Colour (0xff00a968).brighter (0.05f).withAlpha ((juce::uint8) 0xc5));
    // Radius about 13.1. The angle 0.3 pi is the same direction as 2.3 pi: right of twelve
    // o'clock, within the arc for 0.80, which reaches about 2.48 pi.
    const auto spot1 = polar (c, 0.89f * 0.49f * 30.0f, 0.3f * pi);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("modknob-0.80"), scale), spot1, scale), arc1), 10);
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("modknob-0.50"), scale), spot1, scale), ring), 10);
        // Value 0.00 draws its arc to the left of twelve o'clock, so the spot on the right keeps
        // the plain ring colour.
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("modknob-0.00"), scale), spot1, scale), ring), 10);
    }

    // QvCLAF_ModKnob2: a brighter arc at 0xe6 over the box disc, so the disc shows through a little.
    const auto full2 = juce::Colour (0xffb20c87).brighter (0.05f).brighter (0.2f);
    // The blend at 230 of 255 lies roughly 26 from the opaque full2. That gap is why the limits
    // below can be 6 and 12: an arc drawn opaque would fail both checks.
    const auto arc2 = box.overlaidWith (full2.withAlpha ((juce::uint8) 0xe6));
    const auto spot2 = polar (c, 0.86f * 0.8f * 0.49f * 30.0f, 0.3f * pi);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto shown = pixelAt (LookSheet::render (sheet.cell ("modknob2-0.80"), scale), spot2, scale);
        EXPECT_LE (colourDistance (shown, arc2), 6);
        EXPECT_GT (colourDistance (shown, full2), 12);
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("modknob2-0.50"), scale), spot2, scale), box), 10);
    }
}
