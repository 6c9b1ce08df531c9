/*
 * Paints toolbar items, single labels and a text button with the toolbar look and compares the
 * pixels with fixed colours. The toolbar tests go through a panel holding a real toolbar filled by
 * a small factory, while the label tests call the look's label routine directly on a free-standing
 * item, which lets them choose a label width apart from the item's size. The last test needs a
 * display, because the hover state there comes from the real pointer.
 */
#include "tools/lookshot/LookShotSupport.h"
#include "ui/controls/looks/bars/QvCLAF_ToolbarButton.h"
#include "tests/ui/controls/looks/spare/SpareLookTestSupport.h"
#include "tests/ui/controls/meter/MeterTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    const juce::Colour itemColour (0xff5b7c7d);

    // The caller owns the result: the toolbar takes it over when the factory creates it, and tests
    // that call this directly wrap it in a unique_ptr.
    juce::ToolbarButton* makeItem (int id, const juce::String& name)
    {
        // The button needs a normal image, but the panel's toolbar runs in text-only style and
        // does not show it.
        auto image = std::make_unique<juce::DrawableRectangle>();
        auto* item = new juce::ToolbarButton (id, name, std::move (image), nullptr);
        item->setColour (juce::Toolbar::backgroundColourId, itemColour);
        return item;
    }

    struct Factory : juce::ToolbarItemFactory
    {
        void getAllToolbarItemIds (juce::Array<int>& ids) override        { for (int i = 1; i <= 6; ++i) ids.add (i); }
        // The default set is the full set, so addDefaultItems yields six items, "Fx1" to "Fx6".
        void getDefaultItemSet (juce::Array<int>& ids) override           { getAllToolbarItemIds (ids); }
        juce::ToolbarItemComponent* createItem (int id) override          { return makeItem (id, "Fx" + juce::String (id)); }
    };

    /** A red panel with a text-only toolbar of six items, drawn with the look. */
    struct Panel : juce::Component
    {
        Panel()
        {
            toolbar.setLookAndFeel (&look.get());
            toolbar.setStyle (juce::Toolbar::textOnly);
            toolbar.addDefaultItems (factory);
            addAndMakeVisible (toolbar);
            // The panel has no resized method, so it must have its size before the toolbar copies
            // its bounds.
            setSize (500, 40);
            toolbar.setBounds (getLocalBounds());
        }
        ~Panel() override { toolbar.setLookAndFeel (nullptr); }
        // Red shows through wherever the toolbar and its items leave pixels unpainted.
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }

        // The toolbar is declared last and so destroyed first, while the look and the factory
        // still exist.
        qvtest::RootLook root;
        SharedRef<QvCLAF_ToolbarButton> look;
        Factory factory;
        juce::Toolbar toolbar;
    };

    // The width is passed on to the look only; the image keeps the item's full size, so anything
    // painted beyond a narrow label would still be seen.
    juce::Image labelImage (QvCLAF_ToolbarButton& look, juce::ToolbarItemComponent& item, int width, const juce::String& text)
    {
        juce::Image image (juce::Image::RGB, item.getWidth(), item.getHeight(), true);
        juce::Graphics g (image);
        look.paintToolbarButtonLabel (g, 0, 0, width, item.getHeight(), text, item);
        return image;
    }
}

TEST (ToolbarLook, ItemsOverTheRedPanel)
{
    Panel panel;
    ASSERT_EQ (panel.toolbar.getNumItems(), 6);
    auto* last = panel.toolbar.getItemComponent (5);
    // Leaves free panel to the right of the last item for the probe 3 pixels past it.
    ASSERT_LT (last->getRight(), panel.getWidth() - 5);

    const auto image = qvtest::snapshotOf (panel);
    EXPECT_EQ (image.getPixelAt (last->getRight() + 3, 20), juce::Colours::red);   // the toolbar paints nothing

    auto* first = panel.toolbar.getItemComponent (0);
    const int h = first->getHeight();
    // Three probes from the outside in: the edge column, the line next to it, and the tab, which
    // shows the item's background colour unchanged.
    EXPECT_EQ (image.getPixelAt (first->getX(), h / 2).getARGB(), 0xff2f4141u);       // fill, outside the tab
    EXPECT_EQ (image.getPixelAt (first->getX() + 1, h / 2).getARGB(), 0xff91a7a8u);   // outline
    EXPECT_EQ (image.getPixelAt (first->getX() + 4, 3).getARGB(), 0xff5b7c7du);       // tab
}

TEST (ToolbarLook, NameAndArrowsAreMirroredAndBright)
{
    qvtest::RootLook root;
    SharedRef<QvCLAF_ToolbarButton> look;
    std::unique_ptr<juce::ToolbarButton> item (makeItem (1, "Dly"));
    item->setSize (80, 30);

    const auto image = labelImage (look.get(), *item, 80, "Dly");

    // The arrows: inside the right quarter (60..80 shrunk by 8.4) and its mirror image.
    const auto arrows = QvCLAF_ToolbarButton::arrowsFor (0, 0, 80, 30);
    const auto bounds = arrows.getBounds();
    EXPECT_NEAR (bounds.getX(), 8.4f, 1e-4f);
    EXPECT_NEAR (bounds.getY(), 8.4f, 1e-4f);
    EXPECT_NEAR (bounds.getRight(), 71.6f, 1e-4f);
    EXPECT_NEAR (bounds.getBottom(), 21.6f, 1e-4f);
    // The right arrow spans x 68.4 to 71.6 and the left one 8.4 to 11.6. Pixel x mirrors to 79 -
    // x, so 70 and 9 are a pair, both inside an arrow.
    EXPECT_EQ (image.getPixelAt (70, 15).getARGB(), 0xffdce3e3u);
    EXPECT_EQ (image.getPixelAt (9, 15).getARGB(), 0xffdce3e3u);
    // Only the outer quarters are compared, since the name between them is not symmetric. The
    // slack of 2 allows for rounding at blended edges.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const auto a = image.getPixelAt (x, y), b = image.getPixelAt (79 - x, y);
            EXPECT_NEAR (a.getRed(), b.getRed(), 2) << x << "," << y;
            EXPECT_NEAR (a.getGreen(), b.getGreen(), 2) << x << "," << y;
        }

    // The name is drawn in the same colour.
    bool nameFound = false;
    // The search stays between the arrows, so a hit can only come from the name.
    for (int x = 25; x < 55 && ! nameFound; ++x)
        for (int y = 5; y < 25 && ! nameFound; ++y)
            nameFound = image.getPixelAt (x, y).getARGB() == 0xffdce3e3u;
    EXPECT_TRUE (nameFound);
}

TEST (ToolbarLook, NarrowLabelGetsArrowsButNoText)
{
    qvtest::RootLook root;
    SharedRef<QvCLAF_ToolbarButton> look;
    std::unique_ptr<juce::ToolbarButton> item (makeItem (1, "Dly"));
    item->setSize (80, 30);

    // Equal images with and without a name prove that no glyph was painted at these widths.
    for (int width : { 4, 3, 0 })
    {
        const auto withText = labelImage (look.get(), *item, width, "Dly");
        const auto without = labelImage (look.get(), *item, width, {});
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ (withText.getPixelAt (x, y), without.getPixelAt (x, y)) << width;
    }

    // Two triangles still, shrunk to no width: every point of a triangle shares one x.
    const auto arrows = QvCLAF_ToolbarButton::arrowsFor (0, 0, 4, 30);
    std::vector<std::vector<float>> xs;
    for (juce::Path::Iterator it (arrows); it.next();)
    {
        // Each sub-path opens a new list, which must happen before a point is stored in the last
        // one. Closing elements carry no point and are skipped.
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            xs.emplace_back();
        if (it.elementType != juce::Path::Iterator::closePath)
            xs.back().push_back (it.x1);
    }
    // Guards the indexing of both lists below.
    ASSERT_EQ (xs.size(), 2u);
    for (const auto& triangle : xs)
        for (float x : triangle)
            EXPECT_NEAR (x, triangle.front(), 1e-4f);
    EXPECT_NEAR (xs[0].front() + xs[1].front(), 4.0f, 1e-4f);   // mirrored about x = 2
}

TEST (ToolbarLook, TextButtonGetsAFlatTwoColourBody)
{
    qvtest::RootLook root;
    SharedRef<QvCLAF_ToolbarButton> look;
    juce::TextButton button ("Hello");
    button.setLookAndFeel (&look.get());
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff336699));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff993366));
    button.setSize (60, 20);

    for (bool on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = qvtest::snapshotOf (button);
        EXPECT_EQ (image.getPixelAt (0, 10).getARGB(), 0xff121212u);
        EXPECT_EQ (image.getPixelAt (59, 10).getARGB(), 0xff121212u);
        const auto fill = on ? 0xff993366u : 0xff336699u;
        // Row 10 is the middle of the button, where its text "Hello" would cross.
        for (int x = 1; x < 59; ++x)   // no text drawn
            EXPECT_EQ (image.getPixelAt (x, 10).getARGB(), fill) << x;
    }
    button.setLookAndFeel (nullptr);
}

// Under the real pointer (needs the display): the tab darkens.
TEST (ToolbarLookWindow, TabDarkensUnderThePointer)
{
    qvtest::ignoreXErrors();
    Panel panel;
    panel.addToDesktop (0);
    panel.setTopLeftPosition (50, 50);
    panel.setVisible (true);

    auto* item = panel.toolbar.getItemComponent (2);
    // Without a real hover the darkened colour could not appear, so the test stops here.
    ASSERT_TRUE (qvtest::hoverOver (*item));

    const auto image = qvtest::snapshotOf (*item);
    EXPECT_EQ (image.getPixelAt (4, 3).getARGB(), 0xff3a5050u);
    const auto other = qvtest::snapshotOf (*panel.toolbar.getItemComponent (1));
    EXPECT_EQ (other.getPixelAt (4, 3).getARGB(), 0xff5b7c7du);

    // Moves the pointer off the panel, which ends at x = 550, so that it does not keep hovering
    // there.
    lookshot::warpPointer ({ 1500, 1000 });
    panel.removeFromDesktop();
}
