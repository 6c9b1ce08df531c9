/*
 * Checks the GUI base class through Probe, a subclass whose hooks only count their calls and which
 * exposes some protected state. The tests cover the starting state and the shared palette's use
 * count, the accent hook, the settings that setupKnob gives a slider, and the end of timers and
 * updates on deletion. Timer and update callbacks arrive through the message loop, so the last
 * test pumps it before reading the counters.
 */
#include <gtest/gtest.h>
#include "support/MessagePump.h"
#include "ui/controls/QvTessel_GuiBase.h"

namespace
{
    // Kept outside Probe so that the counts can still be read after the probe has been deleted.
    struct Counters
    {
        int accent = 0, layout = 0, timer = 0, update = 0;
    };

    // Counts the hooks; overrides neither resized() nor paint().
    class Probe : public QvTessel_GuiBase
    {
    public:
        explicit Probe (Counters& c) : counters (c) {}
        void accentColourChanged() override { ++counters.accent; }
        void calcLayout() override          { ++counters.layout; }
        void timerCallback (int) override   { ++counters.timer; }
        void handleAsyncUpdate() override   { ++counters.update; }

        const PaletteRef& paletteRef() const { return palette; }
        juce::int32 integer() const          { return spareInt; }
        juce::Rectangle<float> areaF() const { return localAreaF; }

    private:
        // Held by reference: the counters must outlive the probe, so the tests declare them first.
        Counters& counters;
    };
}

TEST (QvTessel_GuiBase, StartsEmptyWithWhiteAccentAndTheSyncNames)
{
    // The count is compared with its value at the start, so other holders of the palette do not
    // disturb the test. The inner block ends the probe's life before the count is read again.
    const auto palettesBefore = SharedObjectHolder<GuiPalette>::getUseCount();
    {
        Counters counters;
        Probe base (counters);
        EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), palettesBefore + 1);
        EXPECT_EQ (base.getLocalArea(), juce::Rectangle<int>());
        EXPECT_EQ (base.areaF(), juce::Rectangle<float>());
        EXPECT_EQ (base.getAccentColour().getARGB(), 0xffffffffu);
        EXPECT_EQ (base.integer(), 0);
        ASSERT_EQ (base.getSyncNoteNames().size(), 27);
        EXPECT_EQ (base.getSyncNoteNames()[0], "16/1");
        // Indices 0, 13 and 26 are the first, middle and last of the 27 names, so a shifted or
        // shortened list shows up.
        EXPECT_EQ (base.getSyncNoteNames()[13], "1/2T");
        EXPECT_EQ (base.getSyncNoteNames()[26], "1/64");
        EXPECT_FALSE (base.isTimerRunning (1));
        EXPECT_FALSE (base.isUpdatePending());

        // No layout runs without a resized() override that calls it.
        base.setSize (200, 100);
        EXPECT_EQ (counters.layout, 0);
    }
    EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), palettesBefore);
}

TEST (QvTessel_GuiBase, AccentHookRunsAlsoForTheSameColour)
{
    Counters counters;
    Probe base (counters);
    // White is already the starting accent, so this call changes nothing and must still run the
    // hook.
    base.setAccentColour (juce::Colour (0xffffffff));
    EXPECT_EQ (counters.accent, 1);
    base.setAccentColour (juce::Colour (0xff102030));
    base.setAccentColour (juce::Colour (0xff102030));
    // One call for white and two for the second colour, the last of them a repeat, make three.
    EXPECT_EQ (counters.accent, 3);
    EXPECT_EQ (base.getAccentColour().getARGB(), 0xff102030u);
}

TEST (QvTessel_GuiBase, SetupKnobMakesAStandardRotaryKnob)
{
    Counters counters;
    Probe base (counters);
    juce::Slider knob;
    juce::LookAndFeel_V4 look;
    base.setupKnob (knob, &look, "Delay1", "Delay time of line 1");

    EXPECT_EQ (knob.getParentComponent(), &base);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "Delay1");
    EXPECT_EQ (knob.getTooltip(), "Delay time of line 1");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (knob.isTextBoxEditable());
    const auto rotary = knob.getRotaryParameters();
    // The sweep runs from 216 to 504 degrees, clockwise from the top: 288 degrees of travel, with
    // the opening centred at the bottom.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffddddddu);
    // look is declared after knob and so is destroyed first; the knob must let go of it before
    // that.
    knob.setLookAndFeel (nullptr);
}

// Deleting the object with a timer running and an update pending fires neither.
TEST (QvTessel_GuiBase, DeletionFiresNeitherTimerNorAsyncUpdate)
{
    Counters counters;
    auto base = std::make_unique<Probe> (counters);
    base->startTimer (1, 1);
    base->startTimer (2, 5);
    base->triggerAsyncUpdate();
    // Deleted before any message is pumped, so both timers and the update are still outstanding at
    // this point.
    base.reset();
    // 5 ms is the longer of the two timer intervals, so both timers would have been due by then.
    qvtest::pumpUntilTimersDue (5);
    EXPECT_EQ (counters.timer, 0);
    EXPECT_EQ (counters.update, 0);

    // The same object left alive does fire both.
    Probe alive (counters);
    alive.startTimer (1, 1);
    alive.triggerAsyncUpdate();
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return counters.timer > 0 && counters.update > 0; }));
    EXPECT_GT (counters.timer, 0);
    // One trigger gives exactly one update, while the 1 ms timer may fire repeatedly during the
    // wait and is only checked for having fired.
    EXPECT_EQ (counters.update, 1);
}
