/*
 * Checks a tab bar look in two ways: by asking it for widths and rectangles, and by having it
 * paint into off-screen images whose pixels are compared with known colours. A small harness
 * builds the bar, gives it the look and colours, and passes single tabs to the look's drawing call
 * with the pointer state as plain arguments, so no window or mouse is needed. The bar must be
 * sized before a tab is drawn, because the image takes its size from the laid-out tab.
 */
#include "ui/controls/looks/bars/QvCLAF_TabbedComp.h"
#include "tests/ui/controls/looks/spare/SpareLookTestSupport.h"
#include <gtest/gtest.h>

namespace
{
    using O = juce::TabbedButtonBar::Orientation;

    const juce::Colour tabBackground (0xff406080), backColour (0xff303030), outline (0xffd0d0d0);
    // Pure red and pure green: text blended into the tab fills can never produce the other text's
    // exact colour, which the absence checks rely on.
    const juce::Colour frontText (0xffff0000), backText (0xff00ff00);

    /** A bar of depth 30 with three tabs, the middle one in front, drawn with the look. */
    struct Bar
    {
        // Fill and outline colours go on the look, text colours on the bar itself, so that a test
        // can later remove those from the bar. Sizing comes last and lays the tabs out at depth
        // 30.
        explicit Bar (O o, const juce::StringArray& names = { "A", "B", "C" }) : bar (o)
        {
            bar.setLookAndFeel (&look.get());
            look->setColour (juce::TextButton::buttonColourId, backColour);
            look->setColour (juce::TabbedButtonBar::tabOutlineColourId, outline);
            bar.setColour (juce::TabbedButtonBar::frontTextColourId, frontText);
            bar.setColour (juce::TabbedButtonBar::tabTextColourId, backText);
            for (auto& n : names)
                bar.addTab (n, tabBackground, -1);
            // The first addTab already selects tab 0, so the middle tab needs this call. With a
            // single name, index 1 does not exist and the bar has no front tab.
            bar.setCurrentTabIndex (1);
            if (bar.isVertical()) bar.setSize (30, 400); else bar.setSize (400, 30);
        }
        ~Bar() { bar.setLookAndFeel (nullptr); }

        // The image is exactly as large as the tab and starts transparent, so pixel (0, 0) is the
        // tab's own top left corner wherever it lies in the bar.
        juce::Image drawTab (int index, bool over, bool down = false)
        {
            auto& b = *bar.getTabButton (index);
            juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
            juce::Graphics g (image);
            look->drawTabButton (b, g, over, down);
            return image;
        }

        // Declared first so that it is built before the look and the bar, and outlives both.
        qvtest::RootLook root;
        SharedRef<QvCLAF_TabbedComp> look;
        juce::TabbedButtonBar bar;
    };

    // Only an exact match counts, so some pixel must be fully covered; blended glyph edges do not
    // qualify. The text tests use names made of H, whose straight stems give such pixels.
    bool containsColour (const juce::Image& image, juce::Colour c)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == c)
                    return true;
        return false;
    }

    /** Bounds of the pixels that are neither the fill nor the outline: the text. */
    juce::Rectangle<int> textBounds (const juce::Image& image, juce::Colour fill)
    {
        // Stays empty when nothing but fill is found.
        juce::Rectangle<int> r;
        // The outermost pixels are skipped because the outline runs there: a tab 30 high is
        // scanned in rows 1 to 28. Otherwise the outline would stretch the bounds to the edges.
        for (int y = 1; y < image.getHeight() - 1; ++y)
            for (int x = 1; x < image.getWidth() - 1; ++x)
                if (image.getPixelAt (x, y) != fill)
                    r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        return r;
    }
}

TEST (TabBarLook, FixedMetrics)
{
    QvCLAF_TabbedComp look;
    EXPECT_EQ (look.getTabButtonSpaceAroundImage(), 0);
    for (int depth : { 0, 1, 30, 200 })
        EXPECT_EQ (look.getTabButtonOverlap (depth), -1);
}

TEST (TabBarLook, BestWidthsClampBetweenThreeAndTenDepths)
{
    Bar top (O::TabsAtTop, { "A", "A long tab name that will never fit in ten depths", "Delay Mode Section" });
    auto& look = top.look.get();
    auto& shortTab = *top.bar.getTabButton (0);
    auto& longTab = *top.bar.getTabButton (1);
    auto& mid = *top.bar.getTabButton (2);

    // At depth 0 both limits are 0, so even the long text gets no width.
    EXPECT_EQ (look.getTabButtonBestWidth (shortTab, 0), 0);
    EXPECT_EQ (look.getTabButtonBestWidth (longTab, 0), 0);
    // The floor is 3 x 30 = 90 for the one-letter name, the ceiling 10 x 30 = 300 for the long
    // one.
    EXPECT_EQ (look.getTabButtonBestWidth (shortTab, 30), 90);
    EXPECT_EQ (look.getTabButtonBestWidth (longTab, 30), 300);

    // Between the bounds: the measured text less 2 (twice the overlap); blanks round the text do not count.
    const int measured = juce::Font (6.0f).getStringWidth ("Delay Mode Section") - 2;
    // At depth 10 the limits are 30 and 100. Staying under 80 leaves room for the extra component
    // below: at most 79 + 20 = 99, still unclamped. Outside this range the later equalities would
    // test the clamp and not the text.
    ASSERT_GT (measured, 30);
    ASSERT_LT (measured, 80);
    EXPECT_EQ (look.getTabButtonBestWidth (mid, 10), measured);
    mid.setButtonText ("  Delay Mode Section ");
    EXPECT_EQ (look.getTabButtonBestWidth (mid, 10), measured);

    // An extra component adds its width along a horizontal bar and its height along a side bar.
    const int before = look.getTabButtonBestWidth (mid, 10);
    // The button takes ownership of the component.
    mid.setExtraComponent (new juce::Component(), juce::TabBarButton::afterText);
    mid.getExtraComponent()->setSize (20, 7);
    EXPECT_EQ (look.getTabButtonBestWidth (mid, 10), before + 20);

    Bar left (O::TabsAtLeft, { "Delay Mode Section" });
    auto& side = *left.bar.getTabButton (0);
    const int sideBefore = left.look->getTabButtonBestWidth (side, 10);
    side.setExtraComponent (new juce::Component(), juce::TabBarButton::beforeText);
    side.getExtraComponent()->setSize (20, 7);
    EXPECT_EQ (left.look->getTabButtonBestWidth (side, 10), sideBefore + 7);
}

TEST (TabBarLook, ExtraComponentPlacementPerOrientation)
{
    struct Case { O o; juce::TabBarButton::ExtraComponentPlacement where; juce::Rectangle<int> extra, rest; };
    const juce::Rectangle<int> area (0, 0, 100, 40);
    // Horizontal bars cut off a strip as wide as the component (20) at full height, side bars a
    // strip as high as it (7) at full width. "Before" is the lower end on a left bar (33 to 40)
    // and the upper end on a right bar (0 to 7).
    const Case cases[] = {
        { O::TabsAtTop,    juce::TabBarButton::beforeText, { 0, 0, 20, 40 },  { 20, 0, 80, 40 } },
        { O::TabsAtBottom, juce::TabBarButton::afterText,  { 80, 0, 20, 40 }, { 0, 0, 80, 40 } },
        { O::TabsAtLeft,   juce::TabBarButton::beforeText, { 0, 33, 100, 7 }, { 0, 0, 100, 33 } },
        { O::TabsAtLeft,   juce::TabBarButton::afterText,  { 0, 0, 100, 7 },  { 0, 7, 100, 33 } },
        { O::TabsAtRight,  juce::TabBarButton::beforeText, { 0, 0, 100, 7 },  { 0, 7, 100, 33 } },
        { O::TabsAtRight,  juce::TabBarButton::afterText,  { 0, 33, 100, 7 }, { 0, 0, 100, 33 } },
    };
    for (const auto& c : cases)
    {
        Bar b (c.o);
        auto& button = *b.bar.getTabButton (0);
        juce::Component extra;
        extra.setSize (20, 7);
        // Only the placement is stored. The component lives on the stack, so it must not go to the
        // button, which would delete it; the look receives it as an argument instead.
        button.setExtraComponent (nullptr, c.where);
        auto text = area;
        // The call also shrinks the text area in place, so the remainder can only be checked after
        // it.
        EXPECT_EQ (b.look->getTabButtonExtraComponentBounds (button, text, extra), c.extra) << (int) c.o;
        EXPECT_EQ (text, c.rest) << (int) c.o;
    }
}

TEST (TabBarLook, FrontAndBackFillsWithAndWithoutThePointer)
{
    Bar b (O::TabsAtTop);
    struct Case { int tab; bool over; juce::Colour fill; };
    // The pointer works in opposite directions: it darkens the front tab (red 64 to about 55) and
    // lightens a back tab (48 to about 75).
    const Case cases[] = {
        { 1, false, tabBackground },
        { 1, true,  tabBackground.darker (0.15f) },
        { 0, false, backColour },
        { 0, true,  backColour.brighter (0.15f) },
    };
    for (const auto& c : cases)
    {
        const auto image = b.drawTab (c.tab, c.over);
        EXPECT_EQ (image.getPixelAt (3, 3), c.fill) << c.tab << c.over;
    }
}

TEST (TabBarLook, NoOutlineOnTheContentSide)
{
    // For each orientation, the four edge probes (top, bottom, left, right) near a corner: outline or fill.
    struct Case { O o; bool top, bottom, left, right; };
    const Case cases[] = {
        { O::TabsAtTop,    true,  false, true,  true },
        { O::TabsAtBottom, false, true,  true,  true },
        { O::TabsAtLeft,   true,  true,  true,  false },
        { O::TabsAtRight,  true,  true,  false, true },
    };
    for (const auto& c : cases)
    {
        Bar b (c.o);
        const auto image = b.drawTab (1, false);
        const int w = image.getWidth(), h = image.getHeight();
        // An open side must show the fill itself, not merely something other than the outline.
        auto expect = [&] (bool isOutline) { return isOutline ? outline : tabBackground; };
        EXPECT_EQ (image.getPixelAt (3, 0), expect (c.top)) << (int) c.o;
        EXPECT_EQ (image.getPixelAt (3, h - 1), expect (c.bottom)) << (int) c.o;
        EXPECT_EQ (image.getPixelAt (0, 3), expect (c.left)) << (int) c.o;
        EXPECT_EQ (image.getPixelAt (w - 1, 3), expect (c.right)) << (int) c.o;
    }
}

// Inside a bar the text takes the bar's colours exactly: no dimming when idle or disabled.
TEST (TabBarLook, TextColoursAreExactlyTheBars)
{
    Bar b (O::TabsAtTop, { "HHH", "HHH", "HHH" });
    for (bool enabled : { true, false })
    {
        // Disabling the bar also disables its tabs, since a component counts as enabled only while
        // its parents are.
        b.bar.setEnabled (enabled);
        const auto front = b.drawTab (1, false);
        EXPECT_TRUE (containsColour (front, frontText)) << enabled;
        EXPECT_FALSE (containsColour (front, backText)) << enabled;
        const auto back = b.drawTab (2, false);
        EXPECT_TRUE (containsColour (back, backText)) << enabled;
        EXPECT_FALSE (containsColour (back, frontText)) << enabled;
    }
}

TEST (TabBarLook, RightTabsAreRotatedLeftTabsAreNot)
{
    Bar right (O::TabsAtRight, { "HHHH", "HHHH", "HHHH" });
    const auto r = textBounds (right.drawTab (1, false), tabBackground);
    ASSERT_FALSE (r.isEmpty());
    EXPECT_GT (r.getHeight(), r.getWidth());

    // Left: laid out unrotated at the button's origin, so the text stays in a line across its top.
    Bar left (O::TabsAtLeft, { "HHHH", "HHHH", "HHHH" });
    const auto l = textBounds (left.drawTab (1, false), tabBackground);
    ASSERT_FALSE (l.isEmpty());
    // A tab here is at least three depths, 90 pixels, high, so text ending above row 30 sits at
    // the top and is not centred.
    EXPECT_LT (l.getBottom(), 30);
    EXPECT_LT (l.getHeight(), 30);

    // The control: the same text unrotated is wider than tall, so the upright shape on the right
    // comes from rotation.
    Bar top (O::TabsAtTop, { "HHHH", "HHHH", "HHHH" });
    const auto t = textBounds (top.drawTab (1, false), tabBackground);
    EXPECT_GT (t.getWidth(), t.getHeight());
}

TEST (TabBarLook, ShadowAndLineBehindTheFrontTab)
{
    struct Case { O o; juce::Point<int> line, nearShadow, outside; };
    // Bars of 400 x 30 (side bars 30 x 400), drawn over white.
    const Case cases[] = {
        { O::TabsAtTop,    { 200, 29 }, { 200, 28 }, { 200, 20 } },
        { O::TabsAtLeft,   { 15, 399 }, { 15, 398 }, { 15, 300 } },   // like the top: along the bottom
        { O::TabsAtBottom, { 200, 0 },  { 200, 1 },  { 200, 10 } },
        { O::TabsAtRight,  { 0, 200 },  { 1, 200 },  { 10, 200 } },
    };
    for (const auto& c : cases)
    {
        Bar b (c.o);
        int darkness[2] = {};
        for (bool enabled : { true, false })
        {
            b.bar.setEnabled (enabled);
            // On an opaque white image the shadow can be read as lost red: black at alpha 0.08
            // takes 255 down to about 235.
            juce::Image image (juce::Image::RGB, b.bar.getWidth(), b.bar.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            b.look->drawTabAreaBehindFrontButton (b.bar, g, image.getWidth(), image.getHeight());

            // The line keeps its full colour in both states; only the shadow weakens when
            // disabled.
            EXPECT_EQ (image.getPixelAt (c.line.x, c.line.y), outline) << (int) c.o;
            EXPECT_EQ (image.getPixelAt (c.outside.x, c.outside.y), juce::Colours::white) << (int) c.o;
            darkness[enabled ? 0 : 1] = 255 - image.getPixelAt (c.nearShadow.x, c.nearShadow.y).getRed();
        }
        // Near the line: most of alpha 0.08 (byte 20) when enabled, half of that when disabled.
        EXPECT_GE (darkness[0], 8) << (int) c.o;
        EXPECT_LE (darkness[0], 20) << (int) c.o;
        // Doubling also doubles the byte rounding, hence the slack: 17 halves to 8 and comes back
        // as 16.
        EXPECT_NEAR (darkness[1] * 2, darkness[0], 3) << (int) c.o;
    }
}

// The framework's own text routine, kept for looks that fall back to it: colour by what is specified,
// dimmed by state.
TEST (TabBarLook, FallbackTextRoutineColourAndAlpha)
{
    Bar b (O::TabsAtTop, { "HHH", "HHH", "HHH" });
    b.bar.removeColour (juce::TabbedButtonBar::frontTextColourId);
    b.bar.removeColour (juce::TabbedButtonBar::tabTextColourId);
    auto& front = *b.bar.getTabButton (1);

    // The text is drawn over transparency, so a fully covered pixel carries the text's own alpha
    // and the maximum finds it. The colour argument is left untouched if nothing is drawn.
    auto strongest = [&] (bool over, juce::Colour& colour)
    {
        juce::Image image (juce::Image::ARGB, front.getWidth(), front.getHeight(), true);
        juce::Graphics g (image);
        b.look->drawTabButtonText (front, g, over, false);
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > alpha)
                {
                    alpha = image.getPixelAt (x, y).getAlpha();
                    colour = image.getPixelAt (x, y);
                }
        return alpha;
    };

    juce::Colour c;
    EXPECT_EQ (strongest (true, c), 255);                 // nothing specified: contrasting white
    EXPECT_EQ (c.withAlpha ((juce::uint8) 255), juce::Colours::white);
    EXPECT_EQ (strongest (false, c), 204);                // idle: 0.8

    front.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::red);
    EXPECT_EQ (strongest (true, c), 255);
    EXPECT_EQ (c.withAlpha ((juce::uint8) 255), juce::Colours::red);

    // The disabled state wins over the pointer: the flag is still true, yet the alpha drops.
    b.bar.setEnabled (false);
    EXPECT_EQ (strongest (true, c), 76);                  // disabled: 0.3 (76.5 rounds to even)
}
