/*
 * Tests the numbers behind the bar, from pushed samples to lit segments. useTimeSlice collects the
 * signed maximum over a window of 256 points, and a completed window can only raise the held peak.
 * timerCallback sets the lit count from the held peak in decibels and then lowers that peak by a
 * tenth. The tests call both stages by hand, so the order of calls decides which value a getter
 * shows.
 */
#include "plugin/meter/QvMeter.h"
#include <gtest/gtest.h>

namespace
{
    // Pushes a block of one value and lets the time-slice thread's work run once.
    void feed (QvMeter& meter, float value, int numPoints = QvMeter::holdLength)
    {
        // Starting from an empty window, the default length completes it, so the held peak is up
        // to date on return. A shorter block leaves the window open for the next feed.
        std::vector<float> block ((size_t) numPoints, value);
        meter.pushPoints (block.data(), numPoints);
        meter.useTimeSlice();
    }

    // The inverse of 20 log10(peak): 3 dB gives about 1.413 and 6 dB about 1.995.
    float gainForDecibels (float dB) { return std::pow (10.0f, dB / 20.0f); }
}

TEST (QvMeter, LitSegmentsForHeldPeaks)
{
    struct Case { float peak; int lit; };
    // The count is 14 + dB / 3, rounded. At -40 dB that is 14 - 13.33 = 0.67, so 1; at -46 dB it
    // is -1.33, which is raised to 0.
    const Case cases[] = {
        { 0.0f, 0 },
        { 1.0f, 14 },                        // 0 dB: green and yellow
        { gainForDecibels (3.0f), 15 },
        { gainForDecibels (6.0f), 16 },
        { 0.5f, 12 },                        // -6.02 dB
        { 0.01f, 1 },                        // -40 dB: 0.67 segments
        { gainForDecibels (-46.0f), 0 },     // below the bottom segment: none, never negative
        { 1.0e-7f, 0 }                       // -140 dB reads -100 dB
    };

    for (const auto& c : cases)
    {
        QvMeter meter;
        feed (meter, c.peak);
        // Read before the tick, because timerCallback lowers the held peak after using it.
        EXPECT_FLOAT_EQ (meter.getHeldPeak(), c.peak);
        meter.timerCallback();
        EXPECT_EQ (meter.getLitSegments(), c.lit) << c.peak;
    }
}

TEST (QvMeter, LevelAndRounding)
{
    struct LevelCase { float peak; float dB; };
    // The logarithm has no finite value for zero or a negative peak, so these read the floor of
    // -100 dB. So does 1.0e-7, whose level would be -140 dB.
    const LevelCase levels[] = { { 1.0f, 0.0f }, { 0.1f, -20.0f }, { 0.0f, -100.0f }, { -0.5f, -100.0f },
                                 { 1.0e-6f, -100.0f }, { 1.0e-7f, -100.0f }, { 10.0f, 20.0f } };
    for (const auto& c : levels)
        EXPECT_NEAR (QvMeter::levelInDecibels (c.peak), c.dB, 1.0e-4f) << c.peak;

    // Halves round to even.
    struct SegmentCase { float dB; int lit; };
    // -1.5 dB gives 13.5 and goes up to 14, while -4.5 dB gives 12.5 and goes down to 12. 12 dB
    // returns 18: this function does not stop at the 16 segments of the bar.
    const SegmentCase segments[] = { { -1.5f, 14 }, { -4.5f, 12 }, { -7.5f, 12 }, { -10.5f, 10 }, { -100.0f, 0 },
                                     { 0.0f, 14 }, { 6.0f, 16 }, { 12.0f, 18 }, { -40.5f, 0 }, { -39.0f, 1 } };
    for (const auto& c : segments)
        EXPECT_EQ (QvMeter::litSegmentsForLevel (c.dB), c.lit) << c.dB;
}

TEST (QvMeter, PeakIsHeldOverA256PointWindowAndOnlyRises)
{
    QvMeter meter;
    feed (meter, 0.0f, 512);   // two silent windows: held peak 0, counter back at 0

    feed (meter, 0.5f, 128);
    EXPECT_EQ (meter.getHeldPeak(), 0.0f);   // the window is not complete yet
    // 128 + 128 points complete the window. Its maximum of 0.5 came from the earlier block, so it
    // has to survive from one analysis to the next.
    feed (meter, 0.3f, 128);
    EXPECT_EQ (meter.getHeldPeak(), 0.5f);   // the window's largest point, not its last

    feed (meter, 0.2f);
    EXPECT_EQ (meter.getHeldPeak(), 0.5f);   // a quieter window leaves the held peak alone
    // 100 + 200 points pass 256 without meeting it exactly; the window must still close and
    // include the 0.7 from the first block.
    feed (meter, 0.7f, 100);
    feed (meter, 0.1f, 200);                 // the window ends inside this block
    EXPECT_EQ (meter.getHeldPeak(), 0.7f);
}

TEST (QvMeter, BlockMaximumEdgeCases)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* name; std::vector<float> block; float held; };
    // An infinite maximum counts as silence, but a NaN is passed over, so the 0.5 beside it is
    // still held.
    const Case cases[] = {
        { "silence", std::vector<float> (256, 0.0f), 0.0f },
        { "negative only", std::vector<float> (256, -0.8f), 0.0f },     // signed maximum, not magnitude
        { "infinite maximum", { 0.5f, inf, 0.2f }, 0.0f },
        { "all NaN", { nan, nan }, 0.0f },
        { "NaN beside a peak", { 0.5f, nan, 0.25f }, 0.5f },
        { "mixed signs", { -0.9f, 0.3f, -0.1f }, 0.3f }
    };

    for (const auto& c : cases)
    {
        QvMeter meter;
        feed (meter, 0.0f, 255);   // the next block closes the 256-point window
        // Even the shortest block, with two points, brings the window to 257 and closes it. On its
        // own it would leave the window open and the held peak at 0 for any content.
        meter.pushPoints (c.block.data(), (int) c.block.size());
        meter.useTimeSlice();
        EXPECT_EQ (meter.getHeldPeak(), c.held) << c.name;
        meter.timerCallback();
        if (c.held == 0.0f)
            EXPECT_EQ (meter.getLitSegments(), 0) << c.name;
    }
}

TEST (QvMeter, OnlyTheFirst512PointsOfALongBlockCount)
{
    QvMeter meter;
    std::vector<float> block (1024, 0.9f);
    // The louder 0.9 begins at index 512, so reading a single point past the limit would raise the
    // held peak.
    std::fill (block.begin(), block.begin() + 512, 0.1f);
    meter.pushPoints (block.data(), (int) block.size());
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldPeak(), 0.1f);
}

TEST (QvMeter, HeldPeakDecaysByATenthPerTick)
{
    QvMeter meter;
    feed (meter, 1.0f);

    // Lit segments for ticks 1..11: 14 + (k - 1) * 20 log10(0.9) / 3, halves to even.
    const int expectedLit[] = { 14, 14, 13, 13, 13, 12, 12, 12, 12, 11, 11 };
    float expectedPeak = 1.0f;
    for (int lit : expectedLit)
    {
        // The tick sets the bar from the peak before lowering it, so the first one still shows 14.
        // Each tick costs about 0.305 segments: the third shows 14 - 0.61 = 13.39, so 13.
        meter.timerCallback();
        expectedPeak *= 0.9f;
        EXPECT_EQ (meter.getLitSegments(), lit);
        EXPECT_NEAR (meter.getHeldPeak(), expectedPeak, 1.0e-6f);
    }

    // No new points: no analysis can bring the peak back.
    meter.useTimeSlice();
    EXPECT_NEAR (meter.getHeldPeak(), expectedPeak, 1.0e-6f);

    // 400 more ticks multiply the peak by about 5e-19, far below the -100 dB floor, so the bar has
    // to be empty.
    for (int i = 0; i < 400; ++i)
        meter.timerCallback();
    EXPECT_GE (meter.getHeldPeak(), 0.0f);
    EXPECT_EQ (meter.getLitSegments(), 0);
}

TEST (QvMeter, FreshPeakReplacesADecayedOneOnlyWhenLouder)
{
    QvMeter meter;
    feed (meter, 1.0f);
    for (int i = 0; i < 3; ++i)
        meter.timerCallback();
    // Three ticks leave 0.9 * 0.9 * 0.9 = 0.729 of the full peak, which the next two blocks have
    // to beat.
    EXPECT_NEAR (meter.getHeldPeak(), 0.729f, 1.0e-6f);

    feed (meter, 0.5f);
    EXPECT_NEAR (meter.getHeldPeak(), 0.729f, 1.0e-6f);
    feed (meter, 0.8f);
    EXPECT_EQ (meter.getHeldPeak(), 0.8f);
    // -1.94 dB gives 14 - 0.65 = 13.35, so 13 segments.
    meter.timerCallback();
    EXPECT_EQ (meter.getLitSegments(), 13);   // -1.94 dB
}

TEST (QvMeter, HoldsASharedPaletteForItsLifetime)
{
    // Only the difference is checked, since other live objects in the test process could also hold
    // the palette.
    const int before = SharedObjectHolder<GuiPalette>::getUseCount();
    {
        QvMeter left, right;
        EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before + 2);
    }
    EXPECT_EQ (SharedObjectHolder<GuiPalette>::getUseCount(), before);
}
