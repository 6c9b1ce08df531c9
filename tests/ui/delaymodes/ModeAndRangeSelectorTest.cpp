/*
 * Exercises the segmented selectors for delay mode and time range against a real processor's
 * parameter tree, then checks their geometry and colours without one. A host change reaches a
 * selector through a queued update and a click is queued too, so the tests change something, pump
 * the message queue and only then assert. Counters and recorded indices show how often updates,
 * writes and tab requests happen, and in what order. The layout and look tests need no pumping,
 * since they read bounds, colours and snapshots directly.
 */
#include "support/MessagePump.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/DelayModeButton.h"
#include "ui/delaymodes/TimeRangeButton.h"
#include "ui/controls/looks/LookSheet.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // The processor is declared before the reference taken from it, because members are
    // initialised in declaration order.
    struct Bound : ::testing::Test
    {
        QvtesselAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

        // The parameter itself holds a normalised 0..1 value, so it is converted back to the
        // parameter's own range. The id must name an existing parameter: the pointer is
        // dereferenced unchecked.
        float valueOf (const char* id)
        {
            auto& p = *state.getParameter (id);
            return p.convertFrom0to1 (p.getValue());
        }

        // Notifies listeners but pumps no messages, which lets a test pile up several changes
        // before any update runs.
        void setHost (const char* id, float v)
        {
            auto& p = *state.getParameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (v));
        }

        // triggerClick only posts the click, so without the pump the caller would assert before it
        // happened.
        static void click (juce::Button& b)
        {
            b.triggerClick();
            qvtest::dispatchPendingMessages();
        }

        // Checks the stored index and the toggle states separately, because the two can disagree.
        static void expectSelected (SegmentedSelector& s, int index)
        {
            EXPECT_EQ (s.getSelectedIndex(), index);
            for (int i = 0; i < s.getNumSegments(); ++i)
                EXPECT_EQ (s.getSegment (i).getToggleState(), i == index) << "segment " << i;
        }
    };

    /** Stands in for the delay-mode section: records the selector's index whenever it is asked to switch. */
    struct TabHost : juce::Component, DelayModeTabHost
    {
        DelayModeButton selector;
        juce::Array<int> requests;
        TabHost() { addAndMakeVisible (selector); }
        // Reads the index at the moment of the call, so the list shows whether the selector had
        // already changed when it asked for the switch.
        void showSelectedMode() override { requests.add (selector.getSelectedIndex()); }
    };

    /** Counts the value changes of one parameter. */
    struct WriteCounter : juce::AudioProcessorParameter::Listener
    {
        // Registered for exactly its own lifetime; the parameter must outlive the counter.
        explicit WriteCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
        ~WriteCounter() override { param.removeListener (this); }
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorParameter& param;
        int writes = 0;
    };

    // Counts an update, then passes it on to the base class so the segments still move.
    struct CountingModes : DelayModeButton
    {
        int updates = 0;
        void handleAsyncUpdate() override { ++updates; DelayModeButton::handleAsyncUpdate(); }
    };
}

using DelayModeButtonTest = Bound;
using TimeRangeButtonTest = Bound;

TEST_F (DelayModeButtonTest, HostChangesOneTwoFourGiveOneUpdateToSegmentTwo)
{
    CountingModes modes;
    modes.attachToParameter (state, "delaymode");
    qvtest::dispatchPendingMessages();
    // Drops whatever updates the binding caused, leaving only those from the host changes below.
    modes.updates = 0;

    // No pumping between the changes, so they merge into one pending update that finds the last
    // value, 2, and never shows 4.
    for (float v : { 1.0f, 4.0f, 2.0f })
        setHost ("delaymode", v);
    // Attached after the host's own changes, so it counts only writes made while the update runs.
    WriteCounter writes (*state.getParameter ("delaymode"));
    qvtest::dispatchPendingMessages();
    EXPECT_EQ (modes.updates, 1);
    expectSelected (modes, 2);
    EXPECT_EQ (writes.writes, 0); // nothing written back
}

TEST_F (DelayModeButtonTest, ClickSwitchesTheSectionAfterTheIndex)
{
    TabHost host;
    host.selector.attachToParameter (state, "delaymode");

    click (host.selector.getSegment (3));
    EXPECT_EQ (valueOf ("delaymode"), 3.0f);
    ASSERT_FALSE (host.requests.isEmpty());
    EXPECT_EQ (host.requests.getFirst(), 0); // the segment turned off re-requests the old tab
    EXPECT_EQ (host.requests.getLast(), 3);  // the switch sees the new index

    // A parameter change moves the segments silently: no switch request from the selector.
    host.requests.clear();
    setHost ("delaymode", 5.0f);
    qvtest::dispatchPendingMessages();
    expectSelected (host.selector, 5);
    EXPECT_TRUE (host.requests.isEmpty());

    // Outside a section a click still writes the parameter.
    DelayModeButton alone;
    alone.attachToParameter (state, "delaymode");
    // The parameter still holds 5 from the host change above, so reading 1 proves that this click
    // wrote it.
    click (alone.getSegment (1));
    EXPECT_EQ (valueOf ("delaymode"), 1.0f);
}

TEST_F (TimeRangeButtonTest, CompactFormOnAnUnknownId)
{
    // The DUAL panel's second selector: "S", "M", "L", stacked, on an id that names no parameter.
    TimeRangeButton range;
    range.setSegmentTexts ("S", "M", "L");
    range.setCompactLayout();
    EXPECT_TRUE (range.isCompact());
    EXPECT_EQ (range.getSegmentNames(), juce::StringArray ({ "S", "M", "L" }));
    // Stacked segments join at top and bottom instead of at the sides. The middle one joins on
    // both, and its combined flags are already an int, hence no cast.
    EXPECT_EQ (range.getSegment (0).getConnectedEdgeFlags(), (int) juce::Button::ConnectedOnBottom);
    EXPECT_EQ (range.getSegment (1).getConnectedEdgeFlags(), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    EXPECT_EQ (range.getSegment (2).getConnectedEdgeFlags(), (int) juce::Button::ConnectedOnTop);

    range.attachToParameter (state, "dual_timerng");
    expectSelected (range, 0);
    click (range.getSegment (2)); // writes 2, which the unbound 0..1 slider holds at 1
    expectSelected (range, 1);

    // Texts changed without the names: a click on them chooses nothing (the segment itself still toggles).
    TimeRangeButton renamed;
    renamed.setSegmentTexts ("S", "M", "L");
    renamed.attachToParameter (state, "simpl_timerng");
    click (renamed.getSegment (2));
    EXPECT_EQ (valueOf ("simpl_timerng"), 1.0f);
    // Only the index is compared: segment 2 has toggled on, so expectSelected would fail here.
    EXPECT_EQ (renamed.getSelectedIndex(), 1);
}

TEST_F (TimeRangeButtonTest, OwnersFollowTheChoiceThroughAValue)
{
    // The SIMPLE panel refreshes its display from a juce::Value that refers to the hidden slider's value.
    struct Changes : juce::Value::Listener
    {
        int count = 0;
        void valueChanged (juce::Value&) override { ++count; }
    } changes;

    TimeRangeButton range;
    juce::Value rangeValue;
    // Refers to the slider's value before the binding, so the binding's own changes may notify
    // too; the count is reset after they are pumped.
    rangeValue.referTo (range.getHiddenSliderValue());
    rangeValue.addListener (&changes);
    range.attachToParameter (state, "simpl_timerng");
    qvtest::dispatchPendingMessages();
    changes.count = 0;

    setHost ("simpl_timerng", 2.0f);
    qvtest::dispatchPendingMessages();
    EXPECT_EQ ((int) rangeValue.getValue(), 2);
    EXPECT_EQ (changes.count, 1);
    expectSelected (range, 2);

    click (range.getSegment (0));
    EXPECT_EQ ((int) rangeValue.getValue(), 0);
    // The count runs on from the host change, so 2 means the click added exactly one notification.
    EXPECT_EQ (changes.count, 2);
}

TEST (SegmentedSelectorLayout, RowsAndColumns)
{
    using R = juce::Rectangle<int>;
    auto rects = [] (SegmentedSelector& s, int w, int h)
    {
        s.setSize (w, h);
        std::vector<R> out;
        for (int i = 0; i < s.getNumSegments(); ++i)
            out.push_back (s.getSegment (i).getBounds());
        return out;
    };

    DelayModeButton modes;
    // Segments start every 50 px (300 / 6) and leave 2 px gaps; the last is 47 wide and ends at
    // 298.
    EXPECT_EQ (rects (modes, 300, 20), std::vector<R> ({ { 1, 2, 48, 17 }, { 51, 2, 48, 17 }, { 101, 2, 48, 17 },
                                                         { 151, 2, 48, 17 }, { 201, 2, 48, 17 }, { 251, 2, 47, 17 } }));

    TimeRangeButton range;
    // Widths are whole thirds and half the remainder, rounded down, goes in front: 196 leaves 1
    // and starts at 0, while 101 leaves 2 and starts at 1.
    EXPECT_EQ (rects (range, 196, 31), std::vector<R> ({ { 0, 0, 65, 31 }, { 65, 0, 65, 31 }, { 130, 0, 65, 31 } }));
    EXPECT_EQ (rects (range, 100, 30), std::vector<R> ({ { 0, 0, 33, 30 }, { 33, 0, 33, 30 }, { 66, 0, 33, 30 } }));
    EXPECT_EQ (rects (range, 101, 30), std::vector<R> ({ { 1, 0, 33, 30 }, { 34, 0, 33, 30 }, { 67, 0, 33, 30 } }));

    TimeRangeButton compact;
    compact.setSegmentTexts ("S", "M", "L");
    compact.setCompactLayout();
    // The same rule vertically: 62 gives rows of 20 with 2 left over, so the first starts at y =
    // 1.
    EXPECT_EQ (rects (compact, 40, 62), std::vector<R> ({ { 0, 1, 40, 20 }, { 0, 21, 40, 20 }, { 0, 41, 40, 20 } }));
}

TEST (SegmentedSelectorLook, ColoursTextsAndHiddenSlider)
{
    TimeRangeButton range;
    auto& med = range.getSegment (1);
    EXPECT_EQ (med.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff45b680));
    EXPECT_EQ (med.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffdbdbce));
    EXPECT_EQ (med.getButtonText(), "Med");
    EXPECT_EQ (med.getRadioGroupId(), 1000);
    EXPECT_EQ (range.getHiddenSlider().getName(), "Time Range");
    // With no parent the slider is never drawn with the selector; it only carries the value.
    EXPECT_EQ (range.getHiddenSlider().getParentComponent(), nullptr);
    EXPECT_EQ (range.getSegment (0).getConnectedEdgeFlags(), (int) juce::Button::ConnectedOnRight);

    DelayModeButton modes;
    EXPECT_EQ (modes.getSegment (0).findColour (juce::TextButton::buttonColourId), juce::Colour (0xff354849));
    EXPECT_EQ (modes.getSegment (5).getButtonText(), "BYPASS");
    EXPECT_EQ (modes.getHiddenSlider().getName(), "Mod Type");
}

TEST (SegmentedSelectorLook, SelectedRangeSegmentIsGreenUntilDisabled)
{
    const qvtest::RootLookScope fonts;
    TimeRangeButton range;
    range.setSize (196, 31);
    range.getSegment (1).setToggleState (true, juce::dontSendNotification);
    // Three pixels in from the segment's corner, at (68, 3) for this size, which keeps the probe
    // off the outer edge and away from the centred text.
    const auto probe = range.getSegment (1).getBounds().getTopLeft() + juce::Point<int> (3, 3);

    EXPECT_EQ (range.createComponentSnapshot (range.getLocalBounds()).getPixelAt (probe.x, probe.y), juce::Colour (0xff45b680));
    // Disabling leaves the toggle state on; only the drawn colour falls back to that of an
    // unselected segment.
    range.setEnabled (false);
    EXPECT_EQ (range.createComponentSnapshot (range.getLocalBounds()).getPixelAt (probe.x, probe.y), juce::Colour (0xffdbdbce));
}
