// Pixel probes of the harness's effect-order pictures (the "order-section" case), placed from the
// components' bounds.
#include "OrderTestSupport.h"
#include "tests/ui/controls/looks/LookSheet.h"

namespace
{
    using Rig = lookshot::OrderSectionRig<>;

    juce::Image tileImage (const juce::Image& sheet, Rig& rig, int index)
    {
        auto& tile = *rig.toolBar().getToolbar().getItemComponent (index);
        return sheet.getClippedImage (rig.getLocalArea (&tile, tile.getLocalBounds()));
    }
}

TEST (OrderSectionLook, FrameStripAndTilesInPaletteColours)
{
    qvtest::RootLookScope rootLook;
    PaletteRef palette;
    qvtest::CaseSheet sheet ("order-section");
    auto& rig = sheet.cellAs<Rig> ("default");
    ASSERT_EQ (rig.getBounds().getWidth(), 399);
    ASSERT_EQ (rig.getBounds().getHeight(), 21);
    const auto image = sheet.snap ("default");

    // The section's frame around the toolbar area.
    const auto area = rig.section->getToolbarArea();
    for (auto p : { juce::Point<int> (0, 0), { 398, 20 }, { 200, 0 }, { 200, 20 }, { 0, 10 }, { 398, 10 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), (*palette)[12]) << p.toString();
    EXPECT_EQ (area, juce::Rectangle<int> (1, 1, 397, 19));

    // Each tile: its tab in palette entry 11 and its label drawn over it.
    for (int i = 0; i < 6; ++i)
    {
        const auto tile = tileImage (image, rig, i);
        EXPECT_EQ (tile.getPixelAt (4, 3), (*palette)[11]) << i;
        bool labelInk = false;
        for (int y = 0; y < tile.getHeight() && ! labelInk; ++y)
            for (int x = tile.getWidth() / 4; x < tile.getWidth() * 3 / 4 && ! labelInk; ++x)
                labelInk = tile.getPixelAt (x, y) == (*palette)[11].brighter (3.8f);
        EXPECT_TRUE (labelInk) << i;
    }

    // The strip itself fills with palette entry 11 (its toolbar covers it, painting with the root look).
    FxOrderToolBar strip (nullptr, "TB:");
    juce::Image own (juce::Image::ARGB, 50, 19, true);
    {
        juce::Graphics g (own);
        strip.paint (g);
    }
    EXPECT_EQ (own.getPixelAt (0, 0), (*palette)[11]);
    EXPECT_EQ (own.getPixelAt (49, 18), (*palette)[11]);
}

// The reversed picture shows the same tiles in the opposite order, pixel for pixel.
TEST (OrderSectionLook, ReversedPictureMirrorsTheTileOrder)
{
    qvtest::RootLookScope rootLook;
    qvtest::CaseSheet sheet ("order-section");
    auto& before = sheet.cellAs<Rig> ("default");
    auto& after = sheet.cellAs<Rig> ("reversed");
    ASSERT_EQ (qvtest::tilesOf (after.toolBar()), "FX2 FX1 EQ WS AMP DELAY");
    const auto imageBefore = sheet.snap ("default");
    const auto imageAfter = sheet.snap ("reversed");

    for (int i = 0; i < 6; ++i)
    {
        const auto a = tileImage (imageAfter, after, i), b = tileImage (imageBefore, before, 5 - i);
        ASSERT_EQ (a.getBounds(), b.getBounds()) << i;
        EXPECT_TRUE (qvtest::differenceBounds (a, b, 2).isEmpty()) << i;   // blending rounds by a level
        if (i != 5 - i)
            EXPECT_FALSE (qvtest::differenceBounds (a, tileImage (imageBefore, before, i)).isEmpty()) << i;
    }
}
