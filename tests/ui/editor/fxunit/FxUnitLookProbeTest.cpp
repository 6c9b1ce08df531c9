// The look harness's pictures of the FX-unit panel for types 0, 1 and 22 at 100 % and 200 %: probes
// placed from the children's bounds the sheet names.
#include "support/LookPicture.h"
#include "plugin/palette/GuiPalette.h"

TEST (FxUnitLookProbe, TypesZeroOneAndTwentyTwo)
{
    const lookshot::RootLookScope fonts;
    const PaletteRef palette;
    const auto fill = (*palette)[16], category = (*palette)[48], grey = juce::Colour (0xff707070);
    const auto inactive = fill.darker (0.6f);

    // Per type: which unit buttons are lit in the category colour, and which are inactive ("----").
    struct Case { const char* name; std::vector<int> lit, dead; juce::Colour slider; };
    const Case cases[] = {
        { "fx-unit-type-0", {}, { 0, 1, 2, 3 }, grey },
        { "fx-unit-type-1", { 0, 2 }, { 1, 3 }, (*palette)[48] },
        { "fx-unit-type-22", { 0 }, { 2, 3 }, (*palette)[54] },
    };

    for (float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (scale));
            const auto p = qvtest::renderLookCase (c.name, scale);
            ASSERT_TRUE (p.image.isValid());
            EXPECT_EQ (p.image.getBounds(), juce::Rectangle<int> (0, 0, juce::roundToInt (800 * scale), juce::roundToInt (250 * scale)));

            // Panel fill in the margin and between the knob row and the slider.
            EXPECT_EQ (p.at ({ 1, 1 }), fill);
            EXPECT_EQ (p.at ({ (p.cell ("knob-3").getRight() + p.cell ("slider").getX()) / 2, p.cell ("slider").getCentreY() }), fill);

            const auto bodyPoint = [&p] (int i)
            {
                const auto b = p.cell ("button-" + juce::String (i));
                return juce::Point<int> (b.getX() + b.getWidth() / 8, b.getCentreY());
            };
            for (int i : c.lit)
                EXPECT_EQ (p.at (bodyPoint (i)), category) << "button " << i;
            for (int i : c.dead)
                EXPECT_EQ (p.at (bodyPoint (i)), inactive) << "button " << i;

            // The level slider is drawn in the category colour: a solid run of it, and none of the other.
            const auto slider = p.cell ("slider");
            EXPECT_GT (p.count (slider, c.slider), slider.getWidth() * 2);
            EXPECT_EQ (p.count (slider, c.slider == grey ? category : grey), 0);
        }
}
