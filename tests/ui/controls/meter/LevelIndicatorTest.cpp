#include "ui/controls/meter/LevelIndicator.h"
#include "MeterTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <thread>

namespace
{
    struct LampCase { double level; juce::uint32 argb; };

    // The lamp's colour for the given level, with the tick's timer stopped so only the test drives it.
    juce::Colour lampColourAt (double level)
    {
        juce::Value value (level);
        LevelIndicator lamp (value);
        lamp.stopTimer (0);
        lamp.updateLevel();
        return lamp.getLampColour();
    }

    bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 1)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && a.getAlpha() == b.getAlpha();
    }

    /** Counts the repaints that reach a component, without a window. */
    struct RepaintCounter : juce::CachedComponentImage
    {
        int count = 0;
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override               { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
    };

    /** A level source that records on which thread it was read. */
    struct RecordingSource : juce::Value::ValueSource
    {
        juce::var level { 0.0 };
        std::atomic<int> reads { 0 }, messageThreadReads { 0 };

        juce::var getValue() const override
        {
            auto* self = const_cast<RecordingSource*> (this);
            ++self->reads;
            if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++self->messageThreadReads;
            return level;
        }
        void setValue (const juce::var& v) override { level = v; }
    };
}

TEST (LevelLamp, ColourByLevel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LampCase cases[] = {
        { 0.0,       0xff202020 },
        { -0.5,      0xff202020 },
        { 0.00001,   0xff202020 },   // -100 dB: still dark
        { 0.0000178, 0x4e00a968 },   // -95 dB: green at alpha 0.306 -> byte 78
        { 0.01,      0x7000a968 },   // alpha 0.3 + 0.7 x 0.1 / 0.51 = 0.437 -> byte 112 (rounded)
        { 0.2601,    0xff00a968 },   // sqrt = 0.51: full alpha
        { 0.5,       0xff00a968 },   // -6.02 dB is still green
        { 0.6,       0xcceddc44 },   // -4.4 dB yellow at 0.8
        { 0.8,       0xccef857d },   // -1.9 dB red
        { 1.0,       0xccef857d },
        { 2.0,       0xccef857d },   // above 1 shows as 1
        { nan,       0xff202020 },   // NaN reads as silence
    };

    for (const auto& c : cases)
        EXPECT_EQ (lampColourAt (c.level).getARGB(), c.argb) << c.level;
}

TEST (LevelLamp, LayoutInsetsTheDiscByTheWidth)
{
    juce::Value value (0.0);
    LevelIndicator lamp (value);

    lamp.setSize (104, 104);
    EXPECT_EQ (lamp.getRingPath().getBounds(), juce::Rectangle<float> (2.0f, 2.0f, 100.0f, 100.0f));
    EXPECT_EQ (lamp.getLampPath().getBounds(), juce::Rectangle<float> (18.0f, 18.0f, 68.0f, 68.0f));
    EXPECT_EQ (lamp.getLocalArea(), juce::Rectangle<int> (0, 0, 104, 104));

    // Wide and low: the inset still comes from the width, so the disc is 68 x 18.
    lamp.setSize (104, 54);
    EXPECT_EQ (lamp.getLampPath().getBounds(), juce::Rectangle<float> (18.0f, 18.0f, 68.0f, 18.0f));

    // Too small: empty ellipses, no negative sizes.
    lamp.setSize (3, 3);
    EXPECT_TRUE (lamp.getRingPath().getBounds().isEmpty());
    EXPECT_TRUE (lamp.getLampPath().getBounds().isEmpty());
}

TEST (LevelLamp, SnapshotShowsCornerRingAndDisc)
{
    const double levels[] = { 0.0, -0.5, 0.00001, 0.0000178, 0.2601, 0.5, 0.6, 0.8, 1.0, 2.0,
                              std::numeric_limits<double>::quiet_NaN() };
    const juce::Colour ring (0xff474743);

    for (double level : levels)
    {
        juce::Value value (level);
        LevelIndicator lamp (value);
        lamp.setSize (54, 54);
        EXPECT_TRUE (lamp.isOpaque());

        const auto image = qvtest::snapshotOf (lamp);
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff888880u) << level;
        EXPECT_EQ (image.getPixelAt (27, 5).getARGB(), ring.getARGB()) << level;   // ring: 2..52, disc: 10..44

        const auto expected = ring.overlaidWith (LevelIndicator::colourForLevel ((float) level));
        EXPECT_TRUE (closeTo (image.getPixelAt (27, 27), expected))
            << level << ": " << image.getPixelAt (27, 27).toString() << " vs " << expected.toString();
    }
}

TEST (LevelLamp, TickRepaintsOnlyOnChange)
{
    juce::Value value (0.0);
    LevelIndicator lamp (value);
    lamp.stopTimer (0);
    lamp.setSize (30, 30);
    lamp.setVisible (true);

    auto* counter = new RepaintCounter();
    lamp.setCachedComponentImage (counter);   // the lamp owns it from here
    counter->count = 0;

    lamp.timerCallback (0);                   // the first update always counts as a change
    EXPECT_EQ (counter->count, 1);
    EXPECT_TRUE (lamp.isTimerRunning (0));    // the tick starts its timer again

    for (int i = 0; i < 5; ++i)
        lamp.timerCallback (0);
    EXPECT_EQ (counter->count, 1);
    EXPECT_FALSE (lamp.hasChanged());

    value = 0.6;
    lamp.timerCallback (0);
    EXPECT_EQ (counter->count, 2);
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xcceddc44u);

    value = 5.0;                              // reads as 1: a change from 0.6
    lamp.timerCallback (0);
    value = 1.0;                              // the same clamped level: no change
    lamp.timerCallback (0);
    EXPECT_EQ (counter->count, 3);
}

TEST (LevelLamp, TickReadsTheLevelOffTheMessageThreadAndWaitsForIt)
{
    auto* source = new RecordingSource();
    juce::Value value (source);
    LevelIndicator lamp (value);
    lamp.stopTimer (0);

    source->level = 0.6;
    lamp.timerCallback (0);
    // Read and applied by the time the tick returns, and not on the message thread.
    EXPECT_EQ (source->reads.load(), 1);
    EXPECT_EQ (source->messageThreadReads.load(), 0);
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xcceddc44u);

    // paint reads on the message thread, so a repaint for any reason shows the latest level.
    source->level = 1.0;
    lamp.setSize (20, 20);
    qvtest::snapshotOf (lamp);
    EXPECT_EQ (source->messageThreadReads.load(), 1);
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xccef857du);
}

TEST (LevelLamp, RefersToTheGivenValueNotACopy)
{
    juce::Value processorValue (0.0);
    LevelIndicator lamp (processorValue);
    lamp.stopTimer (0);

    processorValue = 0.8;
    lamp.updateLevel();
    EXPECT_EQ (lamp.getLampColour().getARGB(), 0xccef857du);
}
