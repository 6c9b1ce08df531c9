// The DUAL display on its own: each column reads only its own fields of the state, from the DUAL panel it
// sits in; its layout.
#include "support/MessagePump.h"
#include "ui/delaymodes/DualDelayTimeDispPanel.h"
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

    struct DualDisplayRig
    {
        OwnerPanel<DualDelayTimeDispPanel> panel;
        DualDelayTimeDispPanel display { nullptr };

        DualDisplayRig() { panel.addAndMakeVisible (display); }

        juce::StringArray texts() const { return { display.getValueLabel (0).getText(), display.getValueLabel (1).getText() }; }

        juce::StringArray refresh()
        {
            display.triggerAsyncUpdate();
            qvtest::dispatchPendingMessages();
            return texts();
        }
    };
}

TEST (DualDelayTimeDisp, EachColumnReadsOnlyItsOwnTimeSyncAndRange)
{
    DualDisplayRig rig;
    EXPECT_EQ (rig.texts(), juce::StringArray ({ "-----", "-----" }));
    EXPECT_EQ (rig.refresh(), juce::StringArray ({ "30", "30" }));

    // Each row changes one field of a free state on "S" at 0; only its column may move.
    struct Case { const char* what; void (*set) (TimeDispState&); const char* text1; const char* text2; };
    const Case cases[] = {
        { "delay 1 time", [] (TimeDispState& s) { s.timeLeft = 1.0f; }, "300", "30" },
        { "delay 1 sync", [] (TimeDispState& s) { s.syncLeft = true; }, "1/128", "30" },
        { "delay 1 range", [] (TimeDispState& s) { s.rangeIndex = 2; }, "800", "30" },
        { "delay 2 time", [] (TimeDispState& s) { s.timeRight = 0.5f; }, "30", "94.7" },
        { "delay 2 sync", [] (TimeDispState& s) { s.syncRight = true; }, "30", "1/128" },
        { "delay 2 range", [] (TimeDispState& s) { s.offset = 1.0f; }, "30", "100" },
        { "unused fields", [] (TimeDispState& s) { s.pingPong = true; s.unlinked = true; }, "30", "30" },
        { "both synced", [] (TimeDispState& s) { s.timeLeft = 1.0f; s.syncLeft = true; s.syncRight = true; }, "4/1", "1/128" },
    };
    for (auto& c : cases)
    {
        rig.panel.state = {};
        c.set (rig.panel.state);
        EXPECT_EQ (rig.refresh(), juce::StringArray ({ c.text1, c.text2 })) << c.what;
    }
}

TEST (DualDelayTimeDisp, KeepsItsTextsOutsideADualPanel)
{
    DualDisplayRig rig;
    rig.panel.state.timeLeft = 0.5f;
    EXPECT_EQ (rig.refresh()[0], "94.7");

    OwnerPanel<GrooveDelayTimeDispPanel> other;
    rig.panel.removeChildComponent (&rig.display);
    other.addAndMakeVisible (rig.display);
    rig.panel.state.timeLeft = 1.0f;
    EXPECT_EQ (rig.refresh(), juce::StringArray ({ "94.7", "30" }));
    other.removeChildComponent (&rig.display);
    EXPECT_EQ (rig.refresh(), juce::StringArray ({ "94.7", "30" }));
    EXPECT_EQ (other.reads, 0);
}

TEST (DualDelayTimeDisp, LayoutAt400x120)
{
    using R = juce::Rectangle<int>;
    DualDelayTimeDispPanel display (nullptr);
    display.setSize (400, 120);
    EXPECT_EQ (display.getCaptionRects().getRectangle (0), R (54, 16, 92, 27));
    EXPECT_EQ (display.getCaptionRects().getRectangle (1), R (254, 16, 92, 27));
    EXPECT_EQ (display.getValueLabel (0).getBounds(), R (18, 56, 164, 52));
    EXPECT_EQ (display.getValueLabel (1).getBounds(), R (218, 56, 164, 52));

    // An odd width: both columns are the truncated half, the second centred at c + c/2.
    display.setSize (401, 120);
    EXPECT_EQ (display.getCaptionRects().getRectangle (1), R (254, 16, 92, 27));
    EXPECT_EQ (display.getValueLabel (1).getBounds(), R (218, 56, 164, 52));
}
