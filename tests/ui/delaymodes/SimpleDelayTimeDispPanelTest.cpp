#include "DelaySectionRig.h"
#include "support/MessagePump.h"
#include "ui/delaymodes/SimpleDelayTimeDispPanel.h"
#include "ui/controls/looks/LookSheet.h"
#include <gtest/gtest.h>

namespace
{
    /** Stands in for the SIMPLE panel: hands out a state and counts the reads. */
    struct OwnerPanel : juce::Component, TimeDispOwner<SimpleDelayTimeDispPanel>
    {
        TimeDispState state;
        // Mutable because readTimeState is const and still has to count.
        mutable int reads = 0;
        TimeDispState readTimeState() const override { ++reads; return state; }
    };

    /** A panel that owns some other kind of display. */
    struct OtherPanel : juce::Component, TimeDispOwner<OtherPanel>
    {
        TimeDispState readTimeState() const override { return {}; }
    };

    // The display is declared after the panel, so it is destroyed first and leaves a parent that
    // is still alive.
    struct DisplayFixture : ::testing::Test
    {
        OwnerPanel panel;
        SimpleDelayTimeDispPanel display { nullptr, DelayTempoSource() };

        DisplayFixture()
        {
            panel.addAndMakeVisible (display);
            panel.state.timeLeft = 0.5f;
            panel.state.rangeIndex = 1;
        }

        // Runs one full update cycle. A trigger only queues the update, so without the dispatch
        // the old texts would come back.
        juce::StringArray refresh()
        {
            display.triggerAsyncUpdate();
            qvtest::dispatchPendingMessages();
            return texts();
        }

        juce::StringArray texts() const
        {
            return { display.getValueLabel (0).getText(), display.getValueLabel (1).getText() };
        }
    };
}

using SimpleDelayTimeDisp = DisplayFixture;

TEST_F (SimpleDelayTimeDisp, ShowsThePanelsTimes)
{
    // No update has run yet, so both labels still hold their placeholder dashes.
    EXPECT_EQ (texts(), juce::StringArray ({ "-----", "-----" }));
    // 0.5 in range 1 lies at the geometric middle of 100 and 1000 ms, sqrt (100 * 1000) = 316.2.
    // The default offset scales the right side by 0.7, giving 221.3.
    EXPECT_EQ (refresh(), juce::StringArray ({ "316.2", "221.3" }));

    auto& s = panel.state;
    s.pingPong = true;
    EXPECT_EQ (refresh()[1], "221.3");
    s.pingPong = false;
    s.offset = 0.25f;
    EXPECT_EQ (refresh()[1], "296.6");
    s.offset = 1.0f;
    EXPECT_EQ (refresh()[1], "411");

    // At offset 0.5 the right time equals the left one, so a synced pair shows the same note on
    // both sides.
    s.offset = 0.5f;
    s.syncLeft = true;
    s.timeLeft = 1.0f;
    EXPECT_EQ (refresh(), juce::StringArray ({ "4/1", "4/1" }));

    s.syncLeft = false;
    s.timeLeft = 0.5f;
    // Once unlinked, the right side uses its own value and sync: 0.0 reads as 1/128 whatever the
    // offset is.
    s.unlinked = true;
    s.syncRight = true;
    s.timeRight = 0.0f;
    EXPECT_EQ (refresh(), juce::StringArray ({ "316.2", "1/128" }));
}

TEST_F (SimpleDelayTimeDisp, TriggersCoalesce)
{
    // Triggers that arrive while an update is pending merge into it, so five of them cost one
    // read.
    for (int i = 0; i < 5; ++i)
        display.triggerAsyncUpdate();
    panel.state.timeLeft = 1.0f; // the one update reads the latest state
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (panel.reads, 1);
    EXPECT_EQ (texts()[0], "1000");
}

TEST_F (SimpleDelayTimeDisp, WithoutItsPanelKeepsItsTexts)
{
    // Gives the labels real times first, so that keeping them can be told apart from never having
    // had any.
    refresh();
    panel.removeChildComponent (&display);
    // Would turn the left text into "1000" if the detached display still reached the panel.
    panel.state.timeLeft = 1.0f;
    EXPECT_EQ (refresh(), juce::StringArray ({ "316.2", "221.3" }));

    // A panel of another display kind is not its panel.
    OtherPanel other;
    other.addAndMakeVisible (display);
    EXPECT_EQ (refresh(), juce::StringArray ({ "316.2", "221.3" }));
    other.removeChildComponent (&display);

    // Deeper in its panel it still finds it.
    juce::Component between;
    // The display is now a grandchild of the panel, so its owner has to be searched for up the
    // chain of parents, not just one step up.
    panel.addAndMakeVisible (between);
    between.addAndMakeVisible (display);
    EXPECT_EQ (refresh()[0], "1000");
    between.removeChildComponent (&display);
}

// A linked, synced right time in milliseconds follows the tempo its source reads; with no source it is
// 120 bpm's. The watch asks for an update only when the tempo moved.
TEST (SimpleDelayTimeDispTempo, FollowsTheSourceItWasBuiltWith)
{
    // Captured by reference, so later changes reach the display. Declared first so that it
    // outlives the display that reads it.
    float bpm = 60.0f;
    OwnerPanel panel;
    SimpleDelayTimeDispPanel display (nullptr, DelayTempoSource ([&bpm] { return bpm; }));
    SimpleDelayTimeDispPanel fallback (nullptr, DelayTempoSource());
    panel.state = { false, 0.0f, 0.0f, false, 0.55f, true, false, 1 };   // 1/4 on the left, offset 0
    for (auto* d : { &display, &fallback })
        panel.addAndMakeVisible (*d);

    const auto rightText = [] (SimpleDelayTimeDispPanel& d)
    {
        // Called directly, so the text is current on return without pumping messages.
        d.handleAsyncUpdate();
        return d.getValueLabel (1).getText();
    };
    // A quarter note at 60 bpm lasts 1000 ms, and offset 0 scales it by 0.7 to 700. At the
    // fallback's 120 bpm it is 500 * 0.7 = 350.
    EXPECT_EQ (rightText (display), "700");
    EXPECT_EQ (rightText (fallback), "350");

    // The tempo is still the 60 bpm the display has just shown, so the watch must stay quiet.
    display.timerCallback (SimpleDelayTimeDispPanel::tempoWatchTimer);
    EXPECT_FALSE (display.isUpdatePending());
    bpm = 120.0f;
    display.timerCallback (SimpleDelayTimeDispPanel::tempoWatchTimer);
    EXPECT_TRUE (display.isUpdatePending());
    EXPECT_EQ (rightText (display), "350");
}

TEST_F (SimpleDelayTimeDisp, PendingUpdateDiesWithTheDisplay)
{
    auto transient = std::make_unique<SimpleDelayTimeDispPanel> (nullptr, DelayTempoSource());
    panel.addAndMakeVisible (*transient);
    transient->triggerAsyncUpdate();
    // Destroyed with its update still queued; draining the queue afterwards would run it if it had
    // survived.
    transient.reset();
    qvtest::drainMessages();
    // Zero also covers the fixture's own display: being added to the panel makes it read nothing
    // until it is triggered.
    EXPECT_EQ (panel.reads, 0);
}

TEST (SimpleDelayTimeDispLayout, CaptionsAndLabels)
{
    using R = juce::Rectangle<int>;
    struct Case { int w, h; R captions[2], labels[2]; };
    // The right column is the left one moved by half the width: 27 + 98 = 125 at width 196, and 20
    // + 75 = 95 at width 150.
    const Case cases[] = {
        { 196, 60, { { 27, 8, 45, 13 }, { 125, 8, 45, 13 } }, { { 9, 27, 80, 27 }, { 107, 27, 80, 27 } } },
        { 150, 40, { { 20, 5, 34, 9 }, { 95, 5, 34, 9 } },    { { 7, 18, 61, 18 }, { 82, 18, 61, 18 } } },
    };
    SimpleDelayTimeDispPanel display (nullptr, DelayTempoSource());
    for (const auto& c : cases)
    {
        display.setSize (c.w, c.h);
        // An assert, because the loop below indexes both rectangles.
        ASSERT_EQ (display.getCaptionRects().getNumRectangles(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (display.getCaptionRects().getRectangle (i), c.captions[i]) << c.w;
            EXPECT_EQ (display.getValueLabel (i).getBounds(), c.labels[i]) << c.w;
        }
    }

    // Too small for any caption or label: the labels get no area.
    display.setSize (2, 1);
    EXPECT_EQ (display.getCaptionRects().getNumRectangles(), 0);
    EXPECT_TRUE (display.getValueLabel (1).getBounds().isEmpty());
}

TEST (SimpleDelayTimeDispLook, DarkFrameAroundAGreenField)
{
    SimpleDelayTimeDispPanel display (nullptr, DelayTempoSource());
    display.setSize (196, 60);
    // At scale 1 a pixel in the image has the same coordinates as in the component.
    const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff202020));
    EXPECT_EQ (image.getPixelAt (195, 59), juce::Colour (0xff202020));
    // x 98 falls in the gap between the labels, which end at 89 and start at 107; x 5 is left of
    // the first label, and y 5 is above the captions, which start at 8.
    for (auto p : { juce::Point<int> (98, 30), juce::Point<int> (5, 30), juce::Point<int> (98, 5) }) // clear of any text
    {
        const auto c = image.getPixelAt (p.x, p.y);
        // Asks only that green leads by a clear margin, so the exact shade of the field can
        // change.
        EXPECT_GT (c.getGreen(), c.getRed() + 40) << p.toString();
        EXPECT_GT (c.getGreen(), c.getBlue() + 40) << p.toString();
    }
}

TEST_F (SimpleDelayTimeDisp, ValueTextsAreDrawnInTheDisplayGreen)
{
    const qvtest::RootLookScope fonts;
    display.setSize (196, 60);
    // Puts digits in the labels in place of the dashes.
    refresh();
    const auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);

    // The darkest pixel inside each value label is a text pixel, drawn in entry 0 darker(0.9).
    for (int i = 0; i < 2; ++i)
    {
        const auto bounds = display.getValueLabel (i).getBounds();
        // Starts at white, so the first darker pixel replaces it.
        juce::Colour darkest (0xffffffff);
        for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
            for (int x = bounds.getX(); x < bounds.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() < darkest.getPerceivedBrightness())
                    darkest = image.getPixelAt (x, y);
        // The slack of 16 per channel allows for blended glyph edges: red, expected at 31, passes
        // from 15 to 47.
        EXPECT_NEAR (darkest.getRed(), 0x1f, 16) << i;
        EXPECT_NEAR (darkest.getGreen(), 0x5e, 16) << i;
        EXPECT_NEAR (darkest.getBlue(), 0x40, 16) << i;
    }
}
