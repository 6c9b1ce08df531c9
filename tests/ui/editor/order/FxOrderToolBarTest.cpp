/*
 * Exercises the effect-order strip and its item factory, mostly without an owning section. A "TB:"
 * text of ids goes in, the factory turns each known id into a labelled tile, and the tests read
 * the result back as labels, as the toolbar's own text or as the strip's order text. That last
 * text stays put when tiles are rebuilt and moves only when a tick follows a mouse release. The
 * hand-over test therefore uses a full rig, where the section receives the order and the stored
 * property can change underneath the strip.
 */
#include "OrderTestSupport.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include <set>
#include "ui/controls/icons/QvIcons.h"

namespace
{
    using Factory = FxOrderToolBar::DemoToolbarItemFactory;

    /** A strip without an owner at the section's toolbar size. */
    struct Strip
    {
        // A component starts with zero size, so the bounds and tile widths checked below depend on
        // this call.
        explicit Strip (const juce::String& order) : toolBar (nullptr, order) { toolBar.setSize (397, 19); }
        FxOrderToolBar toolBar;
    };
}

TEST (FxOrderToolBar, ConstructionTextBuildsTheTiles)
{
    // The middle column serves two checks: the strip's order text and the toolbar's own
    // serialisation must both equal it, so the blank after the colon has to disappear from both.
    const struct { const char* order; const char* text; const char* tiles; } cases[] = {
        { "TB:1 2 3 4 5 6",  "TB:1 2 3 4 5 6", "DELAY AMP WS EQ FX1 FX2" },
        { "TB: 2 1 3 4 5 6", "TB:2 1 3 4 5 6", "AMP DELAY WS EQ FX1 FX2" },   // a blank after the colon
        { "TB:6 5 4 3 2 1",  "TB:6 5 4 3 2 1", "FX2 FX1 EQ WS AMP DELAY" },
        { "1 2 3",           "1 2 3",          "" },                          // rejected: no tiles
    };

    for (auto& c : cases)
    {
        Strip strip (c.order);
        EXPECT_EQ (strip.toolBar.getOrderText(), c.text) << c.order;
        EXPECT_EQ (qvtest::tilesOf (strip.toolBar), c.tiles) << c.order;
        // A rejected text leaves an empty toolbar, which serialises as a bare "TB:", while the
        // strip still reports "1 2 3"; the two can only be compared when tiles exist.
        if (juce::String (c.tiles).isNotEmpty())
            EXPECT_EQ (strip.toolBar.getToolbar().toString(), c.text) << c.order;
    }

    Strip strip ("TB:1 2 3 4 5 6");
    auto& toolbar = strip.toolBar.getToolbar();
    for (int i = 0; i < toolbar.getNumItems(); ++i)   // editing: tiles are dragged, never pressed
        EXPECT_EQ (toolbar.getItemComponent (i)->getEditingMode(), juce::ToolbarItemComponent::editableOnToolbar);
    EXPECT_FALSE (toolbar.isVertical());
    EXPECT_EQ (toolbar.getStyle(), juce::Toolbar::textOnly);
    EXPECT_FALSE (strip.toolBar.isTimerRunning());
    EXPECT_TRUE (strip.toolBar.isOpaque());
    EXPECT_EQ (toolbar.getBounds(), juce::Rectangle<int> (0, 0, 397, 19));
}

TEST (FxOrderToolBar, SetOrderStringRebuildsFromTheText)
{
    // A separator counts as an item but has an empty label, so "TB:-1 4" joins "" and "EQ" into "
    // EQ" with two items.
    const struct { const char* text; const char* tiles; int items; } cases[] = {
        { "TB:6 5 4 3 2 1", "FX2 FX1 EQ WS AMP DELAY", 6 },
        { "TB:1 2 9",       "DELAY AMP",               2 },   // unknown ids give no tile
        { "TB:3 3",         "WS WS",                   2 },
        { "TB:",            "",                        0 },
        { "1 2 3",          "AMP DELAY WS EQ FX1 FX2", 6 },   // no prefix: unchanged
        { "TB:-1 4",        " EQ",                     2 },   // the toolbar's own separator
    };

    for (auto& c : cases)
    {
        // Starting from a swapped order keeps a refused text apart from a fall back to the
        // default: AMP must still come first.
        Strip strip ("TB:2 1 3 4 5 6");
        strip.toolBar.setOrderString (c.text);
        EXPECT_EQ (qvtest::tilesOf (strip.toolBar), c.tiles) << c.text;
        EXPECT_EQ (strip.toolBar.getToolbar().getNumItems(), c.items) << c.text;
        EXPECT_EQ (strip.toolBar.getOrderText(), "TB:2 1 3 4 5 6") << c.text;   // only a tick changes it
    }
}

// A release starts the one-shot; its tick hands the tiles' order to the owner once; a rebuild drops it.
TEST (FxOrderToolBar, ReleaseHandsTheOrderOverOneTickLater)
{
    qvtest::OrderRig rig;
    auto& strip = rig.toolBar();
    auto& received = rig.section->received;
    auto* tile = strip.getToolbar().getItemComponent (3);
    const auto release = qvtest::mouseAt (*tile, { 5.0f, 5.0f }, {}, { 5.0f, 5.0f });

    // Stands in for a finished drag: the tiles now differ from the stored order, but nothing has
    // been reported yet.
    strip.setOrderString ("TB:4 1 2 3 5 6");
    strip.mouseUp (release);
    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_TRUE (received.isEmpty());

    // Calling the tick directly keeps the check independent of the message loop; it must also stop
    // the timer, or the order would be handed over repeatedly.
    strip.timerCallback();
    EXPECT_FALSE (strip.isTimerRunning());
    EXPECT_EQ (received, juce::StringArray ("TB:4 1 2 3 5 6"));
    EXPECT_EQ (strip.getOrderText(), "TB:4 1 2 3 5 6");
    EXPECT_EQ (rig.storedOrder(), "TB:4 1 2 3 5 6");

    // A report still pending when the stored order changes is dropped.
    strip.mouseUp (release);
    // This write reaches the strip through the section's tree listener, whose rebuild cancels the
    // pending tick. Otherwise the old tiles' order could overwrite the newly stored one.
    rig.setStoredOrder ("TB:6 5 4 3 2 1");
    EXPECT_FALSE (strip.isTimerRunning());
    // Runs messages long enough for a 1 ms timer to have fired, so a report that survived would
    // raise the count to 2.
    qvtest::pumpUntilTimersDue (1);
    EXPECT_EQ (received.size(), 1);
}

TEST (FxOrderToolBarFactory, IdsLabelsColoursAndTooltip)
{
    PaletteRef palette;
    Factory factory;

    juce::Array<int> all, defaults;
    factory.getAllToolbarItemIds (all);
    factory.getDefaultItemSet (defaults);
    // The extra -1 is JUCE's separator id, offered as available but absent from the default set.
    EXPECT_EQ (all, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, -1 }));
    EXPECT_EQ (defaults, juce::Array<int> ({ 1, 2, 3, 4, 5, 6 }));

    const char* labels[] = { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
    for (int id = 1; id <= 6; ++id)
    {
        // The factory hands over ownership of a raw pointer, so each item is held in a unique_ptr.
        std::unique_ptr<juce::ToolbarItemComponent> item (factory.createItem (id));
        auto* tile = dynamic_cast<Factory::CustomToolbarButton*> (item.get());
        ASSERT_NE (tile, nullptr) << id;
        EXPECT_EQ (tile->getItemId(), id);
        EXPECT_EQ (tile->getButtonText(), labels[id - 1]);
        EXPECT_EQ (tile->findColour (juce::Toolbar::backgroundColourId), (*palette)[11]);
        EXPECT_EQ (tile->findColour (juce::Toolbar::labelTextColourId), (*palette)[3]);
        EXPECT_EQ (tile->getTooltip(), "Process Order  :  you can change its order with drag&drop");
        EXPECT_NE (dynamic_cast<QvCLAF_ToolbarButton*> (&tile->getLookAndFeel()), nullptr);
    }

    // JUCE's toolbar builds its separator and spacers (-1, -2, -3) itself, so the factory answers
    // null for them just as for unknown ids.
    for (int id : { 0, 7, -1, -2, -3, 100 })
        EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (id)), nullptr) << id;
}

// Each tile holds a hammer of its own, built from the icon table; text-only tiles do not show it. A style
// with icons shows what each tile holds.
TEST (FxOrderToolBarFactory, EveryTileHoldsItsOwnHammer)
{
    Strip strip ("TB:1 2 3 4 5 6");
    const auto hammer = QvIcons::load ("hammer");
    // An empty path would have empty bounds, and the comparison further down could then pass
    // without any icon.
    ASSERT_FALSE (hammer.isEmpty());

    auto& toolbar = strip.toolBar.getToolbar();
    // A toolbar button adds its drawable as a child only while its style shows icons, so a null
    // result means that the tile displays no image.
    const auto shownImage = [&toolbar] (int i) -> const juce::DrawablePath*
    {
        for (auto* child : toolbar.getItemComponent (i)->getChildren())
            if (auto* image = dynamic_cast<const juce::DrawablePath*> (child))
                return image;
        return nullptr;
    };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (shownImage (i), nullptr) << i;

    toolbar.setStyle (juce::Toolbar::iconsOnly);
    // All six tiles are alive at once, so their images have distinct addresses unless tiles share
    // one; a shared hammer would make the set smaller than 6.
    std::set<const juce::DrawablePath*> images;
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE (dynamic_cast<Factory::CustomToolbarButton*> (toolbar.getItemComponent (i)), nullptr);
        auto* image = shownImage (i);
        ASSERT_NE (image, nullptr) << i;
        EXPECT_EQ (image->getPath().getBounds(), hammer.getBounds());
        EXPECT_EQ (image->getFill().colour, juce::Colours::black);
        images.insert (image);
    }
    EXPECT_EQ (images.size(), 6u);
}

TEST (FxOrderToolBarFactory, TileSizesInEitherDirection)
{
    Factory::CustomToolbarButton tile (1, "DELAY", Factory::createHammer());

    for (int depth : { 19, 40 })
    {
        // The -1 values show that the call really writes each size. Both depths expect the same
        // lengths, so a tile's length does not depend on the bar's thickness.
        int preferred = -1, minimum = -1, maximum = -1;
        EXPECT_TRUE (tile.getToolbarItemSizes (depth, false, preferred, minimum, maximum));
        EXPECT_EQ (preferred, 100);
        EXPECT_EQ (minimum, 20);
        EXPECT_EQ (maximum, 500);

        preferred = minimum = maximum = -1;
        // Returning false tells the toolbar that the item cannot be shown in this direction, which
        // is why the vertical bar below hides its tiles.
        EXPECT_FALSE (tile.getToolbarItemSizes (depth, true, preferred, minimum, maximum));
    }

    // Six preferred lengths do not fit 397: they shrink evenly to fill it; a vertical bar shows none.
    Strip strip ("TB:1 2 3 4 5 6");
    auto& toolbar = strip.toolBar.getToolbar();
    int right = 0;
    for (int i = 0; i < 6; ++i)
    {
        auto* item = toolbar.getItemComponent (i);
        EXPECT_EQ (item->getX(), right) << i;
        // Six times 100 is 600, more than 397, while six minimums need only 120, so the tiles can
        // shrink to fit. Integer division gives 66, and widths of 65 to 67 pass.
        EXPECT_NEAR (item->getWidth(), 397 / 6, 1) << i;
        right = item->getRight();
    }
    EXPECT_NEAR (right, 397, 1);   // the toolbar's own rounding may leave a pixel

    toolbar.setVertical (true);
    // Swapping width and height gives the vertical bar the same length, so the tiles are not
    // hidden for lack of room.
    toolbar.setBounds (0, 0, 19, 397);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE (toolbar.getItemComponent (i)->isVisible()) << i;
}
