/*
 * Renders cells of prepared sheets, picked by a text made of slider name, value and state, and
 * compares single pixels with expected colours. Probe points are given in unscaled units together
 * with the render scale, so one set of coordinates serves all scales. Points are placed on either
 * side of an edge or inside a thin arc, and the tolerances leave room for antialiasing. The number
 * box test also builds one slider by hand, for a value past the normal range.
 */
#include "LookProbeSupport.h"
#include "ui/controls/looks/sliders/QvCLAF_NumbBoxSlider.h"

using namespace qvtest;

// Probes on the harness's number boxes, pan knobs and linear sliders.

namespace
{
    // The expected colours for the "sliders" sheet. They have to match what its cells are drawn
    // with, while the number box test takes its colours from the palette.
    const juce::Colour sliderBg (0xff1b1918), track (0xff3cb37a), thumb (0xffdbdbce), outline (0xff403c39);

    juce::String v2 (double v) { return juce::String (v, 2); }
}

TEST (SliderLookProbe, NumberBoxFillBar)
{
    LookSheet sheet ("numbbox");
    ASSERT_FALSE (sheet.empty());
    PaletteRef paletteRef;
    const GuiPalette& palette = *paletteRef;
    // The bar is the first palette colour at about a quarter opacity (0x40 of 0xff), so the pixel
    // to expect is its blend with the box background and not the colour itself.
    const auto bar = palette[0].withAlpha ((juce::uint8) 0x40);
    const auto barOverBg = palette[2].overlaidWith (bar);

    // The box sits at (3, 2) in its 100 x 40 cell; its frame inside the box is (1, 15, 62, 20).
    for (float scale : lookScales)
    {
        SCOPED_TRACE (scale);
        // At 0.29 the bar ends near x = 19 in the box: 8 lies well inside it and 56 well past it.
        const auto grain = LookSheet::render (sheet.cell ("Grain_Len-0.29"), scale);
        EXPECT_LE (colourDistance (pixelAt (grain, { 3 + 8.0f, 2 + 31.0f }, scale), barOverBg), 8);   // inside 0.29 x 62
        EXPECT_LE (colourDistance (pixelAt (grain, { 3 + 56.0f, 2 + 31.0f }, scale), palette[2]), 8); // past it
        // The same far point as before, now covered, so the bar does follow the value.
        const auto full = LookSheet::render (sheet.cell ("Grain_Len-1.00"), scale);
        EXPECT_LE (colourDistance (pixelAt (full, { 3 + 56.0f, 2 + 31.0f }, scale), barOverBg), 8);
        // The bar's right edge at 1 + 0.29 x 62 = 18.98 in the box.
        const auto diffuse = LookSheet::render (sheet.cell ("Diffuse-0.29"), scale);
        // 18.0 and 19.5 enclose the edge at 18.98, which pins the bar's length to about a pixel.
        EXPECT_LE (colourDistance (pixelAt (diffuse, { 3 + 18.0f, 2 + 31.0f }, scale), barOverBg), 8);
        EXPECT_LE (colourDistance (pixelAt (diffuse, { 3 + 19.5f, 2 + 31.0f }, scale), palette[2]), 8);
        const auto mix = LookSheet::render (sheet.cell ("Mix-1.00"), scale);   // no bar for this name
        EXPECT_LE (colourDistance (pixelAt (mix, { 3 + 8.0f, 2 + 31.0f }, scale), palette[2]), 8);
    }

    // A value past the range keeps the bar inside the frame.
    SharedRef<QvCLAF_NumbBoxSlider> look;
    juce::Slider box;
    box.setName ("Diffuse");
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // With this range 1.5 is a legal value. Taken as a share of the frame it would give a bar of
    // 93, while the frame is 62 wide.
    box.setRange (0.0, 2.0);
    box.setValue (1.5);
    box.setColour (juce::Slider::backgroundColourId, palette[2]);
    box.setColour (juce::Slider::trackColourId, palette[0]);
    box.setLookAndFeel (&look.get());
    box.setSize (64, 36);
    const auto image = LookSheet::render (box, 1.0f);
    // The frame ends at 1 + 62 = 63, so the last pixel column of the 64 wide box has to stay
    // background.
    EXPECT_LE (colourDistance (image.getPixelAt (63, 30), palette[2]), 4);
    EXPECT_LE (colourDistance (image.getPixelAt (8, 30), barOverBg), 8);
    // The slider doesn't own the look, so it lets go of it before the shared reference ends.
    box.setLookAndFeel (nullptr);
}

TEST (SliderLookProbe, PanArcs)
{
    LookSheet sheet ("sliders");
    ASSERT_FALSE (sheet.empty());
    const juce::Point<float> c (20.0f, 20.0f);
    // The radius on which the arcs are probed, 18.05 around the knob's centre at (20, 20).
    const float r = 0.95f * 19.0f;

    for (float scale : lookScales)
    {
        SCOPED_TRACE (scale);
        // 0.25 lies at 1.2 pi + 0.25 x 1.6 pi = 1.6 pi, and its arc runs from there towards the
        // centre at 2 pi. So 1.8 pi is inside the arc, and 2.4 pi, on the other side, shows the
        // plain ring.
        const auto left = LookSheet::render (sheet.cell ("pan-Pan-0.25-enabled"), scale);
        EXPECT_LE (colourDistance (pixelAt (left, polar (c, r, 1.8f * pi), scale), track), 30);
        EXPECT_LE (colourDistance (pixelAt (left, polar (c, r, 2.4f * pi), scale), outline), 30);
        const auto right = LookSheet::render (sheet.cell ("pan-Pan-1.00-enabled"), scale);
        EXPECT_LE (colourDistance (pixelAt (right, polar (c, r, 2.4f * pi), scale), track), 30);
        // Three reasons for having no value arc: the value is at the centre, the knob is disabled,
        // or its name is "----". In the last cell text the four middle dashes are the name.
        for (auto* state : { "pan-Pan-0.50-enabled", "pan-Pan-0.25-disabled", "pan------0.25-enabled" })
        {
            const auto image = LookSheet::render (sheet.cell (state), scale);
            EXPECT_LE (colourDistance (pixelAt (image, polar (c, r, 1.8f * pi), scale), outline), 30) << state;
        }
        // Inactive: no pointer either.
        const auto inactive = LookSheet::render (sheet.cell ("pan-Pan-0.25-disabled"), scale);
        EXPECT_LE (colourDistance (pixelAt (inactive, polar (c, 0.4f * 19.0f, 1.6f * pi), scale), sliderBg), 6);
        // The same point on the enabled knob shows the pointer, which proves that the probe above
        // looks in the right place.
        EXPECT_LE (colourDistance (pixelAt (left, polar (c, 0.4f * 19.0f, 1.6f * pi), scale), track), 30);
    }
}

TEST (SliderLookProbe, LinearSliderThumbsLinesAndLabels)
{
    LookSheet sheet ("sliders");
    // The value line is translucent and lies over the slider's track, so the expected pixel is a
    // blend of the two.
    const auto lineColour = outline.overlaidWith (track.withAlpha ((juce::uint8) 0xb2));
    const auto balanceLine = outline.overlaidWith (track.withAlpha ((juce::uint8) 0xb3));

    for (float scale : lookScales)
    {
        SCOPED_TRACE (scale);
        // 200 x 20: the thumb stops at 7 % and 93 % of the width.
        for (auto* name : { "time", "balance" })
        {
            const juce::String n (name);
            // 7 % of 200 is 14 and 93 % is 186, so the thumb's centre stays clear of both ends.
            EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("hori-" + n + "-0.00-enabled"), scale), { 14, 10 }, scale), thumb), 12);
            EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("hori-" + n + "-1.00-enabled"), scale), { 186, 10 }, scale), thumb), 12);
            // Disabled: the track only.
            const auto off = LookSheet::render (sheet.cell ("hori-" + n + "-0.00-disabled"), scale);
            // The very point where the enabled slider has its thumb.
            EXPECT_LE (colourDistance (pixelAt (off, { 14, 10 }, scale), outline), 12);
        }

        // The value line: from the left end for most names, from the centre for "balance".
        const auto time = LookSheet::render (sheet.cell ("hori-time-0.25-enabled"), scale);
        // With stops at 14 and 186, the value 0.25 puts the thumb near x = 57. The line from the
        // left end covers 30 but not 130.
        EXPECT_LE (colourDistance (pixelAt (time, { 30, 10 }, scale), lineColour), 12);
        EXPECT_LE (colourDistance (pixelAt (time, { 130, 10 }, scale), outline), 12);
        const auto balance = LookSheet::render (sheet.cell ("hori-balance-0.25-enabled"), scale);
        // Here the line runs between the thumb near 57 and the centre at 100, so 80 is covered
        // while 30 and 130 are not.
        EXPECT_LE (colourDistance (pixelAt (balance, { 80, 10 }, scale), balanceLine), 12);
        EXPECT_LE (colourDistance (pixelAt (balance, { 30, 10 }, scale), outline), 12);
        EXPECT_LE (colourDistance (pixelAt (balance, { 130, 10 }, scale), outline), 12);

        // The vertical "balance" slider shows no value line; other names fill from the bottom.
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("ver-balance-1.00"), scale), { 15, 60 }, scale), outline), 12);
        // At 1.00 the fill reaches all the way up, so the same point serves both sliders and only
        // the name makes the difference.
        EXPECT_LE (colourDistance (pixelAt (LookSheet::render (sheet.cell ("ver-volume-1.00"), scale), { 15, 60 }, scale), lineColour), 12);
    }

    // End labels and the centre mark, enabled or not, only for the named sliders.
    const auto labelColour = thumb.darker (0.35f);
    for (float scale : { 1.0f, 2.0f })
        for (auto* state : { "hori-balance-0.50-enabled", "hori-shuffle-0.50-disabled", "hori-time-0.50-enabled" })
        {
            // The shuffle cell is disabled and still expects its labels; "time" is enabled and
            // expects none. So the name decides, not the state.
            const bool labelled = ! juce::String (state).contains ("time");
            const auto image = LookSheet::render (sheet.cell (state), scale);
            // Checks both outcomes at once: a labelled slider needs at least one pixel in this
            // small area that stands out from the background, the other must have none.
            EXPECT_EQ (countAway (image, { 16, 14, 8, 5 }, scale, sliderBg, 60) > 0, labelled) << state << " " << scale;
            // x = 100 is the middle of the 200 wide slider, and the mark sits below the track.
            EXPECT_EQ (colourDistance (pixelAt (image, { 100, 18.5f }, scale), labelColour) <= 40, labelled) << state << " " << scale;
        }
}
