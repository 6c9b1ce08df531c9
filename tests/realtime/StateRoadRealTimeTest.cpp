// The state road's blocks in real time where the message thread does not come within the road's bound: the
// output is given back to the state held, and once the message thread comes it fades out again, the state
// is applied and faded in. No block on the way allocates or makes a call that may wait.
#include "RealTimeCounts.h"
#include "support/ProcessorFixture.h"
#include <cmath>

TEST (RealTime, TheStateRoadPastItsBoundTakesNoLockAndAllocatesNothing)
{
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (3, 512);
    juce::MidiBuffer midi;
    qvtest::Counts blocks;
    int played = 0;
    const auto play = [&] (int count)
    {
        for (int b = 0; b < count; ++b, ++played)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    buffer.setSample (ch, s, 0.3f * std::sin (0.01f * (float) (s + 512 * played)));
            blocks += qvtest::counted ([&] { processor.processBlock (buffer, midi); });
        }
    };
    const auto fire = [&] (QvtesselAudioProcessor::TimerJob job) { qvtest::fireIfRunning (processor, job); };

    play (4);   // the host plays
    auto next = std::make_unique<juce::XmlElement> (processor.createStateXml());
    next->setAttribute ("presetName", "Next");
    ASSERT_TRUE (processor.setPendingState (std::move (next)).wasOk());
    play (60);   // 0.64 s: faded out, held silent for the bound, given back to the state held
    EXPECT_TRUE (processor.isStatePending());
    EXPECT_EQ (processor.getOutputRamp().getTargetValue(), 1.0f) << "the silence was not given up";

    fire (QvtesselAudioProcessor::applyStateTimer);   // the message thread comes: the output fades out again
    play (4);
    fire (QvtesselAudioProcessor::applyStateTimer);
    EXPECT_EQ (processor.presetName.toString(), "Next");
    fire (QvtesselAudioProcessor::fadeInTimer);
    play (4);
    EXPECT_FALSE (processor.isStatePending());

    EXPECT_EQ (blocks.allocations, 0u);
    EXPECT_EQ (blocks.locks, 0u);
}
