// The DUAL panel as the delay section holds it (built and bound, never parented): its display fed from its
// own controls column by column, the SIMPLE parameters it shares, the IDs that name nothing, and its layout.
#include "DelaySectionRig.h"
#include "ui/delaymodes/TimeDispTexts.h"
#include <thread>

using Dual = QvTessel_DualDelayPanel;

namespace
{
    // Fixture around the section's own DUAL panel. GoogleTest builds a new one for each test, so
    // moved knobs and changed parameters do not carry over. Input goes in through the controls or
    // through the rig as host; the outcome is read back from the display, the selectors and the
    // parameter values.
    struct HiddenDual : ::testing::Test
    {
        qvtest::DelaySectionRig rig;
        // Taken from the rig while the fixture is being constructed. Members are initialised in
        // declaration order, so the rig has to stay declared above this reference.
        Dual& dual = rig.section().getDualPanel();

        juce::Slider& knob (int i) { return dual.getKnob (i).getFxKnob(); }

        // Column 0 is delay 1 and column 1 is delay 2. The display refreshes by an asynchronous
        // update, so the pending messages have to run before the labels are read; without settle()
        // a test would compare the texts from before its last change.
        juce::StringArray texts()
        {
            rig.settle();
            auto& d = dual.getTimeDisplay();
            return { d.getValueLabel (0).getText(), d.getValueLabel (1).getText() };
        }

        // JUCE's triggerClick() only posts the click as a message, so the handler has not run when
        // it returns. Settling here lets a caller check the effect on its next line. A disabled
        // button ignores such a click.
        void click (juce::Button& b) { b.triggerClick(); rig.settle(); }
        // Goes through the segment's real button instead of setting the selector's hidden slider,
        // so the selector's own click handling is covered too. Segments 0, 1 and 2 are "S", "M"
        // and "L".
        void clickRange (int selector, int segment) { click (dual.getRangeButton (selector).getSegment (segment)); }

        /** A control that shares a SIMPLE parameter. */
        struct Bound { juce::Slider* slider; juce::Button* button; const char* id; };

        // Each entry sets either slider or button and leaves the other null; the tests branch on
        // slider. Selector 0 shares simpl_timerng as well, but it has three positions and fits
        // neither branch, so the tests handle it on its own. The panel owns the controls, so the
        // pointers are good for the life of the fixture.
        std::vector<Bound> boundControls()
        {
            std::vector<Bound> all;
            for (auto [i, id] : { std::pair { Dual::delay1, "simpl_timel" }, { Dual::delay2, "simpl_timer" }, { Dual::fb1, "simpl_fb" },
                                  { Dual::hp, "simpl_hp" }, { Dual::lp, "simpl_lp" } })
                all.push_back ({ &knob (i), nullptr, id });
            for (auto [i, id] : { std::pair { Dual::sync1, "simpl_timel_sync" }, { Dual::sync2, "simpl_timer_sync" }, { Dual::inv, "simpl_fbinv" } })
                all.push_back ({ nullptr, &dual.getToggle (i), id });
            return all;
        }

        /** Every slider whose ID names no parameter: FB2 and its slots, selector 1, the balance and its slots. */
        std::vector<std::pair<juce::String, juce::Slider*>> unboundSliders()
        {
            // Eleven entries: FB2 and the balance bring five each (the main slider and two slots
            // of two sliders), and selector 1 adds its hidden slider. The string only labels
            // failures. Mix1 and Mix2 are left out and moved separately by the test that uses this
            // list.
            std::vector<std::pair<juce::String, juce::Slider*>> all;
            auto addSlot = [&] (const juce::String& what, FxModKnob& slot)
            {
                all.emplace_back (what + " depth", &slot.getDepthSlider());
                all.emplace_back (what + " source", &slot.getSourceSlider());
            };
            all.emplace_back ("FB2", &knob (Dual::fb2));
            for (int s = 0; s < 2; ++s)
                addSlot ("FB2 slot " + juce::String (s), dual.getKnob (Dual::fb2).getModKnob (s));
            all.emplace_back ("range 1", &dual.getRangeButton (1).getHiddenSlider());
            all.emplace_back ("balance", &dual.getBalanceSlider());
            for (int s = 0; s < 2; ++s)
                addSlot ("balance slot " + juce::String (s), dual.getBalanceModKnob (s));
            return all;
        }

        // A snapshot in the processor's parameter order. getValue() is normalised to 0..1 whatever
        // the parameter's own range, so two snapshots can be compared element by element to prove
        // that nothing was written in between.
        std::vector<float> allParameterValues()
        {
            std::vector<float> values;
            for (auto* p : rig.processor.getParameters())
                values.push_back (p->getValue());
            return values;
        }
    };

    // Expected texts of one range at knob values 0, 0.5 and 1; the row number is the selector's
    // index. The middle is not the arithmetic mean: on "M" it is 316.2, the square root of 100 *
    // 1000, and not 550.
    struct RangeTexts { const char* at0; const char* at05; const char* at1; };
    // Milliseconds at the ends and the middle of "S", "M" and "L".
    const RangeTexts freeTexts[3] = { { "30", "94.7", "300" }, { "100", "316.2", "1000" }, { "800", "1600", "3200" } };
}

TEST_F (HiddenDual, BuiltAndBoundButNeverParentedOrSized)
{
    for (int mode = 0; mode <= 5; ++mode)
    {
        // hostSet takes the parameter's plain value, here the mode number itself, not a normalised
        // one. The panel has to stay without parent and size in each of the six modes.
        rig.hostSet ("delaymode", (float) mode);
        EXPECT_EQ (dual.getParentComponent(), nullptr) << mode;
        EXPECT_FALSE (dual.isShowing()) << mode;
        EXPECT_TRUE (dual.getBounds().isEmpty()) << mode;
    }
    // Bound and updated all the same: the display shows the controls, and the selectors are compact.
    EXPECT_EQ (texts(), TimeDispTexts::dual (dual.readTimeState()));
    // "-----" is what the display shows until its first update, so this proves that an update
    // reached a panel that is never shown.
    EXPECT_NE (texts()[0], "-----");
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (dual.getRangeButton (i).isCompact());
        EXPECT_EQ (dual.getRangeButton (i).getSegmentNames(), juce::StringArray ({ "S", "M", "L" }));
        EXPECT_EQ (dual.getRangeButton (i).getSegment (2).getButtonText(), "L");
    }
}

TEST_F (HiddenDual, FreeTextsOverEachColumnsOwnRange)
{
    // Both columns must be free first: a synced column shows a note and ignores its range.
    rig.hostSet ("simpl_timel_sync", 0.0f);
    rig.hostSet ("simpl_timer_sync", 0.0f);
    // Sweeps one column's knob over its range and checks both columns at each value. It relies on
    // the caller having already put that column's selector on the given range.
    auto expectColumn = [&] (int column, int range)
    {
        auto& time = knob (column == 0 ? Dual::delay1 : Dual::delay2);
        // Read before the knob moves, so a column that wrongly followed the other knob would
        // differ from it.
        const auto other = texts()[1 - column];
        const auto& row = freeTexts[range];
        for (auto [v, text] : { std::pair { 0.0, row.at0 }, { 0.5, row.at05 }, { 1.0, row.at1 } })
        {
            // The synchronous notification runs the knob's listeners before setValue returns; the
            // display's own refresh is still pending then and is run by texts().
            time.setValue (v, juce::sendNotificationSync);
            EXPECT_EQ (texts()[column], text) << "column " << column << " range " << range << " at " << v;
            EXPECT_EQ (texts()[1 - column], other) << "the other column moved";
        }
    };

    // Selector 0 writes the SIMPLE range.
    for (int range : { 0, 1, 2 })
    {
        clickRange (0, range);
        EXPECT_EQ (rig.value ("simpl_timerng"), (float) range);
        EXPECT_EQ (dual.getRangeButton (0).getSelectedIndex(), range);
        expectColumn (0, range);
    }

    // Selector 1 runs 0..1 with no parameter: from "S" a click on "L" lands on "M"; from "M" it reaches "L".
    const float storedRange = rig.value ("simpl_timerng");
    // Puts selector 1 on "S" explicitly, since the next click's result depends on where it starts.
    clickRange (1, 0);
    EXPECT_EQ (dual.getRangeButton (1).getSelectedIndex(), 0);
    expectColumn (1, 0);
    clickRange (1, 2);
    EXPECT_EQ (dual.getRangeButton (1).getSelectedIndex(), 1);
    EXPECT_TRUE (dual.getRangeButton (1).getSegment (1).getToggleState());
    expectColumn (1, 1);
    clickRange (1, 2);
    EXPECT_EQ (dual.getRangeButton (1).getSelectedIndex(), 2);
    EXPECT_TRUE (dual.getRangeButton (1).getSegment (2).getToggleState());
    // The hidden slider stops at 1.0 although the index is 2, so the index cannot be read back
    // from the slider's value. The sweep after this shows that the display goes by the index: it
    // expects 800 to 3200.
    EXPECT_EQ (dual.getRangeButton (1).getHiddenSlider().getValue(), 1.0);
    expectColumn (1, 2);
    EXPECT_EQ (rig.value ("simpl_timerng"), storedRange);
}

TEST_F (HiddenDual, EachSyncTurnsItsOwnColumnIntoANoteAndDisablesItsOwnSelector)
{
    // The knobs sit at opposite ends, so the four possible texts all differ: 1000 or 4/1 for delay
    // 1, 30 or 1/128 for delay 2. Swapped columns or swapped sync flags would therefore show up.
    knob (Dual::delay1).setValue (1.0, juce::sendNotificationSync);
    knob (Dual::delay2).setValue (0.0, juce::sendNotificationSync);
    rig.hostSet ("simpl_timerng", 1.0f);   // delay 1 on "M"; delay 2 stays on "S"

    // One combination of the two sync flags and the text each column must then show. The last row
    // returns both to free, which also checks that the milliseconds come back.
    struct Case { bool sync1, sync2; const char* text1; const char* text2; };
    for (auto c : { Case { true, false, "4/1", "30" }, Case { false, true, "1000", "1/128" },
                    Case { true, true, "4/1", "1/128" }, Case { false, false, "1000", "30" } })
    {
        SCOPED_TRACE (juce::String ((int) c.sync1) + juce::String ((int) c.sync2));
        // By the host (the attachments run the toggles' click handlers) ...
        rig.hostSet ("simpl_timel_sync", c.sync1 ? 1.0f : 0.0f);
        rig.hostSet ("simpl_timer_sync", c.sync2 ? 1.0f : 0.0f);
        EXPECT_EQ (texts(), juce::StringArray ({ c.text1, c.text2 }));
        EXPECT_EQ (dual.getRangeButton (0).isEnabled(), ! c.sync1);
        EXPECT_EQ (dual.getRangeButton (1).isEnabled(), ! c.sync2);
        // The record repeats each flag in a slot the display does not read (1: delay 2, 7: delay 1).
        const auto s = dual.readTimeState();
        // These two expectations look crossed but are intended: pingPong carries delay 2's flag
        // and unlinked carries delay 1's.
        EXPECT_EQ (s.pingPong, c.sync2);
        EXPECT_EQ (s.unlinked, c.sync1);

        // ... and by clicks, back and forth.
        for (int t : { Dual::sync1, Dual::sync2 })
        {
            // Two clicks bring the toggle back to where it was, so the same texts and enabled
            // states must hold afterwards. With both flags on, for example, each column passes
            // through free and returns to its note.
            click (dual.getToggle (t));
            click (dual.getToggle (t));
        }
        EXPECT_EQ (texts(), juce::StringArray ({ c.text1, c.text2 }));
        EXPECT_EQ (dual.getRangeButton (0).isEnabled(), ! c.sync1);
        EXPECT_EQ (dual.getRangeButton (1).isEnabled(), ! c.sync2);
    }

    // The same value on both delays over different ranges gives different texts.
    knob (Dual::delay2).setValue (1.0, juce::sendNotificationSync);
    // Both columns are free here, as the last case left them. Knob value 1.0 gives 1000 on "M" and
    // 300 on "S".
    const auto t = texts();
    EXPECT_EQ (t, juce::StringArray ({ "1000", "300" }));
}

TEST_F (HiddenDual, HostAndSimplePanelMoveDelay1AndSelector0)
{
    rig.hostSet ("simpl_timel_sync", 0.0f);
    rig.hostSet ("simpl_timerng", 0.0f);
    rig.hostSet ("simpl_timel", 0.5f);
    EXPECT_EQ (texts()[0], "94.7");

    rig.hostSet ("simpl_timel", 1.0f);
    // Exact comparison is fine for 1.0 and 0.5, which a float holds exactly; values such as 0.3
    // need a tolerance after passing through a float parameter.
    EXPECT_DOUBLE_EQ (knob (Dual::delay1).getValue(), 1.0);
    EXPECT_EQ (texts()[0], "300");

    // Only the range changes; the knob stays at 1.0, so the text jumps from the top of "S" to the
    // top of "L".
    rig.hostSet ("simpl_timerng", 2.0f);
    EXPECT_EQ (texts()[0], "3200");
    EXPECT_EQ (dual.getRangeButton (0).getSelectedIndex(), 2);

    // From the SIMPLE panel's own controls.
    rig.simple().getKnob (QvTessel_SimpleDelayPanel::timeLKnob).getFxKnob().setValue (0.5, juce::sendNotificationSync);
    click (rig.simple().getRangeButton().getSegment (1));
    EXPECT_DOUBLE_EQ (knob (Dual::delay1).getValue(), 0.5);
    EXPECT_EQ (dual.getRangeButton (0).getSelectedIndex(), 1);
    EXPECT_EQ (texts()[0], "316.2");
}

TEST_F (HiddenDual, SharedControlsMoveTheirParametersAndFollowTheHost)
{
    for (auto& c : boundControls())
    {
        SCOPED_TRACE (c.id);
        if (c.slider != nullptr)
        {
            c.slider->setValue (0.3, juce::sendNotificationSync);
            EXPECT_NEAR (rig.value (c.id), 0.3f, 1e-6f);
            rig.hostSet (c.id, 0.8f);
            EXPECT_NEAR (c.slider->getValue(), 0.8, 1e-6);
        }
        else
        {
            // The starting state is read, not assumed, because it depends on the parameter's
            // default. The click must invert it, and the host then puts it back, so the toggles
            // end as they began.
            const bool was = c.button->getToggleState();
            click (*c.button);
            EXPECT_EQ (rig.value (c.id), was ? 0.0f : 1.0f);
            rig.hostSet (c.id, was ? 1.0f : 0.0f);
            EXPECT_EQ (c.button->getToggleState(), was);
        }
    }

    // Selector 0 is disabled while delay 1 is synced, and its segments would then ignore the
    // clicks below.
    rig.hostSet ("simpl_timel_sync", 0.0f);
    auto& range = dual.getRangeButton (0);
    for (int segment : { 2, 0, 1 })
    {
        clickRange (0, segment);
        EXPECT_EQ (rig.value ("simpl_timerng"), (float) segment);
        // The host moves on to the next position, wrapping from 2 to 0, so the selector has to
        // leave the segment that was just clicked.
        rig.hostSet ("simpl_timerng", (float) ((segment + 1) % 3));
        rig.settle();
        EXPECT_EQ (range.getSelectedIndex(), (segment + 1) % 3);
    }
}

TEST_F (HiddenDual, SharedControlsFollowHostChangesFromAnotherThread)
{
    // Every shared control to its top (delay 1 stays free), and delay 1's range to "L".
    rig.hostSet ("simpl_timel_sync", 0.0f);
    // Starting free and on "S" makes sure that the "L" and "3200" awaited below can only come from
    // the other thread.
    rig.hostSet ("simpl_timerng", 0.0f);
    rig.settle();
    // Delay 1's Sync is left out because switching it on would turn the first column into a note,
    // and "3200" could never appear.
    std::vector<Bound> controls;
    for (auto& c : boundControls())
        if (juce::String (c.id) != "simpl_timel_sync")
            controls.push_back (c);

    // The thread touches parameters only, never components. The list is captured by reference,
    // which holds because the thread is joined before the list goes out of scope.
    std::thread host ([this, &controls]
    {
        for (auto& c : controls)
            rig.param (c.id).setValueNotifyingHost (1.0f);
        // setValueNotifyingHost takes a normalised value, so 1.0 is the top of the three
        // positions, index 2, and not index 1.
        rig.param ("simpl_timerng").setValueNotifyingHost (1.0f);
    });
    host.join();

    auto& display = dual.getTimeDisplay();
    // Changes made off the message thread reach the controls by asynchronous messages, which
    // join() does not run. The condition is therefore polled while messages are pumped, and it
    // demands all effects at once: Sync 2, now on, disables selector 1 and turns delay 2 at 1.0
    // into "4/1".
    EXPECT_TRUE (qvtest::pumpUntil ([&]
    {
        for (auto& c : controls)
            if (c.slider != nullptr ? c.slider->getValue() != 1.0 : ! c.button->getToggleState())
                return false;
        return dual.getRangeButton (0).getSelectedIndex() == 2 && ! dual.getRangeButton (1).isEnabled()
               && display.getValueLabel (0).getText() == "3200" && display.getValueLabel (1).getText() == "4/1";
    }));
}

TEST_F (HiddenDual, UnknownIdsLeaveControlsUnboundOnZeroToOne)
{
    // Taken before anything moves and compared at the very end, so a write to any parameter by any
    // of these controls fails the test.
    const auto values = allParameterValues();
    EXPECT_EQ (values.size(), 122u);

    for (auto [what, slider] : unboundSliders())
    {
        EXPECT_EQ (slider->getRange(), juce::Range<double> (0.0, 1.0)) << what;
        slider->setValue (0.7, juce::sendNotificationSync);
    }
    // The balance keeps its bar slider's step.
    EXPECT_FALSE (dual.hasBalanceAttachment());
    // With a step of 0.01 the slider rounds 0.456 to the nearest step, 0.46.
    EXPECT_EQ (dual.getBalanceSlider().getInterval(), 0.01);
    dual.getBalanceSlider().setValue (0.456, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (dual.getBalanceSlider().getValue(), 0.46);

    // Mix1 and Mix2 bind nothing at all.
    for (int i : { Dual::mix1, Dual::mix2 })
        knob (i).setValue (0.9, juce::sendNotificationSync);
    for (int segment : { 2, 0, 1 })
        clickRange (1, segment);
    // Runs updates that are still pending, so that a late write would also show in the second
    // snapshot.
    rig.settle();
    EXPECT_EQ (allParameterValues(), values);
}

TEST_F (HiddenDual, ClearRequestOnlyFromInsideAnEditor)
{
    auto& flag = rig.processor.getDelayParams().bufferClearRequest;
    flag.store (false);
    click (dual.getClearButton());   // the section's own, outside any editor
    EXPECT_FALSE (flag.load());

    // A second panel, clicked first without a parent and then inside the editor. Nothing else
    // changes between the two clicks, so the editor around it is what makes the request go
    // through.
    Dual placed;
    click (placed.getClearButton());
    EXPECT_FALSE (flag.load());
    rig.editor.addAndMakeVisible (placed);
    click (placed.getClearButton());
    EXPECT_TRUE (flag.load());
    // The panel is a local and the editor outlives it, so it is taken out before it is destroyed.
    rig.editor.removeChildComponent (&placed);
}

TEST (DualPanelLayout, WorkedExampleAt560x250)
{
    using R = juce::Rectangle<int>;
    Dual panel;
    panel.setSize (560, 250);

    // A child component and its expected bounds, relative to the panel. Some numbers depend on
    // each other: the display runs from Delay1's left edge at 64 to Delay2's right edge at 180 +
    // 76 = 256, and each selector ends level with the delay knobs at 146.
    struct Case { const char* what; juce::Component* c; R bounds; };
    const Case cases[] = {
        { "Delay1", &panel.getKnob (Dual::delay1), { 64, 35, 76, 111 } },
        { "Delay2", &panel.getKnob (Dual::delay2), { 180, 35, 76, 111 } },
        { "Sync1", &panel.getToggle (Dual::sync1), { 14, 35, 36, 36 } },
        { "Sync2", &panel.getToggle (Dual::sync2), { 270, 35, 36, 36 } },
        { "range 0", &panel.getRangeButton (0), { 14, 80, 36, 66 } },
        { "range 1", &panel.getRangeButton (1), { 270, 80, 36, 66 } },
        { "display", &panel.getTimeDisplay(), { 64, 153, 192, 48 } },
        { "FB1", &panel.getKnob (Dual::fb1), { 356, 35, 67, 97 } },
        { "FB2", &panel.getKnob (Dual::fb2), { 456, 35, 67, 97 } },
        { "HP", &panel.getKnob (Dual::hp), { 356, 139, 67, 97 } },
        { "LP", &panel.getKnob (Dual::lp), { 456, 139, 67, 97 } },
        { "Inv", &panel.getToggle (Dual::inv), { 426, 104, 27, 21 } },
        { "DELAY TIME", &panel.getSectionLabel (0), { 67, 10, 186, 18 } },
        { "FEEDBACK", &panel.getSectionLabel (1), { 386, 10, 108, 18 } },
        { "clear", &panel.getClearButton(), { 496, 10, 19, 18 } },
        { "Balance", &panel.getBalanceLabel(), { 45, 214, 46, 21 } },
        { "balance", &panel.getBalanceSlider(), { 100, 209, 123, 31 } },
        { "slot 0", &panel.getBalanceModKnob (0), { 225, 214, 21, 21 } },
        { "slot 1", &panel.getBalanceModKnob (1), { 251, 214, 21, 21 } },
    };
    for (auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.what;

    // Frames behind the feedback and filter rows, reaching 0.15 of FB1's width beyond FB1 and FB2.
    EXPECT_EQ (panel.getFrameRects().getRectangle (0), R (346, 35, 187, 97));
    // Both frames share their x and width: 0.15 * 67 is about 10, so they start at 356 - 10 = 346
    // and end at 456 + 67 + 10 = 533, which is 187 wide.
    EXPECT_EQ (panel.getFrameRects().getRectangle (1), R (346, 139, 187, 97));
    EXPECT_EQ (panel.getSeparatorBounds().getX() + 0.5f, 320.0f);

    // The compact selectors stack their segments.
    auto& range = panel.getRangeButton (0);
    // Segment bounds are relative to the selector: its height of 66 splits into three rows of 22.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (range.getSegment (i).getBounds(), R (0, i * 22, 36, 22)) << i;
}

TEST (DualPanelLayout, MixKnobsAndTapeLabelStayEmptyAndALowPanelGivesTheBalanceNoHeight)
{
    Dual panel;
    // One panel goes through all the sizes, down to nothing, so the layout must also cope with
    // sizes too small for its contents.
    for (auto [w, h] : { std::pair { 560, 250 }, { 549, 275 }, { 1100, 550 }, { 60, 40 }, { 560, 1 }, { 0, 0 } })
    {
        panel.setSize (w, h);
        for (juce::Component* c : { (juce::Component*) &panel.getKnob (Dual::mix1), (juce::Component*) &panel.getKnob (Dual::mix2),
                                    (juce::Component*) &panel.getIconLabel() })
            EXPECT_TRUE (c->getBounds().isEmpty()) << w << " x " << h;
    }

    // One pixel high: the display ends below the panel, the band has no height and the slots no width;
    // the slider keeps the band's width less the label's part and its gap.
    using R = juce::Rectangle<int>;
    panel.setSize (560, 1);
    // Label and slider keep the x they have at 560 x 250, since only the height changed. The
    // slider runs from 100 to 275, where both slots now sit without size.
    EXPECT_EQ (panel.getBalanceLabel().getBounds(), R (45, -1, 46, 0));
    EXPECT_EQ (panel.getBalanceSlider().getBounds(), R (100, -1, 175, 0));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (panel.getBalanceModKnob (i).getBounds(), R (275, -1, 0, 0)) << i;
}
