/*
 * Drives a segmented selector through its hidden slider, its segment buttons and a bound
 * parameter, and checks that the selected index and the one lit segment agree afterwards. Clicks
 * and host changes reach the selector through the message queue, so the tests pump it before they
 * look. The fixture owns the processor whose state the selectors bind to, and each test keeps its
 * selector local, so the selector goes before the processor does.
 */
#include "support/MessagePump.h"
#include "plugin/PluginProcessor.h"
#include "ui/delaymodes/HeldLook.h"
#include "ui/delaymodes/SegmentedSelector.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    /** A selector that counts its asynchronous updates. */
    template <typename Selector>
    struct Counting : Selector
    {
        using Selector::Selector;
        int updates = 0;
        void handleAsyncUpdate() override { ++updates; Selector::handleAsyncUpdate(); }
    };

    /** Counts the value changes of one parameter. */
    struct WriteCounter : juce::AudioProcessorParameter::Listener
    {
        // The parameter must outlive the counter, which removes itself in its destructor. The
        // count is a plain int, so the changes have to come from the thread that reads it.
        explicit WriteCounter (juce::RangedAudioParameter& p) : param (p) { param.addListener (this); }
        ~WriteCounter() override { param.removeListener (this); }
        // Counts notifications without comparing values, so a repeated write of the same value
        // shows up as well.
        void parameterValueChanged (int, float) override { ++writes; }
        void parameterGestureChanged (int, bool) override {}
        juce::RangedAudioParameter& param;
        int writes = 0;
    };

    struct SelectorFixture : ::testing::Test
    {
        QvtesselAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

        juce::RangedAudioParameter& param (const char* id) { return *state.getParameter (id); }
        // The parameter stores a normalised 0..1 value; converting it back lets a test compare
        // with the segment's index, such as 2.0f for "Long".
        float valueOf (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }
        void setHost (const char* id, float v) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (v)); }

        static void click (juce::Button& b)
        {
            // triggerClick only posts the click, so the queue has to be dispatched before its
            // effect can be checked.
            b.triggerClick();
            qvtest::dispatchPendingMessages();
        }

        static int segmentsOn (SegmentedSelector& s)
        {
            int on = 0;
            for (int i = 0; i < s.getNumSegments(); ++i)
                on += s.getSegment (i).getToggleState() ? 1 : 0;
            return on;
        }

        // The count of lit segments catches a previous segment left on, which the index and the
        // new segment's state would miss.
        static void expectSelected (SegmentedSelector& s, int index)
        {
            EXPECT_EQ (s.getSelectedIndex(), index);
            EXPECT_TRUE (s.getSegment (index).getToggleState());
            EXPECT_EQ (segmentsOn (s), 1);
        }
    };

    /** A selector with the framework's own look and no layout of its own. */
    struct PlainSelector : private HeldLook<juce::LookAndFeel_V4>, SegmentedSelector
    {
        // The look's holder is the first base, so the look exists before SegmentedSelector
        // receives it and is destroyed after it.
        explicit PlainSelector (const juce::StringArray& names)
            : SegmentedSelector (look.get(), names, "Plain", "Plain: a test selector", colours) {}

        static SegmentColours colours (const GuiPalette& p) { return { p[0], p[3], p[1], p[2] }; }
    };

    const juce::StringArray rangeNames { "Short", "Med", "Long" };
}

using SegmentedSelectorTest = SelectorFixture;

TEST_F (SegmentedSelectorTest, HostChangeFromAnotherThreadReachesTheSegmentsCrossThread)
{
    PlainSelector range (rangeNames);
    range.attachToParameter (state, "simpl_timerng");
    expectSelected (range, 1); // default Med

    std::thread host ([this] { setHost ("simpl_timerng", 0.0f); });
    host.join();
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return range.getSelectedIndex() == 0; }));
    expectSelected (range, 0);
}

TEST_F (SegmentedSelectorTest, ClickWritesOnlyANewChoice)
{
    PlainSelector range (rangeNames);
    range.attachToParameter (state, "simpl_timerng");
    // Created after the binding, so nothing written while attaching is counted.
    WriteCounter writes (param ("simpl_timerng"));

    click (range.getSegment (2)); // "Long" while "Med" is on
    EXPECT_EQ (valueOf ("simpl_timerng"), 2.0f);
    EXPECT_EQ (writes.writes, 1);
    expectSelected (range, 2);

    click (range.getSegment (2)); // already on
    EXPECT_EQ (writes.writes, 1);
    expectSelected (range, 2);

    click (range.getSegment (0));
    EXPECT_EQ (valueOf ("simpl_timerng"), 0.0f);
    EXPECT_EQ (writes.writes, 2);
    expectSelected (range, 0);
}

TEST_F (SegmentedSelectorTest, IndicesAreHeldWithinTheSegments)
{
    Counting<PlainSelector> range (rangeNames);
    auto& slider = range.getHiddenSlider();
    // The range is wider than the segments on both sides, and the zero interval keeps 1.9 from
    // being rounded to 2.
    slider.setRange (-5.0, 10.0, 0.0);

    struct Case { double value; int selected; };
    // The rows share one selector and depend on their order: -2.0 expects 1 because 1.9 left it
    // there.
    const Case cases[] = { { 7.0, 2 },    // at or above n: the last segment
                           { 1.9, 1 },    // toward zero
                           { -2.0, 1 },   // below 0: ignored
                           { -0.5, 0 },   // truncates to 0
                           { 3.0, 2 } };
    for (const auto& c : cases)
    {
        slider.setValue (c.value, juce::sendNotificationSync);
        qvtest::dispatchPendingMessages();
        EXPECT_EQ (range.getSelectedIndex(), c.selected) << c.value;
        EXPECT_EQ (segmentsOn (range), 1) << c.value;
    }
}

TEST_F (SegmentedSelectorTest, UnknownIdRunsZeroToOne)
{
    // Binding reads the value the same way: an unknown id gives the slider 0..1, so 9 becomes 1.
    PlainSelector bound (rangeNames);
    bound.getHiddenSlider().setRange (0.0, 10.0, 0.0);
    // On 0..10 a 9 would select the last segment, index 2, so ending on 1 shows that the narrower
    // range took effect.
    bound.getHiddenSlider().setValue (9.0);
    bound.attachToParameter (state, "dual_timerng");
    expectSelected (bound, 1);

    // "Long" writes 2, which the unbound slider holds at 1: the update settles on "Med".
    click (bound.getSegment (0));
    // Moving to 0 first makes the final 1 a result of the "Long" click, not a leftover from the
    // binding.
    expectSelected (bound, 0);
    click (bound.getSegment (2));
    EXPECT_EQ (bound.getHiddenSlider().getValue(), 1.0);
    expectSelected (bound, 1);
}
