// Parameter changes from another thread while the audio thread runs: values cross only through the
// blocks' atomics (this test is meant to run clean under ThreadSanitizer as well).
#include "support/ProcessorFixture.h"
#include "support/MessagePump.h"
#include <thread>

TEST (ConcurrentParameters, AutomationThreadWhileAudioRuns)
{
    QvtesselAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (3, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            for (int ch = 0; ch < 3; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.1f, 256);
            processor.processBlock (block, midi);
        }
    });

    const char* ids[] = { "simpl_timel", "simpl_fb", "simpl_pingpong", "simpl_timerng", "eq_onoff", "eq_low_gain",
                          "amp_pan", "ducker_onoff", "ducker_sc", "master_mix", "master_lim", "master_byp",
                          "simpl_fb_moddep1", "simpl_fb_modsrc1" };
    std::thread automation ([&]
    {
        for (int round = 0; round < 400; ++round)
            for (const char* id : ids)
                processor.parameterChanged (id, (float) (round % 7) / 6.0f);
    });

    automation.join();
    qvtest::pumpMessages (20);
    running.store (false);
    audio.join();

    juce::AudioBuffer<float> block (3, 256);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (block.getSample (0, i)));
}
