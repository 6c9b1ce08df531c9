#include "ui/controls/meter/QvLevelMeterUnit.h"
#include "MeterTestSupport.h"
#include "tests/support/MeterFeed.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    struct UnitLayoutCase { int width; juce::Rectangle<int> left, right; };

    class MeterUnit : public ::testing::Test
    {
    protected:
        qvtest::RecordingMeter left, right;
    };

    void pushLoud (QvMeter& meter, float level)
    {
        std::vector<float> block (QvMeter::holdLength, level);
        meter.pushPoints (block.data(), (int) block.size());
    }
}

// 100 x 0.53 in single precision lies just below 53 and truncates to 52; a double product would give 53.
TEST_F (MeterUnit, LayoutSplitsTheInnerWidthInSinglePrecision)
{
    const UnitLayoutCase cases[] = {
        { 102, { 1, 1, 48, 38 }, { 53, 1, 48, 38 } },
        { 52,  { 1, 1, 24, 38 }, { 27, 1, 24, 38 } },   // 50 x 0.53 = 26.5 -> 26
        { 2,   { 1, 1, 0, 38 },  { 1, 1, 0, 38 } },
        { 1,   { 1, 1, 0, 38 },  { 1, 1, 0, 38 } },
        { 0,   { 1, 1, 0, 38 },  { 1, 1, 0, 38 } },
    };

    EXPECT_EQ (QvLevelMeterUnit::splitOffset (100), 52);

    QvLevelMeterUnit unit (&left, &right);
    for (const auto& c : cases)
    {
        unit.setSize (c.width, 40);
        EXPECT_EQ (left.getBounds(), c.left) << c.width;
        EXPECT_EQ (right.getBounds(), c.right) << c.width;
        EXPECT_EQ (unit.getLocalArea(), juce::Rectangle<int> (1, 1, juce::jmax (0, c.width - 2), 38)) << c.width;
    }

    // A unit that is too low gives the meters no height either.
    unit.setSize (102, 1);
    EXPECT_EQ (left.getHeight(), 0);
    EXPECT_EQ (right.getHeight(), 0);
}

TEST_F (MeterUnit, BorrowsTheMetersAsClickThroughChildrenAndPaintsTheGap)
{
    {
        QvLevelMeterUnit unit (&left, &right);
        unit.setSize (102, 60);

        EXPECT_TRUE (unit.isOpaque());
        for (auto* meter : { &left, &right })
        {
            EXPECT_EQ (meter->getParentComponent(), &unit);
            EXPECT_TRUE (meter->isVisible());
            bool self = true, children = true;
            meter->getInterceptsMouseClicks (self, children);
            EXPECT_FALSE (self);
            EXPECT_FALSE (children);
        }
        unit.setVisible (true);
        EXPECT_EQ (unit.getComponentAt (juce::Point<int> (20, 30)), &unit);   // clicks reach the unit

        const auto image = qvtest::snapshotOf (unit);
        for (int x = 49; x < 53; ++x)
            EXPECT_EQ (image.getPixelAt (x, 30).getARGB(), 0xff7d7d78u) << x;
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff7d7d78u);
        EXPECT_EQ (image.getPixelAt (101, 59).getARGB(), 0xff7d7d78u);
    }

    // Destroyed: the meters are still the processor's, unparented and ticking.
    for (auto* meter : { &left, &right })
    {
        EXPECT_EQ (meter->getParentComponent(), nullptr);
        EXPECT_TRUE (meter->isTimerRunning());
    }
}

// A meter that had its size (and so its images) before the unit shows the unit's green, not its own.
TEST_F (MeterUnit, RecolouredMeterShowsTheUnitsGreenInALitSegment)
{
    left.setZoneColours (juce::Colours::blue, juce::Colours::blue, juce::Colours::blue);
    left.setSize (20, 161);

    QvLevelMeterUnit unit (&left, &right);
    // -6 dB: ten green segments
    ASSERT_TRUE (qvtest::feedUntil (left, 0.5f, [&] { return left.getLitSegments() >= 8; }));

    const auto image = qvtest::snapshotOf (left);
    EXPECT_EQ (image.getPixelAt (10, 155).getARGB(), 0xff7ebeabu);
}

TEST_F (MeterUnit, MeterThreadRunsTheAnalysisWhileTheUnitExists)
{
    // With no unit nothing serves the meters: pushed points wait.
    pushLoud (left, 0.25f);
    qvtest::pumpUntilTimersDue (QvMeter::timerIntervalMs);   // the meters' own ticks have come and gone
    EXPECT_EQ (left.getAnalyses(), 0);

    {
        QvLevelMeterUnit unit (&left, &right);
        EXPECT_TRUE (unit.getMeterThread().isThreadRunning());
        EXPECT_EQ (unit.getMeterThread().getNumClients(), 2);
        EXPECT_EQ (unit.getMeterThread().getClient (0), &left);
        EXPECT_EQ (unit.getMeterThread().getClient (1), &right);

        ASSERT_TRUE (qvtest::pumpUntil ([&] { return left.getAnalyses() > 0 && right.getAnalyses() > 0; }));
        EXPECT_EQ (left.getLastThreadName(), "Meter Thread");
        EXPECT_EQ (left.getLastThread(), &unit.getMeterThread());
        EXPECT_EQ (right.getLastThread(), &unit.getMeterThread());
    }

    // The destructor stopped the thread: new points are no longer analysed.
    const int before = left.getAnalyses();
    pushLoud (left, 0.25f);
    qvtest::pumpUntilTimersDue (QvMeter::timerIntervalMs);
    EXPECT_EQ (left.getAnalyses(), before);
}

TEST_F (MeterUnit, ReopenedUnitBringsANewThreadAndTheHeldPeakCarriesOver)
{
    float peakAtClose = 0.0f;
    {
        QvLevelMeterUnit first (&left, &right);
        ASSERT_TRUE (qvtest::feedUntil (left, 0.7f, [&] { return left.getHeldPeak() > 0.0f; }));
        peakAtClose = left.getHeldPeak();
    }

    QvLevelMeterUnit second (&left, &right);
    EXPECT_EQ (left.getHeldPeak(), peakAtClose);

    ASSERT_TRUE (qvtest::feedUntil (left, 0.9f, [&] { return left.getLastThread() == &second.getMeterThread(); }));
    EXPECT_EQ (left.getLastThreadName(), "Meter Thread");
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return left.getLitSegments() > 0; }));
}
