/*
 * Renders a two-cell case whose swatches change colour with the pointer, then reads single pixels
 * back to learn which state was drawn. swatchCase describes the cells, renderCase turns them into
 * a sheet of named rectangles over one image, and centreOf samples a cell by its index. A second
 * test walks the registered cases and checks their names, their means of rendering and their
 * lookup by name.
 */
#include <gtest/gtest.h>
#include "tools/lookshot/LookShotSupport.h"

namespace
{
    // Blue, or red while the pointer is over it.
    class HoverSwatch : public juce::Component
    {
    public:
        HoverSwatch() { setSize (60, 40); }
        void paint (juce::Graphics& g) override { g.fillAll (isMouseOver (true) ? juce::Colours::red : juce::Colours::blue); }
        // paint reads the pointer state only when it runs, so entering and leaving must each ask
        // for a new paint.
        void mouseEnter (const juce::MouseEvent&) override { repaint(); }
        void mouseExit (const juce::MouseEvent&) override  { repaint(); }
    };

    lookshot::Case swatchCase (bool needsWindow)
    {
        return { "test-swatches", [] (lookshot::Env&) {
                     std::vector<lookshot::Cell> cells;
                     cells.push_back ({ "plain", std::make_unique<HoverSwatch>(), false });
                     cells.push_back ({ "hover", std::make_unique<HoverSwatch>(), true });
                     return cells; },
                 needsWindow, {}, {} };
    }

    juce::Colour centreOf (const lookshot::Sheet& sheet, size_t cell)
    {
        const auto centre = sheet.cells[cell].second.getCentre();
        return sheet.image.getPixelAt (centre.x, centre.y);
    }
}

// Cells are laid out and described in the picture's pixels at each scale; hover cells are drawn with
// the pointer over them in a real window.
TEST (LookShotRendererWindow, LaysOutCellsAndDrawsHoverStatesUnderThePointer)
{
    lookshot::RootLookScope rootLook;
    lookshot::ProcessorEnv env;

    for (float scale : { 0.5f, 1.0f, 2.0f })
    {
        const auto sheet = lookshot::renderCase (swatchCase (true), env, scale);
        ASSERT_EQ (sheet.cells.size(), 2u);
        EXPECT_EQ (sheet.cells[0].first, "plain");
        EXPECT_EQ (sheet.cells[1].first, "hover");
        // The swatch is 60 wide, so its cell must come out 30, 60 and 120 pixels wide at the three
        // scales.
        EXPECT_EQ (sheet.cells[0].second.getWidth(), juce::roundToInt (60 * scale));
        EXPECT_TRUE (sheet.image.getBounds().contains (sheet.cells[1].second));
        EXPECT_EQ (centreOf (sheet, 0), juce::Colours::blue) << scale;
        EXPECT_EQ (centreOf (sheet, 1), juce::Colours::red) << scale;
    }

    // Without a window nothing is hovered.
    const auto snapshot = lookshot::renderCase (swatchCase (false), env, 1.0f);
    // Cell 1 still carries its hover flag here; only needsWindow differs from the sheets above.
    EXPECT_EQ (centreOf (snapshot, 1), juce::Colours::blue);
}

TEST (LookShotRenderer, EveryRegisteredCaseHasAUniqueFileName)
{
    juce::StringArray names;
    // Taken by reference, because the entry's address is compared below with the one findCase
    // returns.
    for (auto& c : lookshot::allCases())
    {
        EXPECT_TRUE (c.name.isNotEmpty());
        EXPECT_TRUE (c.name.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-")) << c.name;
        EXPECT_FALSE (names.contains (c.name)) << c.name;
        EXPECT_TRUE (c.build || c.renderCustom || c.renderSheet) << c.name;
        names.add (c.name);
        EXPECT_EQ (lookshot::findCase (c.name), &c);
    }
    EXPECT_EQ (lookshot::findCase ("no-such-case"), nullptr);
}
