#include "tests/support/ProcessorFixture.h"

// Each output channel reaches its own meter: channel 0 the first, channel 1 the second.
TEST (ProcessorMeterFeed, EachMeterShowsItsOwnOutputChannel)
{
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    processor.parameterChanged ("master_byp", 1.0f);   // the output is then the input, exactly

    auto buffer = qvtest::constantBuffer (3, 256, 0.0f);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), -0.25f, 256);
    buffer.setSample (1, 100, 0.25f);
    qvtest::runBlocks (processor, buffer, 256);

    auto& left = processor.getOutputMeter (0);
    auto& right = processor.getOutputMeter (1);
    left.useTimeSlice();
    right.useTimeSlice();
    EXPECT_EQ (left.getHeldPeak(), 0.5f);
    EXPECT_EQ (right.getHeldPeak(), 0.25f);
}
