/*
 * Tests the large knob with its two modulation slots against a real processor: values moving both
 * ways, snapping during mouse gestures, colours, layout, repainting and automation. The fixture
 * attaches the knob to "amp_pan", and the tests then change either the parameter or the control
 * and look at the other side. Changes made on the test's thread are expected at once, while
 * repaints and changes from another thread need the message loop to be pumped.
 */
#include "../ControlTestSupport.h"
#include "ui/controls/knobs/QvModulatableKnob.h"
#include "ui/controls/looks/QvCLAF_Base.h"
#include <thread>

using namespace qvtest;

namespace
{
    // The references need the processor and the knob built before them, and reverse destruction
    // detaches the knob while the processor still exists.
    struct KnobFixture : public ::testing::Test
    {
        SharedRef<QvCLAF_Base> rootLook;
        QvtesselAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        QvModulatableKnob knob;
        FxKnob& fx = knob.getFxKnob();

        KnobFixture()
        {
            knob.setSize (66, 74);
            knob.attachToParameter (state, "amp_pan");
        }

        /** A vertical drag on the main knob by the given change of value (250 px span the range). */
        void dragBy (juce::Slider& s, double valueChange, double rangeLength = 1.0)
        {
            const juce::Point<float> from (30.0f, 30.0f);
            // Up is negative y in JUCE, hence the minus. A change of 0.1 over a range of 1 is 25
            // pixels up; over the depth's range of 2 it would be 12.5.
            dragGesture (s, from, { from.translated (0.0f, (float) (-valueChange / rangeLength * 250.0)) });
        }
    };
}

TEST_F (KnobFixture, AttachMovesParameterAndKnobBothWays)
{
    EXPECT_EQ (fx.getName(), "----");
    setParam (state, "amp_pan", 0.8f);
    EXPECT_FLOAT_EQ ((float) fx.getValue(), 0.8f);

    // The synchronous notification makes the attachment write the parameter before setValue
    // returns, so the next line needs no pumping.
    fx.setValue (0.2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan"), 0.2f);

    fx.mouseDoubleClick (mouseAt (fx, { 30, 30 }, juce::ModifierKeys::leftButtonModifier, { 30, 30 }, 2));
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan"), 0.5f);   // the parameter's default

    dragBy (fx, 0.1);
    EXPECT_NEAR (paramValue (state, "amp_pan"), 0.6f, 1.0e-4f);

    // The slots follow their own parameters.
    setParam (state, "amp_pan_moddep2", -0.25f);
    EXPECT_FLOAT_EQ ((float) knob.getModKnob (1).getDepth(), -0.25f);
    EXPECT_FLOAT_EQ ((float) fx.getModDepth (1), -0.25f);
}

TEST_F (KnobFixture, CentreSnapOnlyForMouseGesturesOnSnapNames)
{
    fx.setName ("Pan");
    setParam (state, "amp_pan", 0.3f);
    // 0.3 + 0.209 = 0.509 lies inside the snap window and lands on 0.5 exactly. The next drag ends
    // at 0.51, the edge of the window, and is left alone.
    dragBy (fx, 0.209);
    EXPECT_EQ (paramValue (state, "amp_pan"), 0.5f);
    setParam (state, "amp_pan", 0.3f);
    dragBy (fx, 0.21);
    EXPECT_NEAR (paramValue (state, "amp_pan"), 0.51f, 1.0e-5f);

    // The window is open at both ends: 0.491 and 0.509 snap, 0.49 and 0.51 do not. Names must
    // match exactly, so "Attack " with its trailing space snaps and "Attack" does not.
    struct Case { const char* name; double attempted; double expected; };
    const Case cases[] = {
        { "Pan", 0.509, 0.5 },       { "Pan", 0.491, 0.5 },      { "Pan", 0.51, 0.51 },   { "Pan", 0.49, 0.49 },
        { "Attack ", 0.495, 0.5 },   { "Attack", 0.495, 0.495 }, { "CTone", 0.502, 0.5 }, { "FB1", 0.5001, 0.5001 },
        { "----", 0.5001, 0.5001 },
    };
    for (const auto& c : cases)
    {
        fx.setName (c.name);
        EXPECT_EQ (fx.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.name << " " << c.attempted;
    }

    // A wheel step that lands inside the window snaps.
    fx.setName ("Pan");
    setParam (state, "amp_pan", 0.48f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;   // 0.15 x 0.1 of the range: 0.495
    // The step adds 0.015 to 0.48. Without snapping the parameter would read 0.495.
    fx.mouseWheelMove (mouseAt (fx, { 30, 30 }, {}, { 30, 30 }), wheel);
    EXPECT_EQ (paramValue (state, "amp_pan"), 0.5f);

    // Values from the parameter or from code are never snapped.
    setParam (state, "amp_pan", 0.505f);
    EXPECT_FLOAT_EQ ((float) fx.getValue(), 0.505f);
    fx.setValue (0.495, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan"), 0.495f);
}

TEST_F (KnobFixture, DepthSnapsToTheCentreOfItsRange)
{
    auto& depth = knob.getModKnob (0).getDepthSlider();
    // The depth's window is narrower than the main knob's: 0.4999 goes to 0.5, while 0.495 and
    // 0.505 come back unchanged.
    EXPECT_EQ (depth.snapValue (0.4999, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (depth.snapValue (0.495, juce::Slider::absoluteDrag), 0.495);
    EXPECT_EQ (depth.snapValue (0.505, juce::Slider::absoluteDrag), 0.505);
    EXPECT_EQ (depth.snapValue (0.0001, juce::Slider::absoluteDrag), 0.0001);

    // The knob's layout keeps its slots at zero size, so this one gets a real area to drag in.
    knob.getModKnob (0).setSize (40, 40);
    setParam (state, "amp_pan_moddep1", 0.3f);
    // The range length of 2 halves the pixels per unit. The drag aims at 0.3 + 0.1999 = 0.4999,
    // which snaps; the second aims at 0.49 and stays there.
    dragBy (depth, 0.1999, 2.0);
    EXPECT_EQ (paramValue (state, "amp_pan_moddep1"), 0.5f);
    setParam (state, "amp_pan_moddep1", 0.3f);
    dragBy (depth, 0.19, 2.0);
    EXPECT_NEAR (paramValue (state, "amp_pan_moddep1"), 0.49f, 1.0e-4f);
}

TEST_F (KnobFixture, TargetValuesAndRingColours)
{
    setParam (state, "amp_pan_modsrc2", 3.0f);
    struct Case { int target; const char* changed; float expected; };
    const Case cases[] = {
        { 0, "amp_pan", 0.7f },          // the knob
        { 1, "amp_pan_moddep1", 0.0f },  // slot 1 has no source: unchanged
        { 2, "amp_pan_moddep2", 0.7f },  // slot 2 has source 3
        { 3, nullptr, 0.0f },
        { -1, nullptr, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        // A slot takes the value only if it has a source. Slot 2 got source 3 above and accepts
        // 0.7, while slot 1 has none and stays at 0.
        knob.setTargetValue (0.7f, c.target);
        if (c.changed != nullptr)
            EXPECT_FLOAT_EQ (paramValue (state, c.changed), c.expected);
    }
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep1"), 0.0f);

    const juce::Colour red (0xffff0000), green (0xff00ff00);
    knob.setModRingColour (0, red);
    knob.setModRingColour (1, green);
    // Indices other than 0 and 1 must be ignored; otherwise blue would replace red or green in the
    // checks below.
    knob.setModRingColour (2, juce::Colours::blue);
    knob.setModRingColour (-1, juce::Colours::blue);
    // The ring colours are kept under slider colour IDs that serve as storage: the text box
    // outline for slot 1 and the track for slot 2.
    EXPECT_EQ (fx.findColour (juce::Slider::textBoxOutlineColourId), red);
    EXPECT_EQ (fx.findColour (juce::Slider::trackColourId), green);

    knob.setKnobColour (juce::Colour (0xff123456));
    EXPECT_EQ (knob.getKnobColour(), juce::Colour (0xff123456));
    EXPECT_EQ (fx.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff123456));
    EXPECT_EQ (knob.getModKnob (0).getBackgroundColour(), juce::Colour (0xff123456));
    EXPECT_EQ (knob.getModKnob (1).getDepthSlider().findColour (juce::Slider::backgroundColourId), juce::Colour (0xff123456));

    // Slot 2 holds source 3 and depth 0.7 at this point, so both zeros below come from the reset.
    knob.resetToValue (0.25f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan"), 0.25f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_modsrc2"), 0.0f);
    EXPECT_FLOAT_EQ (paramValue (state, "amp_pan_moddep2"), 0.0f);
}

TEST_F (KnobFixture, DisablingDisablesBothSlots)
{
    knob.setEnabled (false);
    EXPECT_FALSE (knob.getModKnob (0).isEnabled());
    EXPECT_FALSE (knob.getModKnob (1).isEnabled());
    knob.setEnabled (true);
    EXPECT_TRUE (knob.getModKnob (0).isEnabled());
    EXPECT_TRUE (knob.getModKnob (1).isEnabled());
}

TEST_F (KnobFixture, LayoutKeepsTheSlotsHidden)
{
    // Mode 0: full width, 13 % taller than wide; mode 1: 0.9 x the height wide, full height.
    struct Case { int mode, width, height; juce::Rectangle<int> knobArea; };
    // Results are cut to whole pixels: 60 x 1.13 = 67.8 gives 67, and 0.9 x 54 = 48.6 gives 48. In
    // mode 0 the knob may be taller than the component, here 67 in 60.
    const Case cases[] = { { 0, 60, 60, { 0, 0, 60, 67 } }, { 1, 60, 60, { 0, 0, 54, 60 } },
                           { 1, 83, 54, { 0, 0, 48, 54 } }, { 1, 166, 109, { 0, 0, 98, 109 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        knob.layoutMode = c.mode;
        knob.setSize (c.width, c.height);
        // setSize lays out again only when the size changes, and the first two cases differ only
        // in mode, so the layout is run explicitly.
        knob.resized();
        EXPECT_EQ (fx.getBounds(), c.knobArea);
        EXPECT_EQ (knob.getModKnob (0).getBounds(), juce::Rectangle<int>());
        EXPECT_EQ (knob.getModKnob (1).getBounds(), juce::Rectangle<int>());
        EXPECT_EQ (knob.getLocalArea(), juce::Rectangle<int> (0, 0, c.width, c.height));
    }

    // The computed slot squares: below the knob, or stacked beside it.
    knob.layoutMode = 0;
    knob.setSize (60, 100);
    knob.resized();
    // Two 26-pixel squares with a 2-pixel gap and 3 pixels at either side: 3 + 26 + 2 + 26 + 3 =
    // 60.
    EXPECT_EQ (knob.getSlotAreas()[0], juce::Rectangle<int> (3, 70, 26, 26));
    EXPECT_EQ (knob.getSlotAreas()[1], juce::Rectangle<int> (31, 70, 26, 26));
    knob.layoutMode = 1;
    knob.setSize (100, 60);
    knob.resized();
    // Beside the knob the squares are stacked with 4 pixels above, between and below: 4 + 24 + 4 +
    // 24 + 4 = 60.
    EXPECT_EQ (knob.getSlotAreas()[0], juce::Rectangle<int> (61, 4, 24, 24));
    EXPECT_EQ (knob.getSlotAreas()[1], juce::Rectangle<int> (61, 32, 24, 24));
    EXPECT_EQ (knob.getModKnob (0).getBounds(), juce::Rectangle<int>());
}

TEST_F (KnobFixture, DepthChangeRepaintsTheKnob)
{
    // Stands in for the knob's drawing and records each area of it that is asked to be redrawn: a
    // repaint of the main knob or of the whole knob both reach it.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        explicit RepaintRecorder (juce::Component& c) : owner (c) {}
        void paint (juce::Graphics&) override {}
        // Returning true lets JUCE carry the repaint on to the parent as usual, so recording does
        // not change the behaviour.
        bool invalidateAll() override { areas.add (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        juce::Component& owner;
        juce::RectangleList<int> areas;
    };
    // The component takes ownership of the recorder. The setCachedComponentImage (nullptr) at the
    // end deletes it, so the pointer must not be used after that.
    auto* recorder = new RepaintRecorder (knob);
    knob.setCachedComponentImage (recorder);
    // JUCE drops repaints of a component that is not visible, and the recorder would then see
    // nothing.
    knob.setVisible (true);
    ASSERT_FALSE (fx.getBounds().isEmpty());

    // Nothing redraws the knob unprompted; the depth change does.
    dispatchPendingMessages();
    // Discards the areas recorded during set-up, so that the quiet period below starts from an
    // empty list.
    recorder->areas.clear();
    pumpUntilTimersDue (100);
    EXPECT_FALSE (recorder->areas.intersects (fx.getBounds()));
    setParam (state, "amp_pan_moddep2", 0.6f);
    EXPECT_TRUE (pumpUntil ([&] { return recorder->areas.intersects (fx.getBounds()); }));

    knob.setCachedComponentImage (nullptr);
}

TEST_F (KnobFixture, AutomationFromAnotherThreadReachesKnobAndSlotsOnTheMessageThread)
{
    struct ThreadCheck : juce::Slider::Listener
    {
        // Atomic because a callback on the wrong thread, the very thing being looked for, would
        // count at the same time as the message thread.
        std::atomic<int> calls { 0 }, offThread { 0 };
        void sliderValueChanged (juce::Slider*) override
        {
            ++calls;
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++offThread;
        }
    } check;
    fx.addListener (&check);
    knob.getModKnob (0).getDepthSlider().addListener (&check);
    knob.getModKnob (0).getSourceSlider().addListener (&check);

    // The host writes while the message thread keeps handling the updates.
    std::atomic<bool> done { false };
    std::thread host ([this, &done]
    {
        // The last round fixes the final state: 50 / 50 = 1.0 for the knob, -1.0 for the depth and
        // 50 % 8 + 1 = 3 for the source.
        for (int i = 1; i <= 50; ++i)
        {
            setParam (state, "amp_pan", (float) i / 50.0f);
            setParam (state, "amp_pan_moddep1", -(float) i / 50.0f);
            setParam (state, "amp_pan_modsrc1", (float) (i % 8 + 1));
            juce::Thread::sleep (1);
        }
        done = true;
    });
    // Pumping has to go on while the other thread writes; joining at once would block the message
    // loop, and no update would be handled in between.
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }));
    host.join();

    // The last writes may still be on their way after the join, so the final values are waited
    // for.
    EXPECT_TRUE (pumpUntil ([&] { return fx.getValue() == 1.0 && knob.getModKnob (0).getDepth() == -1.0; }));
    EXPECT_TRUE (pumpUntil ([&] { return knob.getModKnob (0).getSourceSlider().getValue() == 3.0; }));
    // Without at least one call, the zero count on the next line would prove nothing.
    EXPECT_GT (check.calls.load(), 0);
    EXPECT_EQ (check.offThread.load(), 0);
    EXPECT_EQ (knob.getModKnob (0).getDepthSlider().getTextValueSuffix(), "3");

    // The listener is a local that goes away before the fixture's knob, so it has to be removed
    // from all three sliders first.
    fx.removeListener (&check);
    knob.getModKnob (0).getDepthSlider().removeListener (&check);
    knob.getModKnob (0).getSourceSlider().removeListener (&check);
}
