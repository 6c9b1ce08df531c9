// The look harness's pictures of the FX-unit panel for types 0, 1 and 22 at 100 % and 200 %: probes
// placed from the children's bounds the sheet names.
#include "tools/lookshot/LookShotSupport.h"
#include "plugin/palette/GuiPalette.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
    struct Picture
    {
        juce::Image image;
        std::map<juce::String, juce::Rectangle<int>> cells;

        juce::Rectangle<int> cell (const juce::String& name) const
        {
            auto it = cells.find (name);
            if (it == cells.end())
                ADD_FAILURE() << "no cell " << name;
            return it == cells.end() ? juce::Rectangle<int>() : it->second;
        }
        juce::Colour at (juce::Point<int> p) const { return image.getPixelAt (p.x, p.y); }

        int count (juce::Rectangle<int> area, juce::Colour colour) const
        {
            int n = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += image.getPixelAt (x, y) == colour ? 1 : 0;
            return n;
        }
    };

    Picture render (const juce::String& name, float scale)
    {
        lookshot::ProcessorEnv env;
        Picture p;
        auto* c = lookshot::findCase (name);
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no sheet case " << name;
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }
}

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
            const auto p = render (c.name, scale);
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
