/*
 * Renders the meter into an image and compares single pixels with exact colours. The helper render
 * takes one peak through the whole chain on one thread: the block is pushed, useTimeSlice turns it
 * into a held peak, timerCallback turns that into a number of lit segments, and the snapshot
 * paints them. The pixel positions follow from the fixed size, so a change of width or height
 * changes the expected rows too.
 */
#include "plugin/meter/QvMeter.h"
#include <gtest/gtest.h>

namespace
{
    constexpr juce::uint32 green = 0xff7ebeab, yellow = 0xfff8e58c, red = 0xffec6d71;
    constexpr juce::uint32 unlit = 0xff4d4d49, frame = 0xff686862;

    // 161 pixels high: (161 - 1) / 16 gives whole 10-pixel segments, so every segment has clean
    // interior pixels. Segment i spans y = 160 - 10 i .. 170 - 10 i, its divider on its top edge.
    constexpr int width = 20, height = 161;
    // Segment 1 is the lowest, with its centre at y = 155; segment 16 is at the top, with its
    // centre at y = 5.
    int segmentCentreY (int segment) { return 165 - 10 * segment; }

    // Segments 1 to 12 are green, 13 and 14 yellow, 15 and 16 red.
    juce::uint32 zoneOf (int segment) { return segment > 14 ? red : segment > 12 ? yellow : green; }

    juce::Image render (QvMeter& meter, float peak)
    {
        // One block of holdLength points completes a hold window on a new meter, so the peak is
        // already held when the tick reads it.
        std::vector<float> block (QvMeter::holdLength, peak);
        meter.pushPoints (block.data(), (int) block.size());
        meter.useTimeSlice();
        meter.timerCallback();
        return meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
    }

    juce::uint32 argbAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }
}

TEST (QvMeterPaint, LitSegmentsShowZoneColoursAndTheRestUnlit)
{
    struct Case { float peak; int litSegments; };
    // At 3 dB per segment with 0 dB at segment 14, a peak of 0.5 (-6.02 dB) gives 11.99, so 12. A
    // peak of 4.0 would give 18, but the bar ends at 16.
    const Case cases[] = { { 0.0f, 0 }, { 0.5f, 12 }, { 1.0f, 14 }, { 2.0f, 16 }, { 4.0f, 16 } /* +12 dB */ };

    for (const auto& c : cases)
    {
        QvMeter meter;
        meter.setSize (width, height);
        const auto image = render (meter, c.peak);
        ASSERT_EQ (image.getHeight(), height);

        for (int segment = 1; segment <= 16; ++segment)
        {
            const juce::uint32 expected = segment <= c.litSegments ? zoneOf (segment) : unlit;
            // The outer two columns lie directly inside the one-pixel frame, so the fill has to
            // reach it on both sides.
            for (int x : { 1, width / 2, width - 2 })
                EXPECT_EQ (argbAt (image, x, segmentCentreY (segment)), expected)
                    << "peak " << c.peak << " segment " << segment << " x " << x;
        }
    }
}

TEST (QvMeterPaint, FrameOutlineAndDividers)
{
    QvMeter meter;
    meter.setSize (width, height);
    const auto image = render (meter, 1.0f);

    for (int y : { 0, 47, 80, 155, height - 1 })
    {
        EXPECT_EQ (argbAt (image, 0, y), frame) << y;
        EXPECT_EQ (argbAt (image, width - 1, y), frame) << y;
    }
    for (int x : { 0, 9, width - 1 })
    {
        EXPECT_EQ (argbAt (image, x, 0), frame) << x;
        EXPECT_EQ (argbAt (image, x, height - 1), frame) << x;
    }

    // Each segment's divider sits on its top edge; the segment above is filled over the divider's
    // upper half, so one frame-coloured row remains, lit (segment 3) and unlit (segment 15) alike.
    EXPECT_EQ (argbAt (image, width / 2, 130), frame);
    // Row 129 is the lowest row of segment 4, directly above the divider of segment 3.
    EXPECT_EQ (argbAt (image, width / 2, 129), green);
    EXPECT_EQ (argbAt (image, width / 2, 10), frame);
    EXPECT_EQ (argbAt (image, width / 2, 9), unlit);
}

TEST (QvMeterPaint, NewZoneColoursShowAfterTheImagesAreRebuilt)
{
    QvMeter meter;
    meter.setSize (width, height);
    meter.setZoneColours (juce::Colour (0xff102030), juce::Colour (0xff405060), juce::Colour (0xff708090));
    // The size stays the same after the colours are set, so resized is called directly to rebuild
    // the images with them.
    meter.resized();
    // A peak of 2.0 lights all 16 segments, so one image shows the three zones.
    const auto image = render (meter, 2.0f);

    EXPECT_EQ (argbAt (image, 10, segmentCentreY (1)), 0xff102030u);
    EXPECT_EQ (argbAt (image, 10, segmentCentreY (13)), 0xff405060u);
    EXPECT_EQ (argbAt (image, 10, segmentCentreY (16)), 0xff708090u);
}

TEST (QvMeterPaint, ZeroSizeMakesNoImagesAndPaintsOnlyTheFrameColour)
{
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (20, 0), juce::Point<int> (0, 50) })
    {
        QvMeter meter;
        meter.setSize (size.x, size.y);
        std::vector<float> block (256, 1.0f);
        meter.pushPoints (block.data(), 256);
        meter.useTimeSlice();
        meter.timerCallback();

        // paint draws on a canvas of its own here, because a snapshot of a component without area
        // has no pixels to check.
        juce::Image canvas (juce::Image::ARGB, 4, 4, true);
        {
            // The inner scope ends the Graphics before the pixel is read, so its drawing is
            // complete by then.
            juce::Graphics g (canvas);
            meter.paint (g);
        }
        EXPECT_EQ (argbAt (canvas, 2, 2), frame) << size.toString();

        // Growing again brings the bar back.
        meter.setSize (width, height);
        const auto image = render (meter, 1.0f);
        EXPECT_EQ (argbAt (image, 10, segmentCentreY (1)), green) << size.toString();
    }
}
