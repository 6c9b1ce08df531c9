// The delay inside the processor's fixed chain: the dry impulse passes at once (halved by the default mix)
// and the wet echo arrives one 1/4 note at 120 bpm later (the tempo before any host has played).
#include "tests/support/ProcessorFixture.h"

TEST (DelayInChain, ImpulseEchoesAfterAQuarterNote)
{
    QvtesselAudioProcessor processor;
    auto& delay = processor.getDelayParams();
    delay.setParameter ("simpl_timel_sync", 1.0f);
    delay.setParameter ("simpl_timel", 0.55f);
    processor.prepareToPlay (44100.0, 512);

    const int channels = processor.getTotalNumInputChannels();
    ASSERT_GE (channels, 2);
    juce::AudioBuffer<float> buffer (channels, 22050 + 512);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    qvtest::runBlocks (processor, buffer, 512);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 0), 0.5f) << ch;
        int first = -1;
        for (int i = 1; i < buffer.getNumSamples() && first < 0; ++i)
            if (buffer.getSample (ch, i) != 0.0f)
                first = i;
        EXPECT_EQ (first, 22050) << ch;
        EXPECT_GT (buffer.getSample (ch, 22050), 0.1f) << ch;
    }
    processor.releaseResources();
}
