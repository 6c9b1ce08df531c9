#include "DelaySectionRig.h"
#include "support/MessagePump.h"
#include "ui/delaymodes/GrainDelayTimeDispPanel.h"
#include "ui/delaymodes/GrooveDelayTimeDispPanel.h"
#include <gtest/gtest.h>

namespace
{
    /** Stands in for the panel that owns a display of type Display: hands out a state and counts reads. */
    template <typename Display>
    struct OwnerPanel : juce::Component, TimeDispOwner<Display>
    {
        TimeDispState state;
        mutable int reads = 0;
        TimeDispState readTimeState() const override { ++reads; return state; }
    };

    juce::StringArray textsOf (const ColumnTimeDispPanel& d)
    {
        juce::StringArray texts;
        for (int i = 0; i < d.getNumColumns(); ++i)
            texts.add (d.getValueLabel (i).getText());
        return texts;
    }

    template <typename Display>
    struct DisplayRig
    {
        OwnerPanel<Display> panel;
        Display display { nullptr };

        DisplayRig() { panel.addAndMakeVisible (display); }

        juce::StringArray refresh()
        {
            display.triggerAsyncUpdate();
            qvtest::dispatchPendingMessages();
            return textsOf (display);
        }
    };
}

TEST (GrainGrooveTimeDisp, TextsFromTheirOwnPanelOnly)
{
    DisplayRig<GrainDelayTimeDispPanel> grain;
    EXPECT_EQ (textsOf (grain.display), juce::StringArray ({ "-----", "-----", "-----" }));
    grain.panel.state.timeLeft = 0.5f;   // time
    grain.panel.state.timeRight = 1.0f;  // tune
    grain.panel.state.offset = 1.0f;     // grain length
    EXPECT_EQ (grain.refresh(), juce::StringArray ({ "173.2", "+1 st", "100 ms" }));
    grain.panel.state.syncLeft = true;
    EXPECT_EQ (grain.refresh()[0], "1/4T");

    DisplayRig<GrooveDelayTimeDispPanel> groove;
    EXPECT_EQ (textsOf (groove.display), juce::StringArray ({ "-----", "-----" }));
    groove.panel.state.timeLeft = 1.0f;  // beat: a note name even with no sync on
    groove.panel.state.offset = 1.0f;    // shuffle
    EXPECT_EQ (groove.refresh(), juce::StringArray ({ "1/1", "+100%" }));

    // A display inside a panel of another display kind, or inside none, keeps its texts.
    OwnerPanel<GrooveDelayTimeDispPanel> other;
    grain.panel.removeChildComponent (&grain.display);
    other.addAndMakeVisible (grain.display);
    grain.panel.state.syncLeft = false;
    EXPECT_EQ (grain.refresh(), juce::StringArray ({ "1/4T", "+1 st", "100 ms" }));
    other.removeChildComponent (&grain.display);
    EXPECT_EQ (grain.refresh(), juce::StringArray ({ "1/4T", "+1 st", "100 ms" }));
    EXPECT_EQ (other.reads, 0);
}

TEST (GrainGrooveTimeDisp, TriggersCoalesceAndDieWithTheDisplay)
{
    DisplayRig<GrainDelayTimeDispPanel> rig;
    for (int i = 0; i < 5; ++i)
        rig.display.triggerAsyncUpdate();
    rig.panel.state.offset = 0.5f; // the one update reads the latest state
    qvtest::drainMessages();
    EXPECT_EQ (rig.panel.reads, 1);
    EXPECT_EQ (textsOf (rig.display)[2], "52 ms");

    auto transient = std::make_unique<GrooveDelayTimeDispPanel> (nullptr);
    OwnerPanel<GrooveDelayTimeDispPanel> panel;
    panel.addAndMakeVisible (*transient);
    transient->triggerAsyncUpdate();
    transient.reset();
    qvtest::drainMessages();
    EXPECT_EQ (panel.reads, 0);
}

TEST (GrainGrooveTimeDisp, ColumnLayouts)
{
    using R = juce::Rectangle<int>;
    struct Case { std::function<std::unique_ptr<ColumnTimeDispPanel>()> make; int w, h; std::vector<R> captions, labels; };
    const Case cases[] = {
        // GRAIN's columns are 0.333333 w: 86 at 261, where a third would give 87.
        { [] { return std::make_unique<GrainDelayTimeDispPanel> (nullptr); }, 261, 52,
          { { 18, 7, 51, 11 }, { 104, 7, 51, 11 }, { 191, 7, 51, 11 } },
          { { 4, 23, 78, 23 }, { 90, 23, 78, 23 }, { 177, 23, 78, 23 } } },
        { [] { return std::make_unique<GrooveDelayTimeDispPanel> (nullptr); }, 233, 53,
          { { 32, 7, 53, 11 }, { 148, 7, 53, 11 } },
          { { 11, 23, 95, 24 }, { 127, 23, 95, 24 } } },
        // GROOVE centres its second column as if it were as wide as the first (c + c/2, not c + (w - c)/2).
        { [] { return std::make_unique<GrooveDelayTimeDispPanel> (nullptr); }, 235, 53,
          { { 32, 7, 53, 11 }, { 149, 7, 53, 11 } },
          { { 10, 23, 96, 24 }, { 127, 23, 96, 24 } } },
    };
    for (const auto& c : cases)
    {
        auto display = c.make();
        display->setSize (c.w, c.h);
        ASSERT_EQ (display->getCaptionRects().getNumRectangles(), (int) c.captions.size());
        for (size_t i = 0; i < c.captions.size(); ++i)
        {
            EXPECT_EQ (display->getCaptionRects().getRectangle ((int) i), c.captions[i]) << c.w << " " << i;
            EXPECT_EQ (display->getValueLabel ((int) i).getBounds(), c.labels[i]) << c.w << " " << i;
        }

        // Too small for captions and labels: none is stored and the labels get no area.
        display->setSize (2, 4);
        EXPECT_EQ (display->getCaptionRects().getNumRectangles(), 0);
        EXPECT_TRUE (display->getValueLabel (0).getBounds().isEmpty());
    }
}
